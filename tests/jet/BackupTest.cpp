/*
 * Checks Connection::backupTo in three situations. A database kept with a rollback journal must be
 * copied byte for byte. One in write-ahead-log mode must be folded into a single file that opens
 * on its own in delete mode. A backup must be refused inside an open transaction, or when the
 * target folder is missing. Each test's JetBackup fixture provides a source database with an open
 * connection and a second temporary path for the copy. fill() runs after the journal mode is set,
 * so the rows are written under that mode.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::TempDatabase;

// Reads the whole file at path as raw bytes, so two files can be compared for exact equality.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct JetBackup : ::testing::Test {
    TempDatabase db;
    TempDatabase copy;
    // Opened during member initialisation; members initialise in declaration order, so db exists
    // before c is opened on it.
    std::unique_ptr<Connection> c = db.open();
    // Creates T with a counter key and inserts 50 rows through a bound named parameter, so the
    // counter ends at 50, which the write-ahead-log test checks with max(ID).
    void fill() {
        c->execute("create table T ( ID counter, Name text(20) )");
        for (int i = 0; i < 50; ++i) {
            c->execute("insert into T (Name) values (:N)", {{"N", Value::text("row")}});
        }
    }
};

TEST_F(JetBackup, ARollbackJournalDatabaseIsCopiedByteForByte) {
    // Files are opened with a write-ahead log; one kept with a rollback journal
    // (an older file another program left so) is copied as it is.
    ASSERT_EQ(sqlite3_exec(c->handle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    fill();
    c->backupTo(copy.path());
    // Whole-file equality shows the copy neither adds nor changes anything, and the copy must
    // leave the connection outside any transaction.
    EXPECT_EQ(bytesOf(copy.path()), bytesOf(db.path()));
    EXPECT_FALSE(c->inTransaction());
}

TEST_F(JetBackup, AWriteAheadLogIsCopiedIntoASingleFile) {
    ASSERT_EQ(sqlite3_exec(c->handle(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr),
              SQLITE_OK);
    fill();
    // The rows are still in the log beside the file: the file alone lacks them.
    ASSERT_TRUE(std::filesystem::exists(db.path() + "-wal"));
    c->backupTo(copy.path());
    // The logged rows must be inside the copy itself, so no -wal companion may appear beside it.
    EXPECT_FALSE(std::filesystem::exists(copy.path() + "-wal"));
    auto back = Connection::open(copy.path(), Connection::OpenMode::ReadOnly);
    EXPECT_EQ(back->scalar("select count(*) from T").toInt(), 50);
    EXPECT_EQ(back->scalar("select max(ID) from T").toInt(), 50);
    // Reads the journal mode straight through the SQLite handle: the copy must be in delete mode
    // although the source is in WAL mode.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(back->handle(), "PRAGMA journal_mode", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "delete");
    sqlite3_finalize(st);
    // Removes any shared-memory companion that opening the copy may have left beside it.
    std::filesystem::remove(copy.path() + "-shm");
}

TEST_F(JetBackup, RefusedInsideATransactionAndWhenTheCopyCannotBeWritten) {
    fill();
    // The uncommitted insert keeps a write transaction open. backupTo must throw Misuse, leave
    // that transaction running and create no copy file.
    c->begin();
    c->execute("insert into T (Name) values ('not committed')");
    try {
        c->backupTo(copy.path());
        ADD_FAILURE() << "copied inside a transaction";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Misuse);
    }
    EXPECT_TRUE(c->inTransaction());
    c->rollback();
    EXPECT_FALSE(std::filesystem::exists(copy.path()));

    try {
        // A target inside a folder that does not exist makes the engine fail, reported as Engine
        // rather than Misuse.
        c->backupTo((std::filesystem::temp_directory_path() / "no_such_folder" / "x.db").string());
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Engine);
    }
    // The read transaction of the copy is over: the connection writes again.
    EXPECT_FALSE(c->inTransaction());
    // execute returns the number of rows changed, so 1 shows the write went through.
    EXPECT_EQ(c->execute("insert into T (Name) values ('after')"), 1);
}

}  // namespace
}  // namespace jet
