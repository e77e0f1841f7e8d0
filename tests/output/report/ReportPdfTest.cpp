// The report as a PDF file and as page pictures, read back by independent readers
// (pdfinfo and pdftotext of poppler-utils, the image reader).
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ReportTestUtil.h"
#include "output/report/ReportEngine.h"

using namespace report;
using namespace report::testing;

namespace {

// Looks the tool up on PATH and returns its standard output decoded as UTF-8. It returns an empty
// string when the tool is missing, does not finish within 30 s or exits non-zero, so the callers'
// contains() checks fail instead of reading stale output.
QString runTool(const QString& tool, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return {};
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sixty rows of 10 mm under a title, with a page footer: three pages.
LaidOutReport threePages(QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    // The title band is 12 mm high and each data row is 10 mm high. With the page footer taking
    // room on each page, the 60 rows of numberedTable fill three pages, which the tests below
    // check.
    ReportLayout l;
    l.name = QStringLiteral("Общий отчёт");
    l.page.orientation = orientation;
    l.title = band(12, {text(QStringLiteral("Объект: Дом 1 / Квартира №5"), {0, 0, 120, 6})});
    l.title.texts[0].font.pointSize = 10;
    // [Page#] and [TotalPages#] are filled in per page, so each of the three pages prints
    // "Страница k из 3".
    l.pageFooter =
        band(6, {text(QStringLiteral("Страница [Page#] из [TotalPages#]"), {0, 0, 80, 4})});
    Section s = rowsSection(QStringLiteral("Работы"), QStringLiteral("T"), 10);
    s.data.texts[0].rectMm.setWidth(60);
    // The data text prefixes each row name with a fixed phrase, which is what the "Штукатурка стен
    // r1" and "r60" checks find.
    s.data.texts[0].text = QStringLiteral("Штукатурка стен [T.\"Name\"]");
    // The section footer sums Value over all rows: 1 + 2 + … + 60 = 60·61/2 = 1830. With "%2.2f"
    // that prints as "Итого: 1830.00".
    s.footer =
        band(6, {text(QStringLiteral("Итого: [Sum(<T.\"Value\">)]"), {0, 0, 60, 4}, "%2.2f")});
    l.sections = {s};
    ReportData d;
    d.tables[QStringLiteral("T")] = numberedTable(60);
    return layOut(l, d);
}

// Only pdftotext is checked before skipping. If pdfinfo alone is missing, runTool returns an empty
// string and the pdfinfo checks fail.
TEST(ReportPdfTest, PdfHasThePagesAndTheCyrillicTexts) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    const LaidOutReport r = threePages();
    ASSERT_EQ(r.pages.size(), 3u);
    const QString pdf = dir.filePath("report.pdf");
    ASSERT_TRUE(writePdf(r, pdf));

    const QString info = runTool("pdfinfo", {pdf});
    // \b keeps a count such as 30 from matching "Pages: 3".
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
    // A4 in points is 210·72/25.4 ≈ 595.3 by 297·72/25.4 ≈ 841.9. The pattern accepts 594 or 595
    // by 841 or 842 with any decimals, so rounding by the writer does not matter.
    EXPECT_TRUE(
        info.contains(QRegularExpression("Page size:\\s+59[45](\\.\\d+)? x 84[12](\\.\\d+)?")))
        << info.toStdString();

    // -layout keeps words in their positions on the page, and "-" sends the text to standard
    // output.
    const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("Объект: Дом 1 / Квартира №5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Штукатурка стен r1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Штукатурка стен r60")));
    EXPECT_TRUE(text.contains(QStringLiteral("Итого: 1830.00")));
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Страница %1 из 3").arg(page))) << page;
    // Pages are apart: the first has the title, the last the total.
    const QStringList pages = text.split(QChar('\f'));
    // Guards the indexing of pages[2] below.
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Объект")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Итого")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Итого")));
}

// pdftotext's box of the first word equal to `word` on the first page, in points.
QRectF wordBox(const QString& pdf, const QString& word) {
    // -bbox prints one <word> element per word, with its box in points measured from the page's
    // top-left corner. "-f 1 -l 1" limits the output to the first page. Words are compared
    // exactly, so punctuation attached to a word is part of it, as in "Объект:". A null QRectF is
    // returned when no word matches.
    const QString html = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    static const QRegularExpression re(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == word)
            return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return {};
}

TEST(ReportPdfTest, TextsStandWhereTheLayoutPutsThem) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    ASSERT_TRUE(writePdf(threePages(), pdf));
    // The title's text box starts at the left margin (30 mm) and the top margin (20 mm),
    // its text 0.5 mm inside; 10 pt high.
    constexpr double ptPerMm = 72 / 25.4;
    const QRectF title = wordBox(pdf, QStringLiteral("Объект:"));
    ASSERT_FALSE(title.isNull());
    // 30 mm margin + 0.5 mm inset = 30.5 mm ≈ 86.5 pt.
    EXPECT_NEAR(title.left(), 30.5 * ptPerMm, 1.5);
    // 20.25 mm ≈ 57.4 pt. The 2.5 pt tolerance allows for where the font's glyph tops fall.
    EXPECT_NEAR(title.top(), 20.25 * ptPerMm, 2.5);
    // A word's box is about 1.15 times the point size: 11.5 pt ± 3.
    EXPECT_NEAR(title.height(), 10 * 1.15, 3);
    // The first row right under the title band (12 mm); the value of the 23rd row,
    // 22 rows of 10 mm lower, 50 mm from the margin.
    const QRectF first = wordBox(pdf, QStringLiteral("r1"));
    ASSERT_FALSE(first.isNull());
    // 20 mm margin + 12 mm title + 0.25 mm = 32.25 mm ≈ 91.4 pt.
    EXPECT_NEAR(first.top(), 32.25 * ptPerMm, 2.5);
    // "23" as a whole word can only be the value text, since the name text reads "r23".
    const QRectF value = wordBox(pdf, QStringLiteral("23"));
    ASSERT_FALSE(value.isNull());
    // Value box at 50 mm in the band + 30 mm margin + 0.5 mm inset = 80.5 mm ≈ 228.2 pt. Its top
    // is 32.25 + 22·10 = 252.25 mm ≈ 715 pt.
    EXPECT_NEAR(value.left(), 80.5 * ptPerMm, 1.5);
    EXPECT_NEAR(value.top(), 252.25 * ptPerMm, 2.5);
}

TEST(ReportPdfTest, LandscapePdfAndAFileThatCannotBeWritten) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("wide.pdf");
    ASSERT_TRUE(writePdf(threePages(QPageLayout::Landscape), pdf));
    const QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(
        info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 59[45](\\.\\d+)?")))
        << info.toStdString();
    // A path inside a missing folder must make writePdf return false.
    EXPECT_FALSE(writePdf(threePages(), dir.filePath("no/such/folder/x.pdf")));
}

TEST(ReportPdfTest, JpegPagesNumberedWhenMoreThanOne) {
    QTemporaryDir dir;
    // The 50 is the resolution in dpi. With more than one page, the given name gets "_1", "_2",
    // "_3" before its extension.
    const QStringList files = writeJpegPages(threePages(), dir.filePath("page.jpg"), 50);
    ASSERT_EQ(files, (QStringList{dir.filePath("page_1.jpg"), dir.filePath("page_2.jpg"),
                                  dir.filePath("page_3.jpg")}));
    for (const QString& f : files) {
        QImage img(f);
        ASSERT_FALSE(img.isNull()) << f.toStdString();
        // 210·50/25.4 = 413.4 and 297·50/25.4 = 584.6 dots, rounded to 413 by 585.
        EXPECT_EQ(img.size(), QSize(413, 585));  // A4 at 50 dpi
    }

    ReportLayout one;
    one.title = band(10, {text(QStringLiteral("Одна"), {0, 0, 40, 6})});
    // A one-page report keeps the given file name without a number.
    const QStringList single = writeJpegPages(layOut(one, {}), dir.filePath("one.jpg"), 50);
    EXPECT_EQ(single, QStringList{dir.filePath("one.jpg")});
    EXPECT_FALSE(QImage(dir.filePath("one.jpg")).isNull());
    // An unwritable path gives an empty list of files.
    EXPECT_TRUE(writeJpegPages(layOut(one, {}), dir.filePath("no/such/x.jpg"), 50).isEmpty());
}

}  // namespace
