// The program's views and procedures run on a small fixture: one case per behaviour that
// can go wrong (alias reuse, two-argument IIf, bracketed derived table, union all, text
// concatenation with nulls, joins nested in parentheses, grouping without regard to case).
#include <gtest/gtest.h>

#include "JetTestSupport.h"
#include "SchemaFixture.h"

namespace jet {
namespace {

using test::render;

// Seed rows in Jet SQL, which marks dates as #m/d/yyyy#, quotes text in double quotes and brackets
// some table names. Each fixture runs them in this order, so rows that reference an ID come after
// the row that creates it. Postings 1 and 5 both carry currency 2 and show how a plan and its
// performed part pair up. Row 9 points at currency 77, which has no Currency row. The Tabel row
// with only Hours has no person and no date. The two ExplicParams rows share element 1 and
// dimension 58, so they add up to 12.75.
const std::vector<std::string> kData = {
    "insert into [Currency] (ID_Currency, Name_Currency) values (2, \"Доллар\")",
    "insert into [Currency] (ID_Currency, Name_Currency) values (3, \"Евро\")",
    "insert into [Currency] (ID_Currency, Name_Currency) values (4, \"У.е.\")",
    "insert into ObjectTree (ID, OwnerID, Type, State, Title, Path, AdditionalExpenses) values (1, "
    "0, 0, 1, "
    "\"Объекты\", \"\", null)",
    "insert into ObjectTree (ID, OwnerID, Type, State, Title, Path, AdditionalExpenses) values (2, "
    "1, 1, 0, "
    "\"Дом\", \"Объекты\\Дом\", 10)",
    // postings: 1-4 works, 5 assignment, 6 person, 7-8 payments, 9 orphan currency, 10-11
    // supply/consumption
    "insert into Posts (ID_Post, Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
    "Commited) values "
    "(1, \"Кладка\", 10, \"м2\", 1.5, 15, 2, #1/15/2026#, true, true)",
    "insert into Posts (ID_Post, Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
    "Commited) values "
    "(2, \"Штукатурка\", 5, \"м2\", 0, 0, 2, #1/16/2026#, true, false)",
    "insert into Posts (ID_Post, Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
    "Commited) values "
    "(3, \"Старое\", 1, \"шт\", 1, 1, 2, #1/17/2026#, false, false)",
    "insert into Posts (ID_Post, Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
    "Commited) values "
    "(4, \"Покраска\", 2, \"м2\", 3.25, 6.5, 3, #1/18/2026#, true, false)",
    "insert into Posts (ID_Post, Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
    "Commited) values "
    "(5, \"Кладка\", 4, \"м2\", 1.25, 5, 2, #1/20/2026#, true, true)",
    "insert into Posts (ID_Post, Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
    "Commited) values "
    "(6, \"Каменщик\", 1, \"мес\", 100, 100, 2, #1/1/2026#, true, true)",
    "insert into Posts (ID_Post, Name_Post, Summa, ICurrency, NDate, Active, Commited) values "
    "(7, \"Аванс\", 40, 2, #1/21/2026#, true, true)",
    "insert into Posts (ID_Post, Name_Post, Summa, ICurrency, NDate, Active, Commited) values "
    "(8, \"Оплата заказчика\", 500, 4, #1/22/2026#, true, false)",
    "insert into Posts (ID_Post, Name_Post, Summa, ICurrency, NDate, Active, Commited) values "
    "(9, \"Без валюты\", 1, 77, #1/23/2026#, true, false)",
    "insert into Posts (ID_Post, Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
    "Commited) values "
    "(10, \"Кирпич\", 1000, \"шт\", 0.25, 250, 2, #1/10/2026#, true, true)",
    "insert into Posts (ID_Post, Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
    "Commited) values "
    "(11, \"Кирпич\", 600, \"шт\", 0.375, 225, 2, #1/11/2026#, true, true)",
    "insert into Works (ID_Work, IObject, IPost, BeginDate, EndDate) values (1, 2, 1, #1/10/2026#, "
    "#1/20/2026#)",
    "insert into Works (ID_Work, IObject, IPost) values (2, 2, 2)",
    "insert into Works (ID_Work, IObject, IPost) values (3, 2, 3)",
    "insert into Works (ID_Work, IObject, IPost) values (4, 2, 4)",
    "insert into PersonStatus (ID_PersonStatus, Name_PersonStatus) values (1, \"Рабочий\")",
    "insert into PersonList (ID_PersonList, IPersonStatus, FIO) values (1, 1, \"Петров\")",
    "insert into Persons (ID_Person, IPersonList, IObject, IPost) values (1, 1, 2, 6)",
    "insert into PersonWork (ID_PersonWork, IWork, IPerson, IPost, Name_PersonWork) values (1, 1, "
    "1, 5, \"этаж 1\")",
    "insert into Pays (ID_Pay, IObject, IPerson, IPost, Incoming) values (1, 2, 1, 7, false)",
    "insert into Pays (ID_Pay, IObject, IPerson, IPost, Incoming) values (2, 2, null, 8, true)",
    "insert into Makers (ID_Maker, Name_Maker) values (1, \"Bosch\")",
    "insert into Materials (ID_Material, Name_Material, Mark_Material, IMaker) values (1, "
    "\"Кирпич\", \"М150\", 1)",
    "insert into Materials (ID_Material, Name_Material, Mark_Material) values (2, \"Песок\", null)",
    "insert into Materials (ID_Material, Name_Material, Mark_Material) values (3, null, \"М500\")",
    "insert into [Supply] (ID_Supply, IObject, IMaterial, IPost, Vendor) values (1, 2, 1, 10, "
    "\"Завод\")",
    "insert into RasMat (ID_RasMat, IObject, IMaterial, IPost) values (1, 2, 1, 11)",
    "insert into DevType (ID_DevType, Type, Mark, IMaker) values (1, \"Дрель\", \"GSB\", 1)",
    "insert into DevType (ID_DevType, Type, Mark) values (2, \"Пила\", null)",
    "insert into DevType (ID_DevType, Type, Mark) values (3, null, \"X1\")",
    "insert into Device (ID_Device, IDevType, ANumber, ZNumber, IPerson) values (1, 1, \"A-7\", "
    "null, 1)",
    "insert into Device (ID_Device, IDevType, ANumber, ZNumber) values (2, 2, null, \"Z-9\")",
    "insert into Device (ID_Device, IDevType, ANumber, ZNumber) values (3, 3, null, null)",
    "insert into Tabel (IPerson, NDate, Hours) values (1, #3/2/2026#, 8)",
    "insert into Tabel (IPerson, NDate, Hours, Comments) values (1, #3/3/2026#, null, \"holiday\")",
    "insert into Tabel (IPerson, NDate, Hours) values (1, #3/4/2026#, 7.5)",
    "insert into Tabel (Hours) values (0)",
    "insert into Explication (ID_ExplicElem, IObject, Name_ExplicElem, Kind_ExplicElem) values (1, "
    "2, \"Кухня\", "
    "\"Room\")",
    "insert into [Parameters] (ID_Parameter, Name_Parameter) values (1, \"Площадь\")",
    "insert into Dimentions (ID_Dimention, Name_Dimention, IParameter) values (58, \"м.кв.\", 1)",
    "insert into Dimentions (ID_Dimention, Name_Dimention, IParameter) values (61, \"см\", 1)",
    "insert into ExplicParams (IExplicElem, IParameter, IDimention, Value_ExplicParam) values (1, "
    "1, 58, 12.25)",
    "insert into ExplicParams (IExplicElem, IParameter, IDimention, Value_ExplicParam) values (1, "
    "1, 58, 0.5)",
};

// All tests in this suite share one in-memory database built once, so a test here must only read.
// Any test that inserts or deletes opens its own connection instead.
class JetViews : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // release() takes the connection out of the handle that open returns, so the suite owns it
        // until TearDownTestSuite deletes it.
        conn_ = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate).release();
        // The schema has to exist before kData runs, because every insert targets its tables and
        // views.
        test::createSchema(*conn_);
        test::runAll(*conn_, kData);
    }
    static void TearDownTestSuite() { delete conn_; }
    // Queries the shared connection and renders the result as text for comparison. On an exception
    // it records the statement, the error and the SQLite translation, then returns "<error>". The
    // calling EXPECT_EQ then fails on a readable value and the test carries on.
    std::string rows(const std::string& sql) {
        try {
            return render(conn_->query(sql));
        } catch (const std::exception& e) {
            ADD_FAILURE() << sql << "\n" << e.what() << "\nSQLite: " << conn_->translate(sql);
            return "<error>";
        }
    }
    static Connection* conn_;
};
// Stays null outside the suite's lifetime; SetUpTestSuite fills it.
Connection* JetViews::conn_ = nullptr;

TEST_F(JetViews, WorksPivotReusesAliasesAndShowsZerosAsNull) {
    // planned 10 for 15, performed 4 for 5: rest 6, averages 1.5 and 1.25, mark-up 0.25;
    // a work with sum 0 shows null sums and averages; the inactive work is left out
    EXPECT_EQ(rows("select Name_Post, WorkAmountSum, PersonWorkAmountSum, Rest, WorkSumma, "
                   "PersonWorkSumma, "
                   "WorkCostAvg, PersonWorkCostAvg, MarkUp, Name_Currency from PivotWorkRest where "
                   "ID_Object = 2 "
                   "order by Name_Post"),
              "Кладка|10|4|6|15|5|1.5|1.25|0.25|Доллар\n"
              "Покраска|2|~|2|6.5|~|3.25|~|~|Евро\n"
              "Штукатурка|5|~|5|~|~|~|~|~|Доллар");
}

// 1000 bricks supplied and 600 used leave 400. The average costs are 0.25 and 0.375, and their
// difference gives a mark-up of 0.125.
TEST_F(JetViews, MaterialsPivotOverParenthesizedDerivedTable) {
    EXPECT_EQ(rows("select Name_Post, SupplyAmountSum, RasMatAmountSum, Rest, SupplyCostAvg, "
                   "RasMatCostAvg, MarkUp "
                   "from PivotMaterialRest"),
              "Кирпич|1000|600|400|0.25|0.375|0.125");
}

// Posting 3 is inactive and uncommitted, so both marks show as "-". Posting 9's currency 77
// matches no Currency row, but the row stays with a null currency name, which render shows as ~.
TEST_F(JetViews, PostViewKeepsPostingsWithoutCurrencyAndShowsMarks) {
    EXPECT_EQ(rows("select Name_Post, Name_Currency, Active, Commited from PostView where ID_Post "
                   "in (3, 9) "
                   "order by ID_Post"),
              "Старое|Доллар|-|-\nБез валюты|~|+|-");
}

// Name and mark are joined so that a part built with + vanishes when its field is null while the
// rest survives. Material 2 has no mark and shows its name alone. Material 3 has no name and shows
// only " ,М500". The device text adds the inventory or factory number in the same way.
TEST_F(JetViews, TextPlusWithNullsBuildsNamesAndMarks) {
    EXPECT_EQ(rows("select DevType from DevTypeView order by ID_DevType"),
              "Дрель ,GSB\nПила\n ,X1");
    EXPECT_EQ(rows("select Mat from MaterialView order by ID_Material"),
              "Кирпич ,М150\nПесок\n ,М500");
    EXPECT_EQ(rows("select Device, FIO from DeviceView order by ID_Device"),
              "Дрель ,GSB ,инв.№A-7|Петров\nПила ,зав.№Z-9|~\n ,X1|~");
}

// Each sum lands in the column of its currency: 2 goes to SummaDoll, 3 to SummaEuro and 4 to
// SummaUE. An IIf without a false branch yields null in the other columns. Work 2 keeps its sum 0
// here, unlike in PivotWorkRest. The inactive work 3 is absent.
TEST_F(JetViews, TwoArgumentIIfSplitsSumsByCurrency) {
    EXPECT_EQ(
        rows(
            "select TableName, ID, SummaDoll, SummaEuro, SummaUE from PivotView where TableName in "
            "(\"WorkView\", \"IncomingView\") order by TableName, ID"),
        "IncomingView|2|~|~|500\nWorkView|1|15|~|~\nWorkView|2|0|~|~\nWorkView|4|~|6.5|~");
}

// Payment posting 7 (40) appears as -40, and the debt adds performed work 5 and incoming 500. In
// WorkPost the plan row has an empty ExtInfo, rendered as nothing rather than ~, while the
// performed row carries the PersonWork name.
TEST_F(JetViews, UnionAllListsWithNegatedPaymentsAndCategories) {
    EXPECT_EQ(
        rows("select Name_Post, FIO, Summa, Category from PersonPost order by Category, Name_Post"),
        "Аванс|Петров|-40|Выплаты\nКладка|Петров|5|Выполнено");
    EXPECT_EQ(rows("select Category, Summa from DebtView where ID_Object = 2 order by Summa"),
              "Выплаты|-40\nРаботы|5\nПоступления|500");
    EXPECT_EQ(rows("select ExtInfo, Category from WorkPost where Name_Post = \"Кладка\" order by "
                   "Category"),
              "этаж 1|Выполнено\n|План");
}

TEST_F(JetViews, BalanceNegatesPayments) {
    // Outgoing payment 7 turns negative; incoming payment 8 keeps its sign.
    EXPECT_EQ(rows("select Name_Post, Summa from PivotPaysRest order by Summa"),
              "Аванс|-40\nОплата заказчика|500");
}

// The two dimension-58 values sum to 12.25 + 0.5 = 12.75. No row uses dimension 61, so ext61 is
// null.
TEST_F(JetViews, PlanElementsSumTheirMeasuresInSubqueries) {
    EXPECT_EQ(rows("select Name_ExplicElem, ext58, ext61 from ExplicView"), "Кухня|12.75|~");
}

// March 2026 for person 1: day 2 has 8 hours, day 3 has no hours but a comment, day 4 has 7.5, and
// the total is 15.5. TabelView leaves day 3 null, while TabelReport shows the comment's first
// three letters, and its NDate is the first of the month. The Tabel row without a person does not
// appear.
TEST_F(JetViews, TimesheetShowsHoursOrTheCommentsFirstLetters) {
    EXPECT_EQ(rows("select FIO, mon, year2, ext2, ext3, ext4, ext5, extSum from TabelView where "
                   "ID_Person = 1"),
              "Петров|3|2026|8|~|7.5|~|15.5");
    EXPECT_EQ(rows("select FIO, ext2, ext3, ext4, extSum, NDate from TabelReport"),
              "Петров|8|hol|7.5|15.5|2026-03-01");
    EXPECT_EQ(rows("select FIO, mon, year2, extSum from TabelPivot"), "Петров|3|2026|15.5");
}

// MaterialPost takes the cost of supply posting 10 and consumption posting 11. PersonCost labels
// posting 6 with the person's FIO as its category.
TEST_F(JetViews, LookupListsOfCosts) {
    EXPECT_EQ(rows("select Name_Post, Cost, Category from MaterialPost order by Category"),
              "Кирпич|0.25|Поставка\nКирпич|0.375|Расход");
    EXPECT_EQ(rows("select Name_Post, Category from PersonCost"), "Каменщик|Петров");
}

// Checks the column types a view reports, not only its values.
TEST_F(JetViews, ViewColumnsKeepTheirTypes) {
    Result r = conn_->query("select * from WorkView where ID_Work = 1");
    int nd = r.columnIndex("NDate"), amount = r.columnIndex("Amount"),
        active = r.columnIndex("Active");
    ASSERT_GE(nd, 0);
    EXPECT_EQ(r.columns[size_t(nd)].type, ColumnType::DateTime);
    EXPECT_EQ(r.columns[size_t(amount)].type, ColumnType::Decimal);
    EXPECT_EQ(r.columns[size_t(amount)].scale, 2);
    // Active is reported as text, matching the "+" and "-" marks the other views compare against.
    EXPECT_EQ(r.columns[size_t(active)].type, ColumnType::Text);
    EXPECT_EQ(r.rows[0][size_t(nd)], Value::date({2026, 1, 15}));
    Result p =
        conn_->query("select WorkSumma, MarkUp from PivotWorkRest where Name_Post = \"Кладка\"");
    EXPECT_EQ(p.columns[0].type, ColumnType::Decimal);
    // The column is declared Decimal, yet the computed value comes back as a Double.
    EXPECT_EQ(p.rows[0][0].type(), Value::Type::Double);
}

// Uses a private connection because the rows it adds would change the shared fixture's results.
// The second DeviceObject row names device 99, which does not exist. It must still appear, with
// nulls everywhere but the object title.
TEST(JetViewsDevices, RightJoinsNestedInParenthesesKeepEveryUseRow) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    test::createSchema(*c);
    test::runAll(*c, kData);
    test::runAll(
        *c,
        {
            "insert into Posts (ID_Post, Name_Post, Summa, ICurrency, NDate, Active) values (12, "
            "\"Аренда\", 30, 2, "
            "#2/1/2026#, true)",
            "insert into DeviceObject (IObject, IDevice, IPost, IPerson, Period, Amort) values (2, "
            "1, 12, 1, 3, 12.5)",
            "insert into DeviceObject (IObject, IDevice) values (2, 99)",  // a use of a vanished
                                                                           // device, no posting
        });
    EXPECT_EQ(
        render(c->query(
            "select Device, Name_Post, FIO, Title, Amort, Summa from DeviceObjectView order by "
            "ID_DeviceObject")),
        "Дрель ,GSB ,инв.№A-7|Аренда|Петров|Объекты\\Дом|12.5|30\n~|~|~|Объекты\\Дом|~|~");
    // The rent posting 12 has no Cost, so Cost is null; the category is the fixed device label.
    EXPECT_EQ(render(c->query("select Name_Post, Cost, Category from DeviceCost")),
              "Аренда|~|Прибор");
    // The device's rent of 30 counts as a payment and turns into -30.
    EXPECT_EQ(
        render(c->query("select Category, Summa from PersonPost where Category = \"Приборы\"")),
        "Приборы|-30");
    EXPECT_EQ(render(c->query(
                  "select Name_Post, SummaDoll from PivotView where TableName = \"DeviceView\"")),
              "Дрель ,GSB ,инв.№A-7|30");
}

// Statements the sheets build at run time: the month views of the charts (generated for a
// chosen year and month), the expenses summary whose later columns reuse aggregate aliases,
// the material remainder over a bracketed union, and the grid's group and value-list queries.
std::string monthView(std::string text, const std::string& year, const std::string& month) {
    // Replaces every xyear placeholder, then every xmon. The search resumes at the start of the
    // inserted text, so a replacement value must not itself contain the placeholder. For example,
    // year "2026" and month "1" turn DateSerial(xyear, xmon, 1) into DateSerial(2026, 1, 1).
    for (auto [from, to] : {std::pair<std::string, std::string>{"xyear", year}, {"xmon", month}})
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
    return text;
}

// Builds the work chart query. Later columns use earlier aliases: null_completion feeds
// day_completion, which feeds date_completion, which feeds diff_completion. is_Gantt differs from
// is_gantt only in case and must still resolve. Example: work 1 runs from 1/10 to 1/19, which is
// 10 days. At 25 % that is 2.5 days, rounded to 2, so date_completion is 1/12 and diff_completion
// from 1/1 is 11.
std::string ganttWorkText() {
    std::string t =
        "SELECT WorkView.Title, WorkView.ID_Object, WorkView.ID_Work, WorkView.Name_Post, "
        "WorkView.BeginDate, WorkView.EndDate, ((Year(WorkView.BeginDate) = xyear and "
        "Month(WorkView.BeginDate) = xmon) or (Year(WorkView.EndDate) = xyear and "
        "Month(WorkView.EndDate) = xmon)) AS is_gantt, iif(IsNull(WorkView.Completion), 0, "
        "WorkView.Completion) AS null_completion, DateSerial(xyear, xmon, 1) AS null_date, "
        "Round((DateDiff(\"d\", WorkView.BeginDate, WorkView.EndDate) + 1) * null_completion / "
        "100) AS day_completion, WorkView.BeginDate + day_completion AS date_completion, "
        "DateDiff(\"d\", null_date, date_completion) AS diff_completion";
    // One column per day 1 to 31. A day outside the work's dates, or a work not in this month,
    // gets -2. Otherwise the code is sgn(diff_completion - d): 1 before the last done day, 0 on it
    // and -1 after. With diff 11, day 10 gives 1, day 11 gives 0 and day 12 gives -1.
    for (int d = 1; d <= 31; ++d) {
        const std::string n = std::to_string(d);
        t += ", iif( ( DateSerial( xyear, xmon, " + n +
             " ) between WorkView.BeginDate and WorkView.EndDate ) and is_Gantt, "
             "sgn(diff_completion - " +
             n + "), -2 ) AS ext" + n;
    }
    return t + " FROM WorkView";
}

// Builds the material chart. Each date is turned into a day-of-month number counted from the first
// of the month plus one. So 1/7 gives 7 and 1/5 gives 5.
std::string ganttMaterialText() {
    std::string t =
        "SELECT SupplyView.ID_Object, SupplyView.ID_Supply, SupplyView.Mat, DateSerial(xyear, "
        "xmon, 1) AS null_date, DateDiff(\"d\", null_date, SupplyView.SetDate) + 1 AS diff_set, "
        "DateDiff(\"d\", null_date, SupplyView.BuyDate) + 1 AS diff_buy, DateDiff(\"d\", "
        "null_date, SupplyView.AskDate) + 1 AS diff_ask";
    for (int d = 1; d <= 31; ++d) {
        const std::string n = std::to_string(d);
        // Switch returns the code of the first matching test: set is 1, buy is 2, ask is 3. When
        // delivery and purchase fall on the same day, set wins. A day matching none gives null.
        t += ", Switch(diff_set=" + n + ",1,diff_buy=" + n + ",2,diff_ask=" + n + ",3) AS ext" + n;
    }
    return t + " FROM SupplyView";
}

// One parameterised sheet statement. params binds the :Name placeholders in sql; expected is the
// rendered text.
struct SheetCase {
    const char* name;
    const char* sql;
    Params params;
    const char* expected;
};
// Lets gtest print a case by its name in test output.
void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.name;
}

// Kept apart from JetViews because its setup updates rows and creates chart views that the view
// tests must not see.
class JetSheetStatements : public ::testing::TestWithParam<SheetCase> {
protected:
    static void SetUpTestSuite() {
        conn_ = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate).release();
        test::createSchema(*conn_);
        test::runAll(*conn_, kData);
        // The updates come first so the views are created over the final dates. Work 1 ends on
        // 1/19 at 25 %; the supply is asked on 1/5 and bought and set on 1/7.
        test::runAll(
            *conn_,
            {
                // ten days at 25 %: 2.5 days done, rounded half to even
                "update Works set EndDate = #1/19/2026#, Completion = 25 where ID_Work = 1",
                "update [Supply] set AskDate = #1/5/2026#, BuyDate = #1/7/2026#, SetDate = "
                "#1/7/2026# where ID_Supply = 1",
                "create view GanttJan as " + monthView(ganttWorkText(), "2026", "1"),
                "create view GanttFeb as " + monthView(ganttWorkText(), "2026", "2"),
                "create view GanttMaterialJan as " + monthView(ganttMaterialText(), "2026", "1"),
            });
    }
    static void TearDownTestSuite() { delete conn_; }
    static Connection* conn_;
};
Connection* JetSheetStatements::conn_ = nullptr;

// Catching the exception lets a failing case report its statement and translation while the
// remaining cases still run.
TEST_P(JetSheetStatements, GiveJetResult) {
    const SheetCase& c = GetParam();
    try {
        EXPECT_EQ(render(conn_->query(c.sql, c.params)), c.expected)
            << c.sql << "\nSQLite: " << conn_->translate(c.sql);
    } catch (const std::exception& e) {
        ADD_FAILURE() << c.sql << "\n" << e.what() << "\nSQLite: " << conn_->translate(c.sql);
    }
}

// The expected values follow from the setup. Work 1 gives day 2, date 2026-01-12 and diff 11. In
// February its dates fall outside the month, so is_gantt is 0 and every day is -2; true shows as
// -1. The expenses for object 2 are active works 15 + 0 + 6.5 = 21.5 plus supply 250, which is
// 271.5, and 10 % of that is 27.15. Object 1 sums to 0 and turns into a null CommonSum. The
// parameter "кладка" matches "Кладка" because comparison and grouping ignore case.
const SheetCase kSheetCases[] = {
    {"WorkChartCodesDoneLastDoneAndOpenDays",
     "select day_completion, date_completion, diff_completion, ext9, ext10, ext11, ext12, ext19, "
     "ext20 from GanttJan where ID_Work = 1",
     {},
     "2|2026-01-12|11|-2|1|0|-1|-1|-2"},
    // an undated work's test is null (null and null), which iif takes as false
    {"WorkChartLeavesUndatedWorksAndOtherMonthsWhite",
     "select ID_Work, is_gantt, day_completion, ext10, ext15 from GanttJan where ID_Object = "
     ":ID_Object and ID_Work < 3 union all select ID_Work, is_gantt, day_completion, ext10, ext15 "
     "from GanttFeb where ID_Work = 1",
     {{"ID_Object", Value::integer(2)}},
     "1|-1|2|1|-1\n2|~|~|-2|-2\n1|0|2|-2|-2"},
    {"MaterialChartDeliveryBeatsPurchase",
     "select diff_set, diff_buy, diff_ask, ext4, ext5, ext6, ext7 from GanttMaterialJan",
     {},
     "7|7|5|~|3|~|1"},
    {"ExpensesSummaryReusesAggregateAliases",
     "SELECT ObjectTree.ID AS ID_Object, Sum(WorkView2.summa) AS WorkSum, Sum(SupplyView2.summa) "
     "AS SupplySum, iif(isNull(WorkSum),0,WorkSum)+ iif(isnull(SupplySum),0,SupplySum) AS Sum2, "
     "IIf(Sum2=0,Null,Sum2) AS CommonSum, ObjectTree.AdditionalExpenses AS AdditionalExpensesPC, "
     "CommonSum*ObjectTree.AdditionalExpenses/100 AS AdditionalExpenses FROM (ObjectTree LEFT "
     "JOIN [select ID_Object, Sum(Summa) as summa from WorkView where Active = \"+\" group by "
     "ID_Object]. AS WorkView2 ON ObjectTree.ID = WorkView2.ID_Object) LEFT JOIN [select "
     "ID_Object, Sum(Summa) as summa from SupplyView where Active = \"+\" group by ID_Object]. AS "
     "SupplyView2 ON ObjectTree.ID = SupplyView2.ID_Object GROUP BY ObjectTree.ID, "
     "ObjectTree.AdditionalExpenses",
     {},
     "1|~|~|0|~|~|~\n2|21.5|250|271.5|271.5|10|27.15"},
    {"MaterialRemainderOverBracketedUnion",
     "SELECT MaterialView.Mat, MaterialView.ID_Material, T.Unit, Sum(T.Amount) AS Rest FROM "
     "[SELECT ID_Material, Unit, Amount from SupplyView Where Active = \"+\" and ID_Object = 2 "
     "UNION ALL SELECT ID_Material, Unit, -Amount from RasMAtView Where Active = \"+\" and "
     "ID_Object = 2]. AS T RIGHT JOIN MaterialView ON T.ID_Material = MaterialView.ID_Material "
     "GROUP BY MaterialView.Mat, MaterialView.ID_Material, T.Unit ORDER BY "
     "MaterialView.ID_Material",
     {},
     "Кирпич ,М150|1|шт|400\nПесок|2|~|~\n ,М500|3|~|~"},
    {"GroupTreeSecondLevelTakesTheParentValue",
     "select Name_Post,Unit,count(IIf(IsNull(Unit), \"<empty>\", Unit)) from WorkView where  "
     "Name_Post = :Name_Post and  ID_Object = 2 and\r\n1=1\r\n group by Name_Post,Unit;",
     {{"Name_Post", Value::text("кладка")}},
     "Кладка|м2|1"},
    {"ValueListQuotesEachDistinctValue",
     "select  \"'\" + Unit + \"'\" as Unit from ( select * from WorkView\r\nwhere ID_Object = "
     ":ID_Object and\r\n1=1\r\n ) group by Unit;",
     {{"ID_Object", Value::integer(2)}},
     "'м2'\n'шт'"},
    {"TimesheetMonthWithShowAllAndBareCarriageReturns",
     "select * from TabelView \rwhere ID_Object = ID_Object and \rmon = 3 and year2 = 2026 and "
     "\r1=1\r;",
     {},
     "Объекты\\Дом|2|Рабочий|Петров|1|3|2026|~|8|~|7.5|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|"
     "~|~|~|~|~|15.5"},
};
// Creates one GiveJetResult test per entry of kSheetCases.
INSTANTIATE_TEST_SUITE_P(Cases, JetSheetStatements, ::testing::ValuesIn(kSheetCases));

// Uses its own connection because it deletes rows and drops a procedure.
TEST(JetProcedures, ExecuteRunsTheKeptStatementWithOrWithoutSemicolon) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    test::createSchema(*c);
    test::runAll(*c, kData);
    // The Jet form "delete * from" must be accepted. Removing work 1 leaves its PersonWork row
    // behind.
    c->execute("delete * from Works where ID_Work = 1");
    // execute returns the number of rows affected. ClearPersonWork removes nothing while that
    // row's posting 5 still exists.
    EXPECT_EQ(c->execute("Execute ClearPersonWork;"), 0);  // its posting 5 still exists
    c->execute("delete from Posts where ID_Post = 5");
    // Once posting 5 is gone, the single PersonWork row is cleared.
    EXPECT_EQ(c->execute("Execute ClearPersonWork;"), 1);
    EXPECT_EQ(c->scalar("select count(*) from PersonWork").toInt(), 0);
    // "not in" a list holding a null is never true: records without a posting keep every
    // posting alive, as in Jet
    EXPECT_EQ(c->execute("Execute ClearPosts"), 0);
    // Devices and plan elements hold no posting, so they put nulls in the list that ClearPosts
    // tests against; deleting them lets the clearing go ahead.
    c->execute("delete * from Device");
    c->execute("delete * from Explication");
    // postings 1 (work gone), 9 (never used) have no record now
    EXPECT_EQ(c->execute("Execute ClearPosts"), 2);
    EXPECT_EQ(render(c->query("select ID_Post from Posts where ID_Post in (1, 9)")), "");
    // A kept procedure is dropped like a view. Afterwards both running it and dropping it again
    // must throw Error.
    c->execute("drop view ClearPosts;");
    EXPECT_FALSE(c->procedureExists("ClearPosts"));
    EXPECT_THROW(c->execute("Execute ClearPosts"), Error);
    EXPECT_THROW(c->execute("drop view ClearPosts"), Error);
}

}  // namespace
}  // namespace jet
