#include "browse/RowMarks.h"

#include "browse/ZarnDBGrid.h"

namespace browse {

namespace {

bool isMinus(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return !v.toBool();
    return v.isValid() && !v.isNull() && v.toString().trimmed() == QLatin1String("-");
}

}  // namespace

void paintRowMarks(CellDrawInfo& cell) {
    if (isMinus(cell.value(QStringLiteral("Active")))) {
        cell.textColor = kInactiveRowColor;
        cell.font.setItalic(true);
    } else if (isMinus(cell.value(QStringLiteral("Commited")))) {
        cell.textColor = kUncommittedRowColor;
    }
    if ((cell.state & CellCurrentRow) && (cell.state & CellGridFocused) && !(cell.state & CellFocused))
        cell.background = kMoneyGreen;
}

}  // namespace browse
