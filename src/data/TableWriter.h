#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Field.h"
#include "jet/Connection.h"
#include "jet/Value.h"

namespace data {

// How the edits of a dataset's rows reach their table: the table and its key, the
// statements that insert, change and delete one row with the values bound, and the new
// key read back. One per dataset and table, found again when the statement changes.
class TableWriter {
public:
    // The writer of `table` on the connection; null when there is no such table.
    static std::shared_ptr<TableWriter> find(jet::Connection& connection, const std::string& table);

    const std::string& table() const { return table_; }
    // The key column: declared, or else the "ID_" column or "ID". Empty: no key, the
    // rows cannot be changed or deleted.
    const std::string& keyName() const { return keyName_; }
    bool hasKey() const { return !keyName_.empty(); }

    // Completes what the statement said of its fields with what the table declares
    // (type, size, scale, key) for the fields that are its columns.
    void describe(std::vector<FieldDef>& fields) const;

    // Inserts a row of the values set (nulls and lookup fields left out, the key too when
    // the table counts it). The key the table gave is written into `values[key]` when
    // the key is a counter or was left null; `key` is -1 when the key is not read.
    void insert(const std::vector<FieldDef>& fields, std::vector<jet::Value>& values,
                int key) const;
    // Writes the changed columns of the row whose key is `keyValue`.
    void update(const std::vector<FieldDef>& fields, const std::vector<jet::Value>& values,
                const std::vector<bool>& changed, const jet::Value& keyValue) const;
    void remove(const jet::Value& keyValue) const;

private:
    TableWriter(jet::Connection& connection, std::string table);
    bool isColumn(const std::string& name) const;

    jet::Connection& connection_;
    std::string table_;
    std::vector<jet::Column> columns_;
    std::string keyName_;
    bool keyAutoIncrement_ = false;
};

}  // namespace data
