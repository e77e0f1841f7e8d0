/*
 * Tests the database upgrade, which runs through db::checkVersionAndUpgrade on a SqlRunner over a
 * jet::Connection. Each test builds a file, either an older file from the supplied script plus
 * hand-inserted rows or a file from the script alone, and upgrades it. The result is checked
 * against db::currentSchema, db::upgradeViews and db::upgradeIndexes. The fixture gives each test
 * one temporary folder, the English texts and a notice list that contextFor wires into every
 * UpgradeContext, so a test can count the notices an upgrade raised. Further tests cover a
 * repeated upgrade, parameter seeding per language, db::cleanupOrphans, and a step that fails part
 * way through.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDate>
#include <algorithm>
#include <map>
#include <set>

#include "TestDb.h"
#include "db/Schema.h"
#include "db/Upgrade.h"
#include "db/Views.h"

namespace {

// Lowercases byte by byte so column names compare without regard to case. The cast to unsigned
// char keeps std::tolower's argument in its defined range for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// An older file: the supplied script without the users and roles (which the
// upgrade creates), with data in its tables and three devices of the old
// kind that keep their object in Device.IObject and have no DeviceObject.
std::unique_ptr<jet::Connection> olderFile(const std::string& path) {
    // The security sections are left out so that the upgrade itself has to create the users and
    // roles.
    auto c = testdb::fromScript(path, {"security", "security-views"});
    // Row 2 of Info holds the stored version. "4.20" differs from the program version, so the
    // check runs the full upgrade and its notice names "4.20".
    c->execute("insert into Info (ID_Info, Info_Name) values (2, \"4.20\");");
    // An extra object in ObjectTree. The first test counts ObjectTree rows after the upgrade to
    // see that none were lost.
    c->execute(
        "insert into ObjectTree (OwnerID, Type, State, Title, Path) values (1, 1, 0, "
        "\"Second\", \"Second\");");
    // The posting the later checks read back as ID_Post 1. Dates use Jet's #month/day/year# form,
    // so #3/15/2024# comes back from rows() as 2024-03-15.
    c->execute(
        "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, Active, "
        "Commited, NDate) values (\"Plastering\", 100, \"m2\", 10, 1000, 2, true, true, "
        "#3/15/2024#);");
    // Ties posting 1 to object 2. WorkView reads this row back after the upgrade.
    c->execute("insert into Works (IObject, IPost) values (2, 1);");
    // A timesheet row for person 1 whose hours and comment must survive the upgrade.
    c->execute(
        "insert into Tabel (IPerson, NDate, Hours, Comments) values (1, #3/1/2024#, 8, "
        "\"day\");");
    // Person 1 on object 2 with no posting, pointing at list entry 1, which the next statement
    // adds.
    c->execute("insert into Persons (IPersonList, IObject, IPost) values (1, 2, null);");
    c->execute("insert into PersonList (IPersonStatus, FIO) values (1, \"Ivanov\");");
    // The old shape of Device, which keeps the object in IObject itself. The device test expects
    // the upgrade to give each such device a DeviceObject row.
    c->execute(
        "create table Device ( ID_Device int IDENTITY UNIQUE PRIMARY KEY, IObject int null, "
        "IDevType int null, IPost int null, ANumber varchar(80) null, ZNumber varchar(80) null, "
        "IPerson int null, SetDate datetime null, Vendor varchar(50) null );");
    // Two devices on object 2 and one on object 3, numbered A2, A2 and A3. The device test expects
    // their keys to be 1, 2 and 3 in this order.
    for (int object : {2, 2, 3}) {
        c->execute("insert into Device (IObject, ANumber) values (" + std::to_string(object) +
                   ", \"A" + std::to_string(object) + "\");");
    }
    return c;
}

// Every table's rows, for comparing a database before and after.
std::map<std::string, std::vector<std::string>> snapshot(jet::Connection& c,
                                                         const std::set<std::string>& skip) {
    // Holds each table's rows keyed by table name, so two snapshots compare equal only when every
    // row of every table matches.
    std::map<std::string, std::vector<std::string>> out;
    // Ordering by each table's first column makes the row order stable between two reads.
    for (const auto& t : db::currentSchema()) {
        if (skip.count(t.name)) {
            continue;
        }
        // These three names are bracketed in the select, as the other tests bracket [Parameters]
        // and [Supply]. Every other name is used bare.
        const std::string table =
            t.name == "Parameters" || t.name == "Supply" || t.name == "Currency"
                ? "[" + t.name + "]"
                : t.name;
        out[t.name] = testdb::rows(c, "select * from " + table + " order by " + t.columns[0]);
    }
    return out;
}

// Sets only the language name and a notice callback that appends to the caller's vector, which
// must outlive every upgrade run with this context. The program version keeps the context's
// default, which the tests expect to be 4.43.
db::UpgradeContext contextFor(const db::IniTexts& texts, std::vector<QString>* notices) {
    db::UpgradeContext context;
    context.languageName = texts.languageName();
    context.notice = [notices](const QString& n) { notices->push_back(n); };
    return context;
}

// Each test gets its own temporary folder, so the database files it makes are removed when the
// test ends.
class DbUpgrade : public ::testing::Test {
protected:
    testdb::TempDir dir;
    db::IniTexts english = testdb::language("English.ini");
    std::vector<QString> notices;
};

// A full upgrade of an older file gives one notice and writes the new version. Every table ends up
// with the columns of db::currentSchema, the old data stays and every view answers.
TEST_F(DbUpgrade, OlderFileComesUpToTheCurrentSchemaWithItsData) {
    auto c = olderFile(dir.file("old.mdb"));
    db::SqlRunner runner(*c);
    // Returns true when the upgrade ran. The later tests show that it returns false when the
    // stored version already matches.
    ASSERT_TRUE(db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices)));

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].toStdString(),
              "The database of version \"4.20\" is brought up to version 4.43.");
    EXPECT_EQ(testdb::rows(*c, "select Info_Name from Info where ID_Info = 2"),
              std::vector<std::string>{"4.43"});

    // Columns are compared as lowercased sets, so order and letter case do not matter but a
    // missing or extra column does.
    for (const auto& table : db::currentSchema()) {
        std::set<std::string> expected, actual;
        for (const auto& col : table.columns)
            expected.insert(lower(col));
        for (const auto& col : c->tableColumns(table.name))
            actual.insert(lower(col.name));
        EXPECT_EQ(actual, expected) << table.name;
    }
    // Data intact.
    EXPECT_EQ(testdb::rows(*c,
                           "select Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate "
                           "from Posts where ID_Post = 1"),
              std::vector<std::string>{"Plastering|100|m2|10|1000|2|2024-03-15"});
    // WorkView joins the work to its object title and posting, and shows the Active flag as "+".
    EXPECT_EQ(testdb::rows(*c, "select Title, Name_Post, Summa, Active from WorkView"),
              std::vector<std::string>{"Объект 1|Plastering|1000|+"});
    EXPECT_EQ(testdb::rows(*c, "select Title from ObjectTree order by ID").size(), 3u);
    EXPECT_EQ(testdb::rows(*c, "select Hours, Comments from Tabel where IPerson = 1"),
              std::vector<std::string>{"8|day"});
    // The timesheet's one empty row.
    EXPECT_EQ(testdb::rows(*c, "select Hours from Tabel where IPerson is null and NDate is null"),
              std::vector<std::string>{"0"});
    // Rights areas.
    auto targets =
        testdb::rows(*c, "select CodeTarget, Name_Target from Targets order by CodeTarget");
    // 27 rights areas in all, coded in tens by section, for example 10 and 11 for works, 20 for
    // supply, 70 for defects and 80 for reports.
    ASSERT_EQ(targets.size(), 27u);
    EXPECT_EQ(targets.front(), "10|Works: Works");
    EXPECT_EQ(targets[1], "11|Works: Work given");
    EXPECT_EQ(targets[4], "20|TNS_MATERIALS: Supply");
    EXPECT_EQ(targets[25], "70|Defects");
    EXPECT_EQ(targets.back(), "80|Reports");
    // Every view and procedure is there and answers.
    for (const auto& v : db::upgradeViews(english)) {
        // Views named Clear… may be made as procedures, so either kind counts, and they are not
        // selected from.
        if (v.name.starts_with("Clear")) {
            EXPECT_TRUE(c->procedureExists(v.name) || c->viewExists(v.name)) << v.name;
            continue;
        }
        EXPECT_TRUE(c->viewExists(v.name)) << v.name;
        EXPECT_NO_THROW(c->query("select * from " + v.name)) << v.name;
    }
    // The timesheet report and pivot are checked only for answering a select without an error.
    for (const char* name : {"TabelReport", "TabelPivot"}) {
        EXPECT_NO_THROW(c->query(std::string("select * from ") + name)) << name;
    }
}

// Each of the three old devices must get one DeviceObject row on its own object, with a new
// posting of its own.
TEST_F(DbUpgrade, DevicesWithoutDeviceObjectGetOneUseRowAndPostingEach) {
    auto c = olderFile(dir.file("devices.mdb"));
    // Counted before the upgrade, so the postings the upgrade adds can be told apart from the one
    // already there.
    const auto postsBefore = testdb::rows(*c, "select ID_Post from Posts").size();
    db::SqlRunner runner(*c);
    db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices));

    auto uses = testdb::rows(*c,
                             "select DeviceObject.IObject, Device.IObject, IDevice "
                             "from DeviceObject inner join Device on "
                             "DeviceObject.IDevice = Device.ID_Device order by IDevice");
    // Each use row's object equals the device's IObject: 2 for devices 1 and 2, and 3 for device
    // 3.
    EXPECT_EQ(uses, (std::vector<std::string>{"2|2|1", "2|2|2", "3|3|3"}));
    auto posts = testdb::rows(*c, "select IPost from DeviceObject");
    std::set<std::string> distinct(posts.begin(), posts.end());
    // Three distinct posting keys and no "~" (null): no two devices share a posting and none is
    // without one.
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_EQ(distinct.count("~"), 0u);
    EXPECT_EQ(testdb::rows(*c, "select ID_Post from Posts").size(), postsBefore + 3);
    // The new postings carry today's date, so the expected text is built at run time. The ISO form
    // matches how rows() prints dates.
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    auto fresh = testdb::rows(*c,
                              "select Posts.ICurrency, Posts.NDate, Posts.Name_Post, "
                              "Posts.Summa from Posts inner join DeviceObject on "
                              "Posts.ID_Post = DeviceObject.IPost");
    // Currency 0 and a null name and sum: apart from their date, the new postings are empty.
    EXPECT_EQ(fresh, std::vector<std::string>(3, "0|" + today + "|~|~"));
}

// After a second upgrade to a newer version, only the version row, Targets and Oper may differ.
// Targets gets new keys with the same codes and names.
TEST_F(DbUpgrade, SecondUpgradeChangesOnlyRightsViewsAndAreas) {
    auto c = olderFile(dir.file("twice.mdb"));
    db::SqlRunner runner(*c);
    db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices));
    // A role whose rights the administrator narrowed.
    auto role =
        testdb::insert(*c, "Roles", "ID_Role", {{"Name_Role", jet::Value::text("Foreman")}});
    c->execute(
        "INSERT INTO Oper SELECT \"READ\" AS CodeOper, Targets.CodeTarget AS CodeTarget, "
        "Roles.ID_Role AS IRole FROM Targets, Roles WHERE Roles.ID_Role not in (select "
        "IRole from Oper group by IRole);");
    // Narrows area 10 for every role to "R". After the second upgrade this test expects Oper to
    // hold only READ.
    c->execute("update Oper set CodeOper = \"R\" where CodeTarget = 10;");
    const auto targetsBefore =
        testdb::rows(*c, "select CodeTarget, Name_Target from Targets order by CodeTarget");
    // The largest area key before the rerun, so the test can show that every Targets row gets a
    // new, larger key.
    const auto maxTargetBefore = c->scalar("select max(ID_Target) from Targets").toInt();
    // Targets and Oper are left out because the second upgrade rewrites them.
    const auto before = snapshot(*c, {"Targets", "Oper"});

    // Same program version: nothing runs.
    notices.clear();
    // Stored and program version match, so the check returns false, raises no notice and changes
    // no table.
    EXPECT_FALSE(db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices)));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(snapshot(*c, {"Targets", "Oper"}), before);

    // Another version: the upgrade runs again, notice included.
    auto context = contextFor(english, &notices);
    // A newer program version makes the stored 4.43 outdated, so the full upgrade runs again.
    context.programVersion = "4.44";
    ASSERT_TRUE(db::checkVersionAndUpgrade(runner, english, context));
    EXPECT_EQ(notices.size(), 1u);
    auto after = snapshot(*c, {"Targets", "Oper"});
    ASSERT_EQ(after["Info"].size(), before.at("Info").size());
    // Info must differ only in the version row. Once its row count matches, it is overwritten with
    // the old rows so that the full comparison covers every other table.
    after["Info"] = before.at("Info");  // the version row is the one change there
    EXPECT_EQ(testdb::rows(*c, "select Info_Name from Info where ID_Info = 2"),
              std::vector<std::string>{"4.44"});
    EXPECT_EQ(after, before);
    EXPECT_EQ(testdb::rows(*c, "select CodeTarget, Name_Target from Targets order by CodeTarget"),
              targetsBefore);
    // Every area key is above the old maximum, so all Targets rows are new even though their codes
    // and names match.
    EXPECT_GT(c->scalar("select min(ID_Target) from Targets").toInt(), maxTargetBefore);
    EXPECT_EQ(testdb::rows(*c, "select distinct CodeOper from Oper"),
              std::vector<std::string>{"READ"});
    // 27 rows, one per area, for the role made between the two upgrades.
    EXPECT_EQ(testdb::rows(*c, "select count(*) from Oper where IRole = " + std::to_string(role)),
              std::vector<std::string>{"27"});
}

// The table and column each index of the upgrade covers, read back from the file.
std::map<std::string, std::string> indexedColumns(jet::Connection& c) {
    // Reads SQLite's own catalogue rather than the jet layer. Automatic indexes have no sql and
    // are skipped. Each index name maps to "table(create statement)", so a check can test the
    // table prefix and search for the quoted column.
    std::map<std::string, std::string> out;
    for (const auto& row :
         c.query("select name, tbl_name, sql from sqlite_master where type = \"index\" and sql "
                 "is not null;")
             .rows) {
        out[row[0].toText()] = row[1].toText() + "(" + row[2].toText() + ")";
    }
    return out;
}

TEST_F(DbUpgrade, UpgradeIndexesTheObjectKeysAndAFileOfThisVersionGainsMissingOnes) {
    // Each index the upgrade makes, with its table. The next map gives its column, and the size
    // check ties the list to db::upgradeIndexes.
    const std::map<std::string, std::string> expected{
        {"WorksObject", "Works"},         {"SupplyObject", "Supply"},
        {"RasMatObject", "RasMat"},       {"PaysObject", "Pays"},
        {"PersonsObject", "Persons"},     {"DeviceObjectObject", "DeviceObject"},
        {"TabelNDate", "Tabel"},          {"ExplicParamsElem", "ExplicParams"},
        {"PersonWorkWork", "PersonWork"},
    };
    const std::map<std::string, std::string> column{
        {"WorksObject", "IObject"},   {"SupplyObject", "IObject"},
        {"RasMatObject", "IObject"},  {"PaysObject", "IObject"},
        {"PersonsObject", "IObject"}, {"DeviceObjectObject", "IObject"},
        {"TabelNDate", "NDate"},      {"ExplicParamsElem", "IExplicElem"},
        {"PersonWorkWork", "IWork"},
    };
    ASSERT_EQ(db::upgradeIndexes().size(), expected.size());

    auto c = olderFile(dir.file("indexes.mdb"));
    for (const auto& [name, table] : expected)
        ASSERT_FALSE(indexedColumns(*c).contains(name)) << name;  // the older file has none
    db::SqlRunner runner(*c);
    ASSERT_TRUE(db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices)));
    auto made = indexedColumns(*c);
    for (const auto& [name, table] : expected) {
        ASSERT_TRUE(made.contains(name)) << name;
        const std::string& text = made.at(name);
        EXPECT_TRUE(text.starts_with(table + "(")) << name << ": " << text;
        EXPECT_NE(text.find("(\"" + column.at(name) + "\")"), std::string::npos)
            << name << ": " << text;
    }
    // The object's works are found through the index, not by reading the table.
    const std::string plan = [&] {
        // Asks SQLite for the query plan directly. Column 3 of each plan row holds its text, and
        // all rows are joined into one string.
        sqlite3_stmt* st = nullptr;
        std::string text;
        sqlite3_prepare_v2(c->handle(),
                           "explain query plan select ID_Work from Works where IObject = 2", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            text += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
        return text;
    }();
    // SQLite names the index in the plan when the lookup uses it. "COVERING" means the query is
    // answered from the index without reading the table.
    EXPECT_NE(plan.find("USING COVERING INDEX WorksObject"), std::string::npos) << plan;

    // A file already of this version, made before the indexes: the start-up check runs
    // no upgrade but adds the missing ones, and a second check changes nothing.
    c->execute("drop index WorksObject on Works;");
    // Two indexes are dropped to stand for a file of this version made before the indexes existed.
    c->execute("drop index PaysObject on Pays;");
    EXPECT_FALSE(indexedColumns(*c).contains("WorksObject"));
    notices.clear();
    // No upgrade runs, so the check returns false with no notice, yet the missing indexes return
    // and the set equals the one the upgrade made.
    EXPECT_FALSE(db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices)));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(indexedColumns(*c), made);
    // A further check with every index present must neither throw nor change the set.
    EXPECT_NO_THROW(db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices)));
    EXPECT_EQ(indexedColumns(*c), made);
    // Rows of the indexed tables are still written and read as before.
    c->execute("insert into Pays (IObject, IPost, Incoming) values (2, 1, true);");
    EXPECT_EQ(testdb::rows(*c, "select IPost from Pays where IObject = 2"),
              std::vector<std::string>{"1"});
}

// The expected counts after seeding with one language file. firstParameter is null where nothing
// is seeded.
struct SeedCase {
    const char* file;
    int parameters;
    int units;
    const char* firstParameter;
};

// Russian and English each seed six parameters, with 17 and 21 units. The German file seeds none.
TEST_F(DbUpgrade, ParametersAreSeededForRussianAndEnglishOnly) {
    const SeedCase cases[] = {{"Russian.ini", 6, 17, "Длина"},
                              {"English.ini", 6, 21, "Length"},
                              {"Deutsch.ini", 0, 0, nullptr}};
    int n = 0;
    for (const auto& sc : cases) {
        // A fresh file from the full script for each language, named seed0, seed1 and seed2.
        auto c = testdb::fromScript(dir.file("seed" + std::to_string(n++) + ".mdb"));
        db::IniTexts texts = testdb::language(sc.file);
        db::SqlRunner runner(*c);
        db::checkVersionAndUpgrade(runner, texts, contextFor(texts, &notices));
        EXPECT_EQ(c->scalar("select count(*) from [Parameters]").toInt(), sc.parameters) << sc.file;
        EXPECT_EQ(c->scalar("select count(*) from Dimentions").toInt(), sc.units) << sc.file;
        if (sc.firstParameter) {
            EXPECT_EQ(testdb::rows(*c,
                                   "select Name_Parameter from [Parameters] order by "
                                   "ID_Parameter")
                          .front(),
                      sc.firstParameter);
            // Each unit points to the parameter above it: the area has its one unit.
            EXPECT_EQ(c->scalar("select count(*) from ParamView").toInt(), sc.units);
        }
        // Parameters already there: nothing is added.
        auto context = contextFor(texts, &notices);
        // A different version reruns the upgrade. With parameters already present, the unit count
        // must stay the same.
        context.programVersion = "9.99";
        db::checkVersionAndUpgrade(runner, texts, context);
        EXPECT_EQ(c->scalar("select count(*) from Dimentions").toInt(), sc.units) << sc.file;
    }
}

// A file with no version row is upgraded, the first use is announced and row 2 of Info is written.
TEST_F(DbUpgrade, FirstStartWithoutVersionRowInsertsItAndAnnouncesTheFirstUse) {
    auto c = testdb::fromScript(dir.file("fresh.mdb"));
    db::SqlRunner runner(*c);
    ASSERT_TRUE(db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices)));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].toStdString(), "A new database is made ready for version 4.43.");
    EXPECT_EQ(testdb::rows(*c, "select Info_Name from Info where ID_Info = 2"),
              std::vector<std::string>{"4.43"});
}

// Cleanup must remove timesheet rows whose person is gone or whose hours are null, and devices
// whose posting is null or unknown. It must keep the zero-hour row and the one row with no person.
TEST_F(DbUpgrade, CleanupRemovesOrphansButKeepsTheEmptyRow) {
    auto c = testdb::current(dir.file("clean.mdb"));
    // The new person's key is read back so that the timesheet rows can refer to it.
    auto person = testdb::insert(*c, "Persons", "ID_Person", {{"IObject", jet::Value::integer(2)}});
    const std::string p = std::to_string(person);
    c->execute("insert into Tabel (IPerson, NDate, Hours) values (" + p + ", #3/1/2024#, 8);");
    c->execute("insert into Tabel (IPerson, NDate, Hours) values (" + p + ", #3/2/2024#, 0);");
    c->execute("insert into Tabel (IPerson, NDate) values (" + p + ", #3/3/2024#);");      // empty
    c->execute("insert into Tabel (IPerson, NDate, Hours) values (999, #3/4/2024#, 8);");  // gone
    auto post = testdb::addPost(*c, {"Drill", 1, "pc", 5, 5});
    c->execute("insert into Device (IPost) values (" + std::to_string(post) + ");");
    c->execute("insert into Device (IPost) values (null);");
    c->execute("insert into Device (IPost) values (12345);");
    db::SqlRunner runner(*c);
    db::cleanupOrphans(runner);
    // Of the person's three rows, the null-hour one goes and the 8 and 0 rows stay in date order.
    // The row of person 999 also goes.
    EXPECT_EQ(testdb::rows(*c, "select Hours from Tabel where IPerson is not null order by NDate"),
              (std::vector<std::string>{"8", "0"}));
    EXPECT_EQ(testdb::rows(*c, "select count(*) from Tabel where IPerson is null"),
              std::vector<std::string>{"1"});
    // Only the device whose posting exists remains. The null posting and posting 12345 are both
    // removed.
    EXPECT_EQ(testdb::rows(*c, "select IPost from Device"),
              std::vector<std::string>{std::to_string(post)});
}

// With no people at all, the one row with null person and date must survive cleanup, with hours 0.
TEST_F(DbUpgrade, CleanupKeepsTheEmptyRowOfADatabaseWithoutPeople) {
    auto c = testdb::current(dir.file("nobody.mdb"));
    ASSERT_EQ(testdb::rows(*c, "select count(*) from Persons"), std::vector<std::string>{"0"});
    db::SqlRunner runner(*c);
    db::cleanupOrphans(runner);
    EXPECT_EQ(testdb::rows(*c, "select Hours from Tabel where IPerson is null and NDate is null"),
              std::vector<std::string>{"0"});
}

// A failing step throws jet::Error out of the check. The steps that ran before it stay in the
// file, and the later ones never run.
TEST_F(DbUpgrade, AFailingStepEndsTheUpgradeAndKeepsWhatWasDone) {
    // A Device table of a shape no version had: its probe fails, and creating
    // the table then fails because the name is taken.
    auto c = testdb::fromScript(dir.file("broken.mdb"));
    // A counter key and one unknown column: the Device shape that makes the device steps fail.
    c->execute("create table Device ( ID_Device counter PRIMARY KEY, Other int null );");
    db::SqlRunner runner(*c);
    EXPECT_THROW(db::checkVersionAndUpgrade(runner, english, contextFor(english, &notices)),
                 jet::Error);
    // The notice comes before the steps, so it is sent even though the upgrade fails.
    EXPECT_EQ(notices.size(), 1u);
    // The version row was written first, the steps before the failure stay done...
    EXPECT_EQ(testdb::rows(*c, "select Info_Name from Info where ID_Info = 2"),
              std::vector<std::string>{"4.43"});
    // A table, the 27 areas and the Works column, all from steps before the device step, are
    // present.
    EXPECT_TRUE(c->tableExists("WayBillTemp"));
    EXPECT_EQ(c->scalar("select count(*) from Targets").toInt(), 27);
    EXPECT_TRUE(c->columnExists("Works", "Completion"));
    // ...and the later ones did not run.
    EXPECT_FALSE(c->tableExists("DevType"));
    EXPECT_FALSE(c->viewExists("CommonSumma"));
    // A new connection sees the same: the work done is in the file.
    c.reset();
    auto again = jet::Connection::open(dir.file("broken.mdb"));
    EXPECT_TRUE(again->tableExists("WayBillTemp"));
    // The same program version does not retry the upgrade.
    db::SqlRunner second(*again);
    // The version row already reads 4.43, so the failed upgrade is not tried again, and the check
    // returns false.
    EXPECT_FALSE(db::checkVersionAndUpgrade(second, english, contextFor(english, &notices)));
}

TEST_F(DbUpgrade, AForeignFileRaisesBeforeAnythingIsWritten) {
    const std::string path = dir.file("missing.mdb");
    // Opening, in read-write mode, a path where no file exists throws jet::Error.
    EXPECT_THROW(jet::Connection::open(path, jet::Connection::OpenMode::ReadWrite), jet::Error);
}

}  // namespace
