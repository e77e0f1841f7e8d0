// Black-box tests of the browsing commands of marvolin3-cli: group and total.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ToolRun.h"

namespace {

using clitest::tool;
using clitest::ToolRun;

// Works of two objects: names with a null, an empty text and a quote, units, sums in
// dollars and euros.
class CliBrowse : public ::testing::Test {
protected:
    // SetUp makes a fresh database with create then upgrade, then adds eight works. Each row has
    // four cells, and the last cell carries both Summa and ICurrency. It is spliced into the
    // values list as it stands, so "100, 2" gives Summa 100 in currency 2, and "null, 2" gives a
    // null sum in currency 2.
    void SetUp() override {
        db = dir.filePath("b.mdb");
        ASSERT_EQ(tool({"create", db}).status, 0);
        ASSERT_EQ(tool({"upgrade", db}).status, 0);
        // Names and units are SQL literals taken verbatim, so a quote inside a name is doubled
        // ('O''Neil wall') and null is the bare word.
        const char* works[][4] = {
            // object, name, unit, sum, currency
            {"2", "'Plaster'", "'m2'", "100, 2"},   {"2", "'Plaster'", "'m2'", "-40, 2"},
            {"2", "'Plaster'", "null", "10.5, 3"},  {"2", "null", "'m'", "1, 4"},
            {"2", "null", "'m'", "2, 4"},           {"2", "''", "'pc'", "null, 2"},
            {"2", "'O''Neil wall'", "'m'", "5, 3"}, {"3", "'Roof'", "'m2'", "1000, 2"},
        };
        for (const auto& w : works) {
            sql(QString("insert into Posts (Name_Post, Unit, Summa, ICurrency, Active, Commited) "
                        "values (%1, %2, %3, true, true)")
                    .arg(w[1], w[2], w[3]));
            // The work takes the newest post through max(ID_Post), so each post insert must come
            // just before its work insert.
            sql(QString("insert into Works (IObject, IPost) select %1, max(ID_Post) from Posts")
                    .arg(w[0]));
        }
    }
    // A failing ASSERT here returns only from this helper, but the test is still marked as failed,
    // with the tool's error text.
    void sql(const QString& statement) {
        const ToolRun r = tool({"sql", db, statement});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    QTemporaryDir dir;
    QString db;
};

TEST_F(CliBrowse, GroupTreeOfOneObjectDepthFirst) {
    const ToolRun r = tool({"group", db, "WorkView", "Name_Post,Unit", "--object", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Null sorts first and shows as =NULL, and the empty text shows as =''. Each child line is
    // indented two spaces under its parent. The Plaster count of 3 splits into one null unit and
    // two m2.
    EXPECT_EQ(r.out,
              "Name_Post\t=NULL\t2\n"
              "  Unit\t'm'\t2\n"
              "Name_Post\t=''\t1\n"
              "  Unit\t'pc'\t1\n"
              "Name_Post\t'O''Neil wall'\t1\n"
              "  Unit\t'm'\t1\n"
              "Name_Post\t'Plaster'\t3\n"
              "  Unit\t=NULL\t1\n"
              "  Unit\t'm2'\t2\n");
}

TEST_F(CliBrowse, GroupOverAllObjectsAndFailures) {
    ToolRun r = tool({"group", db, "workview", "Unit"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Over all objects, m2 counts 3 (two Plaster rows plus Roof) and m counts 3 (two null-named
    // rows plus O'Neil wall). The view name is given in lower case here.
    EXPECT_EQ(r.out, "Unit\t=NULL\t1\nUnit\t'm'\t3\nUnit\t'm2'\t3\nUnit\t'pc'\t1\n");
    r = tool({"group", db, "WorkView", "NoSuchColumn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(r.out.empty());
    r = tool({"group", db, "NoView", "Unit"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("NoView"), std::string::npos);
    // A column argument holding SQL text is expected to fail with status 1.
    r = tool({"group", db, "WorkView", "Unit) or (1"});
    EXPECT_EQ(r.status, 1);
}

TEST_F(CliBrowse, TotalPerCurrency) {
    ToolRun r = tool({"total", db, "WorkView", "Summa", "--object", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // For object 2 in currency 2, 100 - 40 + null = 60.00. Currency 3 gives 10.5 + 5 = 15.50 and
    // currency 4 gives 1 + 2 = 3.00. The final line, keyed 0, totals all currencies: 78.50.
    EXPECT_EQ(r.out, "2\t60.00\n3\t15.50\n4\t3.00\n0\t78.50\n");
    r = tool({"total", db, "WorkView", "Summa", "--object", "9"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Object 9 has no works, so every line is printed with an empty sum, not zero.
    EXPECT_EQ(r.out, "2\t\n3\t\n4\t\n0\t\n");
    r = tool({"total", db, "WorkView", "Summa"});
    // Without --object, Roof's 1000 joins currency 2 (1060.00) and the grand total (1078.50).
    EXPECT_EQ(r.out, "2\t1060.00\n3\t15.50\n4\t3.00\n0\t1078.50\n");
}

}  // namespace
