#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jet/Column.h"
#include "jet/Error.h"
#include "jet/Value.h"

struct sqlite3;

namespace jet {

class Connection;
class Translator;

// Named parameter values: {":ID_Object", Value::integer(5)} (the colon is optional).
using Params = std::vector<std::pair<std::string, Value>>;

// A translated, prepared statement. Rows are read with next(); values of the
// current row with value(). Parameters are the named ":Name" places of the Jet text.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    const std::vector<std::string>& parameterNames()
        const;  // without the colon, in order of first use
    void bind(std::string_view name, const Value& value);  // unknown names are ignored
    void bind(const Params& params);
    void clearBindings();

    // Steps to the next row; false at the end. Throws jet::Error on failure.
    bool next();
    int columnCount() const;
    const Column& column(int index) const;
    Value value(int index) const;
    // Runs a statement without rows to its end; returns the rows affected.
    std::int64_t execute();
    void reset();

    struct Impl;

private:
    friend class Connection;
    explicit Statement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// All rows of a statement, read at once.
struct Result {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
    int columnIndex(std::string_view name) const;  // case-insensitive, -1 when absent
};

// One connection to one database file. Accepts Jet SQL and runs it on SQLite
// with Jet's meaning.
class Connection {
public:
    enum class OpenMode { ReadWrite, ReadWriteCreate, ReadOnly };

    // Throws jet::Error (Kind::Open) with a clear message when the file is
    // missing (and not created), locked or not a database.
    static std::unique_ptr<Connection> open(const std::string& path,
                                            OpenMode mode = OpenMode::ReadWrite);
    ~Connection();

    const std::string& path() const;

    // Closes the file and opens it again (around a copy of the file), keeping this
    // object: whoever holds it goes on with the same connection. While closed, every
    // statement raises jet::Error (Kind::Misuse). reopen() throws like open().
    void close();
    void reopen();
    bool isOpen() const;

    Statement prepare(std::string_view jetSql);
    // Runs any statement (DDL, DML, Create procedure, Execute, ...); returns the rows affected.
    std::int64_t execute(std::string_view jetSql, const Params& params = {});
    // Runs a statement and returns all its rows.
    Result query(std::string_view jetSql, const Params& params = {});
    // The first column of the first row, or null when there is no row.
    Value scalar(std::string_view jetSql, const Params& params = {});

    // The SQLite text a Jet statement becomes (cached by statement text).
    std::string translate(std::string_view jetSql);
    // Forgets the cached translations; with the catalogue too, what the layer knows of the
    // tables and views is read again from the file (after a change made outside the layer).
    void clearTranslationCache(bool catalogueToo = false);

    std::int64_t lastInsertId() const;

    // Plain transaction control; user actions use the jet::Transaction scope.
    void begin();
    void commit();
    void rollback();
    // True between begin() and commit()/rollback().
    bool inTransaction() const;
    // Runs a transaction-control statement (SAVEPOINT, RELEASE, ROLLBACK TO)
    // as given; for jet::Transaction.
    void executeControl(const std::string& sqliteControl);

    // Catalogue.
    bool tableExists(std::string_view name);
    bool viewExists(std::string_view name);
    bool procedureExists(std::string_view name);
    bool columnExists(std::string_view table, std::string_view column);
    std::vector<Column> tableColumns(std::string_view table);
    std::vector<std::string> tableNames();
    std::vector<std::string> viewNames();

    // Writes a consistent copy of the whole database to a new file at `path` (an existing
    // file there is replaced). A read transaction is held while it is written, so no writer
    // can be half-way through. A database kept with a rollback journal is copied byte for
    // byte; one that keeps committed pages in a write-ahead log is copied through the
    // engine's online backup, which includes what is still in the log, and the copy is a
    // single file. Throws jet::Error: Kind::Misuse inside a transaction (what it wrote may
    // already be in the file), Kind::Engine when the copy cannot be written; a partial file
    // may then be left at `path` (callers write to a temporary name).
    void backupTo(const std::string& path);

    // The raw handle, for measurements.
    sqlite3* handle() const;

    struct Impl;

private:
    Connection();
    std::unique_ptr<Impl> impl_;
};

}  // namespace jet
