#pragma once

#include <QColor>

namespace browse {

struct CellDrawInfo;

// The row colours of the record sheets, for the grids' draw hook: a row whose
// "Active" is "-" is silver and italic; else a row whose "Commited" is "-" is red;
// the cells of the current row are on money green while the grid has the focus,
// except the current cell itself.
void paintRowMarks(CellDrawInfo& cell);

inline const QColor kInactiveRowColor(192, 192, 192);
inline const QColor kUncommittedRowColor(255, 0, 0);
inline const QColor kMoneyGreen(192, 220, 192);

}  // namespace browse
