// The consistent copy of a database file (backup and restore).
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "jet/Connection.h"

namespace jet {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw Error(Error::Kind::Engine, what);
}

// Runs one statement to its end; false on failure. Stepping a SELECT is what takes
// the shared lock.
bool run(sqlite3* db, const char* sql) {
    // A failed prepare leaves st null; sqlite3_finalize on null does nothing, so it is called
    // either way.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(st);
    // A statement that ran to its end reports SQLITE_DONE; an error while stepping leaves rc at
    // that error code.
    return rc == SQLITE_OK || rc == SQLITE_DONE;
}

bool usesWriteAheadLog(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        wal = t && sqlite3_stricmp(t, "wal") == 0;
    }
    sqlite3_finalize(st);
    return wal;
}

// A read transaction on the connection for as long as the scope lives.
class ReadScope {
public:
    explicit ReadScope(sqlite3* db) : db_(db) {
        // A plain BEGIN takes no lock yet; the read of sqlite_master below is what takes the
        // shared lock that keeps writers out while the file is copied.
        if (!run(db_, "BEGIN")) {
            fail(sqlite3_errmsg(db_));
        }
        if (!run(db_, "SELECT count(*) FROM sqlite_master")) {
            const std::string m = sqlite3_errmsg(db_);
            // The constructor throws, so the destructor will not run; the transaction is ended
            // here instead.
            run(db_, "COMMIT");
            fail(m);
        }
    }
    ~ReadScope() { run(db_, "COMMIT"); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    sqlite3* db_;
};

void copyBytes(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        fail("Cannot read " + from);
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) {
        fail("Cannot write " + to + ": " + std::strerror(errno));
    }
    // The file is copied in chunks of 1 MiB.
    std::string chunk(1 << 20, '\0');
    while (in) {
        // The last read is usually short and ends the loop, but gcount still holds its bytes,
        // which are written before the loop ends.
        in.read(chunk.data(), std::streamsize(chunk.size()));
        const std::streamsize got = in.gcount();
        if (got > 0 && !out.write(chunk.data(), got)) {
            fail("Cannot write " + to + ": " + std::strerror(errno));
        }
    }
    // bad() tells a read error apart from the ordinary end of file, which also ends the loop.
    if (in.bad()) {
        fail("Cannot read " + from);
    }
    out.flush();
    out.close();
    if (!out) {
        fail("Cannot write " + to + ": " + std::strerror(errno));
    }
}

void copyThroughEngine(sqlite3* source, const std::string& to) {
    sqlite3* dst = nullptr;
    if (sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string m = dst ? sqlite3_errmsg(dst) : "out of memory";
        sqlite3_close(dst);
        fail("Cannot write " + to + ": " + m);
    }
    bool ok = false;
    if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", source, "main")) {
        // A count of -1 copies every page in one step; the result is taken from
        // sqlite3_backup_finish.
        sqlite3_backup_step(b, -1);
        ok = sqlite3_backup_finish(b) == SQLITE_OK;
    }
    // The copy stands alone: no log beside it.
    ok = ok && run(dst, "PRAGMA journal_mode=DELETE");
    // The message is read before the handle is closed, since it is gone afterwards.
    const std::string m = sqlite3_errmsg(dst);
    sqlite3_close(dst);
    if (!ok) {
        fail("Cannot write " + to + ": " + m);
    }
}

}  // namespace

void Connection::backupTo(const std::string& path) {
    if (inTransaction()) {
        // What this connection has written but not committed may already be in the file.
        throw Error(Error::Kind::Misuse,
                    "A copy of the database is not taken inside a transaction");
    }
    sqlite3* db = handle();
    // The shared lock lasts through the copy, so no other writer changes the file while it is
    // read.
    ReadScope lock(db);
    const char* file = sqlite3_db_filename(db, "main");
    // A database with no file name (in memory or temporary) has no file to copy, and in
    // write-ahead-log mode committed pages can still be in the log beside the file, so both go
    // through the engine's backup instead of a byte copy.
    if (file == nullptr || *file == '\0' || usesWriteAheadLog(db)) {
        copyThroughEngine(db, path);
    } else {
        copyBytes(file, path);
    }
}

}  // namespace jet
