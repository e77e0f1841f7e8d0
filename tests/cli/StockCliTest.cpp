// Black-box tests of the stock and device commands of marvolin3-cli: material-rest,
// supply-required, device-period.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ToolRun.h"

namespace {

using clitest::tool;
using clitest::ToolRun;

// The fixture has objects 11 and 12, Cement with mark and consumption as material 1, and Unused
// with nothing but a name as material 2.
class CliStock : public ::testing::Test {
protected:
    void SetUp() override {
        db = dir.filePath("s.mdb");
        ASSERT_EQ(tool({"create", db}).status, 0);
        ASSERT_EQ(tool({"upgrade", db}).status, 0);
        const ToolRun r = tool({"exec", db, "--transaction"},
                               "insert into ObjectTree (ID, OwnerID, Type, State, Title) values "
                               "(11, 0, 2, 0, 'A')\n"
                               "insert into ObjectTree (ID, OwnerID, Type, State, Title) values "
                               "(12, 0, 2, 0, 'B')\n"
                               "insert into Materials (Name_Material, Mark_Material, Consumption) "
                               "values ('Cement', 'M400', '0.7 kg/m2')\n"
                               "insert into Materials (Name_Material) values ('Unused')\n");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // An ASSERT inside this void helper only leaves the helper. The test that calls it goes on
    // after a failed script.
    void exec(const QByteArray& script) {
        const ToolRun r = tool({"exec", db, "--transaction"}, script);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Returns the whole output, header line included.
    std::string sql(const QString& statement) {
        const ToolRun r = tool({"sql", db, statement});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    QTemporaryDir dir;
    QString db;
};

TEST_F(CliStock, MaterialRestListsTheObjectsRestsOrderedByMaterialAndUnit) {
    // On object 11, 10 kg supplied minus 4 KG used gives 6 kg, and 2 bags are supplied. Object 12
    // has 9 kg supplied.
    exec(
        "insert into Posts (Amount, Unit, Active, ICurrency) values (10, 'kg', true, 2)\n"
        "insert into Supply (IObject, IMaterial, IPost) values (11, 1, 1)\n"
        "insert into Posts (Amount, Unit, Active, ICurrency) values (4, 'KG', true, 2)\n"
        "insert into RasMat (IObject, IMaterial, IPost) values (11, 1, 2)\n"
        "insert into Posts (Amount, Unit, Active, ICurrency) values (2, 'bag', true, 2)\n"
        "insert into Supply (IObject, IMaterial, IPost) values (11, 1, 3)\n"
        "insert into Posts (Amount, Unit, Active, ICurrency) values (9, 'kg', true, 2)\n"
        "insert into Supply (IObject, IMaterial, IPost) values (12, 1, 4)\n");
    const ToolRun r = tool({"material-rest", db, "11"});
    EXPECT_EQ(r.status, 0) << r.err;
    // "kg" and "KG" are one unit; which spelling the row shows is the engine's choice.
    EXPECT_EQ(QString::fromStdString(r.out).toLower().toStdString(),
              "mat\tid_material\tunit\trest\n"
              "cement ,m400\t1\tbag\t2\n"
              "cement ,m400\t1\tkg\t6\n"
              "unused\t2\t\t\n");
    const ToolRun other = tool({"material-rest", db, "12"});
    // Each object sees only its own postings. The unused material is still listed, with its unit
    // and rest left empty.
    EXPECT_EQ(other.out,
              "Mat\tID_Material\tUnit\tRest\n"
              "Cement ,M400\t1\tkg\t9\n"
              "Unused\t2\t\t\n");
    // An object that is not a number gives status 1.
    EXPECT_EQ(tool({"material-rest", db, "x"}).status, 1);
}

TEST_F(CliStock, SupplyRequiredStoresAreaTimesRateOrRefusesWithTheFieldsLabel) {
    // Posting 1's area "3 m2" times the consumption "0.7 kg/m2" gives 3 × 0.7 = 2.1. The area
    // "about 3" of posting 2 is refused below.
    exec(
        "insert into Posts (ICurrency, Required) values (2, 5)\n"
        "insert into Supply (IObject, IMaterial, IPost, S) values (11, 1, 1, '3 m2')\n"
        "insert into Posts (ICurrency, Required) values (2, 5)\n"
        "insert into Supply (IObject, IMaterial, IPost, S) values (11, 1, 2, 'about 3')\n");
    ToolRun r = tool({"supply-required", db, "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2.1\n");
    // The computed value replaces the Required of 5 given at insert.
    EXPECT_EQ(sql("select Required from Posts where ID_Post = 1"), "Required\n2.1\n");

    const QString lang = dir.filePath("Lang.ini");
    QFile f(lang);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // %s in the message is replaced by the text of TNS_AREA, as the expected error shows.
    f.write("[English]\nTNS_DIGIT_NOT_FOUND=No number in %s\nTNS_AREA=Area\n");
    // Closing flushes the file before the tool reads it.
    f.close();
    r = tool({"supply-required", db, "2", "--lang", lang});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // On a refusal nothing is printed on standard output and Required keeps its 5.
    EXPECT_EQ(r.err, "marvolin3-cli: No number in Area\n");
    EXPECT_EQ(sql("select Required from Posts where ID_Post = 2"), "Required\n5\n");

    // A posting that does not exist gives status 1.
    r = tool({"supply-required", db, "99"});
    EXPECT_EQ(r.status, 1);
}

TEST_F(CliStock, DevicePeriodStoresTheDaysOrLeavesAUseWithoutADate) {
    // Use 1 has BeginDate 31 March and EndDate 1 March, 30 days apart. Use 2 has a begin date and
    // a Period of 4 but no end date.
    exec(
        "insert into DevType (Type) values ('Drill')\n"
        "insert into Posts (ICurrency) values (2)\n"
        "insert into Device (IDevType, IPost) values (1, 1)\n"
        "insert into Posts (ICurrency) values (2)\n"
        "insert into DeviceObject (IObject, IDevice, IPost, BeginDate, EndDate) values (11, 1, "
        "2, #3/31/2021#, #3/1/2021#)\n"
        "insert into Posts (ICurrency) values (2)\n"
        "insert into DeviceObject (IObject, IDevice, IPost, BeginDate, Period) values (11, 1, 3, "
        "#3/1/2021#, 4)\n");
    ToolRun r = tool({"device-period", db, "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The period 30 is printed and stored, even though EndDate comes before BeginDate.
    EXPECT_EQ(r.out, "30\n");
    r = tool({"device-period", db, "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    // With no EndDate nothing is printed, the status is still 0, and the stored Period of 4 stays.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(sql("select Period from DeviceObject order by ID_DeviceObject"), "Period\n30\n4\n");
    // A use that does not exist gives status 1.
    EXPECT_EQ(tool({"device-period", db, "7"}).status, 1);
}

}  // namespace
