// A view that is a chain of left joins, itself left-joined by a view: it is read as its
// own joins in its place (no view built in full over all its rows), and every view, read
// so or not, gives the rows of the joins as written, with the names they had.
#include <gtest/gtest.h>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::render;

const std::vector<std::string> kFixture = {
    "create table Status ( ID_S counter primary key, Name text(20) )",
    "create table People ( ID_L counter primary key, IStatus int, FIO text(20) )",
    "create table Person ( ID_P counter primary key, IL int )",
    "create table Pay ( ID_Pay counter primary key, IP int, Amount double )",
    "insert into Status (ID_S, Name) values (1, \"Boss\")",
    // Bob's status is gone, Cid has none.
    "insert into People (ID_L, IStatus, FIO) values (1, 1, \"Ann\")",
    "insert into People (ID_L, IStatus, FIO) values (2, 9, \"Bob\")",
    "insert into People (ID_L, IStatus, FIO) values (3, null, \"Cid\")",
    // The fourth person's entry in the list is gone.
    "insert into Person (ID_P, IL) values (1, 1)",
    "insert into Person (ID_P, IL) values (2, 2)",
    "insert into Person (ID_P, IL) values (3, 3)",
    "insert into Person (ID_P, IL) values (4, 77)",
    // Payments to each person, to one who is gone and to nobody.
    "insert into Pay (ID_Pay, IP, Amount) values (1, 1, 10)",
    "insert into Pay (ID_Pay, IP, Amount) values (2, 2, 20)",
    "insert into Pay (ID_Pay, IP, Amount) values (3, 3, 30)",
    "insert into Pay (ID_Pay, IP, Amount) values (4, 4, 40)",
    "insert into Pay (ID_Pay, IP, Amount) values (5, 99, 50)",
    "insert into Pay (ID_Pay, IP, Amount) values (6, null, 60)",
};

struct ChainCase {
    const char* name;
    const char* view;    // the Jet text of view PV
    const char* outer;   // the Jet text of view OV, which left-joins PV
    const char* rows;    // OV's rows by ID_Pay
    std::size_t people;  // PV's own rows
    bool merged;         // read without building PV first
};

constexpr const char* kOuter =
    "create view OV as select Pay.ID_Pay, PV.FIO, PV.StatusName, PV.ID_L, Pay.Amount * 2 as "
    "Twice from Pay left join PV on Pay.IP = PV.ID_P";
constexpr const char* kChain =
    "create view PV as select People.FIO, Status.Name as StatusName, Person.ID_P, People.ID_L "
    "from (Person left join People on Person.IL = People.ID_L) left join Status on People.IStatus "
    "= "
    "Status.ID_S";

const ChainCase kCases[] = {
    {"ChainOfKeys", kChain, kOuter,
     "1|Ann|Boss|1|20\n2|Bob|~|2|40\n3|Cid|~|3|60\n4|~|~|~|80\n5|~|~|~|100\n6|~|~|~|120", 4, true},
    // Joined the other way round, the view's column in an expression of the outer view (a
    // null joined with "&" reads as empty).
    {"ConditionWrittenTheOtherWay", kChain,
     "create view OV as select Pay.ID_Pay, PV.FIO & \"!\" as FIO, PV.StatusName, PV.ID_L, "
     "Pay.Amount * 2 as Twice from Pay left join PV on PV.ID_P = Pay.IP",
     "1|Ann!|Boss|1|20\n2|Bob!|~|2|40\n3|Cid!|~|3|60\n4|!|~|~|80\n5|!|~|~|100\n6|!|~|~|120", 4,
     true},
    // The view keeps a row only where the list has the person: left as a view.
    {"ViewWithACondition",
     "create view PV as select People.FIO, Status.Name as StatusName, Person.ID_P, People.ID_L "
     "from (Person left join People on Person.IL = People.ID_L) left join Status on People.IStatus "
     "= "
     "Status.ID_S where People.FIO <> \"Bob\"",
     kOuter, "1|Ann|Boss|1|20\n2|~|~|~|40\n3|Cid|~|3|60\n4|~|~|~|80\n5|~|~|~|100\n6|~|~|~|120", 2,
     false},
    // An inner join inside drops the people without a status.
    {"InnerJoinInside",
     "create view PV as select People.FIO, Status.Name as StatusName, Person.ID_P, People.ID_L "
     "from (Person left join People on Person.IL = People.ID_L) inner join Status on "
     "People.IStatus "
     "= Status.ID_S",
     kOuter, "1|Ann|Boss|1|20\n2|~|~|~|40\n3|~|~|~|60\n4|~|~|~|80\n5|~|~|~|100\n6|~|~|~|120", 1,
     false},
    // Joined on a column of the list, not of the view's first table: left as a view.
    {"JoinedOnALaterTable", kChain,
     "create view OV as select Pay.ID_Pay, PV.FIO, PV.StatusName, PV.ID_L, Pay.Amount * 2 as "
     "Twice from Pay left join PV on Pay.IP = PV.ID_L",
     "1|Ann|Boss|1|20\n2|Bob|~|2|40\n3|Cid|~|3|60\n4|~|~|~|80\n5|~|~|~|100\n6|~|~|~|120", 4, false},
};

void PrintTo(const ChainCase& k, std::ostream* os) {
    *os << k.name;
}

class JoinedViews : public ::testing::TestWithParam<ChainCase> {};

TEST_P(JoinedViews, RowsOfTheJoinsAsWrittenAndMergedWhenAChain) {
    const ChainCase& k = GetParam();
    test::TempDatabase db;
    auto c = db.open();
    test::runAll(*c, kFixture);
    c->execute(k.view);
    c->execute(k.outer);
    EXPECT_EQ(render(c->query("select ID_Pay, FIO, StatusName, ID_L, Twice from OV order by "
                              "ID_Pay")),
              k.rows);
    // The view's own rows are those of its joins, whatever the outer view became.
    EXPECT_EQ(c->query("select * from PV").rows.size(), k.people);

    const std::string plan = test::queryPlan(*c, "select * from OV");
    EXPECT_EQ(plan.find("MATERIALIZE") == std::string::npos &&
                  plan.find("CO-ROUTINE") == std::string::npos,
              k.merged)
        << plan;
}

INSTANTIATE_TEST_SUITE_P(Views, JoinedViews, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string storedSql(Connection& c, const std::string& view) {
    return c.query("select sql from sqlite_master where name = :N", {{"N", Value::text(view)}})
        .rows.at(0)
        .at(0)
        .toText();
}

// A view SQLite merges itself (its one join a key lookup) stays a view where it is joined,
// its lookups run only for the columns read; next to a view that must be read in place it
// is read in place too.
TEST(JoinedViewsMerged, ALookupViewStaysAViewUnlessAnotherIsReadInPlace) {
    test::TempDatabase db;
    auto c = db.open();
    test::runAll(*c, kFixture);
    c->execute(
        "create view LV as select Person.ID_P, People.FIO from Person left join People on "
        "Person.IL = People.ID_L");
    c->execute(
        "create view OL as select Pay.ID_Pay, LV.FIO from Pay left join LV on Pay.IP = "
        "LV.ID_P");
    EXPECT_NE(storedSql(*c, "OL").find("JOIN \"LV\""), std::string::npos) << storedSql(*c, "OL");
    EXPECT_EQ(render(c->query("select ID_Pay, FIO from OL order by ID_Pay")),
              "1|Ann\n2|Bob\n3|Cid\n4|~\n5|~\n6|~");

    c->execute(kChain);
    c->execute(
        "create view OB as select Pay.ID_Pay, LV.FIO, PV.StatusName from (Pay left join "
        "LV on Pay.IP = LV.ID_P) left join PV on Pay.IP = PV.ID_P");
    EXPECT_EQ(storedSql(*c, "OB").find("JOIN \"LV\""), std::string::npos) << storedSql(*c, "OB");
    EXPECT_EQ(storedSql(*c, "OB").find("JOIN \"PV\""), std::string::npos) << storedSql(*c, "OB");
    EXPECT_EQ(render(c->query("select ID_Pay, FIO, StatusName from OB order by ID_Pay")),
              "1|Ann|Boss\n2|Bob|~\n3|Cid|~\n4|~|~\n5|~|~\n6|~|~");
}

}  // namespace
}  // namespace jet
