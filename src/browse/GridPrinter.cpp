/*
 * Lays out and paints a grid on paged devices. layout splits the visible columns into bands that
 * fit the page width, and the rows into runs that fit under the page header and title rows. It
 * gives one Page per band for each run of rows. paintPage draws one Page's title levels, cells and
 * optional footer. print runs both against a device, and previewGrid hands print to a preview
 * dialog. Grid widths are taken as 96-dpi pixels and scaled to the device's resolution.
 */
#include "browse/GridPrinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "browse/DisplayFormat.h"
#include "browse/ZarnDBGrid.h"

namespace browse {

namespace {

// The screen's pixels that the grid's widths are in.
constexpr double kScreenDpi = 96.0;

}  // namespace

GridPrinter::GridPrinter(const TZarnDBGrid& grid) : grid_(grid), font_(grid.font()) {}

double GridPrinter::scale(int dpi) const {
    // For example, at 600 dpi this gives 6.25, so a 100-pixel column prints 625 dots wide.
    return dpi / kScreenDpi;
}

double GridPrinter::lineHeight(int dpi) const {
    QFont f = font_;
    f.setPointSizeF(font_.pointSizeF() > 0 ? font_.pointSizeF() : 9);
    // Points are the same on every device: 1/72 inch.
    return (f.pointSizeF() * 1.6) * dpi / 72.0;
}

int GridPrinter::titleRows() const {
    // This starts at 1, so there is one title row even when no column is visible or every column
    // has a single level.
    int levels = 1;
    for (GridColumn* c : grid_.columnsInOrder())
        if (c->isVisible())
            levels = std::max(levels, int(c->titleLevels().size()));
    return levels;
}

std::vector<GridPrinter::Page> GridPrinter::layout(const QSizeF& area, int dpi) const {
    std::vector<Page> pages;
    const double k = scale(dpi), line = lineHeight(dpi);
    // Runs of columns that fit the width (a column wider than the page stands alone).
    std::vector<std::vector<const GridColumn*>> bands;
    double used = 0;
    for (GridColumn* c : grid_.columnsInOrder()) {
        if (!c->isVisible())
            continue;
        const double w = c->width() * k;
        // A new band starts when the column would overflow a band that already holds one. A column
        // wider than the page therefore still goes into an empty band. For example, with a page
        // 500 wide, columns of 200, 200 and 200 give the bands {200, 200} and {200}.
        if (bands.empty() || (used + w > area.width() && !bands.back().empty())) {
            bands.emplace_back();
            used = 0;
        }
        bands.back().push_back(c);
        used += w;
    }
    if (bands.empty())
        return pages;
    const int rows = grid_.model() ? grid_.model()->rowCount() : 0;
    const int footers = grid_.footerRowCount();
    const double top = (header_.isEmpty() ? 0 : 2 * line) + titleRows() * line;
    // This is at least one row even when the header and titles fill the whole page.
    const int perPage = std::max(1, int((area.height() - top) / line));
    int first = 0;
    // The do-while runs at least once, so a grid with no rows still gets one page per band with
    // its titles (and its footer when it fits).
    do {
        int n = std::min(perPage, rows - first);
        const bool last = first + n >= rows;
        // The footer goes with the last rows when it fits there, else on a page of its own.
        const bool footerFits = perPage - n >= footers;
        for (const auto& band : bands)
            pages.push_back(Page{first, n, band, last && footerFits && footers > 0});
        first += n;
        if (last && !footerFits && footers > 0) {
            for (const auto& band : bands)
                pages.push_back(Page{first, 0, band, true});
        }
    } while (first < rows);
    return pages;
}

void GridPrinter::paintPage(QPainter& p, const Page& page, const QRectF& area, int dpi) const {
    const double k = scale(dpi), line = lineHeight(dpi);
    p.save();
    QFont f = font_;
    f.setPointSizeF(font_.pointSizeF() > 0 ? font_.pointSizeF() : 9);
    p.setFont(f);
    p.setPen(QPen(Qt::black, std::max(1.0, dpi / 150.0)));
    double y = area.top();
    if (!header_.isEmpty()) {
        QFont bold = f;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   header_);
        p.setFont(f);
        y += 2 * line;
    }
    std::vector<double> lefts;
    double x = area.left();
    for (const GridColumn* c : page.columns) {
        lefts.push_back(x);
        x += c->width() * k;
    }
    lefts.push_back(x);
    // The padding is 2 screen pixels, scaled like the widths.
    const double pad = 2 * k;
    auto cell = [&](size_t i, double top, double height) {
        return QRectF(lefts[i], top, lefts[i + 1] - lefts[i], height);
    };
    // Titles: an upper level shared by neighbouring columns is one cell over them.
    const int levels = titleRows();
    for (int level = 0; level < levels; ++level) {
        for (size_t i = 0; i < page.columns.size();) {
            const QStringList parts = page.columns[i]->titleLevels();
            const int own = int(parts.size()) - 1;  // the column's own level
            // Take the titles "Pay|Net", "Pay|Gross" and "Date" over two levels. At level 0, "Pay"
            // spans the first two columns with one line of height, and "Date" is drawn two lines
            // high. At level 1, those two lines already cover "Date", so it is skipped.
            if (level > own) {
                ++i;  // under the column's own title, drawn from its level down
                continue;
            }
            size_t j = i + 1;
            if (level < own) {
                while (j < page.columns.size()) {
                    const QStringList other = page.columns[j]->titleLevels();
                    // A neighbour joins the span only while it has a deeper level than this one
                    // and the same titles down to this level.
                    if (int(other.size()) - 1 <= level ||
                        other.mid(0, level + 1) != parts.mid(0, level + 1))
                        break;
                    ++j;
                }
            }
            // A column's own title stretches down through all remaining levels; a shared upper
            // title is one line high.
            const double h = level == own ? (levels - level) * line : line;
            QRectF r(lefts[i], y + level * line, lefts[j] - lefts[i], h);
            p.drawRect(r);
            p.drawText(r.adjusted(pad, 0, -pad, 0), Qt::AlignCenter | Qt::TextWordWrap,
                       parts.value(level));
            i = j;
        }
    }
    y += levels * line;
    for (int r = 0; r < page.rowCount; ++r) {
        const int row = page.firstRow + r;
        for (size_t i = 0; i < page.columns.size(); ++i) {
            QRectF rc = cell(i, y, line);
            p.drawRect(rc);
            const GridColumn* c = page.columns[i];
            Qt::Alignment a = c->alignment() & Qt::AlignHorizontal_Mask;
            // With no horizontal alignment set, the raw value decides: numbers are right-aligned
            // and other values left-aligned.
            if (!a) {
                const QVariant v = grid_.source()->value(row, c->field());
                a = isNumeric(v) ? Qt::AlignRight : Qt::AlignLeft;
            }
            p.drawText(
                rc.adjusted(pad, 0, -pad, 0), a | Qt::AlignVCenter,
                QFontMetricsF(f, p.device())
                    .elidedText(grid_.cellText(row, c), Qt::ElideRight, rc.width() - 2 * pad));
        }
        y += line;
    }
    if (page.footer) {
        QFont bold = f;
        bold.setBold(true);
        p.setFont(bold);
        for (int fr = 0; fr < grid_.footerRowCount(); ++fr) {
            for (size_t i = 0; i < page.columns.size(); ++i) {
                QRectF rc = cell(i, y, line);
                p.drawRect(rc);
                // The footer is looked up by the column's index in the grid, and its text is
                // always right-aligned.
                const QString text = grid_.footerCellText(grid_.indexOf(page.columns[i]), fr);
                p.drawText(rc.adjusted(pad, 0, -pad, 0), Qt::AlignRight | Qt::AlignVCenter, text);
            }
            y += line;
        }
    }
    p.restore();
}

bool GridPrinter::print(QPagedPaintDevice& device) const {
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The vertical resolution scales both widths and heights.
    const int dpi = device.logicalDpiY();
    // The whole device size from the origin is the area, with no margins of its own.
    const QRectF area(QPointF(0, 0), QSizeF(device.width(), device.height()));
    const std::vector<Page> pages = layout(area.size(), dpi);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(p, pages[i], area, dpi);
    }
    // There are no pages only when no column is visible; then only the header text is printed.
    if (pages.empty() && !header_.isEmpty())
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop, header_);
    p.end();
    // This is true even when nothing but the header, or nothing at all, was painted.
    return true;
}

void previewGrid(const TZarnDBGrid& grid, const QString& pageHeader, QWidget* parent) {
    GridPrinter printer(grid);
    printer.setPageHeader(pageHeader);
    QPrintPreviewDialog dialog(parent);
    // printer lives on this stack until exec returns. The lambda's reference is used only while
    // the modal dialog runs.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&printer](QPrinter* device) { printer.print(*device); });
    dialog.exec();
}

}  // namespace browse
