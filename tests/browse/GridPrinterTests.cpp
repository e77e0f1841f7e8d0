/*
 * Tests GridPrinter, which splits the grid into pages of columns and rows and paints them, and
 * GridDocument, which offers those pages to a preview. TextEngine and TextPage form a fake paint
 * device that records each drawn text and drops all other drawing, so tests can count what a page
 * shows. PrintedPayments prepares the payments grid with a hidden column, a footer sum and a page
 * header. The tests check that layout puts each shown cell on exactly one page at several sizes,
 * what one page holds, that a PDF gets one page per layout page, and that a document whose grid is
 * destroyed paints nothing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "GridFixture.h"
#include "browse/GridDocument.h"
#include "browse/GridPrinter.h"

using namespace browse;

namespace {

// A page that keeps the texts drawn on it.
class TextEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating drawing itself, so text arrives in
    // drawTextItem as text.
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    // Only text is kept, one entry per drawn run, in drawing order.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextPage : public QPaintDevice {
public:
    // Returns the member engine, which is mutable because paintEngine is const.
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList texts() const { return engine_.texts; }

protected:
    // A 2000 by 2000 pixel page at 96 dpi, about 529 mm a side, matching the rectangle and
    // resolution that PrintedPayments::texts paints with.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return 2000;
            case PdmHeight:
                return 2000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmWidthMM:
            case PdmHeightMM:
                return 529;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                // Metrics not listed report zero.
                return 0;
        }
    }

private:
    mutable TextEngine engine_;
};

// The payments with a footer sum, a hidden column and a page header.
struct PrintedPayments {
    GridOverPayments g;
    // The printer takes the grid by reference, so g is declared, and built, first.
    GridPrinter printer{*g.grid};

    PrintedPayments() {
        g.grid->columnByField("Active")->setVisible(false);
        g.grid->setFooterRowCount(1);
        g.grid->columnByField("Summa")->setFooter(0, FooterKind::Sum);
        // The page header is drawn on every page, as the document test counts.
        printer.setPageHeader("Object 15: Flat on Lenina 3");
    }

    QStringList texts(const GridPrinter::Page& page) {
        TextPage device;
        QPainter p(&device);
        // Paints one laid-out page into the whole 2000 by 2000 device at 96 dpi.
        printer.paintPage(p, page, QRectF(0, 0, 2000, 2000), 96);
        p.end();
        return device.texts();
    }
};

}  // namespace

// Parameters are the page width and height in pixels at 96 dpi.
class GridPrinterLayout : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GridPrinterLayout, EveryShownCellIsOnExactlyOnePage) {
    auto [width, height] = GetParam();
    PrintedPayments pp;
    // Each Page names its columns, a run of rows from firstRow, and whether it carries the footer.
    const auto pages = pp.printer.layout(QSizeF(width, height), 96);
    ASSERT_FALSE(pages.empty());
    std::multiset<std::pair<int, QString>> cells;
    int footers = 0;
    for (const auto& page : pages) {
        double w = 0;
        for (const GridColumn* c : page.columns) {
            EXPECT_TRUE(c->isVisible());
            w += c->width();
            for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r)
                cells.insert({r, c->fieldName()});
        }
        // A page's columns fit its width unless a single column is wider than the page, as the
        // 120-pixel Name column is at width 90.
        EXPECT_TRUE(w <= width || page.columns.size() == 1);
        if (page.footer) {
            ++footers;
            // Only a page that ends at the last of the six rows carries the footer.
            EXPECT_EQ(page.firstRow + page.rowCount, 6);
        }
    }
    // 6 rows by the 6 visible columns, each once.
    EXPECT_EQ(cells.size(), 36u);
    using Cell = std::pair<int, QString>;
    // Equal sizes of the multiset and the set mean no cell appears twice.
    EXPECT_EQ(std::set<Cell>(cells.begin(), cells.end()).size(), 36u);
    // The hidden Active column is on no page.
    EXPECT_EQ(cells.count(Cell(0, "Active")), 0u);
    // The footer once under each run of columns.
    std::set<const GridColumn*> firstColumns;
    for (const auto& page : pages)
        firstColumns.insert(page.columns.front());
    // Pages sharing a first column form one run of columns; each run has exactly one footer page.
    EXPECT_EQ(footers, int(firstColumns.size()));
}

// From one page holding everything down to sizes that force splits in both directions.
INSTANTIATE_TEST_SUITE_P(PageSizes, GridPrinterLayout,
                         ::testing::Values(std::tuple{2000, 2000}, std::tuple{300, 2000},
                                           std::tuple{300, 120}, std::tuple{90, 200}));

TEST(GridPrinter, APageHasTheHeaderTheTitlesItsCellsAndTheFooter) {
    PrintedPayments pp;
    const auto pages = pp.printer.layout(QSizeF(2000, 2000), 96);
    // At 2000 by 2000 the whole grid fits on one page.
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_TRUE(pages[0].footer);
    const QStringList t = pp.texts(pages[0]);
    EXPECT_EQ(t.count("Object 15: Flat on Lenina 3"), 1);
    // "Payment" spans Name and Whom: drawn once.
    EXPECT_EQ(t.count("Payment"), 1);
    // Lower title parts and single titles appear once each; the hidden column's title Act does not
    // appear.
    for (const char* title : {"No", "Name", "Whom", "Money", "Sum", "Date", "Com"})
        EXPECT_EQ(t.count(title), 1) << title;
    EXPECT_EQ(t.count("Act"), 0);
    // Cell texts can repeat across rows, so at least once is enough here.
    for (const char* cell : {"Plaster", "Sidorov", "250.5", "7.25", "01.03.2006"})
        EXPECT_GE(t.count(cell), 1) << cell;
    // The footer sum of all sums, the null one adding nothing: 100 + 250.5 + 40 + 7.25 + 100 =
    // 497.75.
    EXPECT_EQ(t.count("497.75"), 1);

    // A page of the first rows only has no footer.
    GridPrinter::Page top = pages[0];
    // A copy of the page cut to the first two rows still paints the header, but not row 4's name
    // or the footer.
    top.rowCount = 2;
    top.footer = false;
    const QStringList first = pp.texts(top);
    EXPECT_EQ(first.count("Object 15: Flat on Lenina 3"), 1);
    EXPECT_EQ(first.count("Plaster"), 1);
    EXPECT_EQ(first.count("Sidorov"), 0);
    EXPECT_EQ(first.count("497.75"), 0);
}

TEST(GridPrinter, PrintingWritesOnePageOfTheDeviceForEachPageOfTheLayout) {
    PrintedPayments pp;
    // The PDF goes into a temporary directory removed together with dir.
    QTemporaryDir dir;
    const QString file = dir.filePath("grid.pdf");
    QPdfWriter pdf(file);
    pdf.setResolution(96);
    pdf.setPageSize(QPageSize(QPageSize::A6));
    pdf.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    // The layout is computed from the writer's paint area and dpi for this A6 page with 5 mm
    // margins; more than one page is required so the count check means something.
    const auto pages = pp.printer.layout(QSizeF(pdf.width(), pdf.height()), pdf.logicalDpiY());
    ASSERT_GT(pages.size(), 1u);
    ASSERT_TRUE(pp.printer.print(pdf));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString body = QString::fromLatin1(f.readAll());
    // Each PDF page object has /Type /Page; the lookahead leaves out the /Type /Pages tree node.
    EXPECT_EQ(body.count(QRegularExpression("/Type\\s*/Page(?!s)")), int(pages.size()));
}

// The printout as the preview's document: the printer's pages for the paper, painted
// at any resolution.
TEST(GridDocument, HasThePrintersPagesForThePaperAndEveryRowOnce) {
    // severalPages states whether the grid overflows one sheet of this paper.
    struct Paper {
        const char* what;
        QPageLayout layout;
        bool severalPages;
    } papers[] = {
        {"A4 portrait", browse::GridDocument::defaultLayout(), false},
        {"small card",
         QPageLayout(QPageSize(QSizeF(70, 40), QPageSize::Millimeter), QPageLayout::Portrait,
                     QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter),
         true},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.what);
        PrintedPayments pp;
        const browse::GridDocument doc(*pp.g.grid, pp.printer.pageHeader(), paper.layout);
        EXPECT_EQ(doc.title(), pp.printer.pageHeader());
        // The printer's own lay-out of the printable area, at two resolutions.
        for (int dpi : {300, 600}) {
            // paintRectPixels is the printable area inside the margins at that dpi; the document's
            // page count must match the printer's layout at both, so it does not depend on dpi.
            const QRectF area = paper.layout.paintRectPixels(dpi);
            EXPECT_EQ(doc.pageCount(), int(pp.printer.layout(area.size(), dpi).size())) << dpi;
        }
        EXPECT_EQ(doc.pageCount() > 1, paper.severalPages);
        QStringList all;
        for (int i = 0; i < doc.pageCount(); ++i) {
            TextPage device;
            QPainter p(&device);
            // Painted at 96 dpi into the fake 96 dpi page.
            doc.paintPage(p, i, 96);
            p.end();
            all << device.texts();
            // Find reads the same texts as are painted.
            QStringList found;
            // pageTexts gives page i's text runs for finding; they must hold each name as often as
            // painting draws it.
            for (const auto& run : doc.pageTexts(i))
                found << run.text;
            for (const char* name : {"Sidorov", "Antonov"})
                EXPECT_EQ(found.count(name), device.texts().count(name)) << i;
        }
        // The header appears once on every page, and each of the two names, each in a single row,
        // once over all pages.
        EXPECT_EQ(all.count("Object 15: Flat on Lenina 3"), doc.pageCount());
        for (const char* name : {"Sidorov", "Antonov"})
            EXPECT_EQ(all.count(name), 1) << name;
    }
}

TEST(GridDocument, AGridThatHasGonePaintsNothing) {
    // Held in a unique_ptr so the grid can be destroyed while the document lives on.
    auto pp = std::make_unique<PrintedPayments>();
    const browse::GridDocument doc(*pp->g.grid, QStringLiteral("header"));
    ASSERT_EQ(doc.pageCount(), 1);
    // Destroying the fixture destroys the grid; the document then paints no text and gives no
    // runs.
    pp.reset();
    TextPage device;
    QPainter p(&device);
    doc.paintPage(p, 0, 96);
    p.end();
    EXPECT_TRUE(device.texts().isEmpty());
    EXPECT_TRUE(doc.pageTexts(0).empty());
}
