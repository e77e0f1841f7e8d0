#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include "output/rtf/RtfFormatTables.h"

namespace output::rtf {

// Borders of a placed cell (the same bits as a report text's frames).
enum CellBorder { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };

// A cell at its place on the line, in twips (1/1440 inch) from the left margin.
struct PlacedCell {
    int left = 0;
    int right = 0;
    QString text;  // "\n" or U+2028 starts a new line inside the cell
    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;  // invalid = automatic
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int borders = 0;  // CellBorder bits
    int borderWidth = 10;
};

// A table row of placed cells, left to right. Gaps between cells become empty cells
// without borders; a cell overlapping the next one ends where the next begins.
struct PlacedRow {
    int height = 0;  // at least this many twips; 0: as high as the text needs
    QList<PlacedCell> cells;
};

// The paper in twips, as \paperw \paperh and the margins state it.
struct PageFormat {
    int paperWidth = 11906;  // A4 portrait
    int paperHeight = 16838;
    int marginLeft = 1701;
    int marginTop = 1134;
    int marginRight = 850;
    int marginBottom = 1134;
    bool landscape = false;
};

// Writes a document of positioned table rows: rows, vertical spaces and page breaks in
// order, and optionally the document's page header and footer (written once, repeated
// by the reader on every page). Cyrillic code page, \uN escapes, as the other writers.
class PagedWriter {
public:
    explicit PagedWriter(const PageFormat& format) : format_(format) {}

    void setHeader(const QList<PlacedRow>& rows);
    void setFooter(const QList<PlacedRow>& rows);
    void addRow(const PlacedRow& row);
    void addSpace(int twips);  // an empty paragraph exactly that high
    void addPageBreak();

    QByteArray document() const;

private:
    QByteArray rowText(const PlacedRow& row);

    PageFormat format_;
    FormatTables tables_;
    QByteArray header_;
    QByteArray footer_;
    QByteArray body_;
};

}  // namespace output::rtf
