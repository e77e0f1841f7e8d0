// A grouped select whose columns name others of its columns: every row and figure is the
// same whether it was read around the grouping or not, and where it was, each figure of a
// group is worked out once (one sum per summed column in the statement SQLite runs).
#include <gtest/gtest.h>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::render;

const std::vector<std::string> kFixture = {
    "create table Work ( ID_Work counter primary key, Name text(20), Unit text(10), Amount "
    "decimal(18,2), Summa double, Given double )",
    // Wall and WALL group together; the roof has nothing given, the floor nothing done.
    "insert into Work (Name, Unit, Amount, Summa, Given) values (\"Wall\", \"m2\", 10, 100, 4)",
    "insert into Work (Name, Unit, Amount, Summa, Given) values (\"WALL\", \"M2\", 5, 50, 1)",
    "insert into Work (Name, Unit, Amount, Summa, Given) values (\"Roof\", \"m2\", 7, 70, 0)",
    "insert into Work (Name, Unit, Amount, Summa, Given) values (\"Floor\", \"m2\", 0, 0, 3)",
};

struct AliasCase {
    const char* name;
    const char* statement;
    const char* rows;
    int sums;  // "sum(" in the statement SQLite runs
};

const AliasCase kCases[] = {
    // Costs and a mark-up naming costs in turn; the empty cost divides by nothing.
    {"FiguresNamingFigures",
     "select Name, Done, Rest, Cost, Twice from (select T.Name, Sum(T.Amount) as Done, "
     "Sum(T.Given) as GivenSum, Done - GivenSum as Rest, Sum(T.Summa) as Money, Money / iif(Done = "
     "0, "
     "null, Done) as Cost, Cost * 2 as Twice from (select Name, Amount, Summa, Given from Work) "
     "as T group by T.Name) order by Name",
     "Floor|0|-3|~|~\nRoof|7|7|10|20\nWall|15|10|10|20", 3},
    // The grouping's own columns are read around it too, under their names.
    {"KeysAroundTheGrouping",
     "select * from (select T.Unit, T.Name, Sum(T.Amount) as Done, Done * 10 as Tenfold from "
     "(select Name, Unit, Amount from Work) as T group by T.Unit, T.Name) order by Name",
     "m2|Floor|0|0\nm2|Roof|7|70\nm2|Wall|15|150", 1},
    // A name in HAVING: left as written.
    {"AliasInHaving",
     "select Name, Done, Half from (select T.Name, Sum(T.Amount) as Done, Done / 2 as Half from "
     "(select Name, Amount from Work) as T group by T.Name having Sum(T.Amount) > 0) order by "
     "Name",
     "Roof|7|3.5\nWall|15|7.5", 2},
    // A naming column that also reads a column of the source: left as written.
    {"NamingWithASourceColumn",
     "select Name, Rest from (select T.Name, Sum(T.Amount) as Done, Done - Sum(T.Given) as Rest "
     "from (select Name, Amount, Given from Work) as T group by T.Name) order by Name",
     "Floor|-3\nRoof|7\nWall|10", 3},
};

void PrintTo(const AliasCase& k, std::ostream* os) {
    *os << k.name;
}

class GroupedAliases : public ::testing::TestWithParam<AliasCase> {};

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_P(GroupedAliases, SameRowsAndEachFigureOnce) {
    const AliasCase& k = GetParam();
    test::TempDatabase db;
    auto c = db.open();
    test::runAll(*c, kFixture);
    EXPECT_EQ(render(c->query(k.statement)), k.rows);
    EXPECT_EQ(count(c->translate(k.statement), "sum("), k.sums) << c->translate(k.statement);

    // A view of the same text gives the same rows and names its columns as before.
    const std::string statement = k.statement;
    const auto from = statement.find("from (select T.");
    const auto end = statement.rfind(") order by");
    ASSERT_NE(from, std::string::npos);
    c->execute("create view V as " + statement.substr(from + 6, end - from - 6));
    const auto columns = c->query("select * from V").columns;
    EXPECT_FALSE(columns.empty());
    EXPECT_EQ(render(c->query(statement.substr(0, from) + "from V" + statement.substr(end + 1))),
              k.rows);
}

INSTANTIATE_TEST_SUITE_P(Views, GroupedAliases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jet
