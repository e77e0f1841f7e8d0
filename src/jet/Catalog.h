#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "jet/Column.h"

struct sqlite3;

namespace jet {

// What the layer knows of the database's tables, views and procedures. Table columns come
// from the SQLite schema (their declared types are Jet types); views and procedures keep
// their Jet text in the table jet_catalog.
class Catalog {
public:
    static constexpr const char* kTable = "jet_catalog";
    enum class Kind { None, Table, View, Procedure };

    // viewColumns works out the columns of a view from its Jet text.
    using ViewAnalyzer = std::function<std::vector<Column>(const std::string& jetText)>;

    Catalog(sqlite3* db, ViewAnalyzer analyzer);

    Kind kind(std::string_view name);
    // Columns of a table or view; nullptr when the name is unknown or its columns cannot be
    // worked out.
    const std::vector<Column>* columns(std::string_view name);

    // How a table declares itself, read from SQLite, to build it again with one column
    // changed: each column's definition (declared type, not null, default, key) by name,
    // then the table's key and unique constraints.
    struct TableShape {
        std::vector<std::pair<std::string, std::string>> columns;  // name, definition
        std::vector<std::string> constraints;  // "PRIMARY KEY (...)", "UNIQUE (...)"
    };
    TableShape tableShape(std::string_view table);
    // The Jet text of a view or procedure kept in the catalogue.
    std::optional<std::string> jetText(std::string_view name);
    std::string canonicalName(std::string_view name);  // as stored, or the argument

    // Forget everything after a change of the schema.
    void invalidate();
    std::uint64_t generation() const { return generation_; }

private:
    struct Entry {
        Kind kind = Kind::None;
        std::string name;
        bool columnsLoaded = false;
        bool columnsKnown = false;
        std::vector<Column> columns;
        std::optional<std::string> jetText;
    };
    Entry& entry(std::string_view name);
    void loadColumns(Entry& e);

    sqlite3* db_;
    ViewAnalyzer analyzer_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_set<std::string> analyzing_;
    std::uint64_t generation_ = 1;
    bool catalogTableChecked_ = false;
    bool catalogTableExists_ = false;
};

}  // namespace jet
