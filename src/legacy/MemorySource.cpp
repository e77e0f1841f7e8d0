/*
 * Keeps tables and their rows in a vector, in the order they were added. tables() returns copies
 * of the definitions. readRows() feeds the rows of the first table with the given name and checks
 * each row's width as it goes, and it throws when no table has that name.
 */
#include "legacy/MemorySource.h"

namespace legacy {

// The returned reference can be invalidated by the next add, because the vector may reallocate.
MemorySource::Table& MemorySource::add(SourceTable table) {
    tables_.push_back(Table{std::move(table), {}});
    return tables_.back();
}

std::vector<SourceTable> MemorySource::tables() {
    std::vector<SourceTable> out;
    out.reserve(tables_.size());
    for (const Table& t : tables_) {
        out.push_back(t.table);
    }
    return out;
}

void MemorySource::readRows(const SourceTable& table, const RowSink& row) {
    for (const Table& t : tables_) {
        if (t.table.name != table.name) {
            continue;
        }
        for (const auto& values : t.rows) {
            // The width is checked as each row is reached, so the rows before a bad one have
            // already gone to the sink.
            if (values.size() != t.table.columns.size()) {
                throw ImportError("table " + t.table.name + ": a row has " +
                                  std::to_string(values.size()) + " values for " +
                                  std::to_string(t.table.columns.size()) + " columns");
            }
            if (!row(values)) {
                return;
            }
        }
        return;
    }
    throw ImportError("no table " + table.name);
}

}  // namespace legacy
