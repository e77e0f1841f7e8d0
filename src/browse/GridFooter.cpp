/*
 * Paints the grid's footer rows under its columns, taking every position, width, text and colour
 * from the owning grid. A flag shared with the grid is checked before grid_ is used: while it
 * reads false, the footer reports zero height and paints nothing. Columns are painted in two
 * passes, first the scrolled ones clipped to the right of the frozen width, then the frozen ones,
 * so scrolled cells never overlap the frozen columns.
 */
#include "browse/GridFooter.h"

#include <QPainter>

#include "browse/GridHeader.h"
#include "browse/ZarnDBGrid.h"

namespace browse {

// The alive flag comes from the grid, and each access to grid_ below is guarded by reading it.
GridFooter::GridFooter(TZarnDBGrid* grid) : QWidget(grid), grid_(grid), alive_(grid->aliveFlag()) {
    setObjectName(QStringLiteral("footer"));
}

int GridFooter::rowHeight() const {
    return fontMetrics().height() + 6;
}

int GridFooter::footerHeight() const {
    if (!*alive_)
        return 0;
    // Example: 2 footer rows with a 16-pixel font height give 2 × 22 = 44 pixels.
    return grid_->footerRowCount() * rowHeight();
}

void GridFooter::paintEvent(QPaintEvent*) {
    if (!*alive_)
        return;
    QPainter p(this);
    const QColor bg =
        grid_->footerColor().isValid() ? grid_->footerColor() : palette().color(QPalette::Button);
    p.fillRect(rect(), bg);
    const int rowH = rowHeight();
    const int frozenW = grid_->frozenWidth();
    const QColor line = palette().color(QPalette::Mid);
    // Scrolled columns first, clipped to the right of the frozen ones; then the frozen.
    for (int pass = 0; pass < 2; ++pass) {
        p.save();
        if (pass == 0)
            p.setClipRect(QRect(frozenW, 0, width() - frozenW, height()));
        for (GridColumn* c : grid_->columnsInOrder()) {
            if (!c->isVisible() || c->field() < 0)
                continue;
            bool frozen = grid_->isFrozen(c);
            if (frozen != (pass == 1))
                continue;
            int x = grid_->sectionLeft(c->field());
            int w = c->width();
            // Columns lying wholly outside the widget are skipped.
            if (x > width() || x + w < 0)
                continue;
            int index = grid_->indexOf(c);
            for (int r = 0; r < grid_->footerRowCount(); ++r) {
                QRect cell(x, r * rowH, w, rowH);
                p.fillRect(cell, bg);
                p.setPen(line);
                p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
                p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
                QString text = grid_->footerCellText(index, r);
                if (text.isEmpty())
                    continue;
                Qt::Alignment a = c->alignment();
                if (!(a & Qt::AlignHorizontal_Mask))
                    a = c->footer(r).kind == FooterKind::Sum ? Qt::AlignRight : Qt::AlignLeft;
                p.setPen(palette().color(QPalette::WindowText));
                // Three pixels of padding on each side, so the text is elided to the width minus
                // 6.
                p.drawText(cell.adjusted(3, 0, -3, 0),
                           (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                           p.fontMetrics().elidedText(text, Qt::ElideRight, w - 6));
            }
        }
        p.restore();
    }
}

}  // namespace browse
