/*
 * Sets the text colour, font and background of one grid cell from its row's Active and Commited
 * values and from the current-row, focus and current-cell flags.
 */
#include "browse/RowMarks.h"

#include "browse/ZarnDBGrid.h"

namespace browse {

namespace {

// A Boolean counts as minus when false; any other value counts only when it is valid, not null and
// reads "-" after trimming.
bool isMinus(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return !v.toBool();
    return v.isValid() && !v.isNull() && v.toString().trimmed() == QLatin1String("-");
}

}  // namespace

void paintRowMarks(CellDrawInfo& cell) {
    bool marked = true;
    QColor markColor;
    if (isMinus(cell.value(QStringLiteral("Active")))) {
        markColor = kInactiveRowColor;
        cell.font.setItalic(true);
    } else if (isMinus(cell.value(QStringLiteral("Commited")))) {
        markColor = kUncommittedRowColor;
    } else {
        marked = false;
    }
    if ((cell.state & CellCurrentRow) && (cell.state & CellGridFocused) &&
        !(cell.state & CellFocused)) {
        // The current row on money green, in the row's own text colour (not the
        // selection's).
        cell.background = kMoneyGreen;
        if (!marked)
            cell.textColor =
                cell.grid ? cell.grid->palette().color(QPalette::Text) : QColor(Qt::black);
    }
    // A mark colour wins over the row's own text colour even on the green current row.
    if (marked)
        cell.textColor = markColor;
}

}  // namespace browse
