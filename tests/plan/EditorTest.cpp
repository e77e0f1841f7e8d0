// The plan editor on a temporary database: clicks, keys and commands as the
// sheet gives them, and what reaches the tables.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "PlanDb.h"
#include "plan/PlanEditor.h"

using plan::PlanCursor;
using plan::PlanEditor;
using plan::TBadge;
using plan::TElem;
using plan::TLitShape;
using plantest::PlanDb;

namespace {

// SetUp points the editor at PlanDb::kObject and shows the sheet before any test step runs, so
// every test starts on an empty plan of that object.
class PlanEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ed.setObjectId(PlanDb::kObject);
        ed.showSheet();
    }
    // A press and a release with no move between; on an empty plan, or while a contour is being
    // drawn, these tests read it as adding a vertex.
    void click(int x, int y) {
        ed.ImageExplicMouseDown(x, y);
        ed.ImageExplicMouseUp();
    }
    // A press, one move with the flag set to true, then a release; the tests treat the move as
    // dragging whatever the press picked.
    void drag(int fromX, int fromY, int toX, int toY) {
        ed.ImageExplicMouseDown(fromX, fromY);
        ed.ImageExplicMouseMove(toX, toY, true);
        ed.ImageExplicMouseUp();
    }
    // A closed triangle drawn on the empty plan: (11,11) (101,11) (101,101).
    TElem* triangle() {
        // All three points already lie on the grid (with step 10, lines are at 1, 11, 21 and so
        // on), so the stored vertices equal the clicked ones.
        click(11, 11);
        click(101, 11);
        click(101, 101);
        click(12, 12);  // its own first vertex closes it
        return ed.CurElem;
    }
    // Reads the stored vertices of one element in PointNum order and joins them as space-separated
    // "x,y" pairs, for example "11,11 101,11 101,101"; gives an empty string when there are none.
    std::string points(int id) {
        std::string s;
        const jet::Result r = db.db->query(
            "select X_ExplicPoint, Y_ExplicPoint from ExplicPoints where IExplicElem = :ID "
            "order by PointNum",
            {{"ID", jet::Value::integer(id)}});
        for (const auto& row : r.rows) {
            // Only pairs after the first get a leading space.
            s += (s.empty() ? "" : " ") + row[0].toText() + "," + row[1].toText();
        }
        return s;
    }
    // Returns one field of the element's Explication row as text; the field name is spliced into
    // the SQL, and only fixed column names are passed to it.
    std::string column(int id, const std::string& field) {
        return db.scalar("select " + field + " from Explication where ID_ExplicElem = :ID",
                         {{"ID", jet::Value::integer(id)}});
    }

    PlanDb db;
    plantest::SmallTexts texts;
    // Declared after db and texts because members are built in declaration order, so both exist
    // when the editor is constructed from them.
    PlanEditor ed{*db.runner, texts};
};

}  // namespace

TEST_F(PlanEditorTest, SnapTable) {
    struct Case {
        int step, in, out;
    };
    // Grid lines lie at 1 + k·step, and the point is divided by the step and rounded with ties
    // going to the even multiple: 15/10 = 1.5 rounds to 2, giving 21, while 25/10 = 2.5 also
    // rounds to 2, giving 21. Steps 2 and 30 snap; 1, 31, 0 and -10 leave the point as it is.
    const Case cases[] = {
        {10, 14, 11}, {10, 15, 21}, {10, 25, 21}, {10, 35, 41}, {10, 0, 1},    {10, 5, 1},
        {10, 6, 11},  {10, -5, 1},  {10, -6, -9}, {2, 3, 5},    {2, 5, 5},     {30, 45, 61},
        {30, 44, 31}, {1, 14, 14},  {31, 14, 14}, {0, 7, 7},    {-10, 15, 15},
    };
    for (const Case& c : cases) {
        ed.GridStep = c.step;
        // Both axes get the same input, so each case checks x and y at once.
        EXPECT_EQ(ed.Snap(c.in, c.in), QPoint(c.out, c.out)) << "step " << c.step << " at " << c.in;
    }
}

TEST_F(PlanEditorTest, FirstClickOnAnEmptyPlanStartsAContourAtTheSnappedPosition) {
    click(14, 35);
    ASSERT_EQ(ed.ElemList.size(), 1u);
    auto* c = dynamic_cast<TLitShape*>(ed.CurElem);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Editing);
    EXPECT_EQ(c->Points, (std::vector<QPoint>{{11, 41}}));
    EXPECT_EQ(c->SelPoint, 0);
    EXPECT_FALSE(c->Cycled);
    EXPECT_TRUE(c->Kind.isEmpty());
    // No row yet: a contour reaches the tables only when it is closed or ended with the key press,
    // as the following tests show.
    EXPECT_EQ(db.count("Explication"), 0);
}

TEST_F(PlanEditorTest, ClosingOnAnOwnVertexStoresTheContour) {
    // The default currency is copied into the new element's posting, which is checked below.
    ed.DefaultCurrency = 3;
    TElem* e = triangle();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->Editing);
    EXPECT_TRUE(e->Selected);
    EXPECT_TRUE(e->Cycled);
    EXPECT_FALSE(e->Modified);
    ASSERT_GT(e->ID, 0);
    EXPECT_EQ(points(e->ID), "11,11 101,11 101,101");
    EXPECT_EQ(column(e->ID, "ClassName_ExplicElem"), "TLitShape");
    // The stored true reads back as -1.
    EXPECT_EQ(column(e->ID, "Cycled_ExplicElem"), "-1");
    // Object 2 is the one the fixture selected; the object-change test below counts rows with
    // IObject = 2 for kObject.
    EXPECT_EQ(column(e->ID, "IObject"), "2");
    // An empty kind is named "Element" plus the first free number.
    EXPECT_EQ(column(e->ID, "Name_ExplicElem"), "Element1");
    EXPECT_EQ(db.scalar("select ICurrency from Posts where ID_Post = (select IPost from "
                        "Explication where ID_ExplicElem = :ID)",
                        {{"ID", jet::Value::integer(e->ID)}}),
              "3");
    // The view has the new row and stands on it.
    EXPECT_EQ(ed.dsExplicView.field("ID_ExplicElem").asInteger(), e->ID);
}

TEST_F(PlanEditorTest, EscapeWithOneVertexDiscardsWithSeveralStoresOpen) {
    struct Case {
        int vertices;
        bool stored;
    };
    // Vertices are 40 apart in x, and y alternates between 11 and 31, so no click lands within hit
    // range of an earlier vertex and closes the contour early.
    for (const Case c : {Case{1, false}, Case{2, true}, Case{4, true}}) {
        // Each case needs its own database and editor because the expected counts are taken over
        // whole tables.
        PlanDb fresh;
        PlanEditor e(*fresh.runner, texts);
        e.setObjectId(PlanDb::kObject);
        e.showSheet();
        for (int i = 0; i < c.vertices; ++i) {
            e.ImageExplicMouseDown(11 + 40 * i, 11 + 20 * (i % 2));
            e.ImageExplicMouseUp();
        }
        // The key press ends drawing: a single vertex discards the contour, while two or more
        // store it open, with Cycled stored as 0.
        e.FormKeyDown(true);
        SCOPED_TRACE(c.vertices);
        EXPECT_EQ(fresh.count("Explication"), c.stored ? 1 : 0);
        EXPECT_EQ(fresh.count("ExplicPoints"), c.stored ? c.vertices : 0);
        if (c.stored) {
            ASSERT_NE(e.CurElem, nullptr);
            EXPECT_FALSE(e.CurElem->Cycled);
            EXPECT_TRUE(e.CurElem->Selected);
            EXPECT_EQ(fresh.scalar("select Cycled_ExplicElem from Explication"), "0");
        } else {
            EXPECT_TRUE(e.ElemList.empty());
            EXPECT_EQ(e.CurElem, nullptr);
        }
    }
}

TEST_F(PlanEditorTest, AContourClosedAfterOneVertexIsNotStoredAndGoneAfterReload) {
    click(11, 11);
    // (12,12) snaps onto the only vertex and so closes a contour that has just one point.
    click(12, 12);
    ASSERT_EQ(ed.ElemList.size(), 1u);
    EXPECT_FALSE(ed.ElemList[0]->Editing);
    EXPECT_TRUE(ed.ElemList[0]->Cycled);
    // ID stays 0: a one-point contour gets no Explication row and no unnamed posting.
    EXPECT_EQ(ed.ElemList[0]->ID, 0);
    EXPECT_EQ(db.count("Explication"), 0);
    EXPECT_EQ(db.count("Posts", "Name_Post is null"), 0);
    // Reloading from the database drops it, since it was never stored.
    ed.objectChanged();
    EXPECT_TRUE(ed.ElemList.empty());
}

TEST_F(PlanEditorTest, FourPixelsOffIsOnTheVertexFiveIsNot) {
    TElem* e = triangle();
    auto* c = dynamic_cast<TLitShape*>(e);
    ASSERT_NE(c, nullptr);
    struct Case {
        int dx, dy;
        bool hit;
    };
    // The hit area is a square around the vertex: an offset of up to 4 in both axes hits, and 5 in
    // either axis misses.
    const Case cases[] = {{4, 4, true},  {-4, -4, true}, {4, -4, true},  {0, 0, true},
                          {5, 0, false}, {0, 5, false},  {-5, 4, false}, {5, 5, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
        EXPECT_EQ(ed.ElemAt(101 + k.dx, 101 + k.dy), k.hit ? e : nullptr);
        // A press on a hit vertex selects it (index 2, the triangle's third corner) and shows the
        // hand cursor; a press anywhere else sets SelPoint to -1 and shows the move cursor; the
        // release always restores the default cursor.
        ed.ImageExplicMouseDown(101 + k.dx, 101 + k.dy);
        EXPECT_EQ(c->SelPoint, k.hit ? 2 : -1);
        EXPECT_EQ(ed.Cursor, k.hit ? PlanCursor::HandPoint : PlanCursor::SizeAll);
        ed.ImageExplicMouseUp();
        EXPECT_EQ(ed.Cursor, PlanCursor::Default);
    }
}

TEST_F(PlanEditorTest, TheNearestVertexDecidesAHit) {
    auto* c = new TLitShape;
    c->Points = {{105, 100}, {104, 104}};
    ed.SetCurElem(c);
    // (105,100) is nearest and 5 off in x; (104,104) is 4 off in both axes.
    EXPECT_EQ(ed.ElemAt(100, 100), nullptr);
    EXPECT_EQ(ed.ElemAt(101, 101), c);
    // Raising the tolerance to 6 lets the 5-pixel offset to (105,100) count as a hit.
    ed.HitTolerance = 6;
    EXPECT_EQ(ed.ElemAt(100, 100), c);
}

TEST_F(PlanEditorTest, ElemAtTakesTheFirstInListOrder) {
    auto* a = new TLitShape;
    a->Points = {{100, 100}};
    auto* b = new TLitShape;
    b->Points = {{101, 101}};
    ed.SetCurElem(a);
    // Both points are within tolerance of (101,101) and b sits exactly on it, but a was added
    // first, so list order beats distance between elements.
    ed.SetCurElem(b);
    EXPECT_EQ(ed.ElemAt(101, 101), a);
}

TEST_F(PlanEditorTest, BadgesAreStoredAtOnceWithAPostingNamedAfterTheKind) {
    ed.DefaultCurrency = 2;
    // Insert with a kind index creates a badge and stores it at once; in these texts index 2 gives
    // the kind "Window".
    ed.Insert(2);
    ed.Insert(2);
    ASSERT_EQ(ed.ElemList.size(), 2u);
    auto* first = dynamic_cast<TBadge*>(ed.ElemList[0]);
    auto* second = dynamic_cast<TBadge*>(ed.ElemList[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Name, "Window1");
    EXPECT_EQ(second->Name, "Window2");
    EXPECT_EQ(ed.CurElem, second);
    EXPECT_TRUE(second->Selected);
    EXPECT_FALSE(first->Selected);
    for (TBadge* b : {first, second}) {
        ASSERT_GT(b->ID, 0);
        EXPECT_EQ(column(b->ID, "X_ExplicElem") + "," + column(b->ID, "Y_ExplicElem"), "50,50");
        EXPECT_EQ(column(b->ID, "BadgePicIndex"), "82");
        EXPECT_EQ(column(b->ID, "Kind_ExplicElem"), "Window");
        EXPECT_EQ(column(b->ID, "ClassName_ExplicElem"), "TBadge");
        // The corners come from the 16×16 icon placed at (50,50): the right and bottom edges are
        // at 50 + 16 − 1 = 65.
        EXPECT_EQ(b->Points, (std::vector<QPoint>{{50, 50}, {65, 50}, {65, 65}, {50, 65}}));
    }
    EXPECT_EQ(db.count("Posts", "Name_Post = 'Window' and ICurrency = 2"), 2);
    EXPECT_EQ(db.count("Posts", "Name_Post = 'Window' and NDate = Date()"), 2);
    EXPECT_EQ(db.count("ExplicPoints"), 0);  // a badge's corners are not stored
    // A freed number is taken again.
    ed.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(first->ID));
    ASSERT_TRUE(ed.SetElemName("Bay"));
    EXPECT_EQ(first->Name, "Bay");
    ed.Insert(2);
    EXPECT_EQ(ed.ElemList.back()->Name, "Window1");
    // Cancelled: nothing.
    ed.Insert(std::nullopt);
    EXPECT_EQ(ed.ElemList.size(), 3u);
    EXPECT_EQ(db.count("Explication"), 3);
}

TEST_F(PlanEditorTest, InsertingAContourStartsDrawingIt) {
    ed.Insert(2);
    TElem* badge = ed.CurElem;
    // Index 0 gives an "Outline" contour that starts in editing state and takes the selection from
    // the badge.
    ed.Insert(0);
    ASSERT_EQ(ed.ElemList.size(), 2u);
    auto* c = dynamic_cast<TLitShape*>(ed.CurElem);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Editing);
    EXPECT_EQ(c->Name, "Outline1");
    EXPECT_EQ(c->Kind, "Outline");
    EXPECT_FALSE(badge->Selected);
    click(31, 31);
    click(71, 31);
    EXPECT_EQ(c->Points.size(), 2u);  // clicks add vertices, they do not pick the badge
    // Ending with two vertices stores the contour under its kind.
    ed.FormKeyDown(true);
    EXPECT_EQ(db.count("Explication", "Kind_ExplicElem = 'Outline'"), 1);
}

TEST_F(PlanEditorTest, ADragStoresTheFirstPointNotTheMouse) {
    ed.Insert(2);
    TElem* b = ed.CurElem;
    // Down on the badge's inside (no corner within 5), drag by (20, 20) snapped.
    drag(55, 55, 80, 80);
    EXPECT_EQ(b->Points.front(), QPoint(70, 70));
    EXPECT_EQ(b->X, 70);
    EXPECT_TRUE(b->Modified);
    EXPECT_EQ(column(b->ID, "X_ExplicElem"), "50");  // not stored before it loses the selection
    // Closing the window lets go of the selection, and letting go stores the modified badge.
    ed.windowClosing();
    EXPECT_EQ(column(b->ID, "X_ExplicElem") + "," + column(b->ID, "Y_ExplicElem"), "70,70");
    // Storing clears Modified.
    EXPECT_FALSE(b->Modified);
}

TEST_F(PlanEditorTest, DraggingAVertexStoresItWhenTheObjectChanges) {
    TElem* e = triangle();
    const int id = e->ID;
    // A press on vertex (101,11) picks that vertex alone, and the drag moves it to the snapped
    // point (121,31): 34/10 = 3.4 rounds to 3, giving 31.
    drag(101, 11, 121, 34);
    auto* c = dynamic_cast<TLitShape*>(e);
    EXPECT_EQ(c->SelPoint, 1);
    EXPECT_EQ(c->Points[1], QPoint(121, 31));
    // Not yet stored while the element stays selected.
    EXPECT_EQ(points(id), "11,11 101,11 101,101");
    // Changing the object stores the vertex first, and the reload then reads the new position
    // back.
    ed.objectChanged();
    EXPECT_EQ(points(id), "11,11 121,31 101,101");
    ASSERT_EQ(ed.ElemList.size(), 1u);
    EXPECT_EQ(ed.ElemList[0]->Points[1], QPoint(121, 31));
}

TEST_F(PlanEditorTest, ClickingAnotherElementStoresTheChangedOneAndMovesTheGrid) {
    ed.Insert(2);
    TElem* a = ed.CurElem;
    ed.Insert(3);
    TElem* b = ed.CurElem;
    drag(58, 58, 78, 158);  // b moves to (50,150)
    click(51, 51);          // a's corner
    // Selecting a lets go of b, which stores b's moved Y, and the view moves to a's row.
    EXPECT_EQ(ed.CurElem, a);
    EXPECT_EQ(column(b->ID, "Y_ExplicElem"), "150");
    EXPECT_EQ(ed.dsExplicView.field("ID_ExplicElem").asInteger(), a->ID);
    // And from the grid: a row chosen there selects its element.
    ed.GridExplicEnter();
    // With the grid entered, locating a row selects the element that has that ID.
    ed.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(b->ID));
    EXPECT_EQ(ed.CurElem, b);
}

TEST_F(PlanEditorTest, DeleteRemovesPostingMeasurementsAndPoints) {
    TElem* keep = triangle();
    ed.Insert(0);  // a second contour: only an empty plan starts one by a click
    click(201, 201);
    click(251, 201);
    // Ending with two vertices stores the open contour, which stays current.
    ed.FormKeyDown(true);
    TElem* gone = ed.CurElem;
    ASSERT_NE(gone, keep);
    const int id = gone->ID;
    const std::string post = column(id, "IPost");
    // Two parameter rows belong to the element being deleted and one to the kept triangle, so the
    // counts show that deletion touches only the element's own rows.
    for (int i = 0; i < 2; ++i) {
        db.db->execute("insert into ExplicParams (IExplicElem, Value_ExplicParam) values (:ID, 1)",
                       {{"ID", jet::Value::integer(id)}});
    }
    db.db->execute("insert into ExplicParams (IExplicElem, Value_ExplicParam) values (:ID, 1)",
                   {{"ID", jet::Value::integer(keep->ID)}});
    // DeleteCurrentRow works on the view's current row, so that row is located first.
    ASSERT_TRUE(ed.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(id)));
    ASSERT_TRUE(ed.DeleteCurrentRow());
    EXPECT_EQ(db.count("Explication", "ID_ExplicElem = " + std::to_string(id)), 0);
    EXPECT_EQ(db.count("Posts", "ID_Post = " + post), 0);
    EXPECT_EQ(db.count("ExplicParams", "IExplicElem = " + std::to_string(id)), 0);
    EXPECT_EQ(db.count("ExplicPoints", "IExplicElem = " + std::to_string(id)), 0);
    EXPECT_EQ(db.count("ExplicParams"), 1);
    // The kept triangle's three vertices remain.
    EXPECT_EQ(db.count("ExplicPoints"), 3);
    ASSERT_EQ(ed.ElemList.size(), 1u);
    EXPECT_EQ(ed.ElemList[0], keep);
    EXPECT_NE(ed.CurElem, gone);
}

TEST_F(PlanEditorTest, DeleteRefusedByTheRightsLeavesEverything) {
    TElem* e = triangle();
    // The access check is called with a rights letter; refusing 'D' makes the delete fail while
    // every other letter passes.
    db.runner->setAccessCheck([](char letter) { return letter != 'D'; });
    ASSERT_FALSE(ed.DeleteCurrentRow());
    EXPECT_EQ(db.count("Explication"), 1);
    EXPECT_EQ(db.count("Posts", "ID_Post = " + column(e->ID, "IPost")), 1);
    EXPECT_EQ(ed.ElemList.size(), 1u);
}

TEST_F(PlanEditorTest, GridFocusDiscardsAContourBeingDrawn) {
    click(11, 11);
    click(51, 11);
    click(51, 51);
    // Entering the grid while a contour is being drawn drops it unstored, even with three
    // vertices.
    ed.GridExplicEnter();
    EXPECT_TRUE(ed.ElemList.empty());
    EXPECT_EQ(ed.CurElem, nullptr);
    EXPECT_EQ(db.count("Explication"), 0);
    // A stored element stays.
    triangle();
    // An element that has been ended and stored is kept.
    ed.GridExplicEnter();
    EXPECT_EQ(ed.ElemList.size(), 1u);
}

TEST_F(PlanEditorTest, QuotesInNamesAndKindsAreStoredIntact) {
    ed.Insert(3);  // kind text: Door "main"
    TElem* b = ed.CurElem;
    ASSERT_GT(b->ID, 0);
    EXPECT_EQ(column(b->ID, "Kind_ExplicElem"), "Door \"main\"");
    // The name is the kind plus the first free number, quotes included.
    EXPECT_EQ(b->Name, "Door \"main\"1");
    EXPECT_EQ(db.scalar("select Name_Post from Posts where ID_Post = " + column(b->ID, "IPost")),
              "Door \"main\"");
    ASSERT_TRUE(ed.SetElemName("A \"big\" window"));
    EXPECT_EQ(b->Name, "A \"big\" window");
    // Dragging from (58,58) to (98,58) moves the badge 40 in x, from 50 to 90.
    drag(58, 58, 98, 58);
    // Letting go stores both the new name and the move.
    ed.windowClosing();
    EXPECT_EQ(column(b->ID, "Name_ExplicElem"), "A \"big\" window");
    EXPECT_EQ(column(b->ID, "X_ExplicElem"), "90");
    EXPECT_EQ(ed.dsExplicView.field("Name_ExplicElem").asString(), "A \"big\" window");
}

TEST_F(PlanEditorTest, UniqueElemName) {
    // An empty kind falls back to "Element".
    EXPECT_EQ(ed.UniqueElemName(QString()), "Element1");
    EXPECT_EQ(ed.UniqueElemName("Wall"), "Wall1");
    for (int n = 1; n <= 1024; ++n) {
        auto* e = new TLitShape;
        e->Name = "Wall" + QString::number(n);
        // The hook passes each deleted element to the editor, so deleting one below takes its name
        // out of what UniqueElemName sees.
        e->OnDelete = [this](TElem& x) { ed.FormElemDelete(x); };
        ed.ElemList.push_back(e);
        if (n == 3) {
            EXPECT_EQ(ed.UniqueElemName("Wall"), "Wall4");
        }
    }
    // With Wall1 through Wall1024 all taken, the result is still Wall1024, so the numbering goes
    // no higher than 1024.
    EXPECT_EQ(ed.UniqueElemName("Wall"), "Wall1024");
    delete ed.ElemList[6];  // "Wall7"
    // The lowest free number is taken.
    EXPECT_EQ(ed.UniqueElemName("Wall"), "Wall7");
}

TEST_F(PlanEditorTest, SelectElemByIdWaitsWhileAContourIsDrawn) {
    ed.Insert(2);
    TElem* b = ed.CurElem;
    click(201, 201);
    click(201, 201);  // picks nothing: still b, whose inside was missed
    ed.Insert(0);
    TElem* c = ed.CurElem;
    click(301, 301);
    // While the new contour is being drawn, selecting by ID leaves it current.
    ed.SelectElemByID(b->ID);
    EXPECT_EQ(ed.CurElem, c);
    ed.FormKeyDown(true);  // one vertex: gone
    // Once drawing has ended, the same call selects the badge.
    ed.SelectElemByID(b->ID);
    EXPECT_EQ(ed.CurElem, b);
}

TEST_F(PlanEditorTest, LoadElemsReadsPointsInOrderAndIcons) {
    // Inserts an Explication row for object 2 with the given class, cycled flag and icon index,
    // and returns the newest ID; the index is spliced in as SQL text, so "null" stores no index.
    const auto add = [&](const char* cls, const char* pic, int cycled) {
        db.db->execute(
            "insert into Explication (IObject, Name_ExplicElem, Kind_ExplicElem, "
            "ClassName_ExplicElem, Cycled_ExplicElem, X_ExplicElem, Y_ExplicElem, ImageFile, "
            "BadgePicIndex) values (2, 'n', 'k', :C, :Y, 7, 9, 'c:\\p.png', " +
                std::string(pic) + ")",
            {{"C", jet::Value::text(cls)}, {"Y", jet::Value::boolean(cycled != 0)}});
        return int(db.db->scalar("select max(ID_ExplicElem) from Explication").toInt());
    };
    const int c = add("TLitShape", "null", 0);
    // Points go in out of order (2, 0, 1) with X = 10 × PointNum, so only loading sorted by
    // PointNum gives 0, 10, 20.
    for (int num : {2, 0, 1}) {
        db.db->execute(
            "insert into ExplicPoints (IExplicElem, X_ExplicPoint, Y_ExplicPoint, "
            "PointNum) values (:ID, :X, 5, :N)",
            {{"ID", jet::Value::integer(c)},
             {"X", jet::Value::integer(num * 10)},
             {"N", jet::Value::integer(num)}});
    }
    const int b = add("TBadge", "null", 1);
    const int d = add("TBadge", "90", 1);
    const int other = db.addObject("elsewhere");
    // Moving d to another object keeps it out of this object's list.
    db.db->execute("update Explication set IObject = :O where ID_ExplicElem = :ID",
                   {{"O", jet::Value::integer(other)}, {"ID", jet::Value::integer(d)}});
    ed.objectChanged();
    ASSERT_EQ(ed.ElemList.size(), 2u);
    auto* contour = dynamic_cast<TLitShape*>(ed.FindElem(c));
    auto* badge = dynamic_cast<TBadge*>(ed.FindElem(b));
    ASSERT_TRUE(contour && badge);
    EXPECT_EQ(contour->Points, (std::vector<QPoint>{{0, 5}, {10, 5}, {20, 5}}));
    EXPECT_FALSE(contour->Cycled);
    EXPECT_EQ(contour->ImageFile, "c:\\p.png");
    // A null BadgePicIndex loads as 0.
    EXPECT_EQ(badge->PicIndex, 0);
    EXPECT_EQ(badge->Points.front(), QPoint(7, 9));
    // After loading, the current element is the one on the view's first row.
    EXPECT_EQ(
        ed.CurElem,
        ed.FindElem(
            int(ed.dsExplicView.valueAt(0, ed.dsExplicView.fieldIndex("ID_ExplicElem")).toInt())));
    EXPECT_EQ(ed.FindElem(d), nullptr);
    ed.objectChanged(other);
    ASSERT_EQ(ed.ElemList.size(), 1u);
    EXPECT_EQ(dynamic_cast<TBadge*>(ed.ElemList[0])->PicIndex, 90);
    // Hiding the sheet returns the current element's ID and empties the list.
    EXPECT_EQ(ed.hideSheet(), d);
    EXPECT_TRUE(ed.ElemList.empty());
    EXPECT_EQ(ed.CurElem, nullptr);
}

TEST_F(PlanEditorTest, TheUpgradeIndexesThePointsByElement) {
    // Dropping fails with "no such index" when the upgrade did not make it.
    EXPECT_NO_THROW(db.db->execute("drop index ExplicPointsElem on ExplicPoints;"));
    EXPECT_ANY_THROW(db.db->execute("drop index ExplicPointsElem on ExplicPoints;"));
}

TEST_F(PlanEditorTest, PicturesAreKeptWithTheElement) {
    QTemporaryDir pictures;
    const QString there = pictures.filePath("front.png");
    // A real 4×4 file for the found case; gone.png is never written, so it produces the
    // missing-file label.
    QImage(4, 4, QImage::Format_RGB32).save(there);
    const QString missing = pictures.filePath("gone.png");
    ed.Insert(2);
    TElem* b = ed.CurElem;
    int panelCalls = 0;
    // Counts OnElemSelected calls; loading an image fires it once.
    ed.OnElemSelected = [&](TElem&) { ++panelCalls; };
    // No picture yet, so the image actions are off.
    EXPECT_FALSE(ed.imageActionsEnabled());
    ed.ImageLoaded(there);
    EXPECT_EQ(panelCalls, 1);
    EXPECT_TRUE(b->Modified);
    EXPECT_TRUE(ed.imageActionsEnabled());
    plan::PicturePanelState s = ed.picturePanel(*b);
    EXPECT_TRUE(s.pictureVisible);
    EXPECT_EQ(s.file, there);
    EXPECT_FALSE(s.labelVisible);
    // With ShowImage off the panel hides the picture and the actions turn off, even though a file
    // is set.
    ed.ShowImage = false;
    EXPECT_FALSE(ed.picturePanel(*b).pictureVisible);
    EXPECT_FALSE(ed.imageActionsEnabled());
    ed.ShowImage = true;
    // Stored when the element is let go.
    ed.windowClosing();
    EXPECT_EQ(QString::fromStdString(column(b->ID, "ImageFile")), there);
    // A name from the viewer marks the element changed; a missing file shows the label.
    ed.SetCurElem(b);
    ed.ImageViewed(true, missing);
    EXPECT_TRUE(b->Modified);
    s = ed.picturePanel(*b);
    EXPECT_TRUE(s.labelVisible);
    EXPECT_TRUE(s.file.isEmpty());
    EXPECT_TRUE(s.label.startsWith("TNS_NOTFOUND \r\n")) << s.label.toStdString();
    // The label is wrapped with \r\n breaks; with them removed it reads the not-found text
    // followed by the path.
    EXPECT_EQ(s.label.remove("\r\n"), "TNS_NOTFOUND " + missing);
    // Cancel keeps the name; the viewer's Clear followed by OK takes it away.
    ed.windowClosing();
    ed.SetCurElem(b);
    // Cancel leaves both the name and Modified untouched.
    ed.ImageViewed(false, QString());
    EXPECT_EQ(b->ImageFile, missing);
    EXPECT_FALSE(b->Modified);
    // OK with an empty name clears the file.
    ed.ImageViewed(true, QString());
    EXPECT_TRUE(b->ImageFile.isEmpty());
    EXPECT_TRUE(b->Modified);
    ed.ImageViewed(true, missing);
    ed.ImageCleared();
    EXPECT_TRUE(b->ImageFile.isEmpty());
    // Deselecting stores the cleared name, which reads back as an empty string.
    ed.SetCurElem(nullptr);
    EXPECT_EQ(column(b->ID, "ImageFile"), "");
    EXPECT_FALSE(ed.picturePanel(*b).pictureVisible);
}

TEST_F(PlanEditorTest, AContourBeingDrawnIsStoredUnderItsOwnObjectWhenTheObjectChanges) {
    const int other = db.addObject("elsewhere");
    click(11, 11);
    click(51, 11);
    // The open two-vertex contour is stored under object 2, the one it was drawn on, before the
    // switch.
    ed.objectChanged(other);
    EXPECT_EQ(db.count("Explication", "IObject = 2"), 1);
    EXPECT_EQ(db.count("Explication", "IObject = " + std::to_string(other)), 0);
    EXPECT_TRUE(ed.ElemList.empty());
    // Coming back reloads it, still open.
    ed.objectChanged(PlanDb::kObject);
    ASSERT_EQ(ed.ElemList.size(), 1u);
    EXPECT_FALSE(ed.ElemList[0]->Cycled);
}

TEST_F(PlanEditorTest, HidingTheSheetStoresAMovedElement) {
    ed.Insert(2);
    const int id = ed.CurElem->ID;
    // A drag of 40 in y moves the badge from y 50 to 90.
    drag(58, 58, 58, 98);
    // Hiding stores the move and returns the current element's ID.
    EXPECT_EQ(ed.hideSheet(), id);
    EXPECT_EQ(column(id, "Y_ExplicElem"), "90");
    EXPECT_TRUE(ed.ElemList.empty());
    // Showing the sheet with that ID makes the element current again.
    ed.showSheet(id);
    ASSERT_NE(ed.CurElem, nullptr);
    EXPECT_EQ(ed.CurElem->ID, id);
    EXPECT_EQ(ed.CurElem->Points.front(), QPoint(50, 90));
}
