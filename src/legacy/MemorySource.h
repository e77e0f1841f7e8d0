#pragma once

#include <vector>

#include "legacy/Source.h"

namespace legacy {

// Tables held in memory behind the same interface as a Jet file: for tests,
// benchmarks and whatever builds its tables by hand.
class MemorySource : public TableSource {
public:
    struct Table {
        SourceTable table;
        std::vector<std::vector<jet::Value>> rows;
    };

    // Adds a table; its rows must have one value per column.
    Table& add(SourceTable table);

    std::vector<SourceTable> tables() override;
    void readRows(const SourceTable& table, const RowSink& row) override;

private:
    std::vector<Table> tables_;
};

}  // namespace legacy
