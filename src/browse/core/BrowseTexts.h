#pragma once

#include <QString>
#include <functional>

namespace browse {

using TextLookup = std::function<QString(const QString& key)>;

// What the grid state label names, in the order it names them.
struct GridStateFlags {
    bool hiddenColumns = false;  // a column other than Title is hidden
    bool filtered = false;       // a column has a filter expression
    bool sorted = false;         // a column carries a sort mark
    bool grouped = false;        // the grouping list is not empty
};

// The texts of the conditions that hold, joined by ",". The sorting and grouping
// texts keep a leading blank.
QString gridStateText(const GridStateFlags& flags, const TextLookup& text);

// The status line: "ROWCOUNT = n  CURRENT = k", or the no-data text without rows.
QString statusLineText(bool open, int rowCount, int current, const TextLookup& text);

// An export file name with its extension: ".ext" is appended when the name's last
// three characters are not the extension (case ignored).
QString withExportExtension(const QString& fileName, const QString& extension);

}  // namespace browse
