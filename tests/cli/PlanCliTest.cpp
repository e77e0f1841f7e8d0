// Black-box tests of marvolin3-cli plan: events on standard input, the
// elements printed at the end, and what the database holds afterwards.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ToolRun.h"

namespace {

using clitest::tool;
using clitest::ToolRun;

// The header line that plan prints before its element rows, one column per field. Points holds the
// space-separated x,y vertices.
const std::string kHeader = "ID\tClassName\tName\tKind\tCycled\tX\tY\tPoints\n";

class CliPlan : public ::testing::Test {
protected:
    void SetUp() override {
        db = dir.filePath("p.mdb");
        ASSERT_EQ(tool({"create", db}).status, 0);
        ASSERT_EQ(tool({"upgrade", db}).status, 0);
        lang = dir.filePath("Lang.ini");
        QFile f(lang);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Element kinds take their names from these captions and are numbered per kind, which
        // gives names such as Element1, Window1 and Door1.
        f.write(
            "[English]\nTNS_ELEMENT=Element\nTNS_CONTOUR=Outline\nTNS_WINDOW=Window\n"
            "TNS_DOOR=Door\n");
    }
    // Every run works on object 2 and reads its events from standard input. Extra options go after
    // --lang.
    ToolRun plan(const QByteArray& events, QStringList extra = {}) {
        return tool(QStringList{"plan", db, "2", "--lang", lang} + extra, events);
    }
    // Unlike the money tests' helper, this returns the whole output with its header line.
    std::string sql(const QString& statement) {
        const ToolRun r = tool({"sql", db, statement});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    QTemporaryDir dir;
    QString db;
    QString lang;
};

}  // namespace

TEST_F(CliPlan, DrawsClosesAndStoresAContourAndBadges) {
    // The vertices end up at 11,21, 101,21 and 101,101. The press at 12,22 lands back on 11,21,
    // the first vertex, and closes the contour (Cycled −1). Rows 2 and 3 insert a Window and a
    // Door badge, each a 15 × 15 square at 50,50.
    ToolRun r = plan(
        "down 14 15\nup\nhover 60 60\ndown 100 20\nup\ndown 100 100\nup\ndown 12 22\nup\n"
        "insert 2\ninsert 3\nkey\n",
        {"--currency", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kHeader +
                         "1\tTLitShape\tElement1\t\t-1\t11\t21\t11,21 101,21 101,101\n"
                         "2\tTBadge\tWindow1\tWindow\t-1\t50\t50\t50,50 65,50 65,65 50,65\n"
                         "3\tTBadge\tDoor1\tDoor\t-1\t50\t50\t50,50 65,50 65,65 50,65\n");
    // The contour's posting has no name, each badge's posting is named after its kind, and all
    // three take currency 3 from --currency.
    EXPECT_EQ(sql("select Name_Post, ICurrency from Posts order by ID_Post"),
              "Name_Post\tICurrency\n\t3\nWindow\t3\nDoor\t3\n");
    // The contour's vertices are stored numbered from 0, in drawing order.
    EXPECT_EQ(sql("select PointNum, X_ExplicPoint, Y_ExplicPoint from ExplicPoints order by "
                  "PointNum"),
              "PointNum\tX_ExplicPoint\tY_ExplicPoint\n0\t11\t21\n1\t101\t21\n2\t101\t101\n");
    // A second run loads what the first stored; a drag is stored at the end.
    r = plan("row 2\ndown 55 55\nmove 75 95\nup\n");
    // Row 2 is the Window badge. The drag from 55,55 to 75,95 moves it by 20,40, from 50,50 to
    // 70,90.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sql("select X_ExplicElem, Y_ExplicElem from Explication where ID_ExplicElem = 2"),
              "X_ExplicElem\tY_ExplicElem\n70\t90\n");
}

TEST_F(CliPlan, EscapeGridAndReload) {
    // One vertex and Escape: gone. Two and Escape: stored open.
    ToolRun r = plan("down 11 11\nup\nesc\ndown 11 11\nup\ndown 51 11\nup\nesc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The first contour was never stored, so the open one gets ID 1 and Cycled 0.
    EXPECT_EQ(r.out, kHeader + "1\tTLitShape\tElement1\t\t0\t11\t11\t11,11 51,11\n");
    // A contour being drawn is dropped when the grid takes the focus; a
    // contour closed on its only vertex is never stored and gone after reload.
    r = plan(
        "insert 0\ndown 101 101\nup\ndown 141 101\nup\ngrid\ninsert 0\ndown 201 201\nup\n"
        "down 202 202\nup\nreload\n");
    // The contour at 101,101 and 141,101 was dropped by grid. The presses at 201,201 and 202,202
    // come to one vertex, so that contour closes on it alone and is not stored.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kHeader + "1\tTLitShape\tElement1\t\t0\t11\t11\t11,11 51,11\n");
    // Expr1000 is the column name the engine gives to an unnamed count.
    EXPECT_EQ(sql("select count(*) from Explication"), "Expr1000\n1\n");
}

TEST_F(CliPlan, NamesWithQuotesAndDelete) {
    // The name command takes the rest of the line, quotes included. The drag by 40 along x moves
    // the window from 50 to 90, and the Door inserted afterwards gets ID 2 at 50,50.
    ToolRun r = plan("insert 2\nname A \"big\" window\ndown 55 55\nmove 95 55\nup\ninsert 3\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kHeader +
                         "1\tTBadge\tA \"big\" window\tWindow\t-1\t90\t50\t90,50 105,50 105,65 "
                         "90,65\n"
                         "2\tTBadge\tDoor1\tDoor\t-1\t50\t50\t50,50 65,50 65,65 50,65\n");
    EXPECT_EQ(sql("select Name_ExplicElem, X_ExplicElem from Explication where ID_ExplicElem = 1"),
              "Name_ExplicElem\tX_ExplicElem\nA \"big\" window\t90\n");
    // A parameter row for element 1, so that the delete below can be seen to remove it too.
    sql("insert into ExplicParams (IExplicElem, Value_ExplicParam) values (1, 2)");
    // Deleting element 1 also removes its Window posting and its parameter rows.
    r = plan("delete 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kHeader + "2\tTBadge\tDoor1\tDoor\t-1\t50\t50\t50,50 65,50 65,65 50,65\n");
    EXPECT_EQ(sql("select count(*) from Posts where Name_Post = 'Window'"), "Expr1000\n0\n");
    EXPECT_EQ(sql("select count(*) from ExplicParams"), "Expr1000\n0\n");
}

// Each bad event or argument must end the run with status 1, a message naming the line, and
// nothing on standard output.
TEST_F(CliPlan, BadLinesAndArguments) {
    struct Case {
        const char* events;
        const char* error;
    };
    const Case cases[] = {
        {"down 1\n", "marvolin3-cli: line 1: \"down\" needs X and Y\n"},
        {"up\n\nfly 2 3\n", "marvolin3-cli: line 3: unknown event \"fly\"\n"},
        {"insert 14\n", "marvolin3-cli: line 1: \"insert\" needs a row from 0 to 13\n"},
        {"row 99\n", "marvolin3-cli: line 1: no element 99 among the object's rows\n"},
        {"esc now\n", "marvolin3-cli: line 1: \"esc\" takes nothing after it\n"},
        {"move 1 2x\n", "marvolin3-cli: line 1: \"move\" needs X and Y\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = plan(c.events);
        EXPECT_EQ(r.status, 1) << c.events;
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(r.out, "");
    }
    // A missing object, an object that is not a number, --currency with no value and an unknown
    // object are all refused.
    EXPECT_EQ(tool({"plan", db}).status, 1);
    EXPECT_EQ(tool({"plan", db, "x"}).status, 1);
    EXPECT_EQ(tool({"plan", db, "2", "--currency"}).status, 1);
    const ToolRun none = tool({"plan", db, "77"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "marvolin3-cli: no object 77\n");
}

// explication: the element rows with one column per dimension in use, named
// field ":" caption, and the footer sums of the object's elements.
TEST_F(CliPlan, ExplicationPrintsTheDimensionColumnsAndTheirSums) {
    // The fixed columns, printed ahead of any dimension columns.
    const std::string header =
        "ID_ExplicElem\tName_ExplicElem\tKind_ExplicElem\tClassName_ExplicElem\t"
        "Cycled_ExplicElem\tPoints\tAmount\tUnit\tCost\tSumma\tName_Currency";
    ToolRun r = tool({"explication", db, "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Before anything is measured there are no element rows, only the TOTAL line with empty cells.
    EXPECT_EQ(r.out, header + "\nTOTAL\t\t\t\t\t\t\t\t\t\t\n");  // no measurements: no columns

    // No up events are sent. The fourth press returns to the first vertex, which closes a contour
    // at 21,21, 101,21 and 101,101, and insert 2 adds Window1. These get IDs 1 and 2.
    ASSERT_EQ(plan("down 20 20\ndown 100 20\ndown 100 100\ndown 20 20\ninsert 2\n").status, 0);
    sql("insert into ObjectTree (OwnerID, Type, State, Title, Path) values (1, 1, 0, \"B\", "
        "\"B\")");
    // The output is "M\n<id>\n": substr(2) skips the header, and stoi stops at the trailing
    // newline.
    const std::string last = sql("select max(ID) as M from ObjectTree");  // "M\n<id>\n"
    const int other = std::stoi(last.substr(2));
    // The new object must differ from 2 so that its element, ID 3, stays out of object 2's rows.
    ASSERT_NE(other, 2);
    const QString o = QString::number(other);
    sql("insert into Explication (IObject, Name_ExplicElem) values (" + o + ", \"There\")");
    // Parameter 1 Length with dimension 1 m.; parameter 2 Area with dimensions 2
    // sqm. and 3 sqf.; dimension 999 is none.
    const ToolRun e = tool({"exec", db},
                           // Whatever the upgrade seeded in its language goes first.
                           "delete from Dimentions\n"
                           "delete from [Parameters]\n"
                           "insert into [Parameters] (ID_Parameter, Name_Parameter) values (1, "
                           "\"Length\")\n"
                           "insert into [Parameters] (ID_Parameter, Name_Parameter) values (2, "
                           "\"Area\")\n"
                           "insert into Dimentions (ID_Dimention, Name_Dimention, IParameter) "
                           "values (1, \"m.\", 1)\n"
                           "insert into Dimentions (ID_Dimention, Name_Dimention, IParameter) "
                           "values (2, \"sqm.\", 2)\n"
                           "insert into Dimentions (ID_Dimention, Name_Dimention, IParameter) "
                           "values (3, \"sqf.\", 2)\n"
                           "insert into ExplicParams (IExplicElem, IParameter, IDimention, "
                           "Value_ExplicParam) values (1, 2, 2, 12.5)\n"
                           "insert into ExplicParams (IExplicElem, IParameter, IDimention, "
                           "Value_ExplicParam) values (1, 2, 2, 2.25)\n"
                           "insert into ExplicParams (IExplicElem, IParameter, IDimention, "
                           "Value_ExplicParam) values (2, 1, 999, 7)\n"
                           "insert into ExplicParams (IExplicElem, IParameter, IDimention, "
                           "Value_ExplicParam) values (3, 2, 1, 2)\n");
    // Element 1 gets two Area values in sqm., element 2 a Length in the unknown dimension 999, and
    // the other object's element 3 an Area value in dimension 1.
    ASSERT_EQ(e.status, 0) << e.err;
    r = tool({"explication", db, "2"});
    // Element 1's ext2 is 12.5 + 2.25 = 14.75, and the TOTAL line carries the same 14.75. Element
    // 2's value of 7 does not show under ext0.
    ASSERT_EQ(r.status, 0) << r.err;
    // The measurement of parameter 2 in dimension 1 counts under Length,m.; the
    // other object's dimension has a column that stays empty here; a missing
    // dimension gives ext0 with an empty caption.
    EXPECT_EQ(r.out,
              header + "\text0:\text1:Length,m.\text2:Area,sqm.\n" +
                  "1\tElement1\t\tTLitShape\t-1\t21,21 101,21 101,101\t\t\t\t\tУ.е.\t\t\t14.75\n"
                  "2\tWindow1\tWindow\tTBadge\t-1\t50,50 65,50 65,65 50,65\t\t\t\t\tУ.е.\t\t\t\n"
                  "TOTAL\t\t\t\t\t\t\t\t\t\t\t\t\t14.75\n");
    // The file keeps the view made.
    EXPECT_EQ(sql("select ext1 from ExplicView where ID_Object = " + o), "ext1\n2\n");
    // An unknown object.
    r = tool({"explication", db, "4711"});
    // An unknown object fails with status 1 and names the object in its message.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no object 4711"), std::string::npos) << r.err;
}
