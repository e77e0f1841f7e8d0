// DrawPlan into an image: the frame, the grid from x = 1, the handles and the
// closing edge.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "PlanDb.h"
#include "plan/PlanEditor.h"

using plan::PlanEditor;
using plan::TLitShape;

namespace {

class PlanDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "plan_tests";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);  // lives as long as the program
        }
    }
    void SetUp() override {
        ed.setObjectId(plantest::PlanDb::kObject);
        ed.showSheet();
        ed.resizePlan(QSize(200, 150));
    }
    QRgb at(int x, int y) const { return ed.ImageExplic.pixel(x, y) & 0xFFFFFF; }

    plantest::PlanDb db;
    plantest::SmallTexts texts;
    PlanEditor ed{*db.runner, texts};
};

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kSilver = 0xC0C0C0;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x008000;

}  // namespace

TEST_F(PlanDraw, FrameAndGridFromOne) {
    ed.DrawPlan();
    ASSERT_EQ(ed.ImageExplic.size(), QSize(200, 150));
    EXPECT_EQ(at(0, 5), kBlack);
    EXPECT_EQ(at(199, 5), kBlack);
    EXPECT_EQ(at(5, 149), kBlack);
    EXPECT_EQ(at(1, 5), kSilver);
    EXPECT_EQ(at(11, 5), kSilver);
    EXPECT_EQ(at(191, 5), kSilver);
    EXPECT_EQ(at(5, 1), kSilver);
    EXPECT_EQ(at(5, 141), kSilver);
    EXPECT_EQ(at(2, 5), kWhite);
    EXPECT_EQ(at(10, 5), kWhite);
    EXPECT_EQ(at(5, 2), kWhite);
    ed.GridStep = 1;  // out of range: no grid
    ed.DrawPlan();
    EXPECT_EQ(at(1, 5), kWhite);
    EXPECT_EQ(at(11, 5), kWhite);
}

TEST_F(PlanDraw, HandlesAndTheClosingEdge) {
    auto* c = new TLitShape;
    ed.SetCurElem(c);
    c->SetEditing(true);
    c->Points = {{40, 40}, {120, 40}, {120, 100}};
    c->SelPoint = 2;
    ed.DrawPlan();
    // Editing: the vertex being placed red, the others green; no closing edge.
    EXPECT_EQ(at(117, 100), kRed);
    EXPECT_EQ(at(123, 97), kRed);
    EXPECT_EQ(at(37, 40), kGreen);
    EXPECT_EQ(at(43, 43), kGreen);
    EXPECT_EQ(at(40, 40), kBlack);  // the vertex itself
    EXPECT_EQ(at(40, 39), kWhite);  // inside the handle
    EXPECT_EQ(at(80, 40), kBlack);  // an edge
    EXPECT_EQ(at(80, 70), kWhite);  // where the closing edge would run
    EXPECT_EQ(at(120, 70), kBlack);
    // Ended and selected: all green, closed.
    c->Cycled = true;
    c->Editing = false;
    c->Selected = true;
    ed.DrawPlan();
    EXPECT_EQ(at(117, 100), kGreen);
    EXPECT_EQ(at(80, 70), kBlack);
    // Open: no closing edge even when not editing.
    c->Cycled = false;
    ed.DrawPlan();
    EXPECT_EQ(at(80, 70), kWhite);
    // Neither editing nor selected: no handles.
    c->Selected = false;
    ed.DrawPlan();
    EXPECT_EQ(at(117, 100), kWhite);
}

TEST_F(PlanDraw, TheRubberBandIsOnTheVisiblePlanOnly) {
    ed.ImageExplicMouseDown(41, 41);
    ed.ImageExplicMouseUp();
    ed.ImageExplicMouseMove(141, 41, false);
    EXPECT_EQ(at(90, 41), kBlack);
    EXPECT_EQ(ed.PlanBuffer.pixel(90, 41) & 0xFFFFFF, kSilver);  // the grid line there
    EXPECT_EQ(at(141, 38), kBlack);                              // the ellipse around the mouse
}

TEST_F(PlanDraw, ABadgeDrawsItsIconFrameAndCaption) {
    ed.Insert(2);
    ed.DrawPlan();
    EXPECT_EQ(at(50, 50), kBlack);
    EXPECT_EQ(at(47, 50), kGreen);  // selected: handles
    // The caption is written below the icon.
    bool ink = false;
    for (int y = 71; y < 90 && !ink; ++y) {
        for (int x = 30; x < 90 && !ink; ++x) {
            ink = at(x, y) == kBlack;
        }
    }
    EXPECT_TRUE(ink);
}
