#include "jet/Catalog.h"

#include <sqlite3.h>

#include <algorithm>

#include "jet/Lexer.h"
#include "jet/Types.h"

namespace jet {

namespace {

struct Stmt {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves s null, which ok() reports; finalizing null does nothing.
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    bool ok() const { return s != nullptr; }
};

std::string text(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    // A NULL value reads as an empty string.
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

}  // namespace

Catalog::Catalog(sqlite3* db, ViewAnalyzer analyzer) : db_(db), analyzer_(std::move(analyzer)) {}

void Catalog::invalidate() {
    entries_.clear();
    // Whether jet_catalog exists is forgotten too, so a table made since is found on the next
    // lookup.
    catalogTableChecked_ = false;
    ++generation_;
}

Catalog::Entry& Catalog::entry(std::string_view name) {
    // The key is lower case, matching the collate nocase queries: "Tabel" and "TABEL" share one
    // entry.
    std::string key = sql::lower(name);
    auto it = entries_.find(key);
    if (it != entries_.end())
        return it->second;
    Entry e;
    // The name as asked is kept only when the schema has no such table or view; otherwise the
    // stored spelling replaces it.
    e.name = std::string(name);
    {
        Stmt q(db_,
               "select type, name from sqlite_master where type in ('table','view') and name = ?1 "
               "collate nocase");
        if (q.ok()) {
            sqlite3_bind_text(q.s, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(q.s) == SQLITE_ROW) {
                e.kind = text(q.s, 0) == "view" ? Kind::View : Kind::Table;
                e.name = text(q.s, 1);
            }
        }
    }
    if (!catalogTableChecked_) {
        // Checked once per cache lifetime rather than on every lookup.
        Stmt q(db_, "select 1 from sqlite_master where type = 'table' and name = 'jet_catalog'");
        catalogTableExists_ = q.ok() && sqlite3_step(q.s) == SQLITE_ROW;
        catalogTableChecked_ = true;
    }
    // Tables never consult jet_catalog: a procedure lives only there, and a view's Jet text is
    // attached only when SQLite also has that view.
    if (catalogTableExists_ && (e.kind == Kind::View || e.kind == Kind::None)) {
        Stmt q(db_, "select kind, name, jet_text from jet_catalog where name = ?1 collate nocase");
        if (q.ok()) {
            sqlite3_bind_text(q.s, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(q.s) == SQLITE_ROW) {
                std::string kind = text(q.s, 0);
                if (kind == "procedure" && e.kind == Kind::None) {
                    e.kind = Kind::Procedure;
                    e.name = text(q.s, 1);
                    e.jetText = text(q.s, 2);
                } else if (kind == "view" && e.kind == Kind::View) {
                    e.jetText = text(q.s, 2);
                }
            }
        }
    }
    // An unknown name is cached as well, so asking again costs no query.
    return entries_.emplace(key, std::move(e)).first->second;
}

Catalog::Kind Catalog::kind(std::string_view name) {
    return entry(name).kind;
}

std::optional<std::string> Catalog::jetText(std::string_view name) {
    return entry(name).jetText;
}

std::string Catalog::canonicalName(std::string_view name) {
    Entry& e = entry(name);
    return e.kind == Kind::None ? std::string(name) : e.name;
}

void Catalog::loadColumns(Entry& e) {
    // Marked loaded before trying, so a failed load is not retried; columnsKnown stays false and
    // columns() answers null.
    e.columnsLoaded = true;
    if (e.kind == Kind::Table) {
        // Quotes inside the name are doubled: a"b becomes "a""b".
        std::string sql = "pragma table_info(\"";
        for (char c : e.name) {
            if (c == '"')
                sql += '"';
            sql += c;
        }
        sql += "\")";
        Stmt q(db_, sql.c_str());
        if (!q.ok())
            return;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            Column c;
            c.name = text(q.s, 1);
            c.table = e.name;
            // Field 5 of table_info is the column's place in the primary key, 0 when it is not in
            // it.
            types::fromDeclared(text(q.s, 2), sqlite3_column_int(q.s, 5) != 0, c);
            e.columns.push_back(std::move(c));
        }
        e.columnsKnown = true;
        return;
    }
    if (e.kind == Kind::View) {
        std::string key = sql::lower(e.name);
        // analyzing_ stops re-entry: a view whose text leads back to itself would load the same
        // name again; the inner call skips the analyzer and falls through to SQLite's description.
        if (e.jetText && analyzer_ && !analyzing_.count(key)) {
            analyzing_.insert(key);
            try {
                e.columns = analyzer_(*e.jetText);
                e.columnsKnown = true;
            } catch (...) {
                // A failure of the analyzer also falls through to SQLite's description.
                e.columns.clear();
            }
            analyzing_.erase(key);
            if (e.columnsKnown)
                return;
        }
        // A view made outside this layer: names from SQLite, types where it knows them.
        std::string sql = "select * from \"";
        for (char c : e.name) {
            if (c == '"')
                sql += '"';
            sql += c;
        }
        // The statement is only prepared, never stepped; preparing is enough to learn the column
        // names.
        sql += "\" limit 0";
        Stmt q(db_, sql.c_str());
        if (!q.ok())
            return;
        int n = sqlite3_column_count(q.s);
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = sqlite3_column_name(q.s, i);
            // SQLite gives no declared type for computed columns; those keep the Column defaults.
            const char* decl = sqlite3_column_decltype(q.s, i);
            if (decl)
                types::fromDeclared(decl, false, c);
            e.columns.push_back(std::move(c));
        }
        e.columnsKnown = true;
    }
}

namespace {

std::string quoted(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}

}  // namespace

Catalog::TableShape Catalog::tableShape(std::string_view table) {
    TableShape shape;
    std::string name = canonicalName(table);
    bool autoincrement = false;
    {
        Stmt q(db_, "select sql from sqlite_master where type = 'table' and name = ?1");
        if (q.ok()) {
            sqlite3_bind_text(q.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q.s) == SQLITE_ROW)
                autoincrement = sql::lower(text(q.s, 0)).find("autoincrement") != std::string::npos;
        }
    }
    std::vector<std::pair<int, std::string>> keys;
    {
        Stmt q(db_, ("pragma table_info(" + quoted(name) + ")").c_str());
        if (!q.ok())
            return shape;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            std::string col = text(q.s, 1);
            std::string def = quoted(col);
            std::string type = text(q.s, 2);
            if (!type.empty())
                def += " " + type;
            // Fields 3 and 4 are the NOT NULL flag and the default as written in SQL; field 5 is
            // the place in the key, from 1.
            if (sqlite3_column_int(q.s, 3))
                def += " NOT NULL";
            if (sqlite3_column_type(q.s, 4) != SQLITE_NULL)
                def += " DEFAULT " + text(q.s, 4);
            if (int pk = sqlite3_column_int(q.s, 5))
                keys.emplace_back(pk, col);
            shape.columns.emplace_back(col, def);
        }
    }
    // One key column is declared inline; AUTOINCREMENT goes only to an integer one, e.g. "id"
    // INTEGER becomes "id" INTEGER PRIMARY KEY AUTOINCREMENT.
    if (keys.size() == 1) {
        for (auto& [col, def] : shape.columns)
            if (col == keys[0].second) {
                def += " PRIMARY KEY";
                if (autoincrement && sql::lower(def).find(" integer") != std::string::npos)
                    def += " AUTOINCREMENT";
            }
    } else if (keys.size() > 1) {
        // Sorting by place keeps the key's column order: (2,"b"),(1,"a") gives PRIMARY KEY ("a",
        // "b").
        std::sort(keys.begin(), keys.end());
        std::string c = "PRIMARY KEY (";
        for (size_t i = 0; i < keys.size(); ++i)
            c += (i ? ", " : "") + quoted(keys[i].second);
        shape.constraints.push_back(c + ")");
    }
    std::vector<std::string> uniques;
    {
        Stmt q(db_, ("pragma index_list(" + quoted(name) + ")").c_str());
        while (q.ok() && sqlite3_step(q.s) == SQLITE_ROW)
            if (text(q.s, 3) == "u")
                uniques.push_back(text(q.s, 1));
    }
    for (const auto& ix : uniques) {
        Stmt q(db_, ("pragma index_info(" + quoted(ix) + ")").c_str());
        std::string c = "UNIQUE (";
        bool first = true;
        while (q.ok() && sqlite3_step(q.s) == SQLITE_ROW) {
            c += (first ? "" : ", ") + quoted(text(q.s, 2));
            first = false;
        }
        // An index whose columns could not be read adds nothing.
        if (!first)
            shape.constraints.push_back(c + ")");
    }
    return shape;
}

const std::vector<Column>* Catalog::columns(std::string_view name) {
    Entry& e = entry(name);
    if (e.kind != Kind::Table && e.kind != Kind::View)
        return nullptr;
    if (!e.columnsLoaded)
        loadColumns(e);
    // Null both for names that are no table or view and for loads that failed.
    return e.columnsKnown ? &e.columns : nullptr;
}

}  // namespace jet
