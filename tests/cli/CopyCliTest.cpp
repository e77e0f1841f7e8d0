// Black-box tests of "copy" and "rights": the built tool on a database of its own.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ToolRun.h"

namespace {

using clitest::tool;
using clitest::ToolRun;

class CliCopy : public ::testing::Test {
protected:
    // Each test gets a fresh created and upgraded database in its own temporary directory.
    void SetUp() override {
        db = dir.filePath("c.mdb");
        ASSERT_EQ(tool({"create", db}).status, 0);
        ASSERT_EQ(tool({"upgrade", db}).status, 0);
    }
    // Uses EXPECT, not ASSERT, so a failed statement is reported but its output is still returned
    // for the test to go on.
    std::string sql(const QString& statement) {
        const ToolRun r = tool({"sql", db, statement});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    // The last key of a table, as text.
    std::string last(const char* table, const char* key) {
        const std::string out =
            sql(QString("select max(%1) as K from %2").arg(key, table));  // "K\n7\n"
        // The output is "K\n", the value and "\n", so substr(2, size - 3) keeps just the value:
        // "K\n7\n" has size 4 and gives substr(2, 1) = "7". An empty table prints "K\n\n" and
        // gives "".
        return out.substr(2, out.size() - 3);
    }
    QTemporaryDir dir;
    QString db;
};

TEST_F(CliCopy, PrintsOneLinePerKeyWithTheNewKeys) {
    sql("insert into ObjectTree (Title) values ('a');");
    sql("insert into ObjectTree (Title) values ('b');");
    const QString b = QString::fromStdString(last("ObjectTree", "ID"));
    sql("insert into Posts (Name_Post, Summa, ICurrency) values ('Pay one', 100, 2);");
    sql("insert into Pays (IPost, IObject) values (" +
        QString::fromStdString(last("Posts", "ID_Post")) + ", " + b + " - 1);");
    const std::string pay = last("Pays", "ID_Pay");

    // The payment belongs to object b - 1 and is moved into b, while key 999 does not exist. Each
    // source key gets one line: the moved one with its new record and post keys, and the missing
    // one with both cells empty.
    ToolRun r = tool({"copy", db, "payments", b, QString::fromStdString(pay), "999", "--move",
                      "--currency", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string record = last("Pays", "ID_Pay"), post = last("Posts", "ID_Post");
    EXPECT_NE(record, pay);
    EXPECT_EQ(r.out, "Source\tRecord\tPost\tResult\n" + pay + "\t" + record + "\t" + post +
                         "\tmoved\n999\t\t\tmissing\n");
    EXPECT_EQ(sql("select Name_Post, Summa, ID_Currency from PayView where ID_Object = " + b),
              "Name_Post\tSumma\tID_Currency\nPay one\t100\t2\n");
    // After the move, no Pays row keeps the old key.
    EXPECT_EQ(sql("select count(*) as N from Pays where ID_Pay = " + QString::fromStdString(pay)),
              "N\n0\n");
}

TEST_F(CliCopy, RefusedMoveAndUsageAndErrors) {
    sql("insert into ObjectTree (Title) values ('a');");
    const QString a = QString::fromStdString(last("ObjectTree", "ID"));
    sql("insert into Posts (Name_Post) values ('Drill');");
    sql("insert into Device (IPost, IObject) values (" +
        QString::fromStdString(last("Posts", "ID_Post")) + ", " + a + ");");
    const QString device = QString::fromStdString(last("Device", "ID_Device"));
    sql("insert into DeviceObject (IDevice, IObject) values (" + device + ", " + a + ");");
    // The device is still referenced from DeviceObject, so the move is refused. Status stays 0,
    // the line reads "refused" and a warning goes to standard error.
    ToolRun r = tool({"copy", db, "devices", a, device, "--move"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Source\tRecord\tPost\tResult\n" + device.toStdString() + "\t\t\trefused\n");
    EXPECT_FALSE(r.err.empty());  // the reference warning

    // a move of works, assignments or consumption is a usage error, as is an unknown kind
    for (const char* kind : {"works", "assignments", "consumption"})
        EXPECT_EQ(tool({"copy", db, kind, a, "1", "--move"}).status, 1) << kind;
    // An unknown kind is a usage error, and so is works given with no key at all.
    EXPECT_EQ(tool({"copy", db, "bricks", a, "1"}).status, 1);
    EXPECT_EQ(tool({"copy", db, "works", a}).status, 1);
    // a database error: message on standard error, status 1
    sql("insert into Supply (IPost, IObject) values (" +
        QString::fromStdString(last("Posts", "ID_Post")) + ", " + a + ");");
    // Dropping RasMat makes the consumption copy fail with a message naming that table.
    sql("drop table RasMat;");
    r = tool({"copy", db, "consumption", a, QString::fromStdString(last("Supply", "ID_Supply"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("RasMat"), std::string::npos) << r.err;
}

TEST_F(CliCopy, RightsPrintsTheCodeOfEverySheetForARole) {
    sql("insert into Roles (Name_Role) values ('Foreman');");
    const QString role = QString::fromStdString(last("Roles", "ID_Role"));
    sql("insert into Oper (IRole, CodeOper, CodeTarget) values (" + role + ", 'R', 10);");
    sql("insert into Oper (IRole, CodeOper, CodeTarget) values (" + role + ", 'ED', 20);");
    ToolRun r = tool({"rights", db, role});
    ASSERT_EQ(r.status, 0) << r.err;
    // The output must start with this header and lines; the role holds R on sheet 10 and gets an
    // empty code on sheet 11.
    EXPECT_EQ(r.out.rfind("CodeTarget\tCode\n10\tR\n11\t\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n20\t\n"), std::string::npos);  // "ED" without "R": nothing
    EXPECT_NE(r.out.find("\n80\t\n90\t\n91\t\n92\t\n"), std::string::npos) << r.out;
    // The role keys 1000 and -1 give the codes checked below, and a key that is not a number is a
    // usage error.
    r = tool({"rights", db, "1000"});
    EXPECT_NE(r.out.find("\n20\tREAD\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n91\tREAD\n92\tREAD\n"), std::string::npos);
    r = tool({"rights", db, "-1"});
    EXPECT_NE(r.out.find("\n10\tR\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n90\t\n91\t\n"), std::string::npos);
    EXPECT_EQ(tool({"rights", db, "x"}).status, 1);
}

}  // namespace
