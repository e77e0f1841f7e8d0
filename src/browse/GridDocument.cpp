/*
 * Presents a grid's printout as preview pages. The constructor has GridPrinter lay the pages out
 * once at kLayoutDpi inside the layout's paint area and keeps those page descriptions. paintPage
 * has a new GridPrinter paint a stored page at the requested resolution, clamping its rows to what
 * the model still holds. pageTexts rebuilds the same table as text runs placed in millimetres,
 * using column widths and the grid's font. A grid that yields no page gets one header-only page,
 * flagged so both paths draw just the header, and both return nothing once the grid pointer is
 * null.
 */
#include "browse/GridDocument.h"

#include <QPageSize>
#include <QPainter>

#include "browse/GridColumn.h"
#include "browse/ZarnDBGrid.h"

namespace browse {

namespace {

// Column widths count as pixels at this resolution when pageTexts converts them to millimetres.
constexpr double kScreenDpi = 96.0;
constexpr double kMmPerInch = 25.4;

}  // namespace

QPageLayout GridDocument::defaultLayout() {
    // Millimetre units make the margins 10 mm on each side.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

GridDocument::GridDocument(const TZarnDBGrid& grid, const QString& pageHeader,
                           const QPageLayout& layout)
    : grid_(&grid), header_(pageHeader), layout_(layout) {
    GridPrinter printer(grid);
    printer.setPageHeader(header_);
    // The split into pages is computed at this fixed high resolution, and paintPage scales the
    // same split to any other dpi through paintArea.
    pages_ = printer.layout(paintArea(kLayoutDpi).size(), kLayoutDpi);
    if (pages_.empty()) {
        // No column to show: one page with the header, as the printer prints it.
        pages_.push_back(GridPrinter::Page{});
        // Marks the placeholder page, so paintPage and pageTexts draw only the header and never
        // read its empty column list.
        headerOnly_ = true;
    }
}

QString GridDocument::title() const {
    if (!header_.isEmpty())
        return header_;
    // With an empty header the grid's object name serves; once the grid is destroyed the QPointer
    // is null and the title is empty.
    return grid_ ? grid_->objectName() : QString();
}

QRectF GridDocument::paintArea(double dpi) const {
    const QRectF mm = layout_.paintRect(QPageLayout::Millimeter);
    // Converts millimetres to device units: at 1200 dpi k is about 47.24, so a 10 mm margin
    // becomes about 472 units; at dpi 25.4, k is 1 and the rectangle stays in millimetres.
    const double k = dpi / kMmPerInch;
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

void GridDocument::paintPage(QPainter& painter, int index, double dpi) const {
    if (!grid_ || index < 0 || index >= pageCount())
        return;
    GridPrinter printer(*grid_);
    printer.setPageHeader(header_);
    const QRectF area = paintArea(dpi);
    if (headerOnly_) {
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, header_);
        return;
    }
    // The rows may have gone since the lay-out: paint only those still there.
    GridPrinter::Page page = pages_[size_t(index)];
    const int rows = grid_->model() ? grid_->model()->rowCount() : 0;
    // Example: firstRow 40, rowCount 20 and only 50 rows left gives min(20, 10) = 10. If the rows
    // fell below firstRow, the result is clamped to 0.
    page.rowCount = std::max(0, std::min(page.rowCount, rows - page.firstRow));
    printer.paintPage(painter, page, area, int(dpi));
}

std::vector<output::PagedDocument::TextRun> GridDocument::pageTexts(int index) const {
    std::vector<TextRun> runs;
    if (!grid_ || index < 0 || index >= pageCount())
        return runs;
    // Passing 25.4 as dpi makes k equal 1, so every run's rectangle is in millimetres.
    const QRectF area = paintArea(kMmPerInch);  // one unit a millimetre
    QFont f = grid_->font();
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
    // The line height is 1.6 times the font size, converted from points to millimetres: a 9 pt
    // font gives 9 × 1.6 / 72 × 25.4 ≈ 5.08 mm.
    const double line = points * 1.6 / 72.0 * kMmPerInch;
    double y = area.top();
    if (!header_.isEmpty()) {
        runs.push_back(TextRun{header_, QRectF(area.left(), y, area.width(), line)});
        // The header takes one line, with a blank line below it.
        y += 2 * line;
    }
    if (headerOnly_)
        return runs;
    const GridPrinter::Page& page = pages_[size_t(index)];
    int levels = 1;
    for (const GridColumn* c : page.columns)
        levels = std::max(levels, int(c->titleLevels().size()));
    std::vector<double> lefts;
    double x = area.left();
    for (const GridColumn* c : page.columns) {
        lefts.push_back(x);
        // A 96-pixel column is one inch, 25.4 mm.
        x += c->width() / kScreenDpi * kMmPerInch;
    }
    // The trailing edge lets the last column's width also be computed as lefts[i + 1] - lefts[i].
    lefts.push_back(x);
    for (size_t i = 0; i < page.columns.size(); ++i)
        runs.push_back(TextRun{page.columns[i]->titleLevels().join(QLatin1Char(' ')),
                               QRectF(lefts[i], y, lefts[i + 1] - lefts[i], levels * line)});
    y += levels * line;
    const int rows = grid_->model() ? grid_->model()->rowCount() : 0;
    // Like paintPage, the loop also stops at the model's current row count.
    for (int r = 0; r < page.rowCount && page.firstRow + r < rows; ++r, y += line)
        for (size_t i = 0; i < page.columns.size(); ++i)
            runs.push_back(TextRun{grid_->cellText(page.firstRow + r, page.columns[i]),
                                   QRectF(lefts[i], y, lefts[i + 1] - lefts[i], line)});
    // Footer rows appear only on pages GridPrinter marked as carrying the footer; each footer text
    // is looked up by the column's index in the grid.
    if (page.footer)
        for (int fr = 0; fr < grid_->footerRowCount(); ++fr, y += line)
            for (size_t i = 0; i < page.columns.size(); ++i)
                runs.push_back(TextRun{grid_->footerCellText(grid_->indexOf(page.columns[i]), fr),
                                       QRectF(lefts[i], y, lefts[i + 1] - lefts[i], line)});
    return runs;
}

}  // namespace browse
