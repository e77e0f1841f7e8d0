#pragma once

#include <QString>
#include <optional>

namespace browse {

class TZarnDBGrid;

// Which rows the search walks from the current one: all (down, then from the top),
// only down, only up.
enum class SearchKind { All, Down, Up };
// How the pattern must meet the cell's text.
enum class SearchMatch { AnyPart, WholeField, FromBeginning };

struct SearchOptions {
    QString what;
    int columnIndex = -1;  // the grid column searched
    SearchKind kind = SearchKind::All;
    SearchMatch match = SearchMatch::AnyPart;
    bool caseSensitive = false;
    // With the format: the text as the cell shows it; without: the plain value.
    bool useFormat = true;
};

// Looks for the next row after fromRow (before it when searching up) whose cell in
// the column meets the pattern; the row number or nothing.
std::optional<int> findRow(const TZarnDBGrid& grid, const SearchOptions& options, int fromRow);

}  // namespace browse
