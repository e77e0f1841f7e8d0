#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

#include "browse/ZarnDBGrid.h"

namespace browse {

// Rows as high as their texts: each visible cell's text wrapped within its column (as
// the cell draws it), the highest cell giving the row's height; never lower than the
// grid's one-line rows. The frozen part keeps the same heights.

void TZarnDBGrid::setAutoRowHeight(bool on) {
    autoRowHeight_ = on;
    setWordWrap(on);
    frozenView_->setWordWrap(on);
    fitRowHeights();
    viewport()->update();
    frozenView_->viewport()->update();
}

void TZarnDBGrid::fitRowHeights() {
    if (fittingRows_ || !model())
        return;
    fittingRows_ = true;
    QHeaderView* rows = verticalHeader();
    QHeaderView* frozenRows = frozenView_->verticalHeader();
    const int base = rows->defaultSectionSize();
    std::vector<GridColumn*> shown;
    for (GridColumn* c : columnsInOrder())
        if (c->isVisible())
            shown.push_back(c);
    const QFontMetrics fm(font());
    for (int r = 0, n = model()->rowCount(); r < n; ++r) {
        int h = base;
        if (autoRowHeight_) {
            for (GridColumn* c : shown) {
                const QString text = cellText(r, c);
                if (text.isEmpty())
                    continue;
                const QRect box(0, 0, std::max(1, c->width() - 6), 1 << 20);
                h = std::max(h, fm.boundingRect(box, Qt::TextWordWrap, text).height() + 6);
            }
        }
        if (rows->sectionSize(r) != h)
            rows->resizeSection(r, h);
        if (frozenRows->sectionSize(r) != h)
            frozenRows->resizeSection(r, h);
    }
    fittingRows_ = false;
}

}  // namespace browse
