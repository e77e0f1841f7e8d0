// A writer process killed with SIGKILL at 25 moments (fixed seed): after each
// kill the file is sound, every operation the writer reported committed is in
// it, and no operation is half written.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "DurabilityWriter.h"
#include "JetTestSupport.h"

extern char** environ;

namespace jet {
namespace {

struct WriterRun {
    std::set<std::int64_t> committed;
    bool killed = false;
};

// Starts the writer on `path`, reads what it reports for `delay` (counted from its
// first commit when `fromFirstCommit`, so that a slow start does not eat the time),
// kills it.
WriterRun runAndKill(const std::string& path, std::chrono::milliseconds delay,
                     bool fromFirstCommit) {
    const std::string writer = std::string(std::getenv("MARVOLIN_BIN_DIR")) + "/durability_writer";
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string arg0 = writer, arg1 = path;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    WriterRun run;
    if (rc != 0) {
        close(out[0]);
        ADD_FAILURE() << "cannot start " << writer;
        return run;
    }
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + delay;
    if (fromFirstCommit)
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buf[4096];
    for (;;) {
        if (fromFirstCommit && text.find('\n') != std::string::npos) {
            fromFirstCommit = false;
            deadline = std::chrono::steady_clock::now() + delay;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, int(left.count())) > 0) {
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0)
                break;
            text.append(buf, size_t(n));
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // what the writer printed before it died
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    std::istringstream lines(text);
    std::string word;
    long long op;
    while (lines >> word >> op)
        if (word == "committed")
            run.committed.insert(op);
    return run;
}

TEST(KillTest, CommittedOperationsSurviveSigkillAndNoneIsHalfWritten) {
    test::TempDatabase db;
    std::mt19937 random(20240613);
    // the first moments fall into the writer's start (opening, creating the tables),
    // the others anywhere in its work
    std::uniform_int_distribution<int> delay(0, 200);
    std::set<std::int64_t> reported;
    int killedWhileWriting = 0;
    for (int kill = 0; kill < 25; ++kill) {
        const bool starting = kill < 3;
        const auto ms = std::chrono::milliseconds(starting ? kill * 3 : delay(random));
        WriterRun run = runAndKill(db.path(), ms, !starting);
        ASSERT_TRUE(run.killed) << "the writer ended before kill " << kill;
        if (!run.committed.empty())
            ++killedWhileWriting;
        reported.insert(run.committed.begin(), run.committed.end());

        if (!std::filesystem::exists(db.path())) {
            // killed before it made the file: it cannot have reported anything
            EXPECT_TRUE(reported.empty()) << "after kill " << kill;
            continue;
        }
        auto c = Connection::open(db.path());
        EXPECT_EQ(c->scalar("select 1").toInt(), 1);
        sqlite3* raw = c->handle();
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "pragma integrity_check", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok")
            << "after kill " << kill;
        sqlite3_finalize(st);
        if (!c->tableExists("OpLog"))
            continue;  // killed before its tables were committed
        const std::int64_t last = durability::lastOperation(*c);
        for (std::int64_t op : reported) {
            EXPECT_LE(op, last) << "operation " << op << " reported committed is lost (kill "
                                << kill << ")";
        }
        EXPECT_EQ(durability::halfOperations(*c), "") << "after kill " << kill;
    }
    // the moments must fall while the writer works, not only before it starts
    EXPECT_GE(killedWhileWriting, 22);
    EXPECT_GT(reported.size(), 100u);
}

}  // namespace
}  // namespace jet
