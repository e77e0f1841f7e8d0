/*
 * Checks the database the program ships. The views must show the columns the program reads, in
 * order, both in a database built straight from the supplied script and in one brought up by the
 * upgrade. It also checks the rows and object tree createSuppliedDatabase writes and refuses to
 * overwrite. Finally it checks how scriptStatements drops marked script sections.
 */
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/Supplied.h"

namespace {

// Column names come back in select * order, so the comparison also fixes their order.
std::vector<std::string> columnsOf(jet::Connection& c, const std::string& view) {
    std::vector<std::string> names;
    for (const auto& col : c.query("select * from " + view).columns) {
        names.push_back(col.name);
    }
    return names;
}

// A view's name and its columns in the order the program expects them.
struct Delivered {
    const char* view;
    std::vector<std::string> columns;
};

// PayView and IncomingView share one column list.
const std::vector<std::string> kPayColumns = {"Title",         "FIO",        "Name_PersonStatus",
                                              "Name_Post",     "NDate",      "Summa",
                                              "Name_Currency", "Comments",   "Active",
                                              "Incoming",      "Commited",   "ID_Object",
                                              "ID_Pay",        "ID_Person",  "ID_PersonStatus",
                                              "ID_Post",       "ID_Currency"};

// The views that come with the database, with the columns the program reads.
const Delivered kDelivered[] = {
    {"PersonView",
     {"Title", "Name_PersonStatus", "FIO", "Name_Post", "Amount", "Unit", "Cost", "Name_Currency",
      "Summa", "Comments", "NDate", "Active", "Commited", "ID_Object", "ID_Person", "ID_PersonList",
      "ID_PersonStatus", "ID_Post", "ID_Currency"}},
    {"PersonListView",
     {"Name_PersonStatus", "FIO", "Phone", "Address", "Comments", "ID_PersonStatus",
      "ID_PersonList"}},
    {"PayView", kPayColumns},
    {"IncomingView", kPayColumns},
    {"RasMatView",
     {"Title", "Name_Material", "Mark_Material", "Mat", "Amount", "Unit", "Cost", "Summa",
      "Name_Currency", "Active", "Commited", "Comments", "NDate", "ID_RasMat", "ID_Material",
      "ID_Object", "ID_Post", "ID_Currency", "Name_Post"}},
    {"DefectView",
     {"Title", "NDate", "Name_Defect", "BriefCase", "Action", "ID_Defect", "ID_Object"}},
    {"UserView", {"FIO", "Name_Role", "Login", "Password", "ID_User", "ID_Role"}},
    {"RoleOperView",
     {"Name_Role", "Name_Target", "CodeOper", "Read", "Edit", "Add", "Delete", "ID_Role",
      "ID_Target", "CodeTarget", "ID_Oper"}},
    {"LookupWorkRest", {"Rest", "ID_Work", "ID_Object", "Unit"}},
    {"LookupMaterialRest", {"Rest", "ID_Material", "ID_Object", "Unit"}},
};

// The built and the upgraded database must agree with the same lists. TabelPersonView is checked
// only for its first column.
TEST(DbSupplied, DeliveredViewsHaveTheColumnsTheProgramReads) {
    testdb::TempDir dir;
    auto supplied = testdb::fromScript(dir.file("supplied.mdb"));
    auto upgraded = testdb::current(dir.file("current.mdb"));
    for (jet::Connection* c : {supplied.get(), upgraded.get()}) {
        for (const auto& d : kDelivered) {
            EXPECT_EQ(columnsOf(*c, d.view), d.columns) << d.view;
        }
        EXPECT_EQ(columnsOf(*c, "TabelPersonView").front(), "ID_Person");
    }
}

// The new file holds currencies 2, 3 and 4. It has one root node under owner 0, with type 0 and an
// empty path ("0|"), and at least one node beneath it. Info is empty, so the first start runs the
// upgrade.
TEST(DbSupplied, SuppliedRowsAndObjectTree) {
    testdb::TempDir dir;
    const std::string path = dir.file("Marvolin3.mdb");
    db::createSuppliedDatabase(path);
    auto c = jet::Connection::open(path);
    EXPECT_EQ(testdb::rows(*c, "select ID_Currency from [Currency] order by ID_Currency"),
              (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_GE(c->scalar("select count(*) from SupplyState").toInt(), 2);
    EXPECT_GE(c->scalar("select count(*) from PersonStatus").toInt(), 2);
    // One root folder, at least one node under it.
    EXPECT_EQ(testdb::rows(*c, "select Type, Path from ObjectTree where OwnerID = 0"),
              std::vector<std::string>{"0|"});
    EXPECT_GE(c->scalar("select count(*) from ObjectTree where OwnerID = 1").toInt(), 1);
    // No version yet: the first start upgrades it.
    EXPECT_TRUE(testdb::rows(*c, "select * from Info").empty());
    // Never made over an existing file.
    c.reset();
    // The connection is closed first; the second call then throws and leaves the file and its
    // tables in place.
    EXPECT_THROW(db::createSuppliedDatabase(path), std::runtime_error);
    EXPECT_TRUE(jet::Connection::open(path)->tableExists("ObjectTree"));
}

// A "-- [name]" line, leading spaces allowed, opens a section that runs to the next marker; lines
// before the first marker always stay. Comments, blank lines and a trailing "\r" are dropped, and
// skipped sections are named without brackets.
TEST(DbSupplied, ScriptSectionsCanBeLeftOut) {
    const std::string script =
        "-- head\n"
        "one;\n"
        "-- [section a]\n"
        "\n"
        "two;\r\n"
        "  -- [section b]\n"
        "three;\n";
    EXPECT_EQ(db::scriptStatements(script), (std::vector<std::string>{"one;", "two;", "three;"}));
    EXPECT_EQ(db::scriptStatements(script, {"a"}), (std::vector<std::string>{"one;", "three;"}));
    EXPECT_EQ(db::scriptStatements(script, {"b"}), (std::vector<std::string>{"one;", "two;"}));
}

}  // namespace
