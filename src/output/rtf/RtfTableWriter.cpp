/*
 * Turns a Table into a complete rich-text file, and builds such a Table from a Qt item model.
 * writeTable writes each row as a row definition (borders, background colour, right edges)
 * followed by one paragraph per cell. Meanwhile a FormatTables collects the fonts and colours the
 * body refers to; its header is taken only after the whole body is written, and a closing brace
 * ends the file. tableFromModel reads the display text and styling roles cell by cell, so its
 * result can go straight to writeTable.
 */
#include "output/rtf/RtfTableWriter.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QFont>

#include "output/rtf/RtfEscape.h"
#include "output/rtf/RtfFormatTables.h"

namespace output::rtf {

namespace {

// Width in twips for any column whose width is missing or not positive; 1800 twips are 1.25 inch.
constexpr int kDefaultWidth = 1800;

// AlignHCenter is tested before AlignRight, so a value holding both is centred; justified and left
// both give \ql.
QByteArray cellAlignment(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return "\\qc";
    if (a & Qt::AlignRight)
        return "\\qr";
    return "\\ql";
}

// The larger of the width count and the longest row, so every row is padded to the same count;
// e.g. 2 widths with rows of 3 and 4 cells give 4 columns.
int columnCount(const Table& table) {
    qsizetype n = table.columnWidths.size();
    for (const TableRow& r : table.rows)
        n = std::max(n, r.cells.size());
    return int(n);
}

// A brush with a style gives its colour, otherwise a plain colour value is taken; an invalid
// variant or anything else gives an invalid QColor, which TableCell reads as automatic or none.
QColor brushColor(const QVariant& v) {
    if (!v.isValid())
        return {};
    if (v.canConvert<QBrush>()) {
        const QBrush b = v.value<QBrush>();
        if (b.style() != Qt::NoBrush)
            return b.color();
    }
    if (v.canConvert<QColor>())
        return v.value<QColor>();
    return {};
}

}  // namespace

QByteArray writeTable(const Table& table) {
    const CodePage cyrillic(1251);
    FormatTables tables;
    const int font = tables.fontIndex(table.fontFamily);
    // \fs counts half-points, so a 10-point table writes \fs20.
    const QByteArray base = "\\f" + number(font) + "\\fs" + number(table.fontPointSize * 2);
    const int columns = columnCount(table);

    QByteArray body;
    if (!table.title.isEmpty()) {
        body += "\\pard\\qc\\plain" + base + "\\b " + escapeText(table.title, cyrillic) +
                "\\par\r\n\\pard\\plain" + base + "\\par\r\n";
    }
    for (const TableRow& row : table.rows) {
        // \trgaph70 sets half the gap between cells to 70 twips and \trleft-70 shifts the row left
        // by that much, so the first cell's text starts at the margin.
        body += "\\trowd\\trgaph70\\trleft-70";
        if (row.header)
            body += "\\trhdr";
        // \cellx takes each cell's right edge, so widths add up: widths 2000 and 0 over three
        // columns give 2000, 3800 and 5600.
        int right = 0;
        for (int c = 0; c < columns; ++c) {
            // Cells a short row lacks still get borders and a right edge, so the row defines as
            // many cells as are written below it.
            const TableCell* cell = c < row.cells.size() ? &row.cells[c] : nullptr;
            if (cell && cell->background.isValid()) {
                body += "\\clcbpat" + number(tables.colorIndex(cell->background));
            }
            body +=
                "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            right += c < table.columnWidths.size() && table.columnWidths[c] > 0
                         ? table.columnWidths[c]
                         : kDefaultWidth;
            body += "\\cellx" + number(right);
        }
        body += "\r\n";
        for (int c = 0; c < columns; ++c) {
            // A default cell stands in for any cell the row lacks, giving an empty, left-aligned,
            // unstyled cell.
            const TableCell empty;
            const TableCell& cell = c < row.cells.size() ? row.cells[c] : empty;
            // The cell's text stands in a group of its own: some readers only
            // open a cell at a group or at plain text, not at a \\u character.
            body += "\\pard\\intbl" + cellAlignment(cell.alignment) + "{\\plain" + base;
            // Every cell of a header row is bold, whatever its own bold flag says.
            if (cell.bold || row.header)
                body += "\\b";
            if (cell.italic)
                body += "\\i";
            if (cell.foreground.isValid()) {
                body += "\\cf" + number(tables.colorIndex(cell.foreground));
            }
            body += ' ' + escapeText(cell.text, cyrillic) + "}\\cell\r\n";
        }
        body += "\\row\r\n";
    }
    // The paragraph mark that closes the file after the table; a font change
    // here would make some readers open another table row.
    body += "\\pard\\par\r\n";

    // The header is taken only now, after every fontIndex and colorIndex call on tables has been
    // made for the body.
    QByteArray out = tables.header();
    out += "\\viewkind4\\uc1\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

// Header cells are always centred and keep TableCell's other defaults; columns come from the
// model's column count at the root.
Table tableFromModel(const QAbstractItemModel& model, bool withHeader) {
    Table table;
    const int columns = model.columnCount();
    if (withHeader) {
        TableRow header;
        header.header = true;
        for (int c = 0; c < columns; ++c) {
            TableCell cell;
            cell.text = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            cell.alignment = Qt::AlignHCenter;
            header.cells.append(cell);
        }
        table.rows.append(header);
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        TableRow row;
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model.index(r, c);
            TableCell cell;
            cell.text = model.data(index, Qt::DisplayRole).toString();
            const QVariant font = model.data(index, Qt::FontRole);
            if (font.canConvert<QFont>()) {
                const QFont f = font.value<QFont>();
                cell.bold = f.bold();
                cell.italic = f.italic();
            }
            cell.foreground = brushColor(model.data(index, Qt::ForegroundRole));
            cell.background = brushColor(model.data(index, Qt::BackgroundRole));
            const QVariant align = model.data(index, Qt::TextAlignmentRole);
            // The whole alignment value is kept, vertical flags included; writeTable reads only
            // its horizontal part.
            if (align.isValid())
                cell.alignment = Qt::Alignment(align.toInt());
            row.cells.append(cell);
        }
        table.rows.append(row);
    }
    return table;
}

}  // namespace output::rtf
