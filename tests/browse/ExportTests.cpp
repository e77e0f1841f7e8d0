/*
 * Checks that exportSelectedRows writes the grid's selected or shown rows as plain text, comma
 * separated values, HTML, rich text or a workbook, and then reads each file back to compare it
 * cell by cell. ExportFixture builds the payments grid, edits two cells and selects three
 * bookmarks, so every format test sees the same header row plus three data rows. Comma separated
 * output is read back with parseCsv. Workbook and rich text files are opened by python3 with
 * openpyxl and by unrtf, and those tests are skipped when the tools are absent. The filter-name
 * test pins how a filter number maps to a format and how exportFileName adds extensions.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "GridFixture.h"
#include "browse/GridExport.h"

using namespace browse;

namespace {

// Returns an empty string when the file cannot be opened, so a missing export shows up as a failed
// comparison rather than an error.
QString readAll(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A reader of comma separated values of its own (quotes, doubled quotes, line breaks
// inside quotes), to read back what the grid wrote.
std::vector<QStringList> parseCsv(QString text) {
    // The byte order mark written at the start is dropped so the first header cell compares equal
    // to "No".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote and both characters are
            // consumed; "Tiles, ""white""" yields Tiles, "white".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one break, so Windows line ends do not produce empty rows; a lone CR
            // or LF also ends a row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last row that has no trailing line break, while text that ends in a break adds no
    // empty row.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

bool haveProgram(const QString& path) {
    return QFileInfo(path).isExecutable();
}

// Waits up to 60 seconds and returns stdout followed by stderr, so a tool's error text can be
// printed with a failed assertion; exitCode is written only when a pointer is given.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) +
           QString::fromUtf8(p.readAllStandardError());
}

// Rows 2, 3 and 4 of the payments (ID 3 holds a comma and a quote in its name).
struct ExportFixture {
    GridOverPayments g;
    QTemporaryDir dir;
    ExportFixture() {
        // Model rows are zero-based, so index 2 is the payment with ID 3 and index 1 the one with
        // ID 2, which matches the rows the CSV test expects.
        g.rows->setData(g.rows->index(2, PaymentRows::kName), QString("Tiles, \"white\""),
                        Qt::EditRole);
        g.rows->setData(g.rows->index(1, PaymentRows::kFio), QString::fromUtf8("Петров"),
                        Qt::EditRole);
        // Selecting bookmarks 2, 3 and 4 makes the export write exactly those rows after the
        // header.
        g.grid->selectBookmarks({Bookmark(2), Bookmark(3), Bookmark(4)});
    }
    QString file(const char* name) const { return dir.filePath(name); }
};

}  // namespace

// There are six filters, and filters 5 and 6 both give Xlsx. A name that already ends in the
// format's extension keeps it in any case, so report.CSV stays as it is; otherwise the extension
// is added, so page.html becomes page.html.htm, file1 becomes file1.xlsx, and book.xls ends as
// book.xlsx.
TEST(ExportNames, TheChosenFilterGivesTheFormatAndTheExtension) {
    EXPECT_EQ(exportFilters().size(), 6);
    EXPECT_EQ(exportFormatOfFilter(1), ExportFormat::Text);
    EXPECT_EQ(exportFormatOfFilter(2), ExportFormat::Csv);
    EXPECT_EQ(exportFormatOfFilter(3), ExportFormat::Html);
    EXPECT_EQ(exportFormatOfFilter(4), ExportFormat::Rtf);
    EXPECT_EQ(exportFormatOfFilter(5), ExportFormat::Xlsx);
    EXPECT_EQ(exportFormatOfFilter(6), ExportFormat::Xlsx);
    EXPECT_EQ(exportFileName("/tmp/report.CSV", ExportFormat::Csv), "/tmp/report.CSV");
    EXPECT_EQ(exportFileName("/tmp/file1", ExportFormat::Csv), "/tmp/file1.csv");
    EXPECT_EQ(exportFileName("/tmp/mycsv", ExportFormat::Csv), "/tmp/mycsv.csv");
    EXPECT_EQ(exportFileName("/tmp/page.html", ExportFormat::Html), "/tmp/page.html.htm");
    EXPECT_EQ(exportFileName("/tmp/book.xls", ExportFormat::Xlsx), "/tmp/book.xlsx");
    EXPECT_EQ(exportFileName("/tmp/book.XLSX", ExportFormat::Xlsx), "/tmp/book.XLSX");
    EXPECT_EQ(exportFileName("/tmp/file1", ExportFormat::Xlsx), "/tmp/file1.xlsx");
}

TEST(Export, CommaSeparatedValuesReadBackCellForCell) {
    ExportFixture x;
    QString error;
    ASSERT_TRUE(exportSelectedRows(*x.g.grid, x.file("out.csv"), ExportFormat::Csv, &error))
        << error.toStdString();
    std::vector<QStringList> rows = parseCsv(readAll(x.file("out.csv")));
    // One header row plus the three selected rows.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (QStringList{"No", "Payment Name", "Payment Whom", "Money Sum", "Date",
                                    "Act", "Com"}));
    // Numbers come out in shortest form (250.5, 40), dates as dd.MM.yyyy, and the two mark columns
    // as + or -.
    EXPECT_EQ(rows[1], (QStringList{"2", "Paint", QString::fromUtf8("Петров"), "250.5",
                                    "15.03.2006", "-", "+"}));
    EXPECT_EQ(rows[2],
              (QStringList{"3", "Tiles, \"white\"", "Ivanov", "40", "31.03.2006", "+", "-"}));
    // The payment with ID 4 has no name, and it is written as an empty field.
    EXPECT_EQ(rows[3], (QStringList{"4", "", "Sidorov", "7.25", "01.04.2006", "+", "+"}));
}

TEST(Export, WithoutSelectionEveryShownRowIsWrittenInItsOrder) {
    ExportFixture x;
    // With no selection, the export falls back to every row the grid shows, in the grid's current
    // order.
    x.g.grid->clearSelectedRows();
    x.g.grid->columnByField("Active")->setVisible(false);
    // The filter on Commited keeps only the rows marked '+', and the click on the Summa title then
    // sorts them by sum.
    x.g.grid->setFilterExpression(x.g.grid->columnByField("Commited"), "'+'");
    x.g.grid->applyFilter();
    x.g.grid->clearSelectedRows();
    x.g.grid->clickTitle(x.g.grid->columnByField("Summa"));
    x.g.grid->clearSelectedRows();
    ASSERT_TRUE(exportSelectedRows(*x.g.grid, x.file("all.txt"), ExportFormat::Text));
    QStringList lines =
        readAll(x.file("all.txt")).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].split('\t').size(), 6);  // the hidden column is left out
    EXPECT_TRUE(lines[1].startsWith("6\t"));    // no sum first
    EXPECT_TRUE(lines[2].startsWith("4\t"));
    EXPECT_TRUE(lines[3].startsWith("1\t"));
    EXPECT_TRUE(lines[4].startsWith("2\t"));
}

TEST(Export, HtmlHoldsATableOfTheRowsWithEscapedText) {
    ExportFixture x;
    ASSERT_TRUE(exportSelectedRows(*x.g.grid, x.file("out.htm"), ExportFormat::Html));
    QString html = readAll(x.file("out.htm"));
    // Four <tr> elements: the header row and the three selected rows.
    EXPECT_EQ(html.count("<tr>"), 4);
    EXPECT_TRUE(html.contains("<th>Payment Name</th>"));
    EXPECT_TRUE(html.contains("Tiles, &quot;white&quot;"));
    EXPECT_TRUE(html.contains(QString::fromUtf8("<td>Петров</td>")));
    // Numeric cells are right-aligned.
    EXPECT_TRUE(html.contains("<td align=\"right\">250.5</td>"));
}

TEST(Export, AWorkbookThatAnIndependentReaderOpens) {
    ExportFixture x;
    QString error;
    ASSERT_TRUE(exportSelectedRows(*x.g.grid, x.file("out.xlsx"), ExportFormat::Xlsx, &error))
        << error.toStdString();
    QFile f(x.file("out.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A workbook is a zip package, and zip files start with "PK".
    EXPECT_TRUE(f.read(2) == "PK");  // an Office Open XML package
    f.close();
    const QString python = "/usr/bin/python3";
    // check starts at 1, and the skip also tests haveProgram, so the test is skipped when python3
    // is missing or openpyxl fails to import.
    int check = 1;
    run(python, {"-c", "import openpyxl"}, &check);
    if (!haveProgram(python) || check != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // Prints each sheet row with its cells joined by |: text through repr (quoted), numbers bare,
    // dates as yyyy-mm-dd and empty cells as nothing, so the expected lines show the type each
    // cell was stored with.
    const char* script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows(values_only=True):
    print("|".join("" if v is None else (v.strftime("%Y-%m-%d") if hasattr(v, "strftime") else repr(v)) for v in row))
)";
    int code = 0;
    QString out = run(python, {"-c", script, x.file("out.xlsx")}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << out.toStdString();
    EXPECT_EQ(lines[0], "'No'|'Payment Name'|'Payment Whom'|'Money Sum'|'Date'|'Act'|'Com'");
    // Numbers stay numbers, dates stay dates, text is Unicode.
    EXPECT_EQ(lines[1], QString::fromUtf8("2|'Paint'|'Петров'|250.5|2006-03-15|'-'|'+'"));
    EXPECT_EQ(lines[2], "3|'Tiles, \"white\"'|'Ivanov'|40|2006-03-31|'+'|'-'");
}

TEST(Export, RichTextThatAnIndependentReaderOpens) {
    ExportFixture x;
    ASSERT_TRUE(exportSelectedRows(*x.g.grid, x.file("out.rtf"), ExportFormat::Rtf));
    QFile f(x.file("out.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Rich text files start with the {\rtf group.
    EXPECT_TRUE(f.read(5) == "{\\rtf");
    f.close();
    if (!haveProgram("/usr/bin/unrtf"))
        GTEST_SKIP() << "unrtf is not installed";
    int code = 0;
    QString out = run("/usr/bin/unrtf", {"--text", x.file("out.rtf")}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    // unrtf's text layout is not pinned down, so only the presence of each value is checked.
    for (const char* expected : {"Payment Name", "Paint", "Sidorov", "250.5", "31.03.2006", "7.25"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << out.toStdString();
}
