#pragma once

#include <string>
#include <vector>

#include "data/Dataset.h"

namespace data {

// An in-memory table: fields defined by the program, rows appended by it; no
// statement and no connection. Everything a dataset offers (cursor, fields,
// filter, sort, locate, bookmarks, clone, the item model) works on it; edits
// stay in memory. Its rows survive close and open; emptyTable() or
// ClearMemTable removes them.
class MemTable : public Dataset {
    Q_OBJECT
public:
    explicit MemTable(QObject* parent = nullptr) : Dataset(parent) {}

    // Field definitions; changing them while open throws data::Error. Changing
    // them while closed drops the rows.
    void addField(std::string name, jet::ColumnType type, int size = 0);
    void clearFields();
    // Opens the table (an empty one the first time).
    bool createTable() { return open(); }

    // Adds one row at the end with these values (fewer values: the rest null)
    // and makes it current; needs the table open and in browse state.
    void appendRecord(const std::vector<jet::Value>& values);
    // Removes every row.
    void emptyTable();

protected:
    void loadRows() override;
    bool keepsRowsWhenClosed() const override { return true; }

private:
    std::vector<FieldDef> defs_;
};

}  // namespace data
