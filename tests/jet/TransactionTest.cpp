/*
 * Checks that a Transaction scope keeps its statements only when commit is called, and undoes them
 * when the scope ends any other way, whether normally or by an exception. A nested scope left
 * without commit undoes only its own work, and leaving the outer scope uncommitted undoes
 * everything. A statement that throws Error inside the scope leaves no row of any earlier
 * statement.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "JetTestSupport.h"
#include "jet/Transaction.h"

namespace jet {
namespace {

using test::TempDatabase;

// Converts the single count value, so it reads the fixture's T table only.
std::int64_t countRows(Connection& c) {
    return c.scalar("select count(*) from T").toInt();
}

struct TransactionFixture : ::testing::Test {
    TempDatabase db;
    // Runs in the member initializer, after db is built, because db is declared first.
    std::unique_ptr<Connection> c = db.open();
    void SetUp() override { c->execute("create table T ( ID counter, Name text(20) )"); }
};

TEST_F(TransactionFixture, CommitKeepsAndLeavingWithoutCommitUndoes) {
    {
        Transaction t(*c);
        c->execute("insert into T (Name) values (\"kept\")");
        t.commit();
    }
    EXPECT_FALSE(c->inTransaction());
    try {
        Transaction t(*c);
        c->execute("insert into T (Name) values (\"lost\")");
        // Leaving by this exception runs t's destructor without a commit, so the "lost" row is
        // undone.
        throw std::runtime_error("the second statement failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(countRows(*c), 1);
    EXPECT_EQ(c->scalar("select Name from T").toText(), "kept");
}

TEST_F(TransactionFixture, ANestedScopeIsUndoneWithItsOuterOneAndAloneWhenItFails) {
    {
        Transaction outer(*c);
        c->execute("insert into T (Name) values (\"a\")");
        {
            Transaction inner(*c);
            c->execute("insert into T (Name) values (\"b\")");
            // left without commit: only "b" goes
        }
        EXPECT_TRUE(c->inTransaction());
        EXPECT_EQ(countRows(*c), 1);
        {
            Transaction inner(*c);
            c->execute("insert into T (Name) values (\"c\")");
            inner.commit();
        }
        EXPECT_EQ(countRows(*c), 2);
        // the outer scope is left without commit: everything goes
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(countRows(*c), 0);
}

TEST_F(TransactionFixture, AFailedStatementInsideLeavesNothingOfTheAction) {
    c->execute("create table U ( ID long primary key )");
    // The second insert of ID 1 breaks U's primary key and throws before commit, so both earlier
    // inserts must be undone.
    EXPECT_THROW(
        {
            Transaction t(*c);
            c->execute("insert into T (Name) values (\"posting\")");
            c->execute("insert into U (ID) values (1)");
            c->execute("insert into U (ID) values (1)");  // duplicate key
            t.commit();
        },
        Error);
    EXPECT_EQ(countRows(*c), 0);
    EXPECT_EQ(c->scalar("select count(*) from U").toInt(), 0);
}

}  // namespace
}  // namespace jet
