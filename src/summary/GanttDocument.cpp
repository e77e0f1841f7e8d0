/*
 * Lays a month chart out as A4 landscape pages. pageRows asks the GanttPainter which rows fit in
 * the printable area, and both paintPage and pageTexts walk that same split. paintPage draws the
 * header, the repeated title row and the rows, scaled to the page's width; pageTexts gives each
 * text with its box in millimetres. A page index out of range yields nothing.
 */
#include "summary/GanttDocument.h"

#include <QPageSize>
#include <QPainter>

namespace summary {

namespace {

constexpr double kMmPerInch = 25.4;

}  // namespace

// rows_ is declared before painter_, so it is filled first, and the painter is given rows_ rather
// than the moved-from parameter.
GanttDocument::GanttDocument(ChartKind kind, YearMonth month, std::vector<GanttRow> rows,
                             QStringList textTitles, QString header)
    : rows_(std::move(rows)),
      painter_(std::make_unique<GanttPainter>(kind, month, rows_, std::move(textTitles))),
      header_(std::move(header)) {}

QPageLayout GanttDocument::pageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

int GanttDocument::headerHeight() const {
    // The header band is the title row's height plus 6 chart units.
    return painter_->titleHeight + 6;
}

std::vector<std::pair<int, int>> GanttDocument::pageRows() const {
    // The split depends only on the printable area's proportions.
    const QRectF mm = pageLayout().paintRect(QPageLayout::Millimeter);
    return painter_->pageRows(mm.width(), mm.height(), headerHeight());
}

int GanttDocument::pageCount() const {
    return static_cast<int>(pageRows().size());
}

void GanttDocument::paintPage(QPainter& p, int index, double dpi) const {
    const auto pages = pageRows();
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return;
    const QRectF mm = pageLayout().paintRect(QPageLayout::Millimeter);
    // Dots per millimetre; at 96 dpi that is 96 / 25.4 ≈ 3.78.
    const double k = dpi / kMmPerInch;
    const GanttPainter& g = *painter_;
    // Chart units to device dots across the page. The printable width is 297 − 20 = 277 mm, which
    // at 96 dpi is about 1047 dots, so a chart 1000 units wide is scaled by about 1.05.
    const double scale = mm.width() * k / g.width();
    p.save();
    p.translate(mm.left() * k, mm.top() * k);
    p.scale(scale, scale);
    QFont hf = g.font;
    hf.setBold(true);
    p.setFont(hf);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, g.width(), g.titleHeight), Qt::AlignVCenter | Qt::AlignLeft, header_);
    // The title row is drawn under the header band, and the rows start below it, at headerHeight +
    // titleHeight in chart units.
    g.paintTitles(p, headerHeight());
    int y = headerHeight() + g.titleHeight;
    for (int r = pages[size_t(index)].first; r < pages[size_t(index)].second; ++r, y += g.rowHeight)
        g.paintRow(p, r, y);
    p.restore();
}

std::vector<output::PagedDocument::TextRun> GanttDocument::pageTexts(int index) const {
    std::vector<TextRun> runs;
    const auto pages = pageRows();
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return runs;
    const QRectF mm = pageLayout().paintRect(QPageLayout::Millimeter);
    const GanttPainter& g = *painter_;
    // The same width scale as paintPage, but to millimetres, so the boxes match the drawn rows
    // without a dpi.
    const double k = mm.width() / g.width();  // millimetres per chart unit
    auto box = [&](double y, double h) {
        return QRectF(mm.left(), mm.top() + y * k, mm.width(), h * k);
    };
    // The header's box is titleHeight tall, while the band it sits in is headerHeight tall.
    runs.push_back(TextRun{header_, box(0, g.titleHeight)});
    int y = headerHeight() + g.titleHeight;
    // Every text of a row gets a box that spans the whole printable width at that row's height.
    for (int r = pages[size_t(index)].first; r < pages[size_t(index)].second; ++r, y += g.rowHeight)
        for (const QString& t : rows_[size_t(r)].texts)
            runs.push_back(TextRun{t, box(y, g.rowHeight)});
    return runs;
}

}  // namespace summary
