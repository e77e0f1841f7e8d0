// The element classes on their own: defaults, states and their events,
// corners, moving, the nearest point and the caption position.
#include <gtest/gtest.h>

#include <memory>

#include "plan/ExplicElem.h"
#include "plan/PictureText.h"

using plan::TBadge;
using plan::TElem;
using plan::TLitShape;

namespace {

// Tallies of each event an element fires.
struct Counts {
    int complete = 0;
    int select = 0;
    int del = 0;
};

// Hooks all three events to the counters; each lambda captures c by reference.
void count(TElem& e, Counts& c) {
    e.OnComplete = [&c](TElem&) { ++c.complete; };
    e.OnSelect = [&c](TElem&) { ++c.select; };
    e.OnDelete = [&c](TElem&) { ++c.del; };
}

// Builds either element class behind the base pointer so the table tests run on both.
std::unique_ptr<TElem> make(bool badge) {
    if (badge) {
        return std::make_unique<TBadge>();
    }
    return std::make_unique<TLitShape>();
}

}  // namespace

// Both classes start unselected, unchanged, unstored, cycled and anchored at (50,50).
TEST(PlanElem, CreateDefaults) {
    for (bool badge : {false, true}) {
        auto e = make(badge);
        EXPECT_FALSE(e->Editing);
        EXPECT_FALSE(e->Selected);
        EXPECT_FALSE(e->Modified);
        EXPECT_EQ(e->ID, 0);
        EXPECT_EQ(e->X, 50);
        EXPECT_EQ(e->Y, 50);
        EXPECT_TRUE(e->Cycled);
        EXPECT_TRUE(e->Points.empty());
    }
    // -1 means no vertex is selected.
    EXPECT_EQ(TLitShape().SelPoint, -1);
    EXPECT_STREQ(TLitShape().ClassName(), "TLitShape");
    EXPECT_STREQ(TBadge().ClassName(), "TBadge");
}

// One row: the class, the state before the call, the value passed, the expected event counts and
// the state after.
struct EditingCase {
    bool badge;
    bool editing, selected, modified;
    bool value;
    int completes, selects;
    bool editingAfter, selectedAfter;
};

TEST(PlanElem, SetEditingTable) {
    const EditingCase cases[] = {
        // contour: completes only when leaving editing, modified or not
        {false, true, false, false, false, 1, 0, false, false},
        {false, true, false, true, false, 1, 0, false, false},
        {false, false, false, true, false, 0, 0, false, false},
        {false, false, false, false, true, 0, 0, true, false},
        // entering editing drops the selection without OnSelect
        {false, false, true, false, true, 0, 0, true, false},
        {false, false, true, true, true, 0, 0, true, false},
        // badge: completes only when modified, and never stays editing
        {true, true, false, false, false, 0, 0, false, false},
        {true, true, false, true, false, 1, 0, false, false},
        {true, false, false, true, true, 0, 0, false, false},
        {true, false, true, false, true, 0, 0, false, true},
    };
    for (const EditingCase& c : cases) {
        auto e = make(c.badge);
        e->Editing = c.editing;
        e->Selected = c.selected;
        e->Modified = c.modified;
        if (auto* s = dynamic_cast<TLitShape*>(e.get())) {
            // A vertex is selected first so each case can check that SetEditing resets SelPoint to
            // -1.
            s->SelPoint = 2;
        }
        Counts n;
        count(*e, n);
        e->SetEditing(c.value);
        SCOPED_TRACE(testing::Message()
                     << "badge " << c.badge << " editing " << c.editing << " selected "
                     << c.selected << " modified " << c.modified << " value " << c.value);
        EXPECT_EQ(n.complete, c.completes);
        EXPECT_EQ(n.select, c.selects);
        EXPECT_EQ(e->Editing, c.editingAfter);
        EXPECT_EQ(e->Selected, c.selectedAfter);
        if (auto* s = dynamic_cast<TLitShape*>(e.get())) {
            EXPECT_EQ(s->SelPoint, -1);
        }
    }
}

// One row: the state before the call, the value passed and how many OnComplete calls are expected.
struct SelectCase {
    bool selected, modified, value;
    int completes;
};

TEST(PlanElem, SetSelectedTable) {
    const SelectCase cases[] = {
        {true, true, false, 1},   // a changed element losing the selection is stored
        {true, false, false, 0},  // unchanged: no store, OnSelect still fires
        {false, true, false, 0},  // was not selected
        {true, true, true, 0},    // stays selected
        {false, true, true, 0},
    };
    for (bool badge : {false, true}) {
        for (const SelectCase& c : cases) {
            auto e = make(badge);
            e->Selected = c.selected;
            e->Modified = c.modified;
            Counts n;
            count(*e, n);
            e->SetSelected(c.value);
            SCOPED_TRACE(testing::Message() << "badge " << badge << " selected " << c.selected
                                            << " modified " << c.modified << " value " << c.value);
            EXPECT_EQ(n.complete, c.completes);
            // OnSelect fires once on every call, whether or not the state changes.
            EXPECT_EQ(n.select, 1);
            EXPECT_EQ(e->Selected, c.value);
        }
    }
}

TEST(PlanElem, OnSelectSeesTheNewStateAndOnCompleteTheOld) {
    TLitShape e;
    e.Selected = true;
    e.Modified = true;
    bool selectedAtComplete = false;
    bool selectedAtSelect = true;
    e.OnComplete = [&](TElem& x) { selectedAtComplete = x.Selected; };
    e.OnSelect = [&](TElem& x) { selectedAtSelect = x.Selected; };
    // Losing the selection: OnComplete runs while Selected is still true, and OnSelect runs after
    // it has turned false.
    e.SetSelected(false);
    EXPECT_TRUE(selectedAtComplete);
    EXPECT_FALSE(selectedAtSelect);
}

TEST(PlanElem, SetPictureCorners) {
    struct Case {
        int x, y, w, h;
        std::vector<QPoint> corners;
    };
    // Corners run clockwise from (X,Y) to (X+w−1, Y+h−1): a 16×16 icon at (50,50) reaches (65,65),
    // and a 1×1 icon gives four equal corners.
    const Case cases[] = {
        {50, 50, 16, 16, {{50, 50}, {65, 50}, {65, 65}, {50, 65}}},
        {0, -3, 4, 2, {{0, -3}, {3, -3}, {3, -2}, {0, -2}}},
        {7, 9, 1, 1, {{7, 9}, {7, 9}, {7, 9}, {7, 9}}},
    };
    for (const Case& c : cases) {
        TBadge b;
        b.X = c.x;
        b.Y = c.y;
        QImage icon(c.w, c.h, QImage::Format_RGB32);
        icon.fill(Qt::red);
        b.SetPicture(icon);
        EXPECT_EQ(b.Points, c.corners);
        EXPECT_EQ(b.Picture.size(), icon.size());
    }
    TBadge b;
    b.SetPicIndex(95);
    EXPECT_EQ(b.PicIndex, 95);
}

TEST(PlanElem, MoveToShiftsEveryPointByTheAnchorsMove) {
    TLitShape e;
    e.X = 10;
    e.Y = 20;
    e.Points = {{10, 20}, {30, 25}, {-5, 0}};
    e.MoveTo(10, 20);  // its own position: nothing changes
    EXPECT_EQ(e.Points, (std::vector<QPoint>{{10, 20}, {30, 25}, {-5, 0}}));
    // Every point shifts by the anchor's change, (+3, −2) here.
    e.MoveTo(13, 18);
    EXPECT_EQ(e.Points, (std::vector<QPoint>{{13, 18}, {33, 23}, {-2, -2}}));
    EXPECT_EQ(e.X, 13);
    EXPECT_EQ(e.Y, 18);
}

TEST(PlanElem, NearestPointTable) {
    struct Case {
        std::vector<QPoint> points;
        QPoint at;
        std::optional<int> index;
    };
    const Case cases[] = {
        {{}, {0, 0}, std::nullopt},
        {{{5, 5}}, {1000, -1000}, 0},
        {{{0, 0}, {10, 0}, {4, 4}}, {9, 1}, 1},
        // equal distances: the first in the list wins
        {{{10, 0}, {0, 10}, {-10, 0}}, {0, 0}, 0},
        {{{3, 4}, {5, 0}}, {0, 0}, 0},
        // Euclidean: (4, 0) at 4 beats (3, 3) at 4.24, though the larger axis says otherwise
        {{{3, 3}, {4, 0}}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        TLitShape e;
        e.Points = c.points;
        // NearestIndex is empty when there are no points, and NearestPoint must agree with it case
        // by case.
        EXPECT_EQ(e.NearestIndex(c.at.x(), c.at.y()), c.index);
        const auto p = e.NearestPoint(c.at.x(), c.at.y());
        ASSERT_EQ(p.has_value(), c.index.has_value());
        if (p) {
            EXPECT_EQ(*p, c.points[std::size_t(*c.index)]);
        }
    }
}

TEST(PlanElem, NearIsAStrictSquare) {
    TLitShape e;
    e.Points = {{100, 100}};
    // Strict: both axis offsets must be below the tolerance, so 4 off passes at 5 and exactly 5
    // off fails.
    EXPECT_TRUE(e.IsNear(104, 96, 5));
    EXPECT_FALSE(e.IsNear(105, 100, 5));
    EXPECT_FALSE(e.IsNear(100, 95, 5));
    // An offset of (2,2) with tolerance 3 is near.
    EXPECT_TRUE(e.IsNear(102, 102, 3));
    EXPECT_FALSE(TLitShape().IsNear(50, 50, 30));  // no points: never near
    // The nearest point decides: 5 off in one axis, though another lies 4 off in both.
    e.Points = {{105, 100}, {104, 104}};
    EXPECT_FALSE(e.IsNear(100, 100, 5));
}

TEST(PlanElem, LabelPositionTable) {
    struct Case {
        std::vector<QPoint> points;
        int width;
        QPoint label;
    };
    // The label is centred under the points: x = minX + (element width − label width) / 2,
    // truncated, and y = maxY + 5. In the first case 0 + (20 − 10) / 2 = 5 and 10 + 5 = 15.
    const Case cases[] = {
        {{{0, 0}, {20, 10}}, 10, {5, 15}},
        {{{10, 3}, {30, 7}, {15, 40}}, 0, {20, 45}},
        // wider than the element: left of minX, halved toward zero (-5 / 2 = -2)
        {{{50, 50}, {65, 65}}, 20, {48, 70}},
        {{{0, 0}, {0, 0}}, 7, {-3, 5}},
    };
    for (const Case& c : cases) {
        TBadge b;
        b.Points = c.points;
        EXPECT_EQ(b.LabelPosition(c.width), c.label);
        // The result is also kept in LabelPos.
        EXPECT_EQ(b.LabelPos, c.label);
    }
}

TEST(PlanElem, DestructorFiresOnDeleteAfterThePointsAreGone) {
    for (bool badge : {false, true}) {
        auto e = make(badge);
        e->Points = {{1, 2}, {3, 4}};
        std::size_t pointsSeen = 99;
        int calls = 0;
        e->OnDelete = [&](TElem& x) {
            ++calls;
            pointsSeen = x.Points.size();
        };
        // Destroying the element runs OnDelete once, after Points has already been emptied.
        e.reset();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(pointsSeen, 0u);
    }
}

TEST(PlanPictureText, WrapAtBreaksTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Greedy wrapping: each line takes up to 16 characters and ends after the last break character
    // among them (space, tab, hyphen, dot and backslash appear here). A line with no break runs on
    // to the first break after it, and a text with no break at all stays whole.
    const Case cases[] = {
        {"", ""},
        {"short", "short"},
        {"exactly sixteen.", "exactly sixteen."},
        {"File not found C:\\Photos\\plan.png", "File not found \r\nC:\\Photos\\plan.\r\npng"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
        {"abcdefghijklmnopqrst uvw", "abcdefghijklmnopqrst \r\nuvw"},
        {"a-b-c-d-e-f-g-h-i-j", "a-b-c-d-e-f-g-h-\r\ni-j"},
        {"tab\there and\tthere again", "tab\there and\t\r\nthere again"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan::wrapAtBreaks(QString::fromUtf8(c.in), 16), QString::fromUtf8(c.out))
            << c.in;
    }
    // No line is longer than the width where a break allows it.
    const QString wrapped = plan::wrapAtBreaks(
        "C:\\Documents and Settings\\User\\My "
        "Pictures\\house front.jpeg",
        16);
    // Every long stretch of this path contains a break, so each line can stay within 16
    // characters.
    for (const QString& line : wrapped.split("\r\n")) {
        EXPECT_LE(line.size(), 16) << line.toStdString();
    }
}
