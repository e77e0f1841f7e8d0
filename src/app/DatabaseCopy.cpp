#include "app/DatabaseCopy.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace app {

namespace {

// A read-only connection holding a read transaction for as long as it lives.
class ReadLock {
public:
    explicit ReadLock(const QString& path) {
        const QByteArray p = QFile::encodeName(path);
        if (sqlite3_open_v2(p.constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            fail();
            return;
        }
        sqlite3_busy_timeout(db_, 3000);
        if (exec("BEGIN") && exec("SELECT count(*) FROM sqlite_master")) {
            ok_ = true;
        } else {
            fail();
        }
    }
    ~ReadLock() {
        if (db_) {
            if (ok_) {
                sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            }
            sqlite3_close(db_);
        }
    }
    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    // True when the database keeps committed pages in a write-ahead log beside it.
    bool usesWal() {
        sqlite3_stmt* st = nullptr;
        bool wal = false;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            wal = t && sqlite3_stricmp(t, "wal") == 0;
        }
        sqlite3_finalize(st);
        return wal;
    }
    sqlite3* handle() const { return db_; }

private:
    bool exec(const char* sql) {
        // Stepping a SELECT is what takes the shared lock (and checks the file header).
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    void fail() {
        error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        ok_ = false;
    }
    sqlite3* db_ = nullptr;
    bool ok_ = false;
    QString error_;
};

// Copies through the engine's backup interface (used when the source keeps part of its
// data in a write-ahead log, so its main file alone is not the whole database).
bool backupThroughEngine(sqlite3* source, const QString& temp, QString* error) {
    sqlite3* dst = nullptr;
    const QByteArray p = QFile::encodeName(temp);
    bool ok = false;
    if (sqlite3_open_v2(p.constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", source, "main")) {
            sqlite3_backup_step(b, -1);
            ok = sqlite3_backup_finish(b) == SQLITE_OK;
        }
        if (!ok && error) {
            *error = QString::fromUtf8(sqlite3_errmsg(dst));
        }
        if (ok) {
            sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(dst);
    return ok;
}

}  // namespace

CopyResult copyDatabaseFile(const QString& source, const QString& destination, QString* error) {
    if (!QFileInfo(source).isFile()) {
        if (error) {
            *error = QStringLiteral("file not found");
        }
        return CopyResult::SourceUnreadable;
    }
    ReadLock lock(source);
    if (!lock.ok()) {
        if (error) {
            *error = lock.error();
        }
        return CopyResult::SourceUnreadable;
    }

    if (lock.usesWal()) {
        const QString temp = destination + QStringLiteral(".part");
        QFile::remove(temp);
        if (!backupThroughEngine(lock.handle(), temp, error)) {
            QFile::remove(temp);
            return CopyResult::DestinationFailed;
        }
        QFile::remove(destination);
        if (!QFile::rename(temp, destination)) {
            if (error) {
                *error = QStringLiteral("cannot replace ") + destination;
            }
            QFile::remove(temp);
            return CopyResult::DestinationFailed;
        }
        return CopyResult::Copied;
    }

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = in.errorString();
        }
        return CopyResult::SourceUnreadable;
    }
    // Written beside the destination, renamed over it only when complete.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = out.errorString();
        }
        return CopyResult::DestinationFailed;
    }
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            if (error) {
                *error = out.errorString();
            }
            out.cancelWriting();
            return CopyResult::DestinationFailed;
        }
    }
    if (in.error() != QFile::NoError) {
        if (error) {
            *error = in.errorString();
        }
        out.cancelWriting();
        return CopyResult::SourceUnreadable;
    }
    if (!out.commit()) {
        if (error) {
            *error = out.errorString();
        }
        return CopyResult::DestinationFailed;
    }
    return CopyResult::Copied;
}

}  // namespace app
