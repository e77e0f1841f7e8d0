/*
 * Turns a laid-out report into the rows every exporter writes and maps texts onto shared columns.
 * pageRows groups a page's texts by band, splits each band into rows by top, and orders each row
 * by left edge; reportRows joins the pages one after another. ColumnGrid is built from those rows'
 * left edges, and placeCells then gives each text of a row its own rising column. singleLine
 * flattens a text for one-line formats.
 */
#include "output/report/export/ExportRows.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace report::exporting {

namespace {

// Left edges closer than this fall into one grid column.
constexpr double kSameEdgeMm = 0.1;

}  // namespace

PlacedBandKind bandKind(const LaidOutPage& page, int band) {
    if (band >= 0 && band < static_cast<int>(page.bands.size()))
        return page.bands[static_cast<size_t>(band)].kind;
    // A band index outside the page's bands falls back to Data.
    return PlacedBandKind::Data;
}

std::vector<TextRow> pageRows(const LaidOutPage& page, int pageIndex) {
    // Texts by band (the band index is the printing order), each band's by top.
    std::map<int, std::vector<const PlacedText*>> byBand;
    // The std::map keeps the bands in ascending index order. The pointers stay valid only while
    // page.texts is unchanged.
    for (const PlacedText& t : page.texts)
        byBand[t.band].push_back(&t);

    std::vector<TextRow> rows;
    for (auto& [band, texts] : byBand) {
        // A stable sort keeps texts of equal top in their original order.
        std::stable_sort(texts.begin(), texts.end(), [](const PlacedText* a, const PlacedText* b) {
            return a->rectMm.top() < b->rectMm.top();
        });
        const PlacedBandKind kind = bandKind(page, band);
        size_t i = 0;
        while (i < texts.size()) {
            TextRow row;
            row.page = pageIndex;
            row.band = band;
            row.kind = kind;
            row.topMm = texts[i]->rectMm.top();
            row.bottomMm = texts[i]->rectMm.bottom();
            // Closeness is measured against the row's first top, not the previous text's. For
            // example, tops 10.0, 10.3 and 10.6 give a row at 10.0 holding 10.3, and a new row at
            // 10.6.
            while (i < texts.size() && texts[i]->rectMm.top() - row.topMm < kSameTopMm) {
                row.cells.push_back(texts[i]);
                row.bottomMm = std::max(row.bottomMm, texts[i]->rectMm.bottom());
                ++i;
            }
            std::stable_sort(row.cells.begin(), row.cells.end(),
                             [](const PlacedText* a, const PlacedText* b) {
                                 return a->rectMm.left() < b->rectMm.left();
                             });
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<TextRow> reportRows(const LaidOutReport& report) {
    std::vector<TextRow> rows;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        std::vector<TextRow> page = pageRows(report.pages[p], static_cast<int>(p));
        rows.insert(rows.end(), std::make_move_iterator(page.begin()),
                    std::make_move_iterator(page.end()));
    }
    return rows;
}

ColumnGrid::ColumnGrid(const std::vector<TextRow>& rows) {
    std::vector<double> lefts;
    for (const TextRow& row : rows)
        for (const PlacedText* t : row.cells)
            lefts.push_back(t->rectMm.left());
    std::sort(lefts.begin(), lefts.end());
    for (double x : lefts) {
        // Each left edge is compared with the last kept edge. For example, lefts 0, 0.05, 0.12 and
        // 30 give edges 0, 0.12 and 30.
        if (edges_.empty() || x - edges_.back() >= kSameEdgeMm)
            edges_.push_back(x);
    }
}

int ColumnGrid::column(double leftMm) const {
    // The last edge not to the right of the text: the first left edge of its group.
    auto it = std::upper_bound(edges_.begin(), edges_.end(), leftMm);
    // A left edge before the first edge goes to column 0. With edges 0, 0.12 and 30, a left of
    // 0.05 also maps to column 0.
    if (it == edges_.begin())
        return 0;
    return static_cast<int>(std::distance(edges_.begin(), it)) - 1;
}

std::vector<GridCell> placeCells(const ColumnGrid& grid, const TextRow& row) {
    std::vector<GridCell> cells;
    int next = 0;  // the first free column
    for (const PlacedText* t : row.cells) {
        // With edges 0 and 30, texts at 0 and 0.05 both map to column 0, so the second moves to
        // column 1. A column can therefore reach count() or go beyond it.
        const int column = std::max(grid.column(t->rectMm.left()), next);
        cells.push_back({column, t});
        next = column + 1;
    }
    return cells;
}

QString singleLine(const QString& text) {
    QString out = text;
    // "\r\n" is replaced first so that it becomes one space, not two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar c : {QChar('\n'), QChar('\r'), QChar(0x2028), QChar(0x2029)})
        out.replace(c, QLatin1Char(' '));
    return out;
}

}  // namespace report::exporting
