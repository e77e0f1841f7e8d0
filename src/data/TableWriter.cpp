/*
 * Builds and runs the insert, update and delete statements for one table's rows. The constructor
 * reads the table's columns once and picks the key column. Each statement then names only fields
 * that are such columns, wraps each name with bracket and binds the values as numbered :vN
 * parameters. find returns null for an empty or absent table name. The writer holds a reference to
 * the connection, which must outlive it.
 */
#include "data/TableWriter.h"

#include "data/Compare.h"
#include "data/StatementText.h"

namespace data {

TableWriter::TableWriter(jet::Connection& connection, std::string table)
    : connection_(connection), table_(std::move(table)) {
    columns_ = connection_.tableColumns(table_);
    // The first column declared as primary key or counter is the key; its counter flag later
    // decides whether insert leaves the key out.
    for (const auto& c : columns_)
        if (c.primaryKey || c.autoIncrement) {
            keyName_ = c.name;
            keyAutoIncrement_ = c.autoIncrement;
            break;
        }
    if (keyName_.empty()) {
        // A table whose key is not declared: the "ID_" column or "ID".
        for (const auto& c : columns_)
            if (sameNameNoCase(c.name, "id") ||
                (c.name.size() > 3 && sameNameNoCase(c.name.substr(0, 3), "id_"))) {
                keyName_ = c.name;
                break;
            }
    }
}

std::shared_ptr<TableWriter> TableWriter::find(jet::Connection& connection,
                                               const std::string& table) {
    if (table.empty() || !connection.tableExists(table))
        return nullptr;
    // Built with new because the constructor is private, which make_shared could not reach.
    return std::shared_ptr<TableWriter>(new TableWriter(connection, table));
}

bool TableWriter::isColumn(const std::string& name) const {
    for (const auto& c : columns_)
        if (sameNameNoCase(c.name, name))
            return true;
    return false;
}

void TableWriter::describe(std::vector<FieldDef>& fields) const {
    // Only blank parts of each field are filled: a type, size, precision, scale or table the
    // statement already gave wins, and the key and counter flags are only ever added, never
    // cleared.
    for (FieldDef& d : fields)
        for (const jet::Column& c : columns_)
            if (sameNameNoCase(c.name, d.name)) {
                if (d.type == jet::ColumnType::Unknown)
                    d.type = c.type;
                if (d.size == 0)
                    d.size = c.size;
                if (d.precision == 0)
                    d.precision = c.precision;
                if (d.scale == 0)
                    d.scale = c.scale;
                if (d.table.empty())
                    d.table = table_;
                d.key = d.key || sameNameNoCase(c.name, keyName_);
                d.autoIncrement = d.autoIncrement || c.autoIncrement;
            }
}

void TableWriter::insert(const std::vector<FieldDef>& fields, std::vector<jet::Value>& values,
                         int key) const {
    jet::Params params;
    std::string names, places;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool isKey = static_cast<int>(i) == key;
        // Lookup fields, names that are not columns and null values are left out of the statement,
        // so the table's own defaults apply to those columns.
        if (fields[i].lookup || !isColumn(fields[i].name) || values[i].isNull())
            continue;
        if (isKey && keyAutoIncrement_)
            continue;
        // Place names count the parameters bound so far, so they run v0, v1, ... without gaps even
        // when fields are skipped.
        const std::string place = "v" + std::to_string(params.size());
        names += (names.empty() ? "" : ", ") + bracket(fields[i].name);
        places += (places.empty() ? ":" : ", :") + place;
        params.emplace_back(place, values[i]);
    }
    if (names.empty()) {
        // A row with nothing set: name one column that is not the key.
        for (const auto& c : columns_)
            if (!sameNameNoCase(c.name, keyName_)) {
                // The statement then reads "insert into [T] ([C]) values (null)".
                names = bracket(c.name);
                places = "null";
                break;
            }
    }
    connection_.execute(
        "insert into " + bracket(table_) + " (" + names + ") values (" + places + ")", params);
    // The new key is read back only when the caller asked for it (key >= 0) and either the table
    // counts it or the row gave none; a key the row set itself is kept.
    if (key >= 0 && (keyAutoIncrement_ || values[static_cast<std::size_t>(key)].isNull()))
        values[static_cast<std::size_t>(key)] = jet::Value::integer(connection_.lastInsertId());
}

void TableWriter::update(const std::vector<FieldDef>& fields, const std::vector<jet::Value>& values,
                         const std::vector<bool>& changed, const jet::Value& keyValue) const {
    jet::Params params;
    std::string sets;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Only changed, non-lookup fields that are table columns are set; with none, no statement
        // runs.
        if (!changed[i] || fields[i].lookup || !isColumn(fields[i].name))
            continue;
        const std::string place = "v" + std::to_string(params.size());
        sets += (sets.empty() ? "" : ", ") + bracket(fields[i].name) + " = :" + place;
        params.emplace_back(place, values[i]);
    }
    if (sets.empty())
        return;
    // The key is bound last under its own name "key", apart from the numbered places.
    params.emplace_back("key", keyValue);
    connection_.execute(
        "update " + bracket(table_) + " set " + sets + " where " + bracket(keyName_) + " = :key",
        params);
}

void TableWriter::remove(const jet::Value& keyValue) const {
    // Deletes by the key column alone, so every row holding that key value is removed.
    connection_.execute(
        "delete from " + bracket(table_) + " where " + bracket(keyName_) + " = :key",
        {{"key", keyValue}});
}

}  // namespace data
