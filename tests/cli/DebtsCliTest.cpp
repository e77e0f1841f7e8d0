// Black-box tests of the account commands of marvolin3-cli: debts and person-account,
// on a small database with a payment, a work performed, a device handed out, an
// inactive payment and sums that cancel out.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ToolRun.h"

namespace {

using clitest::tool;
using clitest::ToolRun;

// Object 2: Ivanov paid 300 dollars, performed work for 1000, was handed a drill worth
// 200, and has an inactive payment of 50; Petrov brought in 0.1 and 0.2 euro, was paid
// 0.3 euro and 12.5 conventional units. Object 1: Ivanov paid an advance of 40 dollars.
const char* const kData[] = {
    "insert into PersonList (FIO) values (\"Ivanov\")",
    "insert into PersonList (FIO) values (\"Petrov\")",
    "insert into Posts (Name_Post, ICurrency, Active, Commited) values (\"rate\", 2, true, true)",
    "insert into Persons (IObject, IPersonList, IPost) values (2, 1, 1)",
    "insert into Persons (IObject, IPersonList, IPost) values (2, 2, 1)",
    "insert into Persons (IObject, IPersonList, IPost) values (1, 1, 1)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"wage\", "
    "300, 2, true, true, #1/3/2024#)",
    "insert into Pays (IObject, IPerson, IPost, Incoming) values (2, 1, 2, false)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"wall\", "
    "5000, 2, true, true, #1/4/2024#)",
    "insert into Works (IObject, IPost) values (2, 3)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"wall\", "
    "1000, 2, true, false, #1/5/2024#)",
    "insert into PersonWork (IWork, IPerson, IPost) values (1, 1, 4)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"drill\", "
    "200, 2, true, true, #1/6/2024#)",
    "insert into DeviceObject (IObject, IPerson, IPost) values (2, 1, 5)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"void\", "
    "50, 2, false, true, #1/7/2024#)",
    "insert into Pays (IObject, IPerson, IPost, Incoming) values (2, 1, 6, false)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"in a\", "
    "0.1, 3, true, true, #2/1/2024#)",
    "insert into Pays (IObject, IPerson, IPost, Incoming) values (2, 2, 7, true)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"in b\", "
    "0.2, 3, true, true, #2/2/2024#)",
    "insert into Pays (IObject, IPerson, IPost, Incoming) values (2, 2, 8, true)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"out c\", "
    "0.3, 3, true, true, #2/3/2024#)",
    "insert into Pays (IObject, IPerson, IPost, Incoming) values (2, 2, 9, false)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"tip\", "
    "12.5, 4, true, false, #2/4/2024#)",
    "insert into Pays (IObject, IPerson, IPost, Incoming) values (2, 2, 10, false)",
    "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate) values (\"advance\", "
    "40, 2, true, true, #3/1/2024#)",
    "insert into Pays (IObject, IPerson, IPost, Incoming) values (1, 3, 11, false)"};

class CliDebts : public ::testing::Test {
protected:
    // The language file has to exist before upgrade, since upgrade builds the views with these
    // texts. kData then runs as one transaction, so a bad row fails setup with nothing kept. Its
    // key references assume keys numbered from 1 in insert order on a fresh file; Pays IPerson 3,
    // for example, is the third Persons row, Ivanov on object 1.
    void SetUp() override {
        db = dir.filePath("d.mdb");
        ASSERT_EQ(tool({"create", db}).status, 0);
        // The category texts go into the views when they are made.
        const QString lang = dir.filePath("Lang.ini");
        QFile f(lang);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[English]\nTNS_CATEGORY_PAYMENTS=paid\nTNS_INOUT_INCOMES=received\n"
            "TNS_PERFORMANCE=performance\nTNS_PERFORMED=performed\nTNS_DEVICE=device\n");
        f.close();
        ASSERT_EQ(tool({"upgrade", db, "--lang", lang}).status, 0);
        QByteArray script;
        for (const char* line : kData)
            script += QByteArray(line) + '\n';
        const ToolRun r = tool({"exec", db, "--transaction"}, script);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    QTemporaryDir dir;
    QString db;
};

// Column header of the debts listing; with --all a Title column is appended.
const std::string kHeader =
    "Name_Post\tFIO\tName_PersonStatus\tSumma\tName_Currency\tCategory\tNDate\tCommited";

TEST_F(CliDebts, AnObjectsDebtsAreSignedWithoutInactiveRowsAndTotalledPerCurrency) {
    const ToolRun r = tool({"debts", db, "--object", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Dollars: -300 + 1000 - 200 = 500.00. The inactive "void" payment of 50 is left out. The 5000
    // wall, attached only through Works, does not appear, while the 1000 wall from PersonWork
    // does. Commited shows as + or -.
    EXPECT_EQ(r.out, kHeader +
                         "\n"
                         "wage\tIvanov\t\t-300\tДоллар\tpaid\t2024-01-03\t+\n"
                         "wall\tIvanov\t\t1000\tДоллар\tperformance\t2024-01-05\t-\n"
                         "drill\tIvanov\t\t-200\tДоллар\tdevice\t2024-01-06\t+\n"
                         "in a\tPetrov\t\t0.1\tЕвро\treceived\t2024-02-01\t+\n"
                         "in b\tPetrov\t\t0.2\tЕвро\treceived\t2024-02-02\t+\n"
                         "out c\tPetrov\t\t-0.3\tЕвро\tpaid\t2024-02-03\t+\n"
                         "tip\tPetrov\t\t-12.5\tУ.е.\tpaid\t2024-02-04\t-\n"
                         // 0.1 + 0.2 - 0.3 is no euro at all: the euro line stays empty.
                         "total\t2\t500.00\ntotal\t3\t\ntotal\t4\t-12.50\n");
}

TEST_F(CliDebts, AllObjectsAddTheTitleAndTheOtherObjectsRows) {
    const ToolRun r = tool({"debts", db, "--all"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = r.out;
    // With --all the header gains Title, and each row ends with its object's title.
    EXPECT_EQ(out.substr(0, out.find('\n')), kHeader + "\tTitle");
    EXPECT_NE(out.find("wage\tIvanov\t\t-300\tДоллар\tpaid\t2024-01-03\t+\tОбъект 1\n"
                       "wall\t"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("advance\tIvanov\t\t-40\t"), std::string::npos) << out;
    // Object 1's advance of -40 brings the dollar total to 500 - 40 = 460.00; the euro line stays
    // empty and the UE line stays -12.50.
    EXPECT_NE(out.find("total\t2\t460.00\ntotal\t3\t\ntotal\t4\t-12.50\n"), std::string::npos)
        << out;
}

TEST_F(CliDebts, BalancePerPerson) {
    ToolRun r = tool({"debts", db, "--object", "2", "--by-person"});
    ASSERT_EQ(r.status, 0) << r.err;
    // One line per person, with a column per currency. Petrov's euros cancel to an empty cell,
    // leaving only -12.50 UE.
    EXPECT_EQ(r.out,
              "FIO\tName_PersonStatus\tSummaDoll\tSummaEuro\tSummaUE\n"
              "Ivanov\t\t500.00\t\t\n"
              "Petrov\t\t\t\t-12.50\n");
    r = tool({"debts", db, "--all", "--by-person"});
    EXPECT_EQ(r.out,
              "FIO\tName_PersonStatus\tSummaDoll\tSummaEuro\tSummaUE\n"
              "Ivanov\t\t460.00\t\t\n"
              "Petrov\t\t\t\t-12.50\n");
}

TEST_F(CliDebts, PersonAccountOnEveryObject) {
    const ToolRun r = tool({"person-account", db, "Ivanov"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Ivanov's rows from both objects give 460.00 dollars. He has nothing in currencies 3 and 4,
    // so their totals are empty. This listing labels the work "performed", where debts says
    // "performance".
    EXPECT_EQ(r.out,
              "Name_Post\tFIO\tSumma\tName_Currency\tCategory\tCommited\n"
              "wage\tIvanov\t-300\tДоллар\tpaid\t+\n"
              "wall\tIvanov\t1000\tДоллар\tperformed\t-\n"
              "drill\tIvanov\t-200\tДоллар\tdevice\t+\n"
              "advance\tIvanov\t-40\tДоллар\tpaid\t+\n"
              "total\t2\t460.00\ntotal\t3\t\ntotal\t4\t\n");
    // A name with a quote is a value, not a piece of the statement.
    const ToolRun q = tool({"person-account", db, "Iva\"nov"});
    EXPECT_EQ(q.status, 0) << q.err;
    // The quoted name matches no one, so only the header and three empty totals are printed, with
    // status 0.
    EXPECT_EQ(q.out,
              "Name_Post\tFIO\tSumma\tName_Currency\tCategory\tCommited\n"
              "total\t2\t\ntotal\t3\t\ntotal\t4\t\n");
}

TEST_F(CliDebts, BadArgumentsAndMissingFiles) {
    const QStringList bad[] = {
        {"debts", db},
        {"debts", db, "--object", "2", "--all"},
        {"debts", db, "--object", "x"},
        {"debts", db, "--object"},
        {"debts", db, "--all", "--sorted"},
        {"person-account", db},
        {"person-account", db, "A", "B"},
    };
    // Each bad argument list must end with status 1, write nothing to standard output, and start
    // standard error with the usage line of its own command.
    for (const QStringList& args : bad) {
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.rfind("usage: marvolin3-cli " + args[0].toStdString(), 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const QString missing = dir.filePath("none.mdb");
    // For a missing file, the error must name it and the file must not be created.
    for (const QStringList& args :
         {QStringList{"debts", missing, "--all"}, QStringList{"person-account", missing, "A"}}) {
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("none.mdb"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
