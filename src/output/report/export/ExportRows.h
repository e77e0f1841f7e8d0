#pragma once

// The rows the exporters write: per printed band, one row per group of texts that
// stand at the same height (tops less than half a millimetre apart), left to right.

#include <QString>
#include <vector>

#include "output/report/ReportModel.h"

namespace report::exporting {

// Tops closer than this are one row.
inline constexpr double kSameTopMm = 0.5;

struct TextRow {
    int page = 0;
    int band = 0;
    PlacedBandKind kind = PlacedBandKind::Data;
    double topMm = 0;                      // the smallest top of its texts
    double bottomMm = 0;                   // the largest bottom of its texts
    std::vector<const PlacedText*> cells;  // left to right
};

// The rows of one page, band by band in printing order; a band without texts gives none.
std::vector<TextRow> pageRows(const LaidOutPage& page, int pageIndex);
// The rows of every page, one page after another.
std::vector<TextRow> reportRows(const LaidOutReport& report);

// The kind of the band a text row belongs to (Data when the page lacks that band).
PlacedBandKind bandKind(const LaidOutPage& page, int band);

// Columns made of the distinct left edges of texts (edges within 0.1 mm are one).
class ColumnGrid {
public:
    explicit ColumnGrid(const std::vector<TextRow>& rows);
    // The column whose edge is the text's left edge.
    int column(double leftMm) const;
    int count() const { return static_cast<int>(edges_.size()); }
    double edge(int column) const { return edges_[static_cast<size_t>(column)]; }

private:
    std::vector<double> edges_;
};

// A text of a row in its column of the grid.
struct GridCell {
    int column = 0;
    const PlacedText* text = nullptr;
};
// The row's texts in their columns, left to right. A text whose column is already
// taken by a text left of it (the two overlap) goes to the next free column.
std::vector<GridCell> placeCells(const ColumnGrid& grid, const TextRow& row);

// The text on one line: line breaks become spaces.
QString singleLine(const QString& text);

}  // namespace report::exporting
