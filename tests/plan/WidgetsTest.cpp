// The plan's widgets offscreen: the new-element dialog, the plan view fed by
// real mouse events, and the picture box's placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "PlanDb.h"
#include "browse/DBEdit.h"
#include "browse/ZarnDBGrid.h"
#include "plan/ElemKinds.h"
#include "plan/PlanEditor.h"
#include "plan/widgets/ExplicationPanel.h"
#include "plan/widgets/KindOfElemForm.h"
#include "plan/widgets/PictureBox.h"
#include "plan/widgets/PlanView.h"

namespace {

// One application object for the program, never destroyed: its input
// devices must outlive every widget the tests made.
void app() {
    // argc and argv are static because QApplication keeps referring to them for as long as it
    // lives. A second call finds the instance and makes nothing.
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "plan_widgets_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

class PlanWidgets : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so every widget below has an application.
    static void SetUpTestSuite() { app(); }
    plantest::SmallTexts texts;
};

}  // namespace

TEST_F(PlanWidgets, KindDialogRowsCaptionsAndFirstRow) {
    plan::KindOfElemForm form(texts, plan::planIcon);
    // The list holds 14 kinds and starts on row 0.
    ASSERT_EQ(form.ListView1->count(), 14);
    EXPECT_EQ(form.ListView1->currentRow(), 0);
    // SmallTexts returns an unknown key as it is, so the title and caption 13 show their keys,
    // while caption 0 comes from TNS_CONTOUR.
    EXPECT_EQ(form.windowTitle(), "TNS_ADD_ELEMENT");
    const QStringList c = form.captions();
    EXPECT_EQ(c[0], "Outline");
    EXPECT_EQ(c[2], "Window");
    EXPECT_EQ(c[13], "TNS_PODIUM");
    EXPECT_FALSE(form.ListView1->item(5)->icon().isNull());
    // The captions are looked up again at each show.
    texts.texts["TNS_PODIUM"] = "Podium";
    // The zero timer fires only once choose() has entered its modal loop, so the click lands on
    // the open dialog; Close gives no choice.
    QTimer::singleShot(0, &form, [&] { form.btnClose->click(); });
    EXPECT_EQ(form.choose(), std::nullopt);
    EXPECT_EQ(form.captions()[13], "Podium");
}

TEST_F(PlanWidgets, KindDialogOkGivesTheRowAndEnterCancels) {
    plan::KindOfElemForm form(texts, plan::planIcon);
    // Row 3 chosen and OK clicked inside the loop makes choose() return 3.
    QTimer::singleShot(0, &form, [&] {
        form.ListView1->setCurrentRow(3);
        form.btnOk->click();
    });
    EXPECT_EQ(form.choose(), 3);
    // For both the list and the OK button, Return must close the dialog without a choice. If the
    // dialog is still open after the key, done(Accepted) ends the loop, so the expectation fails
    // instead of the test hanging.
    for (QWidget* target : std::initializer_list<QWidget*>{form.ListView1, form.btnOk}) {
        QTimer::singleShot(0, &form, [&form, target] {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            if (form.isVisible()) {
                form.done(QDialog::Accepted);  // Enter did not close it: make the test fail
            }
        });
        EXPECT_EQ(form.choose(), std::nullopt);
    }
}

TEST_F(PlanWidgets, KindDialogButtonBar) {
    plan::KindOfElemForm form(texts, plan::planIcon);
    form.resize(400, 300);
    form.show();
    QApplication::processEvents();
    // The geometry is read after show and processEvents, once the layout has placed the buttons.
    const QRect ok = form.btnOk->geometry();
    const QRect close = form.btnClose->geometry();
    EXPECT_GT(ok.top(), form.ListView1->geometry().bottom());
    // right() is the last pixel inside a rect, so ok.right() + 1 is the first pixel after OK. The
    // gap to Close must be 20.
    EXPECT_EQ(close.left() - (ok.right() + 1), 20);
    const int barRight = form.ListView1->geometry().right();  // the bar is as wide as the list
    // The bar ends 20 pixels inside the list's right edge.
    EXPECT_EQ(barRight - close.right(), 20);
    form.hide();
}

TEST_F(PlanWidgets, ThePlanViewDrawsWhatTheMouseDoes) {
    plantest::PlanDb db;
    plan::PlanEditor ed(*db.runner, texts);
    ed.setObjectId(plantest::PlanDb::kObject);
    ed.showSheet();
    plan::PlanView view(ed);
    view.resize(300, 200);
    view.show();
    QApplication::processEvents();
    // The editor's drawing image takes the view's size.
    ASSERT_EQ(ed.ImageExplic.size(), QSize(300, 200));
    // Three corners at (41,41), (141,41) and (141,121), then a click at (42,42), near the start,
    // which closes the contour. A closed, stored element results, with Cycled set and an ID above
    // 0.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(41, 41));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(141, 41));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(141, 121));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(42, 42));
    ASSERT_EQ(ed.ElemList.size(), 1u);
    EXPECT_TRUE(ed.ElemList[0]->Cycled);
    EXPECT_GT(ed.ElemList[0]->ID, 0);
    const QImage shot = view.grab().toImage();
    // Pixel (91,81) is the midpoint of the closing edge from (141,121) back to (41,41). The mask
    // drops the alpha byte before comparing.
    EXPECT_EQ(shot.pixel(91, 81) & 0xFFFFFF, 0x000000u);  // the closing edge
    // Pixel (38,41) lies 3 pixels left of the first corner, inside its handle, which must have the
    // selected handle's colour.
    EXPECT_EQ(shot.pixel(38, 41) & 0xFFFFFF, 0x008000u);  // a handle: selected
}

TEST_F(PlanWidgets, PicturesShrinkWhenBigAndAreCentred) {
    struct Case {
        QSize picture, box;
        QRect place;
    };
    // A 400x100 picture in a 200x200 box halves to 200x50 and is centred at y = (200 - 50) / 2 =
    // 75. A smaller picture keeps its size and is only centred, and an equal one fills the box.
    const Case cases[] = {
        {{100, 50}, {200, 200}, {50, 75, 100, 50}},
        {{400, 100}, {200, 200}, {0, 75, 200, 50}},
        {{100, 400}, {200, 200}, {75, 0, 50, 200}},
        {{200, 200}, {200, 200}, {0, 0, 200, 200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan::PictureBox::placeFor(c.picture, c.box), c.place);
    }
}

namespace {

class PlanPanel : public PlanWidgets {
protected:
    // The members are built in declaration order: db first, then ed on db's runner, then the panel
    // on ed. SetUp only opens the object and shows them.
    void SetUp() override {
        ed.setObjectId(plantest::PlanDb::kObject);
        panel.resize(900, 600);
        ed.showSheet();
        panel.show();
        QApplication::processEvents();
    }
    // Calls the editor's mouse handlers directly with plan coordinates, without widget events.
    void click(int x, int y) {
        ed.ImageExplicMouseDown(x, y);
        ed.ImageExplicMouseUp();
    }
    plantest::PlanDb db;
    plan::PlanEditor ed{*db.runner, texts};
    plan::ExplicationPanel panel{ed, texts};
};

}  // namespace

TEST_F(PlanPanel, FocusIntoTheGridDiscardsAContourBeingDrawn) {
    // Two clicks leave an open contour held as one element in the list.
    click(41, 41);
    click(81, 41);
    ASSERT_EQ(ed.ElemList.size(), 1u);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    // Focus entering the grid drops the unfinished contour from the list, and nothing reaches the
    // Explication table.
    QApplication::sendEvent(panel.GridExplic, &in);
    EXPECT_TRUE(ed.ElemList.empty());
    EXPECT_EQ(db.count("Explication"), 0);
}

TEST_F(PlanPanel, AnUnreadablePictureIsToldAndItsNameKept) {
    // Insert(2) makes the current element that the picture is set on.
    ed.Insert(2);
    QTemporaryDir dir;
    const QString bad = dir.filePath("not a picture.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    QStringList told;
    // The two hooks replace the file dialog and the error message, so the test controls the chosen
    // path and collects what is told.
    panel.choosePicture = [&] { return bad; };
    panel.loadFailed = [&](const QString& m) { told << m; };
    panel.ImageLoadExecute();
    EXPECT_EQ(told, QStringList{"Could not load image from \"" + bad + "\""});
    // The failed load still keeps the file name on the element, marks it modified, checks the show
    // box and enables Clear.
    EXPECT_EQ(ed.CurElem->ImageFile, bad);
    EXPECT_TRUE(ed.CurElem->Modified);
    EXPECT_TRUE(panel.cbShowImage->isChecked());
    EXPECT_TRUE(panel.btnClearImage->isEnabled());
    panel.ImageClearExecute();
    EXPECT_TRUE(ed.CurElem->ImageFile.isEmpty());
    EXPECT_FALSE(panel.btnClearImage->isEnabled());
}

TEST_F(PlanPanel, AMissingPictureShowsTheWrappedLabel) {
    ed.Insert(2);
    // No file exists at this path.
    panel.choosePicture = [] { return QStringLiteral("C:\\no\\such\\folder\\front.png"); };
    panel.loadFailed = [](const QString&) {};
    panel.ImageLoadExecute();
    EXPECT_TRUE(panel.Box->label()->isVisible());
    EXPECT_EQ(panel.Box->label()->text().toStdString(),
              "TNS_NOTFOUND C:\\\nno\\such\\folder\\\nfront.png");
}

TEST_F(PlanPanel, TheNameTypedInTheFormIsStoredWhenTheFormIsLeft) {
    ed.Insert(2);
    const int id = ed.CurElem->ID;
    QLineEdit* edit = panel.editExplicName->lineEdit();
    edit->setFocus();
    edit->selectAll();
    // Typing replaces the selected old name; the quotes check that the text reaches the table
    // unchanged.
    QTest::keyClicks(edit, "Bay \"east\"");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // A FocusOut sent to the name editor stores the name in the table and in the element found by
    // ID.
    QApplication::sendEvent(panel.editExplicName, &out);
    EXPECT_EQ(db.scalar("select Name_ExplicElem from Explication where ID_ExplicElem = " +
                        std::to_string(id)),
              "Bay \"east\"");
    EXPECT_EQ(ed.FindElem(id)->Name, "Bay \"east\"");
}
