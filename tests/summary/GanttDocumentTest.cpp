// The month chart's printout as the preview's document: vector pages drawn from the
// rows, every row once, the header on every page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "SummaryDb.h"
#include "summary/GanttCells.h"
#include "summary/GanttDocument.h"

namespace summarytest {
namespace {

using summary::ChartKind;
using summary::GanttRow;

// Builds count rows named "Work 0", "Work 1" and so on. Each has codes −1 on days 1–10 and −2 on
// days 11–31, and is active and committed.
std::vector<GanttRow> rows(int count) {
    std::vector<GanttRow> v;
    for (int i = 0; i < count; ++i) {
        GanttRow r;
        r.texts << QStringLiteral("Work %1").arg(i);
        for (int d = 0; d < 31; ++d)
            r.codes[d] = d < 10 ? -1 : -2;  // ten planned days
        r.active = QStringLiteral("+");
        r.commited = QStringLiteral("+");
        v.push_back(r);
    }
    return v;
}

class GanttDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }
};

// Zero rows still make one page that holds only the header. Ninety-five rows need at least two
// pages.
TEST_F(GanttDocumentTest, EveryRowOnceAndTheHeaderOnEveryPage) {
    const QString header = summary::chartPageHeader(QStringLiteral("Дом 1"), {2024, 3});
    struct Case {
        int rows;
        int minPages;
    } cases[] = {{0, 1}, {3, 1}, {95, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        summary::GanttDocument doc(ChartKind::Work, {2024, 3}, rows(c.rows), {"Name"}, header);
        EXPECT_EQ(doc.title(), header);
        EXPECT_EQ(doc.pageLayout().orientation(), QPageLayout::Landscape);
        ASSERT_GE(doc.pageCount(), c.minPages);
        // pageRows holds one entry per page, so its size must match pageCount.
        EXPECT_EQ(doc.pageCount(), int(doc.pageRows().size()));
        QStringList names;
        // On each page the first text is the header and the rest are row names. Collecting them
        // over all pages must give every row exactly once, in order.
        for (int i = 0; i < doc.pageCount(); ++i) {
            const auto texts = doc.pageTexts(i);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.front().text, header);
            for (size_t t = 1; t < texts.size(); ++t)
                names << texts[t].text;
        }
        ASSERT_EQ(names.size(), c.rows);
        for (int r = 0; r < c.rows; ++r)
            EXPECT_EQ(names[r], QStringLiteral("Work %1").arg(r));
    }
}

TEST_F(GanttDocumentTest, APageIsDrawnAcrossThePrintableWidthAtAnyResolution) {
    summary::GanttDocument doc(ChartKind::Work, {2024, 3}, rows(5), {"Name"}, "Дом 1");
    for (double dpi : {96.0, 200.0}) {
        SCOPED_TRACE(dpi);
        // The page is painted onto an image the size of the whole sheet at this dpi, so anything
        // drawn into the margins would be caught.
        const QRectF paper = doc.pageLayout().fullRectPixels(int(dpi));
        const QRectF inside = doc.pageLayout().paintRectPixels(int(dpi));
        QImage page(paper.size().toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        doc.paintPage(p, 0, dpi);
        p.end();
        // The ten planned days of the first row, in their colour, in the right part of
        // the chart; nothing outside the margins.
        int planned = 0, outside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                // The printable rect is widened by one pixel on each side, so edge lines that
                // anti-aliasing spreads onto the border do not count as outside.
                const bool in = inside.adjusted(-1, -1, 1, 1).contains(x, y);
                if (page.pixelColor(x, y) == summary::kMoneyGreen)
                    ++planned;
                if (!in && qGray(page.pixel(x, y)) < 250)
                    ++outside;
            }
        EXPECT_GT(planned, 50);
        EXPECT_EQ(outside, 0);
        // The chart reaches the printable area's right edge.
        int right = -1;
        // Each row is scanned from the right edge only down to the rightmost dark pixel found so
        // far, so right only grows and ends as the rightmost dark column of the page.
        for (int y = 0; y < page.height(); ++y)
            for (int x = page.width() - 1; x > right; --x)
                if (qGray(page.pixel(x, y)) < 250) {
                    right = x;
                    break;
                }
        // Within 3 pixels at both resolutions, so the chart is scaled to the printable width
        // rather than drawn at a fixed size.
        EXPECT_NEAR(right, inside.right(), 3);
    }
}

TEST_F(GanttDocumentTest, PrintedAsPdfItHasItsPageCount) {
    summary::GanttDocument doc(ChartKind::Work, {2024, 3}, rows(95), {"Name"}, "Дом 1");
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.pdf");
    {
        QPdfWriter writer(file);
        writer.setResolution(300);
        ASSERT_TRUE(output::printDocument(doc, writer));
    }
    QProcess info;
    // This relies on the external pdfinfo tool. If it does not finish within 30 seconds, the
    // assertion fails.
    info.start("pdfinfo", {file});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    EXPECT_EQ(m.captured(1).toInt(), doc.pageCount());
    // A4 landscape.
    EXPECT_TRUE(out.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595")))
        << out.toStdString();
}

}  // namespace
}  // namespace summarytest
