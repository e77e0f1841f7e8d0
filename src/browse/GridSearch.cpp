/*
 * Finds a row in a grid whose cell in one column meets a pattern. meets tests one cell's text by
 * the match mode and the case option. findRow walks the rows up, down, or down and then from the
 * top. It takes the cell's text either as the cell shows it or as the plain value.
 */
#include "browse/GridSearch.h"

#include "browse/ZarnDBGrid.h"

namespace browse {

namespace {

bool meets(const QString& cell, const SearchOptions& o) {
    Qt::CaseSensitivity cs = o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    switch (o.match) {
        case SearchMatch::AnyPart:
            return cell.contains(o.what, cs);
        case SearchMatch::WholeField:
            return cell.compare(o.what, cs) == 0;
        case SearchMatch::FromBeginning:
            return cell.startsWith(o.what, cs);
    }
    // Only reached for a match value outside the three listed.
    return false;
}

}  // namespace

std::optional<int> findRow(const TZarnDBGrid& grid, const SearchOptions& o, int fromRow) {
    const GridColumn* column = grid.column(o.columnIndex);
    // Without a column, a field, a source or a pattern, nothing is searched.
    if (!column || column->field() < 0 || !grid.source() || o.what.isEmpty())
        return std::nullopt;
    const int rows = grid.source()->model()->rowCount();
    auto textAt = [&](int row) {
        if (o.useFormat)
            return grid.cellText(row, column);
        QVariant v = grid.source()->value(row, column->field());
        return v.isNull() ? QString() : v.toString();
    };
    auto test = [&](int row) { return meets(textAt(row), o); };
    if (o.kind == SearchKind::Up) {
        // Up starts at the row just before fromRow. A fromRow past the end is clamped, so the
        // search starts from the last row.
        for (int r = std::min(fromRow, rows) - 1; r >= 0; --r)
            if (test(r))
                return r;
        return std::nullopt;
    }
    // Down starts after fromRow. A fromRow of -1 starts at row 0.
    for (int r = std::max(fromRow + 1, 0); r < rows; ++r)
        if (test(r))
            return r;
    if (o.kind == SearchKind::All) {
        // The wrap covers rows 0 up to fromRow itself, so a match only on the current row is found
        // last. For example, with 10 rows, fromRow 7 and a match at 3: rows 8 and 9 fail, then the
        // wrap finds 3.
        for (int r = 0; r <= std::min(fromRow, rows - 1); ++r)
            if (test(r))
                return r;
    }
    return std::nullopt;
}

}  // namespace browse
