// Black-box tests of marvolin3-cli report: the three reports written as PDF and read
// back with pdftotext, the other formats by extension, and the refusals (their text on
// standard error, status 1, no file).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "ToolRun.h"

using clitest::tool;

namespace {

// The file is read from the source tree, whose path the build supplies. If it cannot be opened,
// the test is marked failed and an empty array is returned.
QByteArray sourceFile(const QString& name) {
    QFile f(QStringLiteral(MARVOLIN_TEST_SOURCE_DIR) + "/tests/cli/data/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// With -layout and "-" as the output, pdftotext writes the page text to standard output. If it
// cannot run or takes longer than 60 seconds, the text is empty or cut short and the checks on it
// fail.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ReportCli : public ::testing::Test {
protected:
    void SetUp() override {
        db = dir.filePath("r.mdb");
        ASSERT_EQ(tool({"create", db}).status, 0);
        ASSERT_EQ(tool({"upgrade", db}).status, 0);
        // The report data is loaded in a single transaction on top of the upgraded database.
        const clitest::ToolRun r = tool({"exec", db, "--transaction"}, sourceFile("report.sql"));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // The arguments arrive by value, so the prepends do not touch the caller's list. Prepending db
    // before "report" makes "report" the first argument.
    clitest::ToolRun report(QStringList args, const QString& out) {
        args.prepend(db);
        args.prepend(QStringLiteral("report"));
        args << QStringLiteral("--lang") << lang << QStringLiteral("--out") << out;
        return tool(args);
    }
    QTemporaryDir dir;
    QString db;
    // This is the language file from the source tree, not one written by the test.
    const QString lang = QStringLiteral(MARVOLIN_TEST_SOURCE_DIR) + "/data/Lang.English.ini";
};

TEST_F(ReportCli, CommonReportOfAnObjectAndItsChildInThePeriod) {
    const QString pdf = dir.filePath("c.pdf");
    // The period is shown as dd.mm.yyyy in the report's heading. Sorting by name decides the order
    // of the rows checked below.
    const auto r = report({"--kind", "common", "--object", "10", "--sections", "0,3,14,15",
                           "--from", "2024-01-01", "--to", "2024-01-31", "--sort", "name"},
                          pdf);
    ASSERT_EQ(r.status, 0) << r.err;
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Works"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Material supply")));
    EXPECT_TRUE(text.contains(QStringLiteral("for the period from 01.01.2024 to 31.01.2024")));
    // By name: the child's "Пол" before "Стены"; the sibling's and the older row stay out.
    const int floor = int(text.indexOf(QStringLiteral("Пол"))),
              walls = int(text.indexOf(QStringLiteral("Стены")));
    EXPECT_GE(floor, 0);
    EXPECT_LT(floor, walls);
    EXPECT_FALSE(text.contains(QStringLiteral("Крыша")));
    EXPECT_FALSE(text.contains(QStringLiteral("Двери")));
    EXPECT_FALSE(text.contains(QStringLiteral("Payments")));
    // Grand totals: works 100 + supplies 420.5 in dollars; the child's 50 and the tiles' 80 in
    // euro.
    EXPECT_TRUE(text.contains(QStringLiteral("520.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("130")));
    EXPECT_TRUE(text.contains(QStringLiteral("31.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("40.25")));
}

TEST_F(ReportCli, OnlyTheSummaryShowsTitleAndTotalsWithoutSections) {
    const QString pdf = dir.filePath("s.pdf");
    // With section 14 alone, the report shows the object's title and the totals but none of the
    // sections' rows or rate columns.
    const auto r = report({"--kind", "common", "--object", "10", "--sections", "14"}, pdf);
    ASSERT_EQ(r.status, 0) << r.err;
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Дом 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total")));
    EXPECT_FALSE(text.contains(QStringLiteral("Works")));
    EXPECT_FALSE(text.contains(QStringLiteral("Стены")));
    EXPECT_FALSE(text.contains(QStringLiteral("Rate")));
}

TEST_F(ReportCli, WayBillWritesTheTotalInWords) {
    const QString pdf = dir.filePath("w.pdf");
    // Sorted by name, the two supplies come in the order checked below, and the report states
    // their total with the amount at 18 %.
    const auto r = report({"--kind", "waybill", "--rows", "1,2", "--sort", "name"}, pdf);
    ASSERT_EQ(r.status, 0) << r.err;
    const QString text = pdfText(pdf);
    EXPECT_LT(text.indexOf(QStringLiteral("Брус")), text.indexOf(QStringLiteral("Цемент")));
    EXPECT_TRUE(text.contains(QStringLiteral("420.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("75.69")));  // 18 % of 420.50
    EXPECT_TRUE(text.contains(QStringLiteral("Четыреста двадцать рублей, 50 копеек")))
        << text.toStdString();
}

// One refused report: a label for the failure output, its arguments, and text that standard error
// must contain.
struct Refusal {
    const char* label;
    QStringList args;
    const char* message;  // the English text of the refusal's key
};

TEST_F(ReportCli, RefusalsWriteTheirTextAndNoFile) {
    const Refusal cases[] = {
        {"mixed currencies on a waybill",
         {"--kind", "waybill", "--rows", "1,3"},
         "A waybill is made in one currency"},
        {"waybill of nothing", {"--kind", "waybill"}, "Mark the supplies for the waybill"},
        {"pay sheet of nothing", {"--kind", "paysheet"}, "Mark the assignments for the pay sheet"},
        {"pay sheet in two currencies",
         {"--kind", "paysheet", "--rows", "1,4"},
         "A pay sheet is made in one currency"},
    };
    for (const Refusal& c : cases) {
        // Every case writes to the same path. Since no case may create it, a file left by an
        // earlier case makes every later check fail.
        const QString out = dir.filePath(QStringLiteral("refused.pdf"));
        const auto r = report(c.args, out);
        EXPECT_EQ(r.status, 1) << c.label;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.label << ": " << r.err;
        EXPECT_FALSE(QFileInfo::exists(out)) << c.label;
    }
}

TEST_F(ReportCli, PaySheetListsEachWorkerOnceAndEveryAssignment) {
    const QString txt = dir.filePath("p.txt");
    // The .txt extension picks a plain-text output, which is read directly instead of through
    // pdftotext. The rows are given out of order on purpose.
    const auto r = report({"--kind", "paysheet", "--rows", "3,2,1"}, txt);
    ASSERT_EQ(r.status, 0) << r.err;
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // A worker with several assignments is listed once, while each of their works still appears.
    EXPECT_EQ(text.count(QStringLiteral("Иванов")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Петров")), 1);
    for (const char* work : {"Штукатурка", "Шпаклёвка", "Покраска"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(work))) << work;
    EXPECT_TRUE(text.contains(QStringLiteral("130.00")));  // the total
    EXPECT_TRUE(text.contains(QStringLiteral("Дом 1")));   // the object
}

}  // namespace
