/*
 * Exercises the database helpers, each test on a fresh test file. MaxID and DistinctList read
 * values back, and RefChecks turns reference counts into texts from a language file.
 * deleteObjectRecords removes an object's works, payments, supplies, assignments and postings as
 * one unit. SqlRunner asks an access handler for a letter per kind of statement before running it.
 * Tests insert rows through testdb or raw SQL on the same connection the runner wraps, then read
 * them back as text with testdb::rows to compare.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>

#include "TestDb.h"
#include "db/Helpers.h"
#include "db/Quote.h"

namespace {

// Gives every test its own database file inside a temporary folder, created anew in SetUp, so no
// rows carry over from one test to the next.
class DbHelpers : public ::testing::Test {
protected:
    void SetUp() override { c = testdb::current(dir.file("helpers.mdb")); }

    testdb::TempDir dir;
    // Declared after dir, so the connection is destroyed before the temporary folder that holds
    // its file.
    std::unique_ptr<jet::Connection> c;
};

// An empty table gives 0 rather than null; after two inserts the result is the id returned by the
// second insert.
TEST_F(DbHelpers, MaxIdOfAnEmptyTableIsZero) {
    db::SqlRunner runner(*c);
    EXPECT_EQ(db::MaxID(runner, "Makers", "ID_Maker"), 0);
    testdb::insert(*c, "Makers", "ID_Maker", {{"Name_Maker", jet::Value::text("a")}});
    auto second = testdb::insert(*c, "Makers", "ID_Maker", {{"Name_Maker", jet::Value::text("b")}});
    EXPECT_EQ(db::MaxID(runner, "Makers", "ID_Maker"), second);
    EXPECT_GT(second, 1);
}

// DistinctList is expected to return distinct values in ascending order, cut off at 100: of the
// 150 names 000a to 149a only 000a to 099a remain, and the null row does not show up as the first
// entry.
TEST_F(DbHelpers, DistinctListKeepsTheFirstHundredInSortOrderOnceEach) {
    c->begin();
    for (int i = 149; i >= 0; --i) {  // inserted backwards: the order comes from the statement
        char name[8];
        // %03da pads to three digits and appends a, so 7 becomes 007a; four characters and the
        // terminator fit in name[8].
        std::snprintf(name, sizeof name, "%03da", i);
        c->execute("insert into [Supply] (Vendor) values (:v);", {{"v", jet::Value::text(name)}});
    }
    c->execute("insert into [Supply] (Vendor) values (\"005A\");");  // differs only in case
    c->execute("insert into [Supply] (Vendor) values (\"010a\");");  // repeated
    c->execute("insert into [Supply] (Vendor) values (null);");
    c->commit();
    db::SqlRunner runner(*c);
    QStringList list = db::DistinctList(runner, "[Supply]", "Vendor");
    // 150 names plus the extra rows give more than 100 distinct values, so this size shows the
    // cut.
    ASSERT_EQ(list.size(), 100);
    EXPECT_EQ(list.front(), "000a");
    EXPECT_EQ(list.back(), "099a");
    // 005a and 005A must come out as one entry.
    EXPECT_EQ(list.filter("005", Qt::CaseInsensitive).size(), 1);
}

// A table that does not exist yields an empty list instead of an exception.
TEST_F(DbHelpers, DistinctListOfAMissingTableIsEmpty) {
    db::SqlRunner runner(*c);
    EXPECT_TRUE(db::DistinctList(runner, "NoSuchTable", "Vendor").isEmpty());
}

// RefsOfMaterial gives one line per referring table that has rows, each ended by \r, with the
// count filled into the language text; tables without rows add nothing, so an unused material
// gives an empty text.
TEST_F(DbHelpers, ReferenceChecksListTheirLinesInOrder) {
    db::IniTexts texts = testdb::language("English.ini");
    db::SqlRunner runner(*c);
    db::RefChecks refs(runner, texts);
    auto material = testdb::insert(*c, "Materials", "ID_Material",
                                   {{"Name_Material", jet::Value::text("Cement")}});
    auto other = testdb::insert(*c, "Materials", "ID_Material",
                                {{"Name_Material", jet::Value::text("Sand")}});
    // Consumption first, so the order of the message comes from the check, not the data.
    c->execute("insert into RasMat (IMaterial) values (" + std::to_string(material) + ");");
    // Two supply rows against one consumption row, so the two lines carry different counts.
    for (int i = 0; i < 2; ++i) {
        c->execute("insert into [Supply] (IMaterial) values (" + std::to_string(material) + ");");
    }
    const QString message = refs.RefsOfMaterial(material);
    EXPECT_EQ(message.toStdString(),
              "The material is used by 2 supplies.\r"
              "The material is used by 1 consumption rows.\r");
    // warningText appends the cancel sentence right after the last \r, with no separator of its
    // own.
    EXPECT_EQ(refs.warningText(message).toStdString(),
              "The material is used by 2 supplies.\r"
              "The material is used by 1 consumption rows.\r"
              "The delete is cancelled.");
    EXPECT_TRUE(refs.RefsOfMaterial(other).isEmpty());
    // Counts the rows of Materials whose ID_Material equals the id, which is one here.
    EXPECT_EQ(db::CountRefs(runner, "Materials", "ID_Material", material), 1);
}

// Objects report short name: count lines, while roles use a full sentence; both end each line with
// \r.
TEST_F(DbHelpers, ObjectAndRoleVariants) {
    db::IniTexts texts = testdb::language("English.ini");
    db::SqlRunner runner(*c);
    db::RefChecks refs(runner, texts);
    c->execute("insert into Works (IObject) values (2);");
    c->execute("insert into Pays (IObject) values (2);");
    c->execute("insert into Pays (IObject) values (2);");
    EXPECT_EQ(refs.RefsOfObject(2).toStdString(), "Works: 1\rPayments: 2\r");
    EXPECT_TRUE(refs.RefsOfObject(1).isEmpty());
    auto role = testdb::insert(*c, "Roles", "ID_Role", {{"Name_Role", jet::Value::text("r")}});
    c->execute("insert into Users (IRole) values (" + std::to_string(role) + ");");
    c->execute("insert into Users (IRole) values (" + std::to_string(role) + ");");
    EXPECT_EQ(refs.RefsOfRole(role).toStdString(), "The role is held by 2 users.\r");
    // Keys without a text in the language file show the key, formatted as it stands.
    c->execute("insert into PersonWork (IWork) values (9);");
    EXPECT_EQ(refs.RefsOfWork(9).toStdString(), "TNS_WORK_PERSONWORK_DEL\r");
}

// Only postings referenced by object 2's works and payments go; object 3's posting and its work
// with a null IPost stay.
TEST_F(DbHelpers, DeletingAnObjectsRecordsRemovesTheirPostingsOnly) {
    auto mine = testdb::addPost(*c, {"Mine", 1, "m", 1, 1});
    auto kept = testdb::addPost(*c, {"Kept", 1, "m", 1, 1});
    auto payPost = testdb::addPost(*c, {"Pay", 0, "", 0, 5});
    c->execute("insert into Works (IObject, IPost) values (2, " + std::to_string(mine) + ");");
    c->execute("insert into Works (IObject, IPost) values (3, " + std::to_string(kept) + ");");
    c->execute("insert into Pays (IObject, IPost) values (2, " + std::to_string(payPost) + ");");
    c->execute("insert into Works (IObject, IPost) values (3, null);");  // a work without posting
    db::SqlRunner runner(*c);
    db::deleteObjectRecords(runner, 2);
    EXPECT_EQ(testdb::rows(*c, "select IObject from Works order by IObject"),
              (std::vector<std::string>{"3", "3"}));
    EXPECT_TRUE(testdb::rows(*c, "select * from Pays").empty());
    EXPECT_EQ(
        testdb::rows(*c, "select Name_Post from Posts where ID_Post in (" + std::to_string(mine) +
                             ", " + std::to_string(kept) + ", " + std::to_string(payPost) + ")"),
        std::vector<std::string>{"Kept"});
}

// Deleting the object's works also deletes the PersonWork rows that point at them and the postings
// those rows carry; rows of another object's work keep theirs.
TEST_F(DbHelpers, DeletingAnObjectsRecordsRemovesTheAssignmentsOfItsWorks) {
    auto work = testdb::addPost(*c, {"Work", 1, "m", 1, 1});
    auto otherWork = testdb::addPost(*c, {"Other", 1, "m", 1, 1});
    auto given = testdb::addPost(*c, {"Given", 1, "m", 1, 1});
    auto otherGiven = testdb::addPost(*c, {"Other given", 1, "m", 1, 1});
    auto mine =
        testdb::insert(*c, "Works", "ID_Work",
                       {{"IObject", jet::Value::integer(2)}, {"IPost", jet::Value::integer(work)}});
    auto theirs = testdb::insert(
        *c, "Works", "ID_Work",
        {{"IObject", jet::Value::integer(3)}, {"IPost", jet::Value::integer(otherWork)}});
    c->execute("insert into PersonWork (IWork, IPost) values (" + std::to_string(mine) + ", " +
               std::to_string(given) + ");");
    c->execute("insert into PersonWork (IWork, IPost) values (" + std::to_string(theirs) + ", " +
               std::to_string(otherGiven) + ");");
    db::SqlRunner runner(*c);
    db::deleteObjectRecords(runner, 2);
    EXPECT_EQ(testdb::rows(*c, "select IWork from PersonWork"),
              std::vector<std::string>{std::to_string(theirs)});
    EXPECT_EQ(testdb::rows(*c, "select Name_Post from Posts where ID_Post in (" +
                                   std::to_string(given) + ", " + std::to_string(otherGiven) + ")"),
              std::vector<std::string>{"Other given"});
}

// Everything an object's delete touches, as one text to compare before and after.
std::string objectRecords(jet::Connection& c) {
    std::string all;
    // Rows are joined with ; and each query ends with a newline, so an empty table still leaves a
    // mark and results of two queries cannot run together.
    for (const char* sql :
         {"select IObject, IPost from Works order by ID_Work", "select IObject from Pays",
          "select IObject from [Supply]", "select IWork from PersonWork",
          "select Name_Post from Posts order by ID_Post"}) {
        for (const std::string& row : testdb::rows(c, sql))
            all += row + ";";
        all += "\n";
    }
    return all;
}

// A refusal or an error in the middle of the delete leaves the object whole.
TEST_F(DbHelpers, AnObjectsRecordsAreDeletedAllOrNothing) {
    // One row in each table the delete touches, each with its posting, so every step of the delete
    // has something to remove.
    auto work = testdb::addPost(*c, {"Work", 1, "m", 1, 1});
    auto pay = testdb::addPost(*c, {"Pay", 0, "", 0, 5});
    auto supply = testdb::addPost(*c, {"Supply", 2, "kg", 3, 6});
    auto mine =
        testdb::insert(*c, "Works", "ID_Work",
                       {{"IObject", jet::Value::integer(2)}, {"IPost", jet::Value::integer(work)}});
    c->execute("insert into PersonWork (IWork) values (" + std::to_string(mine) + ");");
    c->execute("insert into Pays (IObject, IPost) values (2, " + std::to_string(pay) + ");");
    c->execute("insert into [Supply] (IObject, IPost) values (2, " + std::to_string(supply) + ");");
    const std::string before = objectRecords(*c);
    // Makes sure the snapshot really holds the payment's posting before comparing against it.
    ASSERT_NE(before.find("Pay;"), std::string::npos);

    // the rights handler lets the first four deletes through and refuses the fifth
    db::SqlRunner runner(*c);
    int asked = 0;
    // Only D asks are counted; other letters always pass. With ++asked < 5 the deletes numbered 1
    // to 4 pass and the fifth, at asked 5, is refused.
    runner.setAccessCheck([&](char letter) { return letter != 'D' || ++asked < 5; });
    // A refused step gives false, not an exception, yet the four deletes already done must be
    // undone.
    EXPECT_FALSE(db::deleteObjectRecords(runner, 2));
    EXPECT_EQ(asked, 5);
    // No transaction may stay open after the failure, and the snapshot must equal the one taken
    // before.
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(objectRecords(*c), before);

    // a constraint of the file refuses the delete of the supply, after the payments went
    runner.setAccessCheck({});
    // The connection is SQLite underneath; this trigger aborts any delete on Supply, and the error
    // reaches the caller as jet::Error.
    ASSERT_EQ(sqlite3_exec(c->handle(),
                           "create trigger KeepSupply before delete on Supply begin select "
                           "raise(abort, 'supply is kept'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(db::deleteObjectRecords(runner, 2), jet::Error);
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(objectRecords(*c), before);

    // and without the obstacles the same call deletes them all
    ASSERT_EQ(sqlite3_exec(c->handle(), "drop trigger KeepSupply", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Same call and same object: the rows kept by both failed attempts are removed now.
    EXPECT_TRUE(db::deleteObjectRecords(runner, 2));
    EXPECT_NE(objectRecords(*c), before);
    EXPECT_TRUE(testdb::rows(*c, "select * from Pays").empty());
    EXPECT_TRUE(testdb::rows(*c, "select * from PersonWork").empty());
}

// Each checked call passes the handler one letter for its kind: insert A, update E, delete D, drop
// U, select R, so AEDURR records the six calls in order.
TEST_F(DbHelpers, CheckedStatementsAskTheRightsHandler) {
    db::SqlRunner runner(*c);
    std::string asked;
    bool allow = false;
    runner.setAccessCheck([&](char letter) {
        asked += letter;
        return allow;
    });
    // A refused execute returns -1 and runs nothing; a refused read throws AccessRefused instead.
    EXPECT_EQ(runner.execChecked("insert into Makers (Name_Maker) values (\"x\");"), -1);
    EXPECT_EQ(runner.execChecked("update Makers set Name_Maker = \"y\";"), -1);
    EXPECT_EQ(runner.execChecked("delete * from Makers;"), -1);
    EXPECT_EQ(runner.execChecked("drop view PostView;"), -1);
    EXPECT_THROW(runner.field("select Name_Maker from Makers", "Name_Maker"), db::AccessRefused);
    EXPECT_THROW(db::CountRefs(runner, "Makers", "ID_Maker", 1), db::AccessRefused);
    EXPECT_EQ(asked, "AEDURR");
    // The view still exists, so the refused drop did not run.
    EXPECT_TRUE(c->viewExists("PostView"));
    // Unchecked calls pass by the handler.
    EXPECT_EQ(runner.execUnchecked("insert into Makers (Name_Maker) values (\"x\");"), 1);
    EXPECT_EQ(asked, "AEDURR");
    allow = true;
    // With the handler allowing, the update reports one changed row, the one inserted unchecked.
    EXPECT_EQ(runner.execChecked("update Makers set Name_Maker = \"y\";"), 1);
    EXPECT_EQ(runner.field("select Name_Maker from Makers", "Name_Maker").toText(), "y");
}

// A select with no rows gives a null value, while an unknown column or table is an error rather
// than a null.
TEST_F(DbHelpers, FieldOfAStatementWithoutRowsIsNull) {
    db::SqlRunner runner(*c);
    EXPECT_TRUE(runner.field("select Name_Maker from Makers", "Name_Maker").isNull());
    EXPECT_THROW(runner.field("select Name_Maker from Makers", "Nothing"), jet::Error);
    // No handler is set in this test, so the error comes from running the statement itself.
    EXPECT_THROW(runner.execChecked("select * from NoSuchTable"), jet::Error);
}

// Each name is quoted with jetQuote, inserted, read back unchanged and found by exactly one
// equality query quoted the same way.
TEST_F(DbHelpers, QuotedUserTextIsStoredAsTypedAndChangesNothingElse) {
    const char* names[] = {
        "plain",         "with \"double\" quotes",
        "it's",          "semi; colon",
        "dash -- dash",  "\"); delete * from Makers; --",
        "\" or \"\"=\"", "[bracket]",
        "#1/1/2000#",    "",
    };
    // Taken before the inserts; a name that ran as statement text could change other tables, so
    // this count must stay the same.
    const auto postsBefore = c->query("select count(*) from Posts").rows.front().front().toInt();
    for (const char* name : names) {
        c->execute("insert into Makers (Name_Maker) values (" + db::jetQuote(name) + ");");
    }
    auto stored = testdb::rows(*c, "select Name_Maker from Makers order by ID_Maker");
    // One row per name, the empty one included, in insert order by ID_Maker.
    ASSERT_EQ(stored.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(stored[i], names[i]);
        auto found = testdb::rows(
            *c, "select count(*) from Makers where Name_Maker = " + db::jetQuote(names[i]) + ";");
        // Streams the name on failure, since several of them look alike.
        EXPECT_EQ(found.front(), "1") << names[i];
    }
    EXPECT_EQ(c->query("select count(*) from Posts").rows.front().front().toInt(), postsBefore);
    // jetQuoteInner only doubles each double quote and adds no outer quotes: a"b becomes a""b.
    EXPECT_EQ(db::jetQuoteInner("a\"b"), "a\"\"b");
}

}  // namespace
