#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

class QAbstractItemModel;

namespace output::rtf {

// One cell of an exported table.
struct TableCell {
    QString text;
    bool bold = false;
    bool italic = false;
    QColor foreground;  // invalid = automatic
    QColor background;  // invalid = none
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct TableRow {
    QList<TableCell> cells;
    bool header = false;  // repeated at the top of every page, drawn bold
};

// A table as the grids export it: rows of cells, the column widths in twips
// (1/1440 inch; missing widths default to 1800), an optional title paragraph
// above it, and the font of the whole table.
struct Table {
    QString title;
    QList<int> columnWidths;
    QList<TableRow> rows;
    QString fontFamily = QStringLiteral("Arial");
    int fontPointSize = 10;
};

// The table as a complete rich-text file (Cyrillic code page, \u escapes).
QByteArray writeTable(const Table& table);

// Builds a table from an item model: a header row from the horizontal header
// (when withHeader), then one row per model row with the display text, the
// font's bold and italic, the foreground and background colours and the
// horizontal alignment of every cell.
Table tableFromModel(const QAbstractItemModel& model, bool withHeader = true);

}  // namespace output::rtf
