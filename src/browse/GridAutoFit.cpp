#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "browse/GridHeader.h"
#include "browse/ZarnDBGrid.h"

namespace browse {

// Columns fitted to the grid's width: each visible column keeps its share of the sum of
// the visible widths, the rounding going to the last one.

void TZarnDBGrid::setAutoFitColWidths(bool on) {
    autoFit_ = on;
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on) {
        fitColumns();
        syncFrozen();
        headerLayoutChanged();
    }
}

void TZarnDBGrid::fitColumns() {
    if (fitting_ || !model())
        return;
    std::vector<GridColumn*> shown;
    qint64 total = 0;
    for (GridColumn* c : columnsInOrder()) {
        if (c->isVisible()) {
            shown.push_back(c);
            total += c->width();
        }
    }
    const int avail = viewport()->width();
    if (shown.empty() || total <= 0 || avail <= 0 || total == avail)
        return;
    fitting_ = true;
    int used = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        GridColumn* c = shown[i];
        int w = i + 1 == shown.size() ? avail - used : int(c->width() * qint64(avail) / total);
        w = std::max(w, 8);
        used += w;
        c->width_ = w;
        mainHeader_->resizeSection(c->field(), w);
    }
    horizontalScrollBar()->setValue(0);
    fitting_ = false;
}

}  // namespace browse
