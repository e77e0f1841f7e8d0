/*
 * Turns the grid's selection into tab-separated text for the clipboard. It writes one line per
 * selected row, with the visible columns in display order. Each cell is flattened so that its own
 * tabs or line breaks cannot split rows or columns.
 */
#include "browse/ZarnDBGrid.h"
#include "output/ui/RusClipboard.h"

namespace browse {

namespace {

// A cell's text on one line of its own cell: tabs and line breaks would split it.
QString flat(QString text) {
    for (QChar& ch : text)
        if (ch == '\t' || ch == '\n' || ch == '\r')
            ch = ' ';
    return text;
}

}  // namespace

QString TZarnDBGrid::selectionText() const {
    std::vector<GridColumn*> shown;
    for (GridColumn* c : columnsInOrder())
        if (c->isVisible())
            shown.push_back(c);
    const std::vector<int> rows = selectedRowNumbers();
    // With no selected rows only the current cell is copied, without a line break; the result is
    // empty when there is no current row or its column is hidden.
    if (rows.empty()) {
        GridColumn* c = currentColumn();
        if (!c || !c->isVisible() || currentRow() < 0)
            return {};
        return flat(cellText(currentRow(), c));
    }
    QString out;
    for (int row : rows) {
        QStringList cells;
        for (GridColumn* c : shown)
            cells << flat(cellText(row, c));
        out += cells.join('\t');
        out += '\n';
    }
    return out;
}

void TZarnDBGrid::copySelection() const {
    const QString text = selectionText();
    if (!text.isEmpty())
        output::TRusClipboard::setText(text);
}

}  // namespace browse
