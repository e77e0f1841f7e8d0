#pragma once

#include <ostream>

#include "sheets/rules/TabelMonth.h"

namespace cli {

// A timesheet table, tab-separated: the header, the rows, the total line.
inline void printTabelTable(std::ostream& out, const sheets::TabelTable& table) {
    auto line = [&out](const QStringList& cells) { out << cells.join('\t').toStdString() << '\n'; };
    line(table.header);
    for (const QStringList& row : table.rows)
        line(row);
    line(table.total);
}

}  // namespace cli
