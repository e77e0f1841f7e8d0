/*
 * Tests the views the upgrade delivers, each on a current-schema file with one person on object 2.
 * The fixture's helpers insert a row, with a new posting from testdb::addPost where the row has
 * one, and return the new key. A test builds works, assignments, supplies, consumptions, payments
 * and devices this way, then reads the views back with rows() or a single scalar. In rows(),
 * fields are joined by "|" and null reads "~". Boolean view columns read "+" or "-".
 */
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/Upgrade.h"

namespace {

using jet::Value;
using testdb::addPost;
using testdb::insert;
using testdb::rows;

// A database of the current schema with one person on object 2.
class DbViews : public ::testing::Test {
protected:
    // The person points at list entry status 1 and at a posting of its own that bears the person's
    // name, which PersonCost shows as both the post and the category.
    void SetUp() override {
        c = testdb::current(dir.file("views.mdb"));
        personList = insert(*c, "PersonList", "ID_PersonList",
                            {{"IPersonStatus", Value::integer(1)}, {"FIO", Value::text("Petrov")}});
        person = insert(*c, "Persons", "ID_Person",
                        {{"IPersonList", Value::integer(personList)},
                         {"IObject", Value::integer(2)},
                         {"IPost", Value::integer(addPost(*c, {"Petrov", 0, "", 0, 0}))}});
    }

    // Each helper adds a new posting, so every row has its own amount, cost, sum, currency and
    // flags. The object defaults to 2, the person's object.
    std::int64_t work(const testdb::Posting& p, int object = 2) {
        return insert(
            *c, "Works", "ID_Work",
            {{"IObject", Value::integer(object)}, {"IPost", Value::integer(addPost(*c, p))}});
    }
    // Links a work to the fixture's person with a posting of the performed amount, which the
    // pivots count as performed work.
    std::int64_t assignment(std::int64_t workId, const testdb::Posting& p) {
        return insert(*c, "PersonWork", "ID_PersonWork",
                      {{"IWork", Value::integer(workId)},
                       {"IPerson", Value::integer(person)},
                       {"IPost", Value::integer(addPost(*c, p))}});
    }
    // The material key comes from material(). [Supply] is bracketed as in the other tests.
    std::int64_t supply(std::int64_t material, const testdb::Posting& p, int object = 2) {
        return insert(*c, "[Supply]", "ID_Supply",
                      {{"IObject", Value::integer(object)},
                       {"IMaterial", Value::integer(material)},
                       {"IPost", Value::integer(addPost(*c, p))}});
    }
    std::int64_t consumption(std::int64_t material, const testdb::Posting& p) {
        return insert(*c, "RasMat", "ID_RasMat",
                      {{"IObject", Value::integer(2)},
                       {"IMaterial", Value::integer(material)},
                       {"IPost", Value::integer(addPost(*c, p))}});
    }
    // Incoming marks money received. The payment views count it positive and money paid out
    // negative.
    std::int64_t pay(const testdb::Posting& p, bool incoming) {
        return insert(*c, "Pays", "ID_Pay",
                      {{"IObject", Value::integer(2)},
                       {"IPerson", Value::integer(person)},
                       {"IPost", Value::integer(addPost(*c, p))},
                       {"Incoming", Value::boolean(incoming)}});
    }
    // Makes a device type named after the posting, a device with factory number Z1, and its use on
    // object 2 by the person. The key returned is that of the use row.
    std::int64_t device(const testdb::Posting& p) {
        auto type = insert(*c, "DevType", "ID_DevType", {{"Type", Value::text(p.name)}});
        auto d = insert(*c, "Device", "ID_Device",
                        {{"ZNumber", Value::text("Z1")}, {"IDevType", Value::integer(type)}});
        return insert(*c, "DeviceObject", "ID_DeviceObject",
                      {{"IObject", Value::integer(2)},
                       {"IDevice", Value::integer(d)},
                       {"IPerson", Value::integer(person)},
                       {"IPost", Value::integer(addPost(*c, p))}});
    }
    std::int64_t material(const char* name) {
        return insert(*c, "Materials", "ID_Material", {{"Name_Material", Value::text(name)}});
    }
    // Both read the first field of a one-value query. isNull tells an empty sum from a zero.
    double number(const std::string& sql) { return c->scalar(sql).toDouble(); }
    bool isNull(const std::string& sql) { return c->scalar(sql).isNull(); }

    testdb::TempDir dir;
    std::unique_ptr<jet::Connection> c;
    std::int64_t personList = 0;
    std::int64_t person = 0;
};

// Plastering in currency 2: the active 100 and 50 m2 add up to 150. The inactive 999 is left out,
// and the currency 3 work forms a row of its own.
TEST_F(DbViews, WorksPivotComparesPlannedAndPerformedWork) {
    auto w = work({"Plastering", 100, "m2", 10, 1000});
    work({"Plastering", 50, "m2", 12, 600});
    work({"Plastering", 999, "m2", 1, 999, 2, /*active*/ false});
    work({"Plastering", 7, "m2", 1, 7, 3});  // euro: a row of its own
    assignment(w, {"Plastering", 120, "m2", 8, 960});
    work({"Painting", 10, "m2", 5, 50});

    const std::string row =
        "select %s from PivotWorkRest where ID_Object = 2 and Name_Post = \"Plastering\" and "
        "ID_Currency = 2";
    auto col = [&](const char* name) {
        std::string sql = row;
        return sql.replace(sql.find("%s"), 2, name);
    };
    EXPECT_DOUBLE_EQ(number(col("WorkAmountSum")), 150);
    EXPECT_DOUBLE_EQ(number(col("PersonWorkAmountSum")), 120);
    // Rest is planned less performed: 150 − 120 = 30.
    EXPECT_DOUBLE_EQ(number(col("Rest")), 30);
    EXPECT_DOUBLE_EQ(number(col("WorkSumma")), 1600);
    EXPECT_DOUBLE_EQ(number(col("PersonWorkSumma")), 960);
    // The average cost is the sum over the amount, 1600 / 150 ≈ 10.67, and not the mean of the
    // costs 10 and 12.
    EXPECT_NEAR(number(col("WorkCostAvg")), 10.67, 0.005);
    EXPECT_DOUBLE_EQ(number(col("PersonWorkCostAvg")), 8);
    // MarkUp is the planned average less the performed average: 10.67 − 960 / 120 = 10.67 − 8 ≈
    // 2.67.
    EXPECT_NEAR(number(col("MarkUp")), 2.67, 0.005);
    // One row per posting name and currency, with the currency's name from the Currency table.
    EXPECT_EQ(
        rows(*c,
             "select Name_Post, Name_Currency from PivotWorkRest order by Name_Post, "
             "ID_Currency"),
        (std::vector<std::string>{"Painting|Доллар", "Plastering|Доллар", "Plastering|Евро"}));
    // A work without assignments.
    EXPECT_EQ(rows(*c,
                   "select WorkAmountSum, PersonWorkAmountSum, PersonWorkSumma, "
                   "PersonWorkCostAvg, Rest, MarkUp from PivotWorkRest where Name_Post = "
                   "\"Painting\""),
              std::vector<std::string>{"10|~|~|~|10|~"});
}

// Rest is 10 − 4 = 6. The cost averages are 50 / 10 = 5 and 28 / 4 = 7, so MarkUp is 7 − 5 = 2.
TEST_F(DbViews, MaterialsPivotMarkUpIsConsumptionOverPurchasePrice) {
    auto m = material("Cement");
    supply(m, {"Cement", 10, "kg", 5, 50});
    consumption(m, {"Cement", 4, "kg", 7, 28});
    EXPECT_EQ(rows(*c,
                   "select SupplyAmountSum, RasMatAmountSum, Rest, SupplySumma, RasMatSumma, "
                   "SupplyCostAvg, RasMatCostAvg, MarkUp from PivotMaterialRest"),
              std::vector<std::string>{"10|4|6|50|28|5|7|2"});
    // The same rest per material and object, with the unit of the posting.
    EXPECT_EQ(rows(*c, "select Rest, Unit from LookupMaterialRest where ID_Material = " +
                           std::to_string(m) + " and ID_Object = 2"),
              std::vector<std::string>{"6|kg"});
}

// The 300 paid out reads −300 and the 1000 received reads 1000. The inactive 50 stays in the pivot
// marked "-", so filtering on Active gives 1000 − 300 = 700.
TEST_F(DbViews, BalanceAndDebtsCountReceivedMoneyPositive) {
    pay({"Advance", 0, "", 0, 300}, false);
    pay({"From the customer", 0, "", 0, 1000}, true);
    pay({"Cancelled", 0, "", 0, 50, 2, /*active*/ false}, false);
    EXPECT_EQ(rows(*c,
                   "select Summa, Active from PivotPaysRest where ID_Object = 2 order by "
                   "ID_Post"),
              (std::vector<std::string>{"-300|+", "1000|+", "-50|-"}));
    EXPECT_DOUBLE_EQ(number("select Sum(Summa) from PivotPaysRest where ID_Currency = 2 and "
                            "Active = \"+\""),
                     700);
    // PayView and IncomingView split the rows by Incoming.
    EXPECT_EQ(rows(*c, "select Name_Post from PayView order by ID_Pay"),
              (std::vector<std::string>{"Advance", "Cancelled"}));
    EXPECT_EQ(rows(*c, "select Name_Post, FIO from IncomingView"),
              std::vector<std::string>{"From the customer|Petrov"});
}

// The person's debts are the device at −200, the payment at −300 (the inactive 70 is left out) and
// the performed work at +1000, so the sum is 500.
TEST_F(DbViews, DebtsOfAPerson) {
    pay({"Advance", 0, "", 0, 300}, false);
    pay({"Not active", 0, "", 0, 70, 2, false}, false);
    auto w = work({"Tiling", 10, "m2", 100, 1000});
    assignment(w, {"Tiling", 10, "m2", 100, 1000});
    device({"Drill", 1, "pc", 200, 200});
    EXPECT_EQ(rows(*c,
                   "select Summa, Category, FIO from DebtView where ID_Currency = 2 order by "
                   "Category"),
              (std::vector<std::string>{"-200|Device|Petrov", "-300|Payments|Petrov",
                                        "1000|Performance|Petrov"}));
    EXPECT_DOUBLE_EQ(number("select Sum(Summa) from DebtView where ID_Currency = 2"), 500);
    // PersonPost shows the same three sums, but its work category reads "Performed" where DebtView
    // reads "Performance".
    EXPECT_EQ(rows(*c, "select Summa, Category from PersonPost order by Category"),
              (std::vector<std::string>{"-200|Device", "-300|Payments", "1000|Performed"}));
}

// The two rows of 1 March add up to 10 in ext1, and 4 March gives 6 in ext4. The 5th has no hours,
// so ext5 is null. April's 5 hours go to ext2 of a second month line, and extSum for March is 10 +
// 6 = 16.
TEST_F(DbViews, TimesheetMonthAndReport) {
    const std::string p = std::to_string(person);
    c->execute("insert into Tabel (IPerson, NDate, Hours) values (" + p + ", #3/1/2024#, 8);");
    c->execute("insert into Tabel (IPerson, NDate, Hours) values (" + p + ", #3/1/2024#, 2);");
    c->execute("insert into Tabel (IPerson, NDate, Hours, Comments) values (" + p +
               ", #3/4/2024#, 6, \"late\");");
    c->execute("insert into Tabel (IPerson, NDate, Comments) values (" + p +
               ", #3/5/2024#, \"holiday\");");
    c->execute("insert into Tabel (IPerson, NDate, Hours) values (" + p + ", #4/2/2024#, 5);");

    EXPECT_EQ(rows(*c,
                   "select FIO, mon, year2, ext1, ext2, ext4, ext5, extSum from TabelView "
                   "where ID_Person = " +
                       p + " order by mon"),
              (std::vector<std::string>{"Petrov|3|2024|10|~|6|~|16", "Petrov|4|2024|~|5|~|~|5"}));
    // TabelView2 carries each day's comment. The 1st has none, so com1 reads "~".
    EXPECT_EQ(
        rows(*c, "select com1, com4, com5 from TabelView2 where ID_Person = " + p + " and mon = 3"),
        std::vector<std::string>{"~|late|holiday"});
    // In TabelReport the 5th, which has a comment and no hours, reads "hol", and day 6, which has
    // no row, is null.
    EXPECT_EQ(rows(*c,
                   "select ext1, ext4, ext5, ext6, extSum, NDate from TabelReport where mon "
                   "= 3 and FIO = \"Petrov\""),
              std::vector<std::string>{"10|6|hol|~|16|2024-03-01"});
    // No row in May: no May line.
    EXPECT_TRUE(rows(*c, "select * from TabelReport where mon = 5").empty());
    // TabelPivot gives one line per list entry and month, with the month's total hours.
    EXPECT_EQ(rows(*c, "select mon, extSum from TabelPivot where ID_PersonList = " +
                           std::to_string(personList) + " order by mon"),
              (std::vector<std::string>{"3|16", "4|5"}));
    // TabelPersonView lists the person once, however many timesheet rows there are.
    EXPECT_EQ(rows(*c, "select count(*) from TabelPersonView where ID_Person = " + p),
              std::vector<std::string>{"1"});
}

// Sums in currency 2 go to SummaDoll, 3 to SummaEuro and 4 to SummaUE. Currency 99 fills none of
// them.
TEST_F(DbViews, PivotViewSplitsSumsByCurrency) {
    work({"Dollar work", 1, "m", 100, 100, 2});
    auto m = material("Brick");
    supply(m, {"Brick", 1, "pc", 30, 30, 3});
    consumption(m, {"Brick", 1, "pc", 40, 40, 4});
    work({"Odd currency", 1, "m", 5, 5, 99});
    EXPECT_EQ(
        rows(*c,
             "select TableName, Name_Post, SummaDoll, SummaEuro, SummaUE from PivotView "
             "where TableName <> \"PersonView\" order by Name_Post, TableName"),
        (std::vector<std::string>{"RasMatView|Brick|~|~|40", "SupplyView|Brick|~|30|~",
                                  "WorkView|Dollar work|100|~|~", "WorkView|Odd currency|~|~|~"}));
    // A posting whose currency is unknown is still in PostView, without a currency name.
    EXPECT_EQ(rows(*c,
                   "select Name_Currency, Active from PostView where Name_Post = \"Odd "
                   "currency\""),
              std::vector<std::string>{"~|+"});
}

// Active works add up to 1000 + 500 = 1500, with 777 left out, and supplies to 200 + 300 = 500, so
// the total is 2000. The 10 and 5 percent are taken of the works: 150 and 75.
TEST_F(DbViews, CommonSummaTakesEachSumOnItsOwn) {
    c->execute("update ObjectTree set AdditionalExpenses = 10, GeneralDiscount = 5 where ID = 2;");
    work({"W1", 1, "", 0, 1000});
    work({"W2", 1, "", 0, 500});
    work({"W3", 1, "", 0, 777, 2, false});
    auto m = material("Sand");
    supply(m, {"Sand", 1, "", 0, 200});
    supply(m, {"Sand", 1, "", 0, 300});
    EXPECT_EQ(rows(*c,
                   "select WorkSum, SupplySum, Sum2, CommonSum, AdditionalExpensesPC, "
                   "AdditionalExpenses, GeneralDiscount from CommonSumma where ID_Object = 2"),
              std::vector<std::string>{"1500|500|2000|2000|10|150|75"});
    // Object 1 has no rows, so every sum is null rather than zero.
    EXPECT_EQ(rows(*c,
                   "select WorkSum, SupplySum, CommonSum, AdditionalExpenses from CommonSumma "
                   "where ID_Object = 1"),
              std::vector<std::string>{"~|~|~|~"});
    // One row for each of the file's two objects, including the one without rows.
    EXPECT_EQ(rows(*c, "select count(*) from CommonSumma"), std::vector<std::string>{"2"});
}

// Each lookup list labels its rows with the language's categories, and those labels change when
// the upgrade reruns with another language.
TEST_F(DbViews, LookupListsCarryTheLanguagesCategories) {
    auto w = work({"Walls", 10, "m2", 3, 30});
    assignment(w, {"Walls", 4, "m2", 2, 8});
    auto m = material("Glue");
    supply(m, {"Glue", 1, "l", 1, 1});
    consumption(m, {"Glue", 1, "l", 1, 1});
    device({"Mixer", 1, "pc", 9, 9});
    EXPECT_EQ(rows(*c, "select Category from WorkPost order by Category"),
              (std::vector<std::string>{"Performed", "Planned"}));
    EXPECT_EQ(rows(*c, "select Category from MaterialPost order by Category"),
              (std::vector<std::string>{"Consumption", "Supply"}));
    EXPECT_EQ(rows(*c, "select Category from DeviceCost"), std::vector<std::string>{"Device"});
    EXPECT_EQ(rows(*c, "select Device from DeviceView"),
              std::vector<std::string>{"Mixer ,factory No.Z1"});
    // The work's rest is 10 planned less 4 performed, which is 6.
    EXPECT_EQ(rows(*c, "select Rest from LookupWorkRest where ID_Work = " + std::to_string(w)),
              std::vector<std::string>{"6"});

    // The language changes and the upgrade runs again: the categories follow.
    db::IniTexts deutsch = testdb::language("Deutsch.ini");
    // A new version with the German texts reruns the upgrade, which rebuilds the views with that
    // language's categories.
    db::SqlRunner runner(*c);
    db::UpgradeContext context;
    context.programVersion = "4.44";
    context.languageName = deutsch.languageName();
    db::checkVersionAndUpgrade(runner, deutsch, context);
    EXPECT_EQ(rows(*c, "select Category from WorkPost order by Category"),
              (std::vector<std::string>{"Ausgeführt", "Geplant"}));
    EXPECT_EQ(rows(*c, "select Category from DeviceCost"), std::vector<std::string>{"Gerät"});
}

// Language texts with quotes and a semicolon must end up as plain string content. DeviceCost
// returns the text unchanged, and PostView still exists afterwards.
TEST_F(DbViews, LanguageTextsWithQuotesStayInsideTheirConstants) {
    db::IniTexts texts;
    // One section with two keys: the device category and the factory-number prefix, each holding a
    // double quote.
    texts.loadBytes("[English]\nTNS_DEVICE=Dev\"ice\"; drop view PostView\nTNS_ZNUM=No.\"\n");
    db::SqlRunner runner(*c);
    db::UpgradeContext context;
    context.programVersion = "4.45";
    db::checkVersionAndUpgrade(runner, texts, context);
    device({"Saw", 1, "pc", 1, 1});
    EXPECT_EQ(rows(*c, "select Category from DeviceCost"),
              std::vector<std::string>{"Dev\"ice\"; drop view PostView"});
    EXPECT_EQ(rows(*c, "select Device from DeviceView"), std::vector<std::string>{"Saw ,No.\"Z1"});
    EXPECT_TRUE(c->viewExists("PostView"));
}

// Dimensions 58 and 65 both belong to parameter 40. The two values of 2.5 for 58 add up to 5 in
// ext58, 65 gives 4, and 61 has no value, so it reads null.
TEST_F(DbViews, PlanElementsWithTheirMeasuredSums) {
    c->execute("insert into [Parameters] (ID_Parameter, Name_Parameter) values (40, \"Area\");");
    c->execute(
        "insert into Dimentions (ID_Dimention, Name_Dimention, IParameter) values (58, "
        "\"sqm.\", 40);");
    c->execute(
        "insert into Dimentions (ID_Dimention, Name_Dimention, IParameter) values (65, "
        "\"m.\", 40);");
    auto elem = insert(*c, "Explication", "ID_ExplicElem",
                       {{"IObject", Value::integer(2)},
                        {"IPost", Value::integer(addPost(*c, {"Floor", 20, "sqm", 3, 60}))},
                        {"Kind_ExplicElem", Value::text("Room")},
                        {"Name_ExplicElem", Value::text("Kitchen")}});
    for (double v : {2.5, 2.5}) {
        insert(*c, "ExplicParams", "ID_ExplicParam",
               {{"IExplicElem", Value::integer(elem)},
                {"IDimention", Value::integer(58)},
                {"Value_ExplicParam", Value::real(v)}});
    }
    insert(*c, "ExplicParams", "ID_ExplicParam",
           {{"IExplicElem", Value::integer(elem)},
            {"IDimention", Value::integer(65)},
            {"Value_ExplicParam", Value::real(4)}});
    EXPECT_EQ(rows(*c,
                   "select Title, Name_ExplicElem, Name_Post, ext58, ext61, ext65 from "
                   "ExplicView"),
              std::vector<std::string>{"Объект 1|Kitchen|Floor|5|~|4"});
    EXPECT_EQ(rows(*c,
                   "select Name_Parameter, Name_Dimention, Value_ExplicParam from "
                   "ExplicParamView where ID_Dimention = 65"),
              std::vector<std::string>{"Area|m.|4"});
    // ExplicCost puts the element's kind in ExtInfo and its name in Category, with the posting's
    // cost of 3.
    EXPECT_EQ(rows(*c, "select ExtInfo, Category, Cost from ExplicCost"),
              std::vector<std::string>{"Room|Kitchen|3"});
    // In PivotView, the plan element's name fills Name_Post and its kind fills Name_PersonStatus.
    EXPECT_EQ(rows(*c,
                   "select Name_Post, Name_PersonStatus from PivotView where TableName = "
                   "\"ExplicView\""),
              std::vector<std::string>{"Kitchen|Room"});
}

// MaterialView joins name and mark with " ,". A material with no mark or maker shows its name
// alone and a null maker.
TEST_F(DbViews, MaterialTextsMarksAndPeopleLists) {
    c->execute("insert into Makers (Name_Maker) values (\"Knauf\");");
    insert(*c, "Materials", "ID_Material",
           {{"Name_Material", Value::text("Plaster")},
            {"Mark_Material", Value::text("MP-75")},
            {"IMaker", Value::integer(1)}});
    insert(*c, "Materials", "ID_Material", {{"Name_Material", Value::text("Sand")}});
    EXPECT_EQ(rows(*c, "select Mat, Name_Maker from MaterialView order by Mat"),
              (std::vector<std::string>{"Plaster ,MP-75|Knauf", "Sand|~"}));
    // A posting with both flags false reads "-" for each in PostView.
    addPost(*c, {"Off", 1, "", 0, 0, 2, /*active*/ false, /*commited*/ false});
    EXPECT_EQ(rows(*c, "select Active, Commited from PostView where Name_Post = \"Off\""),
              std::vector<std::string>{"-|-"});
    EXPECT_EQ(rows(*c, "select Title, Name_Post, Category from PersonCost"),
              std::vector<std::string>{"Объект 1|Petrov|Petrov"});
    EXPECT_EQ(rows(*c, "select FIO, Name_PersonStatus from PersonListView"),
              std::vector<std::string>{"Petrov|Рабочий"});
}

// Each letter of "RE" sets one right, so Read and Edit show "+" while Add and Delete stay empty
// and not null.
TEST_F(DbViews, RolesUsersAndDefectsOfTheDeliveredViews) {
    auto role = insert(*c, "Roles", "ID_Role", {{"Name_Role", Value::text("Foreman")}});
    c->execute("insert into Targets (Name_Target, CodeTarget) values (\"x\", 99);");
    c->execute("insert into Oper (IRole, CodeOper, CodeTarget) values (" + std::to_string(role) +
               ", \"RE\", 99);");
    EXPECT_EQ(rows(*c,
                   "select Name_Role, Name_Target, [Read], [Edit], [Add], [Delete] from "
                   "RoleOperView where CodeTarget = 99"),
              std::vector<std::string>{"Foreman|x|+|+||"});
    c->execute("insert into Users (FIO, IRole, Login, [Password]) values (\"Sidorov\", " +
               std::to_string(role) + ", \"sid\", \"$argon2id$secret\");");
    // UserView shows asterisks in place of the stored password.
    EXPECT_EQ(rows(*c, "select FIO, Name_Role, Login, [Password] from UserView"),
              std::vector<std::string>{"Sidorov|Foreman|sid|********"});
    c->execute(
        "insert into Defects (IObject, Name_Defect, [Action]) values (2, \"Crack\", "
        "\"Filled\");");
    // DefectView joins the defect to its object's title and key.
    EXPECT_EQ(rows(*c, "select Title, Name_Defect, [Action], ID_Object from DefectView"),
              std::vector<std::string>{"Объект 1|Crack|Filled|2"});
}

}  // namespace
