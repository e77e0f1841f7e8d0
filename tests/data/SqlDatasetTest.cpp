/*
 * Runs data::Dataset against a WorksDb fixture. The tests cover master-detail chains, re-reads
 * held back while controls are disabled, field definitions taken from the declared columns,
 * bookmarks that survive a reopen, ReopenKeepPosition, and edits written back to the update table.
 * Chain links three datasets. The tree drives the view through the named master field ID_Object.
 * The view drives the work dataset, whose :ID_Work follows the view's current row even though no
 * master fields are named. Every test builds its own database, so no state passes from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "data/Dataset.h"
#include "data/Helpers.h"

namespace {

using jet::Value;
using testdata::WorksDb;

// ID is selected twice so that the tree has an ID_Object column, which the view names as its
// master field and binds to its :ID_Object parameter.
const char* kTree = "select ID, ID as ID_Object, Title from ObjectTree order by ID;";
// The view statement has CR-LF line breaks inside it and exactly one parameter, which Chain fills
// from the tree.
const char* kView =
    "select * from WorkView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\norder by ID_Work;";
// The doubled spaces and the bracketed table name are part of the statement text the work dataset
// must read and write back through.
const char* kWork = "select  *  from [Works]\r\nwhere ID_Work = :ID_Work;";

// Every dataset gets its connection and statement before any master is set. The tests then open
// them master first, so each detail finds a current master row when it reads.
struct Chain {
    explicit Chain(jet::Connection* db) {
        tree.setConnection(db);
        tree.setCommandText(kTree);
        view.setConnection(db);
        view.setCommandText(kView);
        view.setMaster(&tree);
        // The view's :ID_Object is taken from the tree's ID_Object column on its current row.
        view.setMasterFields("ID_Object");
        work.setConnection(db);
        work.setCommandText(kWork);
        // No master fields are named here, yet the first test shows the work dataset's :ID_Work
        // tracking the view's current ID_Work.
        work.setMaster(&view);
    }
    // Members are destroyed in reverse order of declaration, so work goes first, then view, and
    // the tree last.
    data::Dataset tree, view, work;
};

TEST(MasterDetail, ThreeLevelChainFollowsEachMaster) {
    // Object 1 has works 1 and 2, object 2 has works 3 to 5, and object 3 has none.
    WorksDb db({2, 3, 0});
    Chain c(db.db.get());
    ASSERT_TRUE(c.tree.open());
    ASSERT_TRUE(c.view.open());
    ASSERT_TRUE(c.work.open());
    EXPECT_EQ(c.view.recordCount(), 2);
    EXPECT_EQ(c.view.field("Name_Post").asText(), "work 1.1");
    // ID_Work is the key of Works, so the detail holds exactly the one row the view stands on.
    ASSERT_EQ(c.work.recordCount(), 1);
    EXPECT_EQ(c.work.field("ID_Work").asInteger(), c.view.field("ID_Work").asInteger());

    c.tree.next();  // object 2: the view re-reads, and the edit dataset follows the view
    EXPECT_EQ(c.view.recordCount(), 3);
    EXPECT_EQ(c.view.field("Name_Post").asText(), "work 2.1");
    EXPECT_EQ(c.work.field("ID_Work").asInteger(), c.view.field("ID_Work").asInteger());
    // Moving inside the view, without the tree moving, is enough to make the work dataset read
    // again.
    c.view.last();
    EXPECT_EQ(c.work.field("ID_Work").asInteger(), c.view.field("ID_Work").asInteger());
    // The view's parameters hold only the master field, bound to the tree's current ID.
    EXPECT_EQ(c.view.params(), (jet::Params{{"ID_Object", Value::integer(2)}}));

    c.tree.next();  // object 3 has no works: both details are empty
    EXPECT_TRUE(c.view.isEmpty());
    EXPECT_TRUE(c.work.isEmpty());

    // Going back to object 1 brings back its two works and the single matching work row.
    c.tree.first();
    EXPECT_EQ(c.view.recordCount(), 2);
    EXPECT_EQ(c.work.recordCount(), 1);

    // Detached, the detail keeps its rows whatever the master does.
    c.work.setMaster(nullptr);
    // The view stands on its first row here, so kept is that row's ID_Work.
    const auto kept = c.work.field("ID_Work").asInteger();
    // The view now stands on object 1's second work, while the detached detail still shows the
    // first.
    c.view.next();
    EXPECT_EQ(c.work.field("ID_Work").asInteger(), kept);
    c.work.setMaster(&c.view);  // attached again it follows at once
    EXPECT_EQ(c.work.field("ID_Work").asInteger(), c.view.field("ID_Work").asInteger());
    EXPECT_NE(c.work.field("ID_Work").asInteger(), kept);
}

TEST(MasterDetail, DisabledMasterReReadsDetailsOnceAtTheEnd) {
    // Three objects with three works each, so the view re-reads to a three-row set for any object.
    WorksDb db({3, 3});
    Chain c(db.db.get());
    c.tree.open();
    c.view.open();
    int reads = 0;
    // Each rowsReset from the view counts as one re-read.
    c.view.connect(&c.view, &data::Dataset::rowsReset, [&] { ++reads; });
    // While controls are disabled, next, prior and next move the tree without a re-read.
    // enableControls then reads the view once, for the row the tree ends on, which is object 2.
    c.tree.disableControls();
    c.tree.next();
    c.tree.prior();
    c.tree.next();
    EXPECT_EQ(reads, 0);
    c.tree.enableControls();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(c.view.field("Name_Post").asText(), "work 2.1");
}

TEST(Fields, DeclaredTypesAndWidths) {
    WorksDb db({1});
    data::Dataset post;
    post.setConnection(db.db.get());
    post.setCommandText("select * from Posts where ID_Post = :ID_Post;");
    // This dataset has no master, so its one parameter is set by hand before opening.
    post.setParam("ID_Post", Value::integer(1));
    ASSERT_TRUE(post.open());
    EXPECT_EQ(post.field("Name_Post").def().type, jet::ColumnType::Text);
    // The size of a text field is the declared width: text(250) for Name_Post and text(25) for
    // Unit.
    EXPECT_EQ(post.field("Name_Post").size(), 250);
    EXPECT_EQ(post.field("Unit").size(), 25);
    EXPECT_EQ(post.field("Summa").def().type, jet::ColumnType::Decimal);
    EXPECT_EQ(post.field("NDate").def().type, jet::ColumnType::DateTime);
    EXPECT_EQ(post.field("Active").def().type, jet::ColumnType::Bool);
    EXPECT_TRUE(post.field("ID_Post").def().key);
    // addWork inserts every posting with Active true and Commited false and leaves NDate unset,
    // which these three checks follow.
    EXPECT_TRUE(post.field("Active").asBoolean());
    EXPECT_FALSE(post.field("Commited").asBoolean());
    EXPECT_TRUE(post.field("NDate").isNull());
    // A single-table statement names its own table as the one edits are written to.
    EXPECT_EQ(post.updateTable(), "Posts");

    data::Dataset view;
    view.setConnection(db.db.get());
    view.setCommandText("select * from WorkView;");
    ASSERT_TRUE(view.open());
    EXPECT_EQ(view.field("Summa").def().type, jet::ColumnType::Decimal);
    EXPECT_EQ(view.field("Name_Post").def().type, jet::ColumnType::Text);
    EXPECT_EQ(view.updateTable(), "");  // a view of several tables is not written back
    EXPECT_FALSE(view.canModify());
}

TEST(Bookmarks, SurviveAReopen) {
    // One object with six works, read in ID_Work order, so the fourth row has ID_Work 4.
    WorksDb db({6});
    data::Dataset view;
    view.setConnection(db.db.get());
    view.setCommandText("select * from WorkView order by ID_Work;");
    view.open();
    view.setRecNo(4);
    const auto id = view.field("ID_Work").asInteger();
    const auto post = view.field("ID_Post").value();
    const data::Bookmark mark = view.bookmark();
    view.close();
    // The added posting "work 1.0" sorts ahead of all the others by Name_Post. Once reopened in
    // that order, "work 1.4" moves from row 4 to row 5.
    db.addWork(1, "work 1.0", 1);
    // The row's currency changes meanwhile: the row is still known by its own key.
    db.db->execute("update Posts set ICurrency = 4 where ID_Post = :p", {{"p", post}});
    view.setSort("Name_Post");  // the reopened rows come in another order
    view.open();
    ASSERT_TRUE(view.bookmarkValid(mark));
    ASSERT_TRUE(view.gotoBookmark(mark));
    EXPECT_EQ(view.field("ID_Work").asInteger(), id);
    EXPECT_EQ(view.recNo(), 5);
    // The row is deleted by another statement: after a reopen the bookmark is gone.
    db.db->execute("delete from Works where ID_Work = :k", {{"k", Value::integer(id)}});
    view.close();
    view.open();
    EXPECT_FALSE(view.bookmarkValid(mark));
    EXPECT_FALSE(view.gotoBookmark(mark));
    // A failed gotoBookmark leaves the dataset on its first row.
    EXPECT_EQ(view.recNo(), 1);
}

TEST(ReopenKeepPosition, SevenOfTenFlagAndShorterSet) {
    WorksDb db({10});
    data::Dataset view;
    view.setConnection(db.db.get());
    view.setCommandText("select * from WorkView order by ID_Work;");
    view.open();
    view.setRecNo(7);
    // Without the second argument the reopen returns to the same row number, 7, which is "work
    // 1.7".
    data::ReopenKeepPosition(view);
    EXPECT_EQ(view.recNo(), 7);
    EXPECT_EQ(view.field("Name_Post").asText(), "work 1.7");
    // With true the dataset ends on its last row, here 10 of 10.
    data::ReopenKeepPosition(view, true);
    EXPECT_EQ(view.recNo(), 10);
    view.setRecNo(7);
    // Only works 1 to 5 remain, so row 7 no longer exists and the reopen stops on the last row, 5.
    db.db->execute("delete from Works where ID_Work > 5");
    data::ReopenKeepPosition(view);
    EXPECT_EQ(view.recordCount(), 5);
    EXPECT_EQ(view.recNo(), 5);
    // A reopen that fails leaves the dataset closed and raises nothing.
    view.setCommandText("select * from NoSuchView;");
    EXPECT_NO_THROW(data::ReopenKeepPosition(view));
    EXPECT_FALSE(view.isActive());
}

// Checks that reopening a master reads its detail exactly once, and for the master's restored row
// rather than some row in between.
TEST(ReopenKeepPosition, DetailsFollowOnceAndTheRightRow) {
    WorksDb db({10});
    Chain c(db.db.get());
    c.tree.open();
    c.view.open();
    c.work.open();
    c.view.setRecNo(7);
    int reads = 0;
    // Counts the work dataset's re-reads, not the view's.
    c.work.connect(&c.work, &data::Dataset::rowsReset, [&] { ++reads; });
    data::ReopenKeepPosition(c.view);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(c.work.field("ID_Work").asInteger(), c.view.field("ID_Work").asInteger());
}

// Walks one record through insert, post, edit and delete, checking the Works table after each
// step.
TEST(Editing, InsertPostEditDeleteWriteTheTable) {
    WorksDb db({2});
    Chain c(db.db.get());
    c.tree.open();
    c.view.open();
    c.work.open();
    // The life cycle of a new record: detach before insert, attach again after post.
    std::int64_t seenKey = -1;
    // The three handlers run in this order. beforeInsert detaches the detail, and beforePost fills
    // IObject from the tree's current ID, which is object 1. afterPost records the new key,
    // attaches the detail again, and reopens the view on its last row, which in ID_Work order is
    // the new work.
    c.work.events.beforeInsert = [&](data::Dataset& ds) { ds.setMaster(nullptr); };
    c.work.events.beforePost = [&](data::Dataset& ds) {
        ds.field("IObject").setAsInteger(c.tree.field("ID").asInteger());
    };
    c.work.events.afterPost = [&](data::Dataset& ds) {
        seenKey = ds.field("ID_Work").asInteger();
        if (!ds.master()) {
            ds.setMaster(&c.view);
            data::ReopenKeepPosition(c.view, true);
        }
    };
    ASSERT_TRUE(c.work.insert());
    // A record that is inserted but not yet posted has row number -1.
    EXPECT_EQ(c.work.recNo(), -1);
    c.work.field("IPost").setAsInteger(77);
    // The text "2.5" is stored in the decimal column as 2.5, as checked against the table below.
    c.work.field("PersonAmountH").setAsString("2.5");
    ASSERT_TRUE(c.work.post());
    // With two works already present, the new row's key is the highest one, 3.
    const Value maxKey = db.db->scalar("select max(ID_Work) from Works");
    EXPECT_EQ(seenKey, maxKey.toInt());
    EXPECT_EQ(
        db.db->scalar("select IObject from Works where ID_Work = :k", {{"k", maxKey}}).toInt(), 1);
    EXPECT_DOUBLE_EQ(
        db.db->scalar("select PersonAmountH from Works where ID_Work = :k", {{"k", maxKey}})
            .toDouble(),
        2.5);
    EXPECT_EQ(c.view.recordCount(), 3);
    EXPECT_EQ(c.view.field("ID_Work").asInteger(),
              maxKey.toInt());  // the view stands on the new row
    EXPECT_EQ(c.work.field("ID_Work").asInteger(), maxKey.toInt());

    // Edit writes only the changed column, by key.
    c.work.events = {};
    ASSERT_TRUE(c.work.edit());
    c.work.field("IPost").setValue(Value::integer(78));
    ASSERT_TRUE(c.work.post());
    EXPECT_EQ(db.db->scalar("select IPost from Works where ID_Work = :k", {{"k", maxKey}}).toInt(),
              78);
    // Only the edited row carries IPost 78, so the update reached no other row.
    EXPECT_EQ(db.db->scalar("select count(*) from Works where IPost = 78").toInt(), 1);

    // Deleting the detail's only row leaves it empty and the table back at the fixture's two
    // works.
    ASSERT_TRUE(c.work.deleteRecord());
    EXPECT_EQ(
        db.db->scalar("select count(*) from Works where ID_Work = :k", {{"k", maxKey}}).toInt(), 0);
    EXPECT_EQ(db.db->scalar("select count(*) from Works").toInt(), 2);
    EXPECT_TRUE(c.work.isEmpty());
}

// Appends to a single-table catalogue and checks each column as stored, then checks what happens
// when a write fails.
TEST(Editing, CatalogueGridRowsAndTextWidth) {
    WorksDb db({1});
    data::Dataset posts;
    posts.setConnection(db.db.get());
    posts.setCommandText("select * from Posts order by ID_Post;");
    posts.open();
    posts.append();
    posts.field("Name_Post").setAsString("new line");
    posts.field("Unit").setAsString(QString(40, QChar(u'ш')));  // cut to the width of 25
    posts.field("NDate").setAsDate(QDate(2006, 3, 31));
    posts.field("Active").setAsBoolean(true);
    ASSERT_TRUE(posts.post());
    const Value key = posts.field("ID_Post").value();
    // The fixture inserted one posting, so the appended row takes key 2.
    EXPECT_EQ(key.toInt(), 2);
    const jet::Result r = db.db->query("select Unit, NDate, Active from Posts where ID_Post = 2");
    ASSERT_EQ(r.rows.size(), 1u);
    // The width is counted in characters after UTF-8 decoding, not in bytes, so 40 Cyrillic
    // letters come back as exactly 25.
    EXPECT_EQ(QString::fromStdString(r.rows[0][0].toText()).size(), 25);
    EXPECT_EQ(r.rows[0][1].toDate(), (jet::DateTime{2006, 3, 31}));
    EXPECT_TRUE(r.rows[0][2].toBool());
    // A failing write leaves the row in edit mode with the error reaching the caller.
    data::Dataset view;
    view.setConnection(db.db.get());
    view.setCommandText("select * from WorkView;");
    view.open();
    view.edit();
    view.field("Name_Post").setAsString("x");
    // WorkView has no update table, so post throws data::Error and the row stays in Edit. The
    // cancel below leaves that state before the dataset is destroyed.
    EXPECT_THROW(view.post(), data::Error);
    EXPECT_EQ(view.state(), data::State::Edit);
    view.cancel();
}

}  // namespace
