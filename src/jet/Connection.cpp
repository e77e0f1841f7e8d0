/*
 * Connects the Jet layer to an SQLite file: opening tunes the handle, registers functions and
 * store checks, and builds a Catalog, a Translator reading it, and a pool of prepared queries.
 * Every Jet text passes through translation(), which caches Translations by text in a
 * least-recently-used list and retranslates any whose catalogue generation is out of date.
 * prepare() turns a one-step translation into a sqlite3 statement, taking queries from the pool,
 * and marks a several-step one to be run by runAll inside a savepoint. Statement binds parameters,
 * steps and turns storage classes into Values by each column's Jet type, while execute, query and
 * scalar wrap prepare, bind and stepping. Whatever may change the schema ends in schemaChanged(),
 * which invalidates the catalogue.
 */
#include "jet/Connection.h"

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <list>
#include <memory>
#include <unordered_map>

#include "jet/Catalog.h"
#include "jet/DateMath.h"
#include "jet/Functions.h"
#include "jet/Lexer.h"
#include "jet/StatementPool.h"
#include "jet/StoreChecks.h"
#include "jet/Translator.h"
#include "jet/Types.h"

namespace jet {

namespace {

// Only the low byte, the primary code, is looked at: extended result codes are switched on at
// open, so for example SQLITE_BUSY_SNAPSHOT arrives here and still maps to Busy.
Error::Kind kindOf(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Error::Kind::Busy;
        case SQLITE_CONSTRAINT:
            return Error::Kind::Constraint;
        case SQLITE_MISUSE:
            return Error::Kind::Misuse;
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
            return Error::Kind::Open;
        default:
            return Error::Kind::Engine;
    }
}

// The engine's error as the layer raises it. Failures of the file itself get a
// plain explanation in front of the engine's words: the user has to act on them.
Error failure(sqlite3* db, int rc, const std::string& message) {
    // a file that may grow no further (no room, a quota, a size limit) is a full disk
    const int sys = db ? sqlite3_system_errno(db) : 0;
    // An I/O error whose system errno shows no room, a file too large or a spent quota is handled
    // as SQLITE_FULL and so gets the disk-full text; without a handle sys is 0 and only rc
    // decides.
    if ((rc & 0xFF) == SQLITE_IOERR && (sys == ENOSPC || sys == EFBIG || sys == EDQUOT))
        rc = SQLITE_FULL;
    switch (rc & 0xFF) {
        case SQLITE_FULL:
            return Error(Error::Kind::Engine,
                         "The disk is full: the change was not saved and the database is as it "
                         "was before it (" +
                             message + ")");
        case SQLITE_READONLY:
            return Error(Error::Kind::Engine,
                         "The database file cannot be written (it is read-only): the change was "
                         "not saved (" +
                             message + ")");
        case SQLITE_IOERR:
            return Error(Error::Kind::Engine,
                         "The database file could not be written or read: the change was not "
                         "saved (" +
                             message + ")");
        // Any other code keeps the engine's message alone, with the kind chosen by kindOf.
        default:
            return Error(kindOf(rc), message);
    }
}

// The message comes from the handle when there is one, as it describes the last failed call on it,
// else from the generic text of rc. Context, usually the Jet text, is cut to 300 characters: a
// 450-character text adds its first 300 and ends in "...)".
[[noreturn]] void raise(sqlite3* db, int rc, std::string_view context = {}) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (!context.empty()) {
        std::string c(context.substr(0, 300));
        msg += " (in: " + c + (context.size() > 300 ? "...)" : ")");
    }
    throw failure(db, rc, msg);
}

// Together with std::equal_to<> in the map, this lets cache.find take a string_view without
// building a std::string for each lookup.
struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// When this many translations are cached, the least recently used is dropped before a new one is
// added.
constexpr size_t kCacheCapacity = 512;

// A committed edit survives a killed program and a lost power supply: the
// write-ahead log is synced at every commit (measured and explained in the
// layer's README). A file that cannot be written keeps the mode it has.
void applyDurability(sqlite3* db, const std::string& path) {
    // WAL is only asked for a file on disk that the handle may write; in-memory, temporary (empty
    // path) and read-only databases keep their journal mode, while synchronous=FULL is set on
    // every handle.
    if (path != ":memory:" && !path.empty() && sqlite3_db_readonly(db, "main") == 0)
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

}  // namespace

// ---------------------------------------------------------------- connection state

struct Connection::Impl {
    // Null while closed; requireOpen turns that into a Misuse error.
    sqlite3* db = nullptr;
    std::string path;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<Translator> translator;

    // generation is the catalogue's generation when the text was translated; lru points at this
    // entry's key in the list, so a hit can move it without searching.
    struct CacheEntry {
        std::shared_ptr<const Translation> t;
        std::uint64_t generation;
        std::list<std::string>::iterator lru;
    };
    // Most recent at the front; each cached text appears exactly once, and the map key is a copy
    // of the list's string.
    std::list<std::string> lru;
    std::unordered_map<std::string, CacheEntry, TransparentHash, std::equal_to<>> cache;
    // Queries prepared before, for statements to use again; made anew with each handle.
    std::shared_ptr<StatementPool> pool;

    OpenMode mode = OpenMode::ReadWrite;

    ~Impl() { closeHandle(); }

    void openHandle();
    void closeHandle();

    void requireOpen() const {
        if (!db)
            throw Error(Error::Kind::Misuse, "The database " + path + " is closed");
    }

    // A hit whose generation matches moves to the front and is shared as it is; a stale one is
    // removed and the text translated again. translate runs before the cache is touched, so a
    // throwing translation leaves the cache as it was.
    std::shared_ptr<const Translation> translation(std::string_view jet) {
        requireOpen();
        auto it = cache.find(jet);
        if (it != cache.end()) {
            if (it->second.generation == catalog->generation()) {
                // splice relinks the node without invalidating iterators, so the iterators stored
                // in other entries stay valid.
                if (it->second.lru != lru.begin())
                    lru.splice(lru.begin(), lru, it->second.lru);
                return it->second.t;
            }
            lru.erase(it->second.lru);
            cache.erase(it);
        }
        auto t = std::make_shared<const Translation>(translator->translate(jet));
        // The map entry is erased through lru.back() before the list node goes; popping first
        // would leave nothing to look the key up by.
        if (cache.size() >= kCacheCapacity) {
            cache.erase(lru.back());
            lru.pop_back();
        }
        lru.emplace_front(jet);
        cache.emplace(lru.front(), CacheEntry{t, catalog->generation(), lru.begin()});
        return t;
    }

    // After close the catalogue is gone, so there is nothing to invalidate.
    void schemaChanged() {
        if (catalog)
            catalog->invalidate();
    }

    // The error text sqlite3_exec hands back must be released with sqlite3_free; without one the
    // generic text of rc is used.
    void exec(const std::string& sql) {
        requireOpen();
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string m = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            throw failure(db, rc, m);
        }
    }

    // The statements that create the indexes of a table.
    void saveIndexes(const std::string& table, std::vector<std::string>& out) {
        // Collects the CREATE INDEX text of each index on the table, matching its name
        // case-insensitively. Indexes made by UNIQUE or PRIMARY KEY constraints have no sql and
        // are left out, since rebuilding the table makes them again. If the query cannot be
        // prepared nothing is collected, and finalizing a null statement does nothing.
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db,
                               "select sql from sqlite_master where type = 'index' and tbl_name = "
                               "?1 collate nocase and sql is not null",
                               -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(q) == SQLITE_ROW)
                out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        }
        sqlite3_finalize(q);
    }

    // Runs a translation of several SQLite statements as one unit.
    std::int64_t runAll(const Translation& t, std::string_view jet) {
        exec("SAVEPOINT jet_unit");
        std::vector<std::string> indexes;
        std::int64_t changes = 0;
        try {
            for (const auto& step : t.steps) {
                if (step.kind == Step::Kind::RestoreIndexes) {
                    for (const auto& ix : indexes)
                        exec(ix);
                    continue;
                }
                if (step.kind == Step::Kind::SaveIndexes) {
                    saveIndexes(step.text, indexes);
                    continue;
                }
                const std::string& s = step.text;
                sqlite3_stmt* st = nullptr;
                // Each step is prepared only when reached, so it sees the schema the steps before
                // it left; failures carry the Jet text, not the SQLite step.
                int rc = sqlite3_prepare_v2(db, s.c_str(), int(s.size()), &st, nullptr);
                if (rc != SQLITE_OK)
                    raise(db, rc, jet);
                // Rows a step returns are stepped through and discarded.
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                }
                if (rc != SQLITE_DONE) {
                    std::string m = sqlite3_errmsg(db);
                    sqlite3_finalize(st);
                    throw failure(db, rc, m + " (in: " + std::string(jet.substr(0, 300)) + ")");
                }
                // Overwritten by each step, so only the last statement's change count survives.
                changes = sqlite3_changes64(db);
                sqlite3_finalize(st);
            }
            exec("RELEASE jet_unit");
        } catch (...) {
            // Undoes every step and ends the savepoint, and turns legacy_alter_table off again in
            // case a step had turned it on. Errors are ignored here because the first exception is
            // the one rethrown.
            sqlite3_exec(db,
                         "ROLLBACK TO jet_unit; RELEASE jet_unit; PRAGMA legacy_alter_table = OFF",
                         nullptr, nullptr, nullptr);
            // The catalogue is invalidated after a failed schema unit as well as after a
            // successful one.
            if (t.changesSchema)
                schemaChanged();
            throw;
        }
        if (t.changesSchema)
            schemaChanged();
        return t.action == Translation::Action::Schema ? 0 : changes;
    }
};

// ---------------------------------------------------------------- statement

struct Statement::Impl {
    // The connection's state, read for its handle, catalogue and schemaChanged.
    Connection::Impl* conn = nullptr;
    std::shared_ptr<const Translation> t;
    std::string jet;
    // Stays null for a several-step statement, which only runAll can run.
    sqlite3_stmt* stmt = nullptr;
    std::vector<Column> columns;
    bool multi = false;
    bool done = false;  // stepped to the end: next() stays false until reset()
    // A query goes back to the pool it may have come from, while that pool lasts.
    std::weak_ptr<StatementPool> pool;
    // The catalogue generation when the statement was taken from the pool, handed back with it.
    std::uint64_t generation = 0;

    // A statement from a pool that still exists goes back to it under its SQL text and generation;
    // prepare sets pool only for queries, so every other statement is finalized here.
    ~Impl() {
        if (stmt) {
            if (auto p = pool.lock()) {
                p->giveBack(t->steps[0].text, stmt, generation);
                return;
            }
        }
        sqlite3_finalize(stmt);
    }

    // Each result column takes the first description that is found: the base table's column from
    // the catalogue, matched case-insensitively by origin name; the translation's column, if it
    // knew as many columns as SQLite reports and this one's type; else the declared type. Name and
    // table always come from SQLite. In "select id, x+1 as y from t", id copies t's column and y,
    // having no table, loses any key and counter flags.
    void describe() {
        int n = sqlite3_column_count(stmt);
        columns.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            Column& c = columns[size_t(i)];
            const char* name = sqlite3_column_name(stmt, i);
            const char* table = sqlite3_column_table_name(stmt, i);
            const char* origin = sqlite3_column_origin_name(stmt, i);
            bool done = false;
            if (table && origin) {
                if (const auto* cols = conn->catalog->columns(table)) {
                    for (const auto& tc : *cols)
                        if (sql::iequals(tc.name, origin)) {
                            c = tc;
                            done = true;
                            break;
                        }
                }
            }
            if (!done && t->columnsKnown && t->columns.size() == size_t(n) &&
                t->columns[size_t(i)].type != ColumnType::Unknown) {
                c = t->columns[size_t(i)];
                done = true;
            }
            if (!done) {
                const char* decl = sqlite3_column_decltype(stmt, i);
                if (decl)
                    types::fromDeclared(decl, false, c);
            }
            c.name = name ? name : "";
            c.table = table ? table : "";
            if (!table) {
                c.primaryKey = false;
                c.autoIncrement = false;
            }
        }
    }

    // A several-step statement has no sqlite3 statement, so reading rows from it is refused.
    void check() const {
        if (multi)
            throw Error(Error::Kind::Misuse, "This statement has no rows to read");
    }
};

Statement::Statement(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

const std::vector<std::string>& Statement::parameterNames() const {
    return impl_->t->parameters;
}

// A leading colon is dropped and the name matched case-insensitively against the translation's
// parameters; the parameter's own spelling, with the colon, then finds the SQLite slot. Unknown
// names and several-step statements are ignored without error.
void Statement::bind(std::string_view name, const Value& v) {
    if (!name.empty() && name[0] == ':')
        name.remove_prefix(1);
    if (impl_->multi || !impl_->stmt)
        return;
    // new values take effect from the next run
    sqlite3_reset(impl_->stmt);
    // Resetting first lets new values be bound while a run is half read; the next run starts from
    // the first row.
    impl_->done = false;
    const std::string* canonical = nullptr;
    for (const auto& p : impl_->t->parameters)
        if (sql::iequals(p, name))
            canonical = &p;
    if (!canonical)
        return;
    std::string key = ":" + *canonical;
    int idx = sqlite3_bind_parameter_index(impl_->stmt, key.c_str());
    if (idx == 0)
        return;
    sqlite3_stmt* s = impl_->stmt;
    int rc = SQLITE_OK;
    switch (v.type()) {
        case Value::Type::Null:
            rc = sqlite3_bind_null(s, idx);
            break;
        case Value::Type::Bool:
            // True binds as -1, false as 0.
            rc = sqlite3_bind_int(s, idx, v.toBool() ? -1 : 0);
            break;
        case Value::Type::Int:
            rc = sqlite3_bind_int64(s, idx, v.toInt());
            break;
        case Value::Type::Double:
            rc = sqlite3_bind_double(s, idx, v.toDouble());
            break;
        case Value::Type::Date: {
            // Dates go in as ISO text.
            std::string iso = v.toDate().toIso();
            rc = sqlite3_bind_text(s, idx, iso.c_str(), int(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Type::Text: {
            std::string t = v.toText();
            rc = sqlite3_bind_text(s, idx, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Type::Blob: {
            // The blob's bytes are read through toText and bound as a blob.
            std::string b = v.toText();
            rc = sqlite3_bind_blob(s, idx, b.data(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    if (rc != SQLITE_OK)
        raise(impl_->conn->db, rc);
}

void Statement::bind(const Params& params) {
    for (const auto& [n, v] : params)
        bind(n, v);
}

// Sets every parameter to NULL; the statement is not reset.
void Statement::clearBindings() {
    if (impl_->stmt)
        sqlite3_clear_bindings(impl_->stmt);
}

// Once SQLITE_DONE has been seen, done keeps next() false without stepping, since a further
// sqlite3_step would start the query again from its first row.
bool Statement::next() {
    impl_->check();
    if (impl_->done)
        return false;
    int rc = sqlite3_step(impl_->stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        impl_->done = true;
        // A schema statement stepped to the end invalidates the catalogue, as execute() does.
        if (impl_->t->changesSchema)
            impl_->conn->schemaChanged();
        return false;
    }
    std::string msg = sqlite3_errmsg(impl_->conn->db);
    // Reset before throwing so the statement can run again.
    sqlite3_reset(impl_->stmt);
    throw failure(impl_->conn->db, rc, msg + " (in: " + impl_->jet.substr(0, 300) + ")");
}

int Statement::columnCount() const {
    return int(impl_->columns.size());
}

const Column& Statement::column(int index) const {
    if (index < 0 || size_t(index) >= impl_->columns.size())
        throw Error(Error::Kind::Misuse, "Column index out of range: " + std::to_string(index));
    return impl_->columns[size_t(index)];
}

// column() checks the index first, so the SQLite calls below see only valid indexes. The Jet type
// decides the Value: a Bool column turns text through toBool and numbers by being non-zero;
// DateTime text is parsed or else returned as text, and numbers are read as serial dates; integer
// types turn a float of 3.0 into 3 but keep 3.5; Decimal and Double turn integer 7 into 7.0; Text
// and Memo read anything but a blob as text, so 42 becomes "42".
Value Statement::value(int index) const {
    const Column& c = column(index);
    sqlite3_stmt* s = impl_->stmt;
    int st = sqlite3_column_type(s, index);
    if (st == SQLITE_NULL)
        return Value::null();
    auto text = [&]() {
        const unsigned char* p = sqlite3_column_text(s, index);
        return std::string(reinterpret_cast<const char*>(p),
                           size_t(sqlite3_column_bytes(s, index)));
    };
    auto plain = [&]() -> Value {
        switch (st) {
            case SQLITE_INTEGER:
                return Value::integer(sqlite3_column_int64(s, index));
            case SQLITE_FLOAT:
                return Value::real(sqlite3_column_double(s, index));
            case SQLITE_BLOB: {
                const void* p = sqlite3_column_blob(s, index);
                return Value::blob(std::string(static_cast<const char*>(p),
                                               size_t(sqlite3_column_bytes(s, index))));
            }
            default:
                return Value::text(text());
        }
    };
    switch (c.type) {
        case ColumnType::Bool:
            if (st == SQLITE_TEXT) {
                Value v = Value::text(text());
                return Value::boolean(v.toBool());
            }
            // Integers, floats and blobs alike are read as a double and compared with zero.
            return Value::boolean(sqlite3_column_double(s, index) != 0);
        case ColumnType::DateTime: {
            if (st == SQLITE_TEXT) {
                DateTime d;
                if (date_math::parseAny(text(), d))
                    return Value::date(d);
                return Value::text(text());
            }
            if (st == SQLITE_INTEGER || st == SQLITE_FLOAT)
                return Value::date(DateTime::fromSerial(sqlite3_column_double(s, index)));
            return plain();
        }
        case ColumnType::Counter:
        case ColumnType::Integer:
        case ColumnType::SmallInt:
            if (st == SQLITE_FLOAT) {
                double d = sqlite3_column_double(s, index);
                // The float is taken as an integer only when the round trip through int64 keeps it
                // equal.
                if (d == double(std::int64_t(d)))
                    return Value::integer(std::int64_t(d));
            }
            return plain();
        case ColumnType::Decimal:
        case ColumnType::Double:
            if (st == SQLITE_INTEGER)
                return Value::real(double(sqlite3_column_int64(s, index)));
            return plain();
        case ColumnType::Text:
        case ColumnType::Memo:
            if (st == SQLITE_BLOB)
                return plain();
            return Value::text(text());
        default:
            return plain();
    }
}

// A one-step statement is reset first so it always runs from the start, even after next() read
// part of it, and reset again afterwards so it holds nothing open. Only a Modify action reports
// changed rows; queries and schema statements give 0.
std::int64_t Statement::execute() {
    if (impl_->multi)
        return impl_->conn->runAll(*impl_->t, impl_->jet);
    sqlite3_reset(impl_->stmt);
    impl_->done = false;
    int rc;
    while ((rc = sqlite3_step(impl_->stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        std::string msg = sqlite3_errmsg(impl_->conn->db);
        sqlite3_reset(impl_->stmt);
        throw failure(impl_->conn->db, rc, msg + " (in: " + impl_->jet.substr(0, 300) + ")");
    }
    sqlite3_reset(impl_->stmt);
    if (impl_->t->changesSchema)
        impl_->conn->schemaChanged();
    if (impl_->t->action == Translation::Action::Modify)
        return sqlite3_changes64(impl_->conn->db);
    return 0;
}

void Statement::reset() {
    if (impl_->stmt)
        sqlite3_reset(impl_->stmt);
    impl_->done = false;
}

// ---------------------------------------------------------------- result

int Result::columnIndex(std::string_view name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (sql::iequals(columns[i].name, name))
            return int(i);
    return -1;
}

// ---------------------------------------------------------------- connection

Connection::Connection() : impl_(std::make_unique<Impl>()) {}
Connection::~Connection() = default;

namespace {

// A connection belongs to the thread that opened it (nothing here shares one between
// threads), so SQLite need not lock it around every call: reading a row's columns took a
// mutex per value.
int openFlags(Connection::OpenMode mode) {
    // ReadWriteCreate is the only mode that may create the file.
    const int access = mode == Connection::OpenMode::ReadOnly ? SQLITE_OPEN_READONLY
                       : mode == Connection::OpenMode::ReadWrite
                           ? SQLITE_OPEN_READWRITE
                           : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return access | SQLITE_OPEN_NOMUTEX;
}

}  // namespace

void Connection::Impl::openHandle() {
    // A missing file is reported plainly before SQLite is asked; only the creating mode and
    // in-memory databases skip the check.
    if (mode != OpenMode::ReadWriteCreate && path != ":memory:") {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            throw Error(Error::Kind::Open, "Database file not found: " + path);
    }
    // Nothing here reads SQLite's memory statistics; keeping them takes a global lock
    // on every allocation. (Only possible before SQLite's first use; later it is refused
    // and the statistics stay.)
    static const bool noMemoryStatistics = [] {
        return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    }();
    (void)noMemoryStatistics;
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, openFlags(mode), nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close_v2(handle);
        throw Error(Error::Kind::Open, "Cannot open database " + path + ": " + msg);
    }
    // Extended codes are why kindOf and failure look only at the low byte.
    sqlite3_extended_result_codes(handle, 1);
    // A locked database is retried for up to 3000 ms before SQLITE_BUSY is returned.
    sqlite3_busy_timeout(handle, 3000);
    // With double-quoted strings turned off in DML and DDL, a double-quoted name is always an
    // identifier and never falls back to a string literal.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerFunctions(handle);
    registerStoreChecks(handle);
    // the first read tells a database from any other file
    rc = sqlite3_exec(handle, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(handle);
        sqlite3_close_v2(handle);
        // a file that is locked or is no database: both fail the open
        throw Error(Error::Kind::Open, "Cannot open database " + path + ": " + msg);
    }
    // Journal mode and syncing are set only once the file has proved to be a database.
    applyDurability(handle, path);
    db = handle;
    // The analyzer captures the raw Impl and reads translator only when called, so the catalogue
    // can be built before the translator that takes a reference to it.
    Impl* raw = this;
    catalog = std::make_unique<Catalog>(
        db, [raw](const std::string& text) { return raw->translator->analyzeSelect(text); });
    translator = std::make_unique<Translator>(*catalog);
    // A pool for each handle: queries prepared on a handle are not used on another.
    pool = std::make_shared<StatementPool>();
}

// Cached translations and the translator go before the catalogue they were built from, and the
// pool before the handle; sqlite3_close_v2 defers the close until statements still held elsewhere
// are finalized.
void Connection::Impl::closeHandle() {
    cache.clear();
    lru.clear();
    translator.reset();
    catalog.reset();
    pool.reset();  // its statements are finalized; those in use finalize themselves
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

// If opening throws, the half-built connection is destroyed and nothing is returned.
std::unique_ptr<Connection> Connection::open(const std::string& path, OpenMode mode) {
    std::unique_ptr<Connection> c(new Connection());
    c->impl_->path = path;
    c->impl_->mode = mode;
    c->impl_->openHandle();
    return c;
}

void Connection::close() {
    impl_->closeHandle();
}

// The handle, catalogue, translator, pool and translation cache are all made anew.
void Connection::reopen() {
    impl_->closeHandle();
    impl_->openHandle();
}

bool Connection::isOpen() const {
    return impl_->db != nullptr;
}

const std::string& Connection::path() const {
    return impl_->path;
}
sqlite3* Connection::handle() const {
    return impl_->db;
}

// Joins only the Run steps, separated by ";\n": steps "A" and "B" give "A;\nB", and SaveIndexes or
// RestoreIndexes steps leave no text.
std::string Connection::translate(std::string_view jetSql) {
    auto t = impl_->translation(jetSql);
    std::string out;
    for (const auto& s : t->steps) {
        if (s.kind != Step::Kind::Run)
            continue;
        if (!out.empty())
            out += ";\n";
        out += s.text;
    }
    return out;
}

// Prepared queries in the pool go too, so the next prepare of any text prepares it afresh.
void Connection::clearTranslationCache(bool catalogueToo) {
    impl_->cache.clear();
    impl_->lru.clear();
    if (impl_->pool)
        impl_->pool->clear();
    if (catalogueToo && impl_->catalog)
        impl_->catalog->invalidate();
}

// A several-step translation is returned without a sqlite3 statement. Only queries that do not
// change the schema are taken from the pool, under the current generation, and only they are given
// back when destroyed.
Statement Connection::prepare(std::string_view jetSql) {
    auto im = std::make_unique<Statement::Impl>();
    im->conn = impl_.get();
    im->t = impl_->translation(jetSql);
    im->jet = std::string(jetSql);
    if (!im->t->single()) {
        im->multi = true;
        return Statement(std::move(im));
    }
    const std::string& s = im->t->steps[0].text;
    if (im->t->action == Translation::Action::Query && !im->t->changesSchema) {
        im->generation = impl_->catalog->generation();
        im->stmt = impl_->pool->take(s, im->generation);
        im->pool = impl_->pool;
    }
    if (!im->stmt) {
        int rc = sqlite3_prepare_v3(impl_->db, s.c_str(), int(s.size()), 0, &im->stmt, nullptr);
        if (rc != SQLITE_OK)
            raise(impl_->db, rc, jetSql);
    }
    // SQLite succeeds with no statement when the text holds only spaces or comments.
    if (!im->stmt)
        throw Error(Error::Kind::Syntax, "Empty statement");
    im->describe();
    return Statement(std::move(im));
}

std::int64_t Connection::execute(std::string_view jetSql, const Params& params) {
    Statement st = prepare(jetSql);
    st.bind(params);
    return st.execute();
}

// Every row is read into memory; a several-step statement is run and gives an empty Result.
Result Connection::query(std::string_view jetSql, const Params& params) {
    Statement st = prepare(jetSql);
    st.bind(params);
    Result r;
    if (st.impl_->multi) {
        st.execute();
        return r;
    }
    r.columns = st.impl_->columns;
    const int n = st.columnCount();
    while (st.next()) {
        std::vector<Value> row;
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            row.push_back(st.value(i));
        r.rows.push_back(std::move(row));
    }
    return r;
}

// A statement without result columns is executed and gives null; otherwise the first column of the
// first row is returned, or null when there is no row, and later rows are never read.
Value Connection::scalar(std::string_view jetSql, const Params& params) {
    Statement st = prepare(jetSql);
    st.bind(params);
    if (st.impl_->multi) {
        st.execute();
        return Value::null();
    }
    if (st.columnCount() == 0) {
        st.execute();
        return Value::null();
    }
    if (!st.next())
        return Value::null();
    Value v = st.value(0);
    return v;
}

// 0 while the connection is closed.
std::int64_t Connection::lastInsertId() const {
    return impl_->db ? sqlite3_last_insert_rowid(impl_->db) : 0;
}

void Connection::begin() {
    impl_->exec("BEGIN");
}
void Connection::commit() {
    impl_->exec("COMMIT");
}
void Connection::rollback() {
    impl_->exec("ROLLBACK");
    impl_->schemaChanged();  // schema statements of the transaction are undone too
}
bool Connection::inTransaction() const {
    return impl_->db && sqlite3_get_autocommit(impl_->db) == 0;
}
// Only a text beginning with "ROLLBACK" as written, which includes "ROLLBACK TO", invalidates the
// catalogue.
void Connection::executeControl(const std::string& sqliteControl) {
    impl_->exec(sqliteControl);
    if (sqliteControl.rfind("ROLLBACK", 0) == 0)
        impl_->schemaChanged();
}

// The catalogue reports its own table and sqlite_sequence as tables; both are hidden from callers
// here.
bool Connection::tableExists(std::string_view name) {
    impl_->requireOpen();
    return impl_->catalog->kind(name) == Catalog::Kind::Table &&
           !sql::iequals(name, Catalog::kTable) && !sql::iequals(name, "sqlite_sequence");
}
bool Connection::viewExists(std::string_view name) {
    impl_->requireOpen();
    return impl_->catalog->kind(name) == Catalog::Kind::View;
}
bool Connection::procedureExists(std::string_view name) {
    impl_->requireOpen();
    return impl_->catalog->kind(name) == Catalog::Kind::Procedure;
}

// False when the table is unknown or its columns cannot be worked out.
bool Connection::columnExists(std::string_view table, std::string_view column) {
    impl_->requireOpen();
    const auto* cols = impl_->catalog->columns(table);
    if (!cols)
        return false;
    for (const auto& c : *cols)
        if (sql::iequals(c.name, column))
            return true;
    return false;
}

std::vector<Column> Connection::tableColumns(std::string_view table) {
    impl_->requireOpen();
    const auto* cols = impl_->catalog->columns(table);
    return cols ? *cols : std::vector<Column>{};
}

namespace {
// Reads the first column of each row as text; a query that fails to prepare raises with the
// handle's message.
std::vector<std::string> names(sqlite3* db, const char* sql) {
    std::vector<std::string> out;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) != SQLITE_OK)
        raise(db, SQLITE_ERROR);
    while (sqlite3_step(q) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    return out;
}
}  // namespace

// The backslashes make _ a plain character in LIKE, where it matches any one character: without
// them 'sqlite_%' would also hide a user table named "sqliteA1".
std::vector<std::string> Connection::tableNames() {
    impl_->requireOpen();
    return names(
        impl_->db,
        "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape "
        "'\\' "
        "and name <> 'jet_catalog' and name not like '\\_jet\\_%' escape '\\' order by name");
}

// Every view SQLite holds, by name, with none left out.
std::vector<std::string> Connection::viewNames() {
    impl_->requireOpen();
    return names(impl_->db, "select name from sqlite_master where type = 'view' order by name");
}

}  // namespace jet
