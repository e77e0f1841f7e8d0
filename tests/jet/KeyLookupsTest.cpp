// Views over one table left-joined to others by key: SQLite must be able to merge them into
// a statement that left-joins them (no view built in full first), and every view, turned
// into lookups or not, returns the rows of the join as written.
#include <gtest/gtest.h>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::render;

const std::vector<std::string> kFixture = {
    "create table Cur ( ID_Cur counter primary key, Name text(25), Title text(25) )",
    "create table Item ( ID_Item counter primary key, Name text(25), ICur int )",
    "create table Tag ( ID_Tag int, Name text(25) )",
    "create table Holder ( ID_Holder counter primary key, IItem int )",
    "insert into Cur (ID_Cur, Name, Title) values (1, \"USD\", \"Dollar\")",
    "insert into Cur (ID_Cur, Name, Title) values (2, \"EUR\", \"Euro\")",
    // b has no currency, c one that is gone.
    "insert into Item (ID_Item, Name, ICur) values (1, \"a\", 1)",
    "insert into Item (ID_Item, Name, ICur) values (2, \"b\", null)",
    "insert into Item (ID_Item, Name, ICur) values (3, \"c\", 9)",
    "insert into Tag (ID_Tag, Name) values (1, \"x\")",
    "insert into Tag (ID_Tag, Name) values (1, \"y\")",
    // The third holder points at no item.
    "insert into Holder (ID_Holder, IItem) values (1, 1)",
    "insert into Holder (ID_Holder, IItem) values (2, 3)",
    "insert into Holder (ID_Holder, IItem) values (3, 42)",
};

struct LookupCase {
    const char* name;
    const char* view;         // the Jet text of view V
    const char* direct;       // its rows read directly
    const char* throughJoin;  // its rows left-joined from Holder
    bool merged;              // SQLite reads it without building it first
};

constexpr const char* kHolders =
    "select Holder.ID_Holder, V.Name, V.Other from Holder left join V on Holder.IItem = "
    "V.ID_Item order by Holder.ID_Holder, V.Other";

const LookupCase kCases[] = {
    {"KeyJoin",
     "create view V as select Item.Name, Cur.Name as Other, Cur.ID_Cur, Item.ID_Item from Item "
     "left join Cur on Item.ICur = Cur.ID_Cur",
     "a|USD|1|1\nb|~|~|2\nc|~|~|3", "1|a|USD\n2|c|~\n3|~|~", true},
    {"KeyJoinWrittenTheOtherWayAndBracketed",
     "create view V as select Item.Name, [Cur].[Title] as Other, Item.ID_Item from Item left "
     "join [Cur] on [Cur].ID_Cur = Item.ICur",
     "a|Dollar|1\nb|~|2\nc|~|3", "1|a|Dollar\n2|c|~\n3|~|~", true},
    {"JoinedColumnInAnExpression",
     "create view V as select Item.Name, IIf(IsNull(Cur.Name), \"-\", Cur.Name & \"!\") as "
     "Other, Item.ID_Item from Item left join Cur on Item.ICur = Cur.ID_Cur",
     "a|USD!|1\nb|-|2\nc|-|3", "1|a|USD!\n2|c|-\n3|~|~", true},
    // Not by key: both tags of a stay.
    {"JoinOnAColumnThatRepeats",
     "create view V as select Item.Name, Tag.Name as Other, Item.ID_Item from Item left join "
     "Tag on Item.ICur = Tag.ID_Tag",
     "a|x|1\na|y|1\nb|~|2\nc|~|3", "1|a|x\n1|a|y\n2|c|~\n3|~|~", false},
    // An inner join drops the items without a currency.
    {"InnerJoin",
     "create view V as select Item.Name, Cur.Name as Other, Item.ID_Item from Item inner join "
     "Cur on Item.ICur = Cur.ID_Cur",
     "a|USD|1", "1|a|USD\n2|~|~\n3|~|~", false},
    // The joined table in the condition: only a is left.
    {"JoinedTableFiltered",
     "create view V as select Item.Name, Cur.Name as Other, Item.ID_Item from Item left join "
     "Cur on Item.ICur = Cur.ID_Cur where Cur.Name = \"USD\"",
     "a|USD|1", "1|a|USD\n2|~|~\n3|~|~", false},
    {"UnqualifiedName",
     "create view V as select Item.Name, Title as Other, Item.ID_Item from Item left join Cur "
     "on Item.ICur = Cur.ID_Cur",
     "a|Dollar|1\nb|~|2\nc|~|3", "1|a|Dollar\n2|c|~\n3|~|~", false},
};

void PrintTo(const LookupCase& k, std::ostream* os) {
    *os << k.name;
}

class KeyLookups : public ::testing::TestWithParam<LookupCase> {};

TEST_P(KeyLookups, RowsOfTheJoinAndMergedWhenByKey) {
    const LookupCase& k = GetParam();
    test::TempDatabase db;
    auto c = db.open();
    test::runAll(*c, kFixture);
    c->execute(k.view);
    const std::string columns = std::string(k.view).find("ID_Cur,") != std::string::npos
                                    ? "Name, Other, ID_Cur, ID_Item"
                                    : "Name, Other, ID_Item";
    EXPECT_EQ(render(c->query("select " + columns + " from V order by ID_Item, Other")), k.direct);
    EXPECT_EQ(render(c->query(kHolders)), k.throughJoin);

    const std::string plan = test::queryPlan(*c, kHolders);
    if (k.merged) {
        EXPECT_EQ(plan.find("MATERIALIZE"), std::string::npos) << plan;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, KeyLookups, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jet
