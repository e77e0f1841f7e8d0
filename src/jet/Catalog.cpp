#include "jet/Catalog.h"

#include <sqlite3.h>

#include "jet/Lexer.h"
#include "jet/Types.h"

namespace jet {

namespace {

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    bool ok() const { return s != nullptr; }
};

std::string text(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

}  // namespace

Catalog::Catalog(sqlite3* db, ViewAnalyzer analyzer) : db_(db), analyzer_(std::move(analyzer)) {}

void Catalog::invalidate() {
    entries_.clear();
    catalogTableChecked_ = false;
    ++generation_;
}

Catalog::Entry& Catalog::entry(std::string_view name) {
    std::string key = sql::lower(name);
    auto it = entries_.find(key);
    if (it != entries_.end())
        return it->second;
    Entry e;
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
        Stmt q(db_, "select 1 from sqlite_master where type = 'table' and name = 'jet_catalog'");
        catalogTableExists_ = q.ok() && sqlite3_step(q.s) == SQLITE_ROW;
        catalogTableChecked_ = true;
    }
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
    e.columnsLoaded = true;
    if (e.kind == Kind::Table) {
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
            types::fromDeclared(text(q.s, 2), sqlite3_column_int(q.s, 5) != 0, c);
            e.columns.push_back(std::move(c));
        }
        e.columnsKnown = true;
        return;
    }
    if (e.kind == Kind::View) {
        std::string key = sql::lower(e.name);
        if (e.jetText && analyzer_ && !analyzing_.count(key)) {
            analyzing_.insert(key);
            try {
                e.columns = analyzer_(*e.jetText);
                e.columnsKnown = true;
            } catch (...) {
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
        sql += "\" limit 0";
        Stmt q(db_, sql.c_str());
        if (!q.ok())
            return;
        int n = sqlite3_column_count(q.s);
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = sqlite3_column_name(q.s, i);
            const char* decl = sqlite3_column_decltype(q.s, i);
            if (decl)
                types::fromDeclared(decl, false, c);
            e.columns.push_back(std::move(c));
        }
        e.columnsKnown = true;
    }
}

const std::vector<Column>* Catalog::columns(std::string_view name) {
    Entry& e = entry(name);
    if (e.kind != Kind::Table && e.kind != Kind::View)
        return nullptr;
    if (!e.columnsLoaded)
        loadColumns(e);
    return e.columnsKnown ? &e.columns : nullptr;
}

}  // namespace jet
