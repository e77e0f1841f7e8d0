// The text and CSV exports and the rows both are made of.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "ExportFixture.h"
#include "output/report/export/ExportRows.h"
#include "output/report/export/ReportExport.h"

using namespace report;
using namespace report::testing;

namespace {

// Turns one JSON row into strings. An entry that is not a string becomes an empty string, which
// compares equal to the null QString of an empty cell.
QStringList jsonStrings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& s : v.toArray())
        out << s.toString();
    return out;
}

TEST(ReportTextExport, PrintsEveryRowTabSeparatedWithAFormFeedBetweenPages) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    ASSERT_TRUE(exportText(sampleReport(), path));
    QStringList expected;
    const auto pages = sampleRows();
    // The form feed is expected as a line of its own. After splitting on line feeds, a page
    // boundary reads as a row, then "\f", then the next row.
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            expected << QStringLiteral("\f");
        for (const QStringList& row : pages[p])
            expected << row.join('\t');
    }
    expected << QString();  // the last line ends with a line feed
    EXPECT_EQ(QString::fromUtf8(fileBytes(path)).split('\n'), expected);
}

TEST(ReportTextExport, LineBreaksAndTabsInsideATextBecomeBlanks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    ASSERT_TRUE(
        exportText(oneRowReport({QStringLiteral("два\tслова"), QStringLiteral("две\nстроки"),
                                 QStringLiteral("и\r\nещё")}),
                   path));
    // A tab, a line feed and a CR LF pair each become a single blank, so "и\r\nещё" prints as "и
    // ещё" and not with two blanks. The only real tabs are the cell separators.
    EXPECT_EQ(QString::fromUtf8(fileBytes(path)), QStringLiteral("два слова\tдве строки\tи ещё\n"));
}

TEST(ReportCsvExport, ReadsBackRowByRowWithPythonsCsvModule) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.csv");
    ASSERT_TRUE(exportCsv(sampleReport(), path));
    const QJsonArray rows = readWithPython("read_csv.py", path).array();
    std::vector<QStringList> expected;
    for (const auto& page : sampleRows())
        expected.insert(expected.end(), page.begin(), page.end());
    ASSERT_EQ(rows.size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(jsonStrings(rows[i]), expected[size_t(i)]) << "row " << i;
}

TEST(ReportCsvExport, QuotesWhatNeedsQuoting) {
    // Separator, quote, line breaks, edge blanks, an empty cell and plain Cyrillic.
    const QStringList cells = {QStringLiteral("a;b"),        QStringLiteral("say \"hi\""),
                               QStringLiteral("two\nlines"), QStringLiteral("cr\r\nlf"),
                               QStringLiteral(" lead"),      QString(),
                               QStringLiteral("Ёлка, ель")};
    QTemporaryDir dir;
    const QString path = dir.filePath("q.csv");
    ASSERT_TRUE(exportCsv(oneRowReport(cells), path));
    const QJsonArray rows = readWithPython("read_csv.py", path).array();
    ASSERT_EQ(rows.size(), 1);
    // Reading the file back with Python's csv module proves the quoting: an unquoted cell holding
    // a separator, a quote or a line break would split or merge fields.
    EXPECT_EQ(jsonStrings(rows[0]), cells);
    // The file begins with the UTF-8 byte order mark, EF BB BF.
    EXPECT_TRUE(fileBytes(path).startsWith("\xEF\xBB\xBF"));
}

// One grouping case. The texts are placed in one band at these (left, top) positions, and rows
// lists, row by row, the indexes into page.texts expected in each row.
struct RowCase {
    const char* name;
    std::vector<std::pair<double, double>> texts;  // (left, top) in mm, in the band
    std::vector<std::vector<int>> rows;            // text indexes, row by row
};

TEST(ReportExportRows, GroupsTextsOfNearlyEqualTopLeftToRight) {
    // Tops 0.49 mm apart share a row; tops 0.6 mm apart do not. In the last case, tops 0 and 0.1
    // form the first row, ordered by left 5 (index 3) then 20 (index 2). Tops 5 and 5.2 form the
    // second row, left 10 (index 1) then 40 (index 0).
    const RowCase cases[] = {
        {"one row out of order", {{50, 0}, {10, 0}, {30, 0}}, {{1, 2, 0}}},
        {"0.49 mm lower is the same row", {{10, 0}, {30, 0.49}}, {{0, 1}}},
        {"0.6 mm lower is the next row", {{30, 0}, {10, 0.6}}, {{0}, {1}}},
        {"rows by top, then left", {{40, 5}, {10, 5.2}, {20, 0}, {5, 0.1}}, {{3, 2}, {1, 0}}},
    };
    for (const RowCase& c : cases) {
        LaidOutReport r;
        PageBuilder b(r.page);
        const int band = b.band(PlacedBandKind::Data, 20, 10);
        for (auto [x, y] : c.texts)
            b.text(band, x, y, 5, QString());
        const auto rows = exporting::pageRows(b.page, 0);
        std::vector<std::vector<int>> got;
        for (const auto& row : rows) {
            got.emplace_back();
            for (const PlacedText* t : row.cells)
                got.back().push_back(int(t - b.page.texts.data()));
        }
        EXPECT_EQ(got, c.rows) << c.name;
    }
}

TEST(ReportExportRows, KeepsBandsApartAndInPrintingOrder) {
    // Two bands at the same height on the paper stay two rows, in band order; a band
    // with only a rule gives no row.
    LaidOutReport r;
    PageBuilder b(r.page);
    const int first = b.band(PlacedBandKind::Header, 20, 5);
    const int rule = b.band(PlacedBandKind::Data, 25, 1);
    const int second = b.band(PlacedBandKind::Footer, 20, 5);
    b.text(second, 0, 0, 5, QStringLiteral("второй"));
    b.text(first, 10, 0, 5, QStringLiteral("первый"));
    b.line(rule, 0, 0, 100, 0);
    const auto rows = exporting::pageRows(b.page, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells.front()->text, QStringLiteral("первый"));
    EXPECT_EQ(rows[0].kind, PlacedBandKind::Header);
    EXPECT_EQ(rows[1].cells.front()->text, QStringLiteral("второй"));
    EXPECT_EQ(rows[1].kind, PlacedBandKind::Footer);
}

}  // namespace
