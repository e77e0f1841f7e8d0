/*
 * Keeps the program's field definitions in defs_ and the rows in a RowStore reached through
 * store(). Changing definitions while closed drops the store. loadRows keeps an existing store
 * whose column count still matches, so rows outlive close and open.
 */
#include "data/MemTable.h"

#include "data/RowStore.h"

namespace data {

void MemTable::addField(std::string name, jet::ColumnType type, int size) {
    if (isActive())
        throw Error("fields of an open memory table cannot be changed");
    FieldDef d;
    d.name = std::move(name);
    d.type = type;
    d.size = size;
    defs_.push_back(std::move(d));
    store().reset();
}

void MemTable::clearFields() {
    if (isActive())
        throw Error("fields of an open memory table cannot be changed");
    defs_.clear();
    store().reset();
}

void MemTable::loadRows() {
    setFieldDefs(defs_);
    if (!store() || store()->columns() != static_cast<int>(defs_.size()))
        store() = std::make_shared<RowStore>(static_cast<int>(defs_.size()));
}

void MemTable::appendRecord(const std::vector<jet::Value>& values) {
    if (!append())
        return;
    // Extra values are ignored and missing ones stay null.
    const int n = std::min<int>(fieldCount(), static_cast<int>(values.size()));
    for (int i = 0; i < n; ++i)
        field(i).setValue(values[static_cast<std::size_t>(i)]);
    post();
}

void MemTable::emptyTable() {
    if (!isActive()) {
        store().reset();
        return;
    }
    checkBrowseMode();
    // A fresh store replaces all rows at once instead of deleting them one by one.
    store() = std::make_shared<RowStore>(fieldCount());
    resetOrder();
    rowsReplaced();
}

}  // namespace data
