// A write that the file system refuses (the disk full, the file write-protected):
// a clear error, the transaction undone, the file sound, the connection usable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "JetTestSupport.h"
#include "jet/Transaction.h"

namespace jet {
namespace {

using test::TempDatabase;

std::string integrity(Connection& c) {
    sqlite3_stmt* st = nullptr;
    std::string answer = "no answer";
    if (sqlite3_prepare_v2(c.handle(), "pragma integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return answer;
}

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

// Files this process writes may not grow past `bytes` while the object lives:
// the disk is full for them. The signal a write past the limit sends is ignored,
// so the write fails with an error instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { lift(); }
    void lift() {
        if (!ok_)
            return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
        ok_ = false;
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool ok_ = false;
};

struct StorageFixture : ::testing::Test {
    TempDatabase db;
    void SetUp() override {
        auto c = db.open();
        c->execute("create table T ( ID counter PRIMARY KEY, Name text(50), Pad memo null )");
        for (int i = 0; i < 10; ++i)
            c->execute("insert into T (Name) values (:N)",
                       {{"N", Value::text("before " + std::to_string(i))}});
    }
};

TEST_F(StorageFixture, AFullDiskUndoesTheTransactionAndTheConnectionGoesOn) {
    auto c = db.open();
    const std::string pad(4000, 'x');
    std::string message;
    {
        FileSizeLimit full(std::max(sizeOf(db.path()), sizeOf(db.path() + "-wal")) + 200 * 1024);
        ASSERT_TRUE(full.ok());
        try {
            Transaction t(*c);
            for (int i = 0; i < 2000; ++i)
                c->execute("insert into T (Name, Pad) values (\"lost\", :Pad)",
                           {{"Pad", Value::text(pad)}});
            t.commit();
            FAIL() << "2000 rows of 4 000 bytes fitted in 200 KB";
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find("The disk is full: the change was not saved"), std::string::npos)
            << message;
        EXPECT_FALSE(c->inTransaction());
        EXPECT_EQ(c->scalar("select count(*) from T").toInt(), 10);
        EXPECT_EQ(c->scalar("select count(*) from T where Name = \"lost\"").toInt(), 0);
        EXPECT_EQ(integrity(*c), "ok");
        // a small edit still fits: the program keeps working on the file
        c->execute("insert into T (Name) values (\"small\")");
        full.lift();
        // with room again, large edits work on the same connection
        Transaction t(*c);
        for (int i = 0; i < 200; ++i)
            c->execute("insert into T (Name, Pad) values (\"large\", :Pad)",
                       {{"Pad", Value::text(pad)}});
        t.commit();
    }
    c.reset();
    auto again = db.open();
    EXPECT_EQ(integrity(*again), "ok");
    EXPECT_EQ(again->scalar("select count(*) from T where Name like \"before*\"").toInt(), 10);
    EXPECT_EQ(again->scalar("select count(*) from T where Name = \"small\"").toInt(), 1);
    EXPECT_EQ(again->scalar("select count(*) from T where Name = \"large\"").toInt(), 200);
}

// Write-protects a file; root ignores the permission bits, so for root the
// file is also made immutable. Undone by the destructor.
class WriteProtection {
public:
    explicit WriteProtection(const std::string& path) : path_(path) {
        ::chmod(path.c_str(), 0444);
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        int fd = ::open(path.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ok_ = immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~WriteProtection() {
        if (immutable_) {
            int fd = ::open(path_.c_str(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        ::chmod(path_.c_str(), 0644);
    }
    bool ok() const { return ok_; }

private:
    std::string path_;
    bool ok_ = false;
    bool immutable_ = false;
};

// A connection that cannot write: opened read-only, or on a write-protected file.
TEST_F(StorageFixture, AFileThatCannotBeWrittenRefusesTheEditClearlyAndStaysReadable) {
    for (bool protectedFile : {false, true}) {
        SCOPED_TRACE(protectedFile ? "write-protected file" : "opened read-only");
        std::unique_ptr<WriteProtection> protection;
        if (protectedFile) {
            protection = std::make_unique<WriteProtection>(db.path());
            if (!protection->ok()) {
                GTEST_SKIP() << "this file system cannot write-protect a file for root";
            }
        }
        auto c = Connection::open(db.path(), protectedFile ? Connection::OpenMode::ReadWrite
                                                           : Connection::OpenMode::ReadOnly);
        std::string message;
        try {
            Transaction t(*c);
            c->execute("update T set Name = \"changed\"");
            c->execute("insert into T (Name) values (\"new\")");
            t.commit();
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find("cannot be written (it is read-only): the change was not saved"),
                  std::string::npos)
            << message;
        EXPECT_FALSE(c->inTransaction());
        EXPECT_EQ(c->scalar("select count(*) from T").toInt(), 10);
        EXPECT_EQ(c->scalar("select count(*) from T where Name = \"changed\"").toInt(), 0);
        EXPECT_EQ(integrity(*c), "ok");
    }
    // writable again: the same file takes the edit
    auto c = db.open();
    c->execute("insert into T (Name) values (\"new\")");
    EXPECT_EQ(c->scalar("select count(*) from T").toInt(), 11);
}

}  // namespace
}  // namespace jet
