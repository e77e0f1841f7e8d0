/*
 * Tests app::copyDatabaseFile on real SQLite files made in a temporary folder. The helpers build a
 * database whose table t holds random text rows, read a file's raw bytes, and count t's rows
 * through the SQLite library. The cases cover a byte-for-byte copy over a larger destination,
 * sources that are missing or are not a database, a destination folder that does not exist, a
 * source whose rows are still in its write-ahead log, and log files left beside the destination
 * being replaced.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/DatabaseCopy.h"

using app::CopyResult;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each row holds 400 hex digits made from 200 random bytes, so 500 rows give a file clearly larger
// than 5 rows do. ASSERT_EQ here ends only this helper, not the calling test.
void makeDatabase(const QString& path, int rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "create table t (id integer primary key, s text)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (int i = 0; i < rows; ++i) {
        sqlite3_exec(db, "insert into t (s) values (hex(randomblob(200)))", nullptr, nullptr,
                     nullptr);
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Returns -1 when the file cannot be opened or has no table t, a value that no real count can
// equal.
int rowCount(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "select count(*) from t", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

}  // namespace

// The destination starts as a larger valid database. After the copy its bytes must equal the
// source's and it must hold only 5 rows, so the old tail has to be cut off and not just
// overwritten.
TEST(DatabaseCopy, CopyIsByteForByteAndALongerDestinationIsCut) {
    QTemporaryDir dir;
    const QString small = dir.filePath("small.mdb");
    const QString big = dir.filePath("big.mdb");
    makeDatabase(small, 5);
    makeDatabase(big, 500);
    ASSERT_GT(QFileInfo(big).size(), QFileInfo(small).size());
    QString error;
    ASSERT_EQ(app::copyDatabaseFile(small, big, &error), CopyResult::Copied) << error.toStdString();
    EXPECT_EQ(readAll(big), readAll(small));
    EXPECT_EQ(rowCount(big), 5);
    // Nothing temporary is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// Both a missing file and a text file padded past 4 KB must count as unreadable. Each gives an
// error text and leaves the destination's bytes as they were.
TEST(DatabaseCopy, UnreadableSourcesWriteNothing) {
    QTemporaryDir dir;
    const QString dest = dir.filePath("dest.mdb");
    makeDatabase(dest, 3);
    const QByteArray before = readAll(dest);
    const QString text = dir.filePath("notes.mdb");
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("This is a letter to the customer, not a database at all. ");
        f.write(QByteArray(4096, 'x'));
    }
    struct Case {
        const char* name;
        QString source;
    };
    for (const Case& c :
         std::vector<Case>{{"missing", dir.filePath("gone.mdb")}, {"not a database", text}}) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(app::copyDatabaseFile(c.source, dest, &error), CopyResult::SourceUnreadable);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(dest), before);
    }
    // The copy must not create the missing source, and no temporary file may stay behind: the
    // folder holds only dest.mdb and notes.mdb.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone.mdb")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// The destination's parent folders do not exist, so the write fails. The result blames the
// destination, not the source.
TEST(DatabaseCopy, UnwritableDestinationReportsTheReason) {
    QTemporaryDir dir;
    const QString src = dir.filePath("src.mdb");
    makeDatabase(src, 3);
    QString error;
    EXPECT_EQ(app::copyDatabaseFile(src, dir.filePath("no/such/folder/copy.mdb"), &error),
              CopyResult::DestinationFailed);
    EXPECT_FALSE(error.isEmpty());
}

// In WAL mode the inserted rows sit in the -wal file beside wal.mdb while the writer stays open,
// so the main file alone may lack them. Three rows in the copy show that the logged rows came
// along.
TEST(DatabaseCopy, ADatabaseWithAWriteAheadLogIsCopiedWhole) {
    QTemporaryDir dir;
    const QString src = dir.filePath("wal.mdb");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(src).constData(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "pragma journal_mode=wal; create table t (id integer primary key, s text);"
                 "insert into t (s) values ('a'),('b'),('c');",
                 nullptr, nullptr, nullptr);
    // Keep the writer open: the rows are still in the log beside the file.
    QString error;
    ASSERT_EQ(app::copyDatabaseFile(src, dir.filePath("copy.mdb"), &error), CopyResult::Copied)
        << error.toStdString();
    sqlite3_close(db);
    EXPECT_EQ(rowCount(dir.filePath("copy.mdb")), 3);
}

TEST(DatabaseCopy, WhatTheEngineKeptBesideTheReplacedFileGoesWithIt) {
    QTemporaryDir dir;
    const QString src = dir.filePath("backup.mdb");
    const QString dest = dir.filePath("work.mdb");
    makeDatabase(src, 4);
    // The old database was left with committed rows still in its log (a program that
    // stopped without closing it): the log and its index lie beside the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dest).constData(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "pragma journal_mode=wal; create table t (id integer primary key, s text);"
                 "insert into t (s) values ('old'),('old'),('old'),('old'),('old'),('old');",
                 nullptr, nullptr, nullptr);
    const QString wal = dest + QStringLiteral("-wal");
    const QString shm = dest + QStringLiteral("-shm");
    // Closing the last connection checkpoints the log and deletes it. Copies are therefore taken
    // first and put back after the close, which leaves a log of six 'old' rows beside work.mdb.
    ASSERT_TRUE(QFile::copy(wal, wal + QStringLiteral(".kept")));
    ASSERT_TRUE(QFile::copy(shm, shm + QStringLiteral(".kept")));
    sqlite3_close(db);
    QFile::remove(wal);
    QFile::remove(shm);
    ASSERT_TRUE(QFile::rename(wal + QStringLiteral(".kept"), wal));
    ASSERT_TRUE(QFile::rename(shm + QStringLiteral(".kept"), shm));

    QString error;
    ASSERT_EQ(app::copyDatabaseFile(src, dest, &error), CopyResult::Copied) << error.toStdString();
    // Both the stale log and its index must be gone after the copy. Together with identical bytes
    // and 4 rows, this shows that nothing of the old database stays beside the new file.
    EXPECT_FALSE(QFileInfo::exists(wal));
    EXPECT_FALSE(QFileInfo::exists(shm));
    EXPECT_EQ(readAll(dest), readAll(src));
    EXPECT_EQ(rowCount(dest), 4);
}
