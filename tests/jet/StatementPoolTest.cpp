// A query read again uses the statement SQLite compiled for it before: given back reset and
// unbound, one per reader at a time, and never across a change of the schema.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::render;

// The compiled statements of the connection's handle for `sql`, and how many are running.
struct Compiled {
    int count = 0;
    int busy = 0;
};

Compiled compiled(Connection& c, const std::string& sql) {
    Compiled out;
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.handle(), nullptr); s;
         s = sqlite3_next_stmt(c.handle(), s)) {
        out.busy += sqlite3_stmt_busy(s) ? 1 : 0;
        if (sql == sqlite3_sql(s))
            ++out.count;
    }
    return out;
}

std::string readAll(Statement& s) {
    std::string out;
    while (s.next()) {
        if (!out.empty())
            out += "\n";
        for (int i = 0; i < s.columnCount(); ++i) {
            const Value v = s.value(i);
            out += (i ? "|" : "") + (v.isNull() ? std::string("~") : v.toText());
        }
    }
    return out;
}

class StatementPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        c_ = db_.open();
        test::runAll(
            *c_,
            {"create table T ( A int, B text(5) )", "insert into T (A, B) values (1, \"x\")",
             "insert into T (A, B) values (2, \"y\")", "insert into T (A, B) values (3, \"z\")"});
    }
    test::TempDatabase db_;
    std::unique_ptr<Connection> c_;
};

TEST_F(StatementPoolTest, OneCompiledStatementPerReaderResetAndUnboundWhenGivenBack) {
    const std::string q = "select A from T where A >= :Min order by A";
    const std::string sql = c_->translate(q);
    const std::pair<int, const char*> reads[] = {{1, "1\n2\n3"}, {3, "3"}, {4, ""}, {2, "2\n3"}};
    for (const auto& [min, rows] : reads)
        EXPECT_EQ(render(c_->query(q, {{"Min", Value::integer(min)}})), rows);
    EXPECT_EQ(compiled(*c_, sql).count, 1);

    // Two readers of the same text at once each have their own.
    {
        Statement first = c_->prepare(q);
        Statement second = c_->prepare(q);
        first.bind("Min", Value::integer(2));
        second.bind("Min", Value::integer(3));
        ASSERT_TRUE(first.next());
        EXPECT_EQ(readAll(second), "3");
        EXPECT_EQ(readAll(first), "3");  // the row after 2
        EXPECT_EQ(compiled(*c_, sql).count, 2);
    }
    // One left half-read is given back stopped, with its value unbound.
    {
        Statement s = c_->prepare(q);
        s.bind("Min", Value::integer(1));
        ASSERT_TRUE(s.next());
        EXPECT_EQ(compiled(*c_, sql).busy, 1);
    }
    EXPECT_EQ(compiled(*c_, sql).busy, 0);
    Statement again = c_->prepare(q);
    EXPECT_EQ(readAll(again), "");  // A >= null: no row
}

TEST_F(StatementPoolTest, TheSameTextFollowsEveryChangeOfTheSchema) {
    const std::string q = "select * from T order by A";
    EXPECT_EQ(render(c_->query(q)), "1|x\n2|y\n3|z");
    c_->execute("alter table T add column C int");
    c_->execute("update T set C = A * 10");
    EXPECT_EQ(render(c_->query(q)), "1|x|10\n2|y|20\n3|z|30");

    c_->begin();
    c_->execute("alter table T add column D int");
    EXPECT_EQ(c_->query(q).columns.size(), 4u);
    c_->rollback();
    EXPECT_EQ(c_->query(q).columns.size(), 3u);

    c_->execute("create view V as select A from T");
    EXPECT_EQ(render(c_->query("select * from V order by 1")), "1\n2\n3");
    c_->execute("drop view V");
    c_->execute("create view V as select B from T");
    EXPECT_EQ(render(c_->query("select * from V order by 1")), "x\ny\nz");

    // Changed by another connection: seen once the layer is told to read the schema again.
    {
        auto other = db_.open();
        other->execute("alter table T add column E int");
    }
    c_->clearTranslationCache(true);
    EXPECT_EQ(c_->query(q).columns.size(), 4u);
}

TEST_F(StatementPoolTest, AStatementMayOutliveTheHandleItCameFrom) {
    const std::string q = "select B from T order by A";
    {
        Statement s = c_->prepare(q);
        ASSERT_TRUE(s.next());
        c_->close();
    }
    c_->reopen();
    EXPECT_EQ(render(c_->query(q)), "x\ny\nz");
}

}  // namespace
}  // namespace jet
