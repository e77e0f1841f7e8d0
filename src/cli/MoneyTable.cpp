/*
 * Formats money data for the command line: a strict whole-number parser for keys, a tab-separated
 * dump of chosen dataset columns, and the footer lines per currency. printRows iterates over a
 * clone made from the const view, not over the view itself. printFooter reads its sums straight
 * from the view.
 */
#include "cli/MoneyTable.h"

#include <memory>
#include <ostream>

#include "cli/Output.h"
#include "data/Dataset.h"
#include "data/ValueText.h"
#include "sheets/rules/Debts.h"

namespace cli {

bool parseKey(const std::string& text, std::int64_t& key) {
    try {
        std::size_t used = 0;
        key = std::stoll(text, &used);
        // The text must be consumed to its end, so "12x" sets used to 2 and fails; stoll throws on
        // text with no digits or out of range, caught below. On a partial match the key is still
        // written.
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

void printRows(const data::Dataset& view, const std::vector<std::string>& fields,
               std::ostream& out) {
    std::vector<int> columns;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out << (i ? "\t" : "") << fields[i];
        // A negative index makes every cell of that column null, printed empty.
        columns.push_back(view.fieldIndex(fields[i]));
    }
    out << '\n';
    std::unique_ptr<data::Dataset> rows = view.clone();
    for (rows->first(); !rows->eof(); rows->next()) {
        const int row = rows->currentRow();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const jet::Value v = columns[i] < 0 ? jet::Value() : rows->valueAt(row, columns[i]);
            std::string text;
            // Only the Summa column gets the number format. Dates are cut to their first 10 ISO
            // characters, the date part, so any time is dropped.
            if (fields[i] == "Summa" && !v.isNull())
                text = data::formatNumber(v.toDouble(), QStringLiteral("0.##")).toStdString();
            else if (v.type() == jet::Value::Type::Date)
                text = v.toDate().toIso().substr(0, 10);
            else
                text = formatValue(v);
            out << (i ? "\t" : "") << text;
        }
        out << '\n';
    }
}

void printFooter(const data::Dataset& view, std::ostream& out) {
    // One line per entry of kAccountFooter; the row index selects which footer sum
    // accountFooterSum returns.
    for (int row = 0; row < int(sheets::kAccountFooter.size()); ++row) {
        out << "total\t" << sheets::kAccountFooter[row].currency << '\t'
            << sheets::accountFooterSum(view, row).toStdString() << '\n';
    }
}

}  // namespace cli
