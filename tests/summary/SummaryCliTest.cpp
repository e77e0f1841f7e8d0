// Black-box tests of marvolin3-cli pivot and gantt over a small database: the output
// against reference files, the picture and the printout, and the refused arguments.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Exit code, or -1 when the process did not exit normally, and its captured stdout and stderr.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Closing the write channel after the input lets the program see end of input; it is given at most
// 120 seconds to finish.
ToolRun run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    ToolRun r;
    // A crash or timeout counts as -1 rather than as an exit code.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

ToolRun tool(const QStringList& args, const QByteArray& input = {}) {
    // The tool is found through MARVOLIN_BIN_DIR.
    return run(qEnvironmentVariable("MARVOLIN_BIN_DIR") + "/marvolin3-cli", args, input);
}

QByteArray sourceFile(const QString& name) {
    // Reads from tests/summary/data in the source tree; a missing file fails the test and yields
    // an empty array.
    QFile f(QStringLiteral(MARVOLIN_TEST_SOURCE_DIR) + "/tests/summary/data/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

class SummaryCli : public ::testing::Test {
protected:
    // Each test builds a fresh database in its own temporary directory: create, upgrade, then
    // summary.sql run in one transaction.
    void SetUp() override {
        db = dir.filePath("s.mdb");
        ASSERT_EQ(tool({"create", db}).status, 0);
        ASSERT_EQ(tool({"upgrade", db}).status, 0);
        const ToolRun r = tool({"exec", db, "--transaction"}, sourceFile("summary.sql"));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    static QString lang() {
        return QStringLiteral(MARVOLIN_TEST_SOURCE_DIR) + "/data/Lang.English.ini";
    }
    QTemporaryDir dir;
    QString db;
};

struct Reference {
    QStringList args;  // after the database
    const char* file;
};

TEST_F(SummaryCli, OutputMatchesTheReferenceFiles) {
    const Reference refs[] = {
        {{"2", "work", "--lang", lang()}, "pivot-work.txt"},
        {{"2", "material", "--lang", lang()}, "pivot-material.txt"},
        {{"2", "balance", "--lang", lang()}, "pivot-balance.txt"},
        {{"2", "2024", "3", "--codes"}, "gantt-work-2024-03.txt"},
        {{"2", "2024", "2", "--codes"}, "gantt-work-2024-02.txt"},
        {{"2", "2024", "3", "--supply", "--codes"}, "gantt-supply-2024-03.txt"},
        {{"2"}, "expenses-WWWW.txt"},
        {{"2", "--bases", "ASWA"}, "expenses-ASWA.txt"},
        {{"3"}, "expenses-other.txt"},
    };
    for (const Reference& r : refs) {
        // The command is the file name up to the first '-': "gantt-work-2024-03.txt" runs gantt,
        // "expenses-WWWW.txt" runs expenses.
        const QString command = QString(r.file).section('-', 0, 0);
        const ToolRun out = tool(QStringList{command, db} + r.args);
        EXPECT_EQ(out.status, 0) << r.file << ": " << out.err;
        EXPECT_EQ(out.out, sourceFile(r.file).toStdString()) << r.file;
    }
}

TEST_F(SummaryCli, UnknownObjectKindYearOrMonthIsRefusedWithAMessage) {
    // Unknown object 99, kind "works", a non-numeric object or year, years 1899 and 3001, months 0
    // and 13, and the base strings "WSX" and "WSAX".
    const QStringList cases[] = {
        {"pivot", db, "99", "work"},
        {"pivot", db, "2", "works"},
        {"pivot", db, "x", "work"},
        {"gantt", db, "99", "2024", "3", "--codes"},
        {"gantt", db, "2", "1899", "3", "--codes"},
        {"gantt", db, "2", "3001", "3", "--codes"},
        {"gantt", db, "2", "20x4", "3", "--codes"},
        {"gantt", db, "2", "2024", "13", "--codes"},
        {"gantt", db, "2", "2024", "0", "--codes"},
        {"expenses", db, "99"},
        {"expenses", db, "2", "--bases", "WSX"},
        {"expenses", db, "2", "--bases", "WSAX"},
    };
    for (const QStringList& args : cases) {
        const ToolRun r = tool(args);
        // Each refusal exits 1, writes nothing to stdout and prefixes stderr with the tool's name.
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.empty()) << args.join(' ').toStdString();
        EXPECT_NE(r.err.find("marvolin3-cli: "), std::string::npos) << r.err;
    }
    // Both outputs, or none: the usage.
    EXPECT_EQ(tool({"gantt", db, "2", "2024", "3"}).status, 1);
    EXPECT_EQ(tool({"gantt", db, "2", "2024", "3", "--codes", "--out", "x.png"}).status, 1);
}

TEST_F(SummaryCli, PictureOfTheWholeChartAndPrintoutWithEveryRow) {
    const QString png = dir.filePath("c.png");
    ASSERT_EQ(tool({"gantt", db, "2", "2024", "2", "--out", png}).status, 0);
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    // The name column, 29 days of February, a title row and four works.
    EXPECT_EQ(img.width(), 300 + 29 * 20 + 1);
    EXPECT_EQ(img.height(), 20 + 4 * 18 + 1);
    // Work 2 spans February: money green on its days.
    EXPECT_EQ(img.pixelColor(300 + 14 * 20 + 10, 20 + 18 + 9), QColor(192, 220, 192));

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Without pdftotext only the printout half is skipped; the picture checks have already run.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = dir.filePath("c.pdf");
    ASSERT_EQ(tool({"gantt", db, "2", "2024", "3", "--out", pdf, "--lang", lang()}).status, 0);
    const ToolRun text = run(pdftotext, {pdf, "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    const QString t = QString::fromStdString(text.out);
    EXPECT_TRUE(t.contains("Объект 1")) << text.out;
    EXPECT_TRUE(t.contains("2024")) << text.out;
    EXPECT_EQ(t.count("Walls"), 2) << text.out;
    EXPECT_EQ(t.count("Floor"), 1) << text.out;
    EXPECT_EQ(t.count("Roof"), 1) << text.out;
    EXPECT_TRUE(t.contains("50%")) << text.out;
}

}  // namespace
