/*
 * Checks that TZarnADODataSet and TZarnADOQuery ask their OnCheckAccess handler for a letter
 * before they open, insert, append, edit, delete or run checked SQL, and that a refusal makes the
 * call return false with no side effects. A Rights object refuses one letter and records every
 * question together with its sender. WorksDb supplies a database whose Works table holds the given
 * number of rows, and worksCount reads that table directly, bypassing the datasets.
 */
#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "data/ZarnADODataSet.h"

namespace {

using jet::Value;
using testdata::WorksDb;

// A rights handler that refuses one letter and records every question.
struct Rights {
    explicit Rights(const char* letter) : refused(letter) {}
    QString refused;
    std::vector<std::pair<data::Dataset*, QString>> asked;
    // The handler captures this, so the Rights object must stay alive while the dataset can still
    // call it; the handler only ever clears Allow, never sets it.
    data::TOnCheckAccess handler() {
        return [this](data::Dataset* sender, const QString& state, bool& Allow) {
            EXPECT_TRUE(Allow);  // true on entry
            asked.emplace_back(sender, state);
            if (state == refused)
                Allow = false;
        };
    }
};

std::int64_t worksCount(WorksDb& db) {
    return db.db->scalar("select count(*) from Works").toInt();
}

// A refused open returns false, leaves the dataset inactive, skips afterOpen, and asks exactly
// once, with "R" and the dataset as sender.
TEST(Guarded, OpenRefusedSilently) {
    WorksDb db({3});
    data::TZarnADODataSet ds;
    ds.setConnection(db.db.get());
    ds.setCommandText("select * from [Works];");
    Rights rights("R");
    ds.OnCheckAccess = rights.handler();
    bool opened = false;
    ds.events.afterOpen = [&](data::Dataset&) { opened = true; };
    EXPECT_FALSE(ds.open());
    EXPECT_FALSE(ds.isActive());
    EXPECT_FALSE(opened);
    ASSERT_EQ(rights.asked.size(), 1u);
    EXPECT_EQ(rights.asked[0].first, &ds);
    EXPECT_EQ(rights.asked[0].second, "R");
    // The handler detached: everything is allowed.
    ds.OnCheckAccess = nullptr;
    EXPECT_TRUE(ds.open());
}

// insert and append both ask "A"; every refusal must leave the dataset browsing on the same row
// with nothing written to the database.
TEST(Guarded, InsertEditDeleteRefusedSilently) {
    struct Case {
        const char* letter;
        bool (data::Dataset::*operation)();
        data::State stateAfter;
    };
    const Case cases[] = {
        {"A", &data::Dataset::insert, data::State::Browse},
        {"A", &data::Dataset::append, data::State::Browse},
        {"E", &data::Dataset::edit, data::State::Browse},
        {"D", &data::Dataset::deleteRecord, data::State::Browse},
    };
    for (const Case& c : cases) {
        WorksDb db({3});
        data::TZarnADODataSet ds;
        ds.setConnection(db.db.get());
        ds.setCommandText("select * from [Works] order by ID_Work;");
        Rights rights(c.letter);
        ds.OnCheckAccess = rights.handler();
        ASSERT_TRUE(ds.open());
        // The cursor is put on row 2 so that the test can show a refusal does not move it.
        ds.setRecNo(2);
        bool before = false;
        // One lambda serves all three before-events, so any of them running would set the flag.
        ds.events.beforeInsert = ds.events.beforeEdit =
            ds.events.beforeDelete = [&](data::Dataset&) { before = true; };
        EXPECT_FALSE((ds.*c.operation)()) << c.letter;
        // The rights are asked first: a refused operation never reaches the
        // sheet's own before-step (which may already delete a posting).
        EXPECT_FALSE(before) << c.letter;
        EXPECT_EQ(ds.state(), c.stateAfter) << c.letter;
        EXPECT_EQ(ds.recordCount(), 3) << c.letter;
        EXPECT_EQ(ds.recNo(), 2) << c.letter;
        EXPECT_EQ(worksCount(db), 3) << c.letter;
        ASSERT_EQ(rights.asked.size(), 2u) << c.letter;  // "R" at the open, then the letter
        EXPECT_EQ(rights.asked[1].second, c.letter);
        // Any other letter goes through.
        rights.refused = "X";
        EXPECT_TRUE((ds.*c.operation)()) << c.letter;
        ds.cancel();
    }
}

// Editing an empty dataset is asked as adding: the question is "A", not "E".
TEST(Guarded, EditOfAnEmptyDatasetAsksForAdding) {
    WorksDb db({0});
    data::TZarnADODataSet ds;
    ds.setConnection(db.db.get());
    ds.setCommandText("select * from [Works];");
    Rights rights("A");
    ds.OnCheckAccess = rights.handler();
    ds.open();
    EXPECT_FALSE(ds.edit());
    EXPECT_EQ(rights.asked.back().second, "A");
}

// CheckedExecSQL returns -1 on a refusal and the row count otherwise; the letter follows the
// statement's kind, so delete asks "D", update "E", insert "A" and drop "U".
TEST(Guarded, CheckedExecSqlRunsOnlyWhatIsAllowed) {
    WorksDb db({2});
    data::TZarnADOQuery qry;
    qry.setConnection(db.db.get());
    Rights rights("D");
    qry.OnCheckAccess = rights.handler();

    qry.setSQL("delete from Works where IObject = 1;");
    EXPECT_EQ(qry.CheckedExecSQL(), -1);
    EXPECT_EQ(worksCount(db), 2);
    EXPECT_EQ(rights.asked.back().second, "D");
    EXPECT_EQ(rights.asked.back().first, &qry);

    qry.setSQL("update Works set PersonAmountH = 1 where IObject = 1;");
    // Both Works rows of IObject 1 are updated.
    EXPECT_EQ(qry.CheckedExecSQL(), 2);
    EXPECT_EQ(rights.asked.back().second, "E");

    qry.setSQL("insert into Works (IObject) values (:ID_Object);");
    qry.setParam("ID_Object", Value::integer(5));
    EXPECT_EQ(qry.CheckedExecSQL(), 1);
    EXPECT_EQ(rights.asked.back().second, "A");
    EXPECT_EQ(db.db->scalar("select count(*) from Works where IObject = 5").toInt(), 1);

    rights.refused = "U";
    qry.setSQL("drop view WorkView;");
    EXPECT_EQ(qry.CheckedExecSQL(), -1);
    EXPECT_TRUE(db.db->viewExists("WorkView"));

    // Unchecked: the handler is not asked.
    const std::size_t questions = rights.asked.size();
    // ExecSQL runs without asking, so even a refused "D" statement deletes a row.
    qry.setSQL("delete from Works where IObject = 5;");
    rights.refused = "D";
    EXPECT_EQ(qry.ExecSQL(), 1);
    EXPECT_EQ(rights.asked.size(), questions);

    // Database errors reach the caller.
    qry.setSQL("select * from NoSuchTable;");
    rights.refused = "";
    EXPECT_THROW(qry.CheckedExecSQL(), jet::Error);
}

// beforeDelete turns the refused nested open into Abort, so deleteRecord returns false and nothing
// is deleted; once reads are allowed the same delete removes one row.
TEST(Guarded, AbortFromANestedRefusalStopsTheOuterOperation) {
    // The reference check before a delete counts rows through a guarded query;
    // a refused read there cancels the delete too.
    WorksDb db({2});
    data::TZarnADODataSet works;
    works.setConnection(db.db.get());
    works.setCommandText("select * from [Works];");
    data::TZarnADOQuery qry;
    qry.setConnection(db.db.get());
    Rights rights("R");
    qry.OnCheckAccess = rights.handler();
    works.open();
    works.events.beforeDelete = [&](data::Dataset&) {
        qry.setSQL("select count(*) as [count] from Posts;");
        if (!qry.open())
            throw data::Abort();
        qry.close();
    };
    EXPECT_FALSE(works.deleteRecord());
    EXPECT_EQ(worksCount(db), 2);
    rights.refused = "";
    EXPECT_TRUE(works.deleteRecord());
    EXPECT_EQ(worksCount(db), 1);
}

}  // namespace
