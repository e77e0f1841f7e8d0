#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "data/Dataset.h"

// Details of statements: linked on the client, following their master onto its
// first row, and rows of a join written back to the table named.

namespace {

using jet::Value;
using testdata::WorksDb;

const char* kTree = "select ID, ID as ID_Object, Title from ObjectTree order by ID;";
const char* kView =
    "select * from WorkView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\norder by ID_Work;";

TEST(SqlLink, ChartDetailReadsItsTableOnceAndFollowsTheViewOnTheClient) {
    WorksDb db({3, 2});
    data::Dataset tree, view, work;
    tree.setConnection(db.db.get());
    tree.setCommandText(kTree);
    view.setConnection(db.db.get());
    view.setCommandText(kView);
    view.setMaster(&tree);
    view.setMasterFields("ID_Object");
    work.setConnection(db.db.get());
    work.setCommandText("select  *  from Works;");
    work.setMaster(&view);
    work.setMasterFields("ID_Work");
    ASSERT_TRUE(tree.open());
    ASSERT_TRUE(view.open());
    ASSERT_TRUE(work.open());
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        view.setRecNo(row);
        ASSERT_EQ(work.recordCount(), 1);
        EXPECT_EQ(work.field("ID_Work").asInteger(), view.field("ID_Work").asInteger());
    }
    // Not read again: a work added behind its back is not among its rows.
    const std::int64_t added = db.addWork(1, "added", 5);
    view.requery();  // the view sees it, the detail only narrows what it holds
    ASSERT_TRUE(view.locate("ID_Work", Value::integer(added)));
    EXPECT_TRUE(work.isEmpty());

    // The edited row is written by its key, and posted first when the view moves.
    view.first();
    ASSERT_TRUE(work.edit());
    work.field("BeginDate").setAsDate(QDate(2024, 3, 1));
    view.next();
    EXPECT_EQ(work.state(), data::State::Browse);
    const jet::Result r =
        db.db->query("select count(*) from Works where BeginDate is not null and ID_Work = 1");
    EXPECT_EQ(r.rows.at(0).at(0).toInt(), 1);

    // Another object: the view reads again, the detail narrows again.
    tree.next();
    EXPECT_EQ(work.field("ID_Work").asInteger(), view.field("ID_Work").asInteger());
}

TEST(SqlLink, DetailStandsOnItsFirstRowWhenTheMasterMoves) {
    WorksDb db({3, 2, 4});
    data::Dataset tree, view;
    tree.setConnection(db.db.get());
    tree.setCommandText(kTree);
    view.setConnection(db.db.get());
    view.setCommandText(kView);
    view.setMaster(&tree);
    view.setMasterFields("ID_Object");
    tree.open();
    view.open();
    struct Case {
        int object;
        int viewRowBefore;
        const char* expected;
    };
    // Whatever row the view stood on (a later row number than the new object
    // has, or one it has too), it starts at the first work of the new object.
    const Case cases[] = {
        {2, 3, "work 2.1"}, {3, 2, "work 3.1"}, {1, 4, "work 1.1"}, {3, 1, "work 3.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        view.setRecNo(c.viewRowBefore);
        ASSERT_TRUE(tree.setRecNo(c.object));
        EXPECT_EQ(view.recNo(), 1);
        EXPECT_TRUE(view.bof());
        EXPECT_EQ(view.field("Name_Post").asText(), c.expected);
    }
    // Reading again by itself keeps the row.
    view.setRecNo(3);
    view.requery();
    EXPECT_EQ(view.field("Name_Post").asText(), "work 3.3");
}

TEST(SqlLink, RowsOfAJoinWrittenBackToTheTableNamed) {
    WorksDb db({2, 1});
    data::Dataset posts;
    posts.setConnection(db.db.get());
    posts.setCommandText(
        "SELECT Posts.ID_Post, Posts.ICurrency, Posts.Cost, Posts.Summa FROM Posts INNER JOIN "
        "WorkView ON Posts.ID_Post = WorkView.ID_Post WHERE WorkView.ID_Object = 1;");
    posts.open();
    EXPECT_FALSE(posts.canModify());  // a join is read-only by itself
    posts.setUpdateTable("Posts");
    EXPECT_TRUE(posts.canModify());
    // Every posting of the object into currency 3 at a rate of 0.5.
    posts.disableControls();
    for (posts.first(); !posts.eof(); posts.next()) {
        ASSERT_TRUE(posts.edit());
        posts.field("Summa").setAsCurrency(posts.field("Summa").asFloat() * 0.5);
        posts.field("ICurrency").setAsInteger(3);
        ASSERT_TRUE(posts.post());
    }
    posts.enableControls();
    const jet::Result r =
        db.db->query("select ID_Post, ICurrency, Summa from Posts order by ID_Post");
    ASSERT_EQ(r.rows.size(), 3u);
    const double summa[] = {5, 10, 10};
    const std::int64_t currency[] = {3, 3, 2};  // the other object's posting is untouched
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.rows[i][1].toInt(), currency[i]);
        EXPECT_DOUBLE_EQ(r.rows[i][2].toDouble(), summa[i]);
    }
}

}  // namespace
