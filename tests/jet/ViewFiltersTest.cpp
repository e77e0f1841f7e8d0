// A condition on one object read from a grouped union view is written into the view's arms:
// the rows are those of the whole view with the object's kept, objects that are gone and
// missing objects included, and the arms read the object's rows by index.
#include <gtest/gtest.h>

#include <algorithm>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::render;

const std::vector<std::string> kFixture = {
    "create table Obj ( ID counter primary key, Title text(20) )",
    "create table Work ( ID_Work counter primary key, IObject int, Name text(20), Amount double, "
    "Active bit )",
    "create index WorkObject on Work (IObject)",
    "create table Give ( ID_Give counter primary key, IWork int, Amount double )",
    "insert into Obj (ID, Title) values (1, \"A\")",
    "insert into Obj (ID, Title) values (2, \"B\")",
    // Works 1 and 2 group together; 3 is inactive; 5 belongs to
    // object 99, which is gone, and 6 to none.
    "insert into Work (ID_Work, IObject, Name, Amount, Active) values (1, 1, \"Wall\", 10, true)",
    "insert into Work (ID_Work, IObject, Name, Amount, Active) values (2, 1, \"Wall\", 5, true)",
    "insert into Work (ID_Work, IObject, Name, Amount, Active) values (3, 1, \"Roof\", 7, false)",
    "insert into Work (ID_Work, IObject, Name, Amount, Active) values (4, 2, \"Wall\", 3, true)",
    "insert into Work (ID_Work, IObject, Name, Amount, Active) values (5, 99, \"Wall\", 100, "
    "true)",
    "insert into Work (ID_Work, IObject, Name, Amount, Active) values (6, null, \"Roof\", 50, "
    "true)",
    // Given parts: of works 1 and 4, of the work of the object that is gone, of a work that
    // is gone, of no work.
    "insert into Give (ID_Give, IWork, Amount) values (1, 1, 4)",
    "insert into Give (ID_Give, IWork, Amount) values (2, 4, 1)",
    "insert into Give (ID_Give, IWork, Amount) values (3, 5, 9)",
    "insert into Give (ID_Give, IWork, Amount) values (4, 77, 8)",
    "insert into Give (ID_Give, IWork, Amount) values (5, null, 2)",
    // The object's key comes from the right side of a left join, as in the record views
    // (Title is unqualified, so the view is made as the join it is).
    "create view WV as select Title, Work.Name, Work.Amount, Work.Active, Work.ID_Work, Obj.ID "
    "as ID_Object from Work left join Obj on Work.IObject = Obj.ID",
    "create view GV as select WV.Title, WV.Name, Give.Amount, WV.Active, Give.ID_Give, "
    "WV.ID_Object from Give left join WV on Give.IWork = WV.ID_Work",
    // Shaped as the pivots: figures over a group of a union.
    "create view PV as select ID_Object, Title, Name, iif(Done = 0, null, Done) as Done, "
    "iif(Given = 0, null, Given) as Given, Done - Given as Rest from (select T.ID_Object, "
    "T.Title, T.Name, Sum(T.Done) as Done, Sum(T.Given) as Given from (select ID_Object, Title, "
    "Name, Amount as Done, 0.0 as Given from WV where Active = true union all select ID_Object, "
    "Title, Name, 0.0 as Done, Amount as Given from GV where Active = true) as T group by "
    "T.ID_Object, T.Title, T.Name)",
    "create view GD as select ID_Object, Name, Sum(Amount) as Total from WV group by ID_Object, "
    "Name",
    // Its total has no name of its own.
    "create view GE as select ID_Object, Sum(Amount) from WV group by ID_Object",
    "create view UN as select ID_Object, Name, Amount from WV union all select ID_Object, Name, "
    "Amount from GV",
    // The object's key is a figure of the group here, not one of its keys.
    "create view GA as select Name, Max(ID_Object) as ID_Object, Sum(Amount) as Total from WV "
    "group by Name",
    "create view TA as select Max(ID_Object) as ID_Object, Count(*) as N from (select ID_Object "
    "from WV union all select ID_Object from GV) as T",
    "create view TP as select top 2 ID_Object, Name from (select ID_Object, Name from WV union "
    "all select ID_Object, Name from GV) as T order by Name, ID_Object",
    "create view CC as select ID_Object + 0 as ID_Object, Name from (select ID_Object, Name from "
    "WV union all select ID_Object, Name from GV) as T",
    "create view DI as select distinct ID_Object, Name from (select ID_Object, Name from WV union "
    "all select ID_Object, Name from GV) as T",
    // The given parts through their works to the object, every name qualified: the object's
    // key is two left joins away from the first table, and a total groups them.
    "create index GiveWork on Give (IWork)",
    "create view GW as select Obj.Title, Give.Amount, Give.ID_Give, Obj.ID as ID_Object from "
    "(Give left join Work on Give.IWork = Work.ID_Work) left join Obj on Work.IObject = Obj.ID",
    "create view GT as select ID_Object, Sum(Amount) as Total from GW group by ID_Object",
    // The same chain with a unit and its kind looked up by key, which the total never reads.
    "create table Kind ( ID_Kind counter primary key, Name text(10) )",
    "create table Unit ( ID_Unit counter primary key, IKind int, Name text(10) )",
    "insert into Kind (ID_Kind, Name) values (1, \"area\")",
    "insert into Unit (ID_Unit, IKind, Name) values (1, 1, \"m2\")",
    "create view GU as select Obj.Title, Give.Amount, Unit.Name as UnitName, Kind.Name as "
    "KindName, Obj.ID as ID_Object from (((Give left join Work on Give.IWork = Work.ID_Work) left "
    "join Obj on Work.IObject = Obj.ID) left join Unit on Give.IWork = Unit.ID_Unit) left join "
    "Kind on Unit.IKind = Kind.ID_Kind",
    "create view GK as select ID_Object, Sum(Amount) as Total from GU group by ID_Object",
    // Works with a flag made of their state, totalled over the active ones.
    "create view WF as select Obj.Title, Work.Amount, IIf(Work.Active, \"+\", \"-\") as Flag, "
    "Obj.ID as ID_Object, Unit.Name as UnitName from (Work left join Obj on Work.IObject = "
    "Obj.ID) left join Unit on Work.ID_Work = Unit.ID_Unit",
    "create view WFT as select ID_Object, Sum(Amount) as Total from (select ID_Object, Amount "
    "from WF where Flag = \"+\") as T group by ID_Object",
};

struct FilterCase {
    const char* name;
    const char* view;
    const char* statement;  // reads the rows of object :O
    bool pushed;            // the view's text is read with the condition in its arms
};

const FilterCase kCases[] = {
    {"GroupedUnion", "PV", "select * from PV where ID_Object = :O", true},
    {"ReversedQualifiedAndWithOtherTerms", "PV",
     "select * from PV as P where :O = P.ID_Object and 1 = 1", true},
    {"Grouped", "GD", "select * from GD where ID_Object = :O", true},
    {"Union", "UN", "select * from UN where ID_Object = :O", true},
    {"PlainViewLeftToSqlite", "WV", "select * from WV where ID_Object = :O", false},
    // Grouped above, the chain is read from the object's works by index (the work of the
    // object that is gone stays out); read plainly, its rows keep their order.
    {"GroupedOverAJoinChain", "GT", "select * from GT where ID_Object = :O", true},
    {"PlainJoinChainLeftToSqlite", "GW", "select * from GW where ID_Object = :O", false},
    {"FigureOfTheGroup", "GA", "select * from GA where ID_Object = :O", false},
    {"TotalWithoutGroups", "TA", "select * from TA where ID_Object = :O", false},
    {"Top", "TP", "select * from TP where ID_Object = :O", false},
    {"ComputedKey", "CC", "select * from CC where ID_Object = :O", false},
    {"Distinct", "DI", "select * from DI where ID_Object = :O", false},
};

void PrintTo(const FilterCase& k, std::ostream* os) {
    *os << k.name;
}

// Rows as sorted lines, so that two reads compare whatever order they came in.
std::string sortedLines(const std::string& rows) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= rows.size() && !rows.empty()) {
        size_t end = rows.find('\n', start);
        if (end == std::string::npos)
            end = rows.size();
        lines.push_back(rows.substr(start, end - start));
        start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// The rows of the whole view whose object is `object`.
std::string objectRows(Connection& c, const std::string& view, int object) {
    Result all = c.query("select * from " + view);
    const int key = all.columnIndex("ID_Object");
    EXPECT_GE(key, 0);
    Result kept;
    kept.columns = all.columns;
    for (auto& row : all.rows)
        if (!row[key].isNull() && row[key].toInt() == object)
            kept.rows.push_back(row);
    return sortedLines(render(kept));
}

class ViewFilters : public ::testing::TestWithParam<FilterCase> {
protected:
    void SetUp() override {
        c_ = db_.open();
        test::runAll(*c_, kFixture);
    }
    test::TempDatabase db_;
    std::unique_ptr<Connection> c_;
};

TEST_P(ViewFilters, RowsOfTheWholeViewAndTheObjectReadByIndexWhenPushed) {
    const FilterCase& k = GetParam();
    // Object 99 is gone: its work shows no object and must not come back under its key.
    for (int object : {1, 2, 99}) {
        SCOPED_TRACE("object " + std::to_string(object));
        const Result r = c_->query(k.statement, {{"O", Value::integer(object)}});
        EXPECT_EQ(sortedLines(render(r)), objectRows(*c_, k.view, object));
    }
    const std::string sqlite = c_->translate(k.statement);
    EXPECT_EQ(sqlite.find("FROM \"" + std::string(k.view) + "\"") == std::string::npos, k.pushed)
        << sqlite;
    if (k.pushed) {
        const std::string p = test::queryPlan(*c_, k.statement);
        EXPECT_EQ(p.find("SCAN Work"), std::string::npos) << p;
        EXPECT_NE(p.find("INDEX WorkObject"), std::string::npos) << p;
    }
}

// Below the grouping the chain reads neither the unit nor its kind (SQLite itself drops
// only the kind: the unit is named by the kind's join).
TEST(ViewFiltersJoins, LookupsNothingReadsAreNotJoined) {
    test::TempDatabase db;
    auto c = db.open();
    test::runAll(*c, kFixture);
    const std::string statement = "select * from GK where ID_Object = :O";
    for (int object : {1, 2, 99}) {
        SCOPED_TRACE("object " + std::to_string(object));
        EXPECT_EQ(sortedLines(render(c->query(statement, {{"O", Value::integer(object)}}))),
                  objectRows(*c, "GK", object));
    }
    const std::string p = test::queryPlan(*c, statement);
    EXPECT_EQ(p.find("Unit"), std::string::npos) << p;
    EXPECT_EQ(p.find("Kind"), std::string::npos) << p;
    EXPECT_NE(p.find("INDEX WorkObject"), std::string::npos) << p;
    // Read plainly, every column stays.
    EXPECT_EQ(render(c->query("select Amount, UnitName, KindName from GU order by Amount")),
              "1|~|~\n2|~|~\n4|m2|area\n8|~|~\n9|~|~");
}

// Below the grouping a test of a flag made of "+" and "-" tests the flag itself (object 1:
// its two active works, not the inactive one).
TEST(ViewFiltersJoins, AFlagTestReadsTheFlagItself) {
    test::TempDatabase db;
    auto c = db.open();
    test::runAll(*c, kFixture);
    const std::string statement = "select * from WFT where ID_Object = :O";
    for (int object : {1, 2, 99}) {
        SCOPED_TRACE("object " + std::to_string(object));
        EXPECT_EQ(sortedLines(render(c->query(statement, {{"O", Value::integer(object)}}))),
                  objectRows(*c, "WFT", object));
    }
    EXPECT_EQ(render(c->query(statement, {{"O", Value::integer(1)}})), "1|15");
    EXPECT_EQ(c->translate(statement).find("'+'"), std::string::npos) << c->translate(statement);
}

INSTANTIATE_TEST_SUITE_P(Views, ViewFilters, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The figures themselves, so that the comparison above does not rest on the view alone.
TEST(ViewFiltersFigures, ObjectOneGroupsItsWorksAndGivenPartsAndNothingOfTheGoneObject) {
    test::TempDatabase db;
    auto c = db.open();
    test::runAll(*c, kFixture);
    const char* statement =
        "select ID_Object, Title, Name, Done, Given, Rest from PV where ID_Object = :O order by "
        "Name";
    EXPECT_EQ(render(c->query(statement, {{"O", Value::integer(1)}})), "1|A|Wall|15|4|11");
    EXPECT_EQ(render(c->query(statement, {{"O", Value::integer(2)}})), "2|B|Wall|3|1|2");
    EXPECT_EQ(render(c->query(statement, {{"O", Value::integer(99)}})), "");
    // A statement's unnamed columns are named as when the view was read as such.
    const Result total =
        c->query("select Expr1000 * 2 from GE where ID_Object = :O", {{"O", Value::integer(1)}});
    ASSERT_EQ(total.columns.size(), 1u);
    EXPECT_EQ(total.columns[0].name, "Expr1000");
    EXPECT_EQ(render(total), "44");
    EXPECT_EQ(c->translate("select Expr1000 * 2 from GE where ID_Object = :O").find("FROM \"GE\""),
              std::string::npos);
    // The rows without an object are still in the view as a whole.
    EXPECT_EQ(render(c->query("select Name, Done, Given from PV where ID_Object is null order by "
                              "Name, Done")),
              "Roof|50|~\nWall|100|9");
}

}  // namespace
}  // namespace jet
