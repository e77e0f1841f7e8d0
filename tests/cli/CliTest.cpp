// Black-box tests of marvolin3-cli: the built tool is run on temporary files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// status stays -1 unless the process exits normally; out and err hold the raw bytes of the two
// streams.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built tool from MARVOLIN_BIN_DIR. The input is written and the write channel closed, so
// a tool reading standard input sees its end. The run is waited on for up to 120 seconds, and a
// crash gives status -1.
CliRun cli(const QStringList& args, const QByteArray& input = {}) {
    const QString bin = qEnvironmentVariable("MARVOLIN_BIN_DIR") + "/marvolin3-cli";
    QProcess p;
    p.start(bin, args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    CliRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // An unreadable or missing file gives an empty array, so a comparison with the expected
    // content fails instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened by the SQLite library itself, not through our layer.
std::string sqliteAnswer(const QString& path, const char* sql) {
    // Reads the database straight through SQLite in read-only mode. The first column of each row
    // is joined with newlines and a NULL becomes empty text. A statement that does not prepare
    // yields "error: " plus SQLite's message, and a file that does not open yields empty text.
    sqlite3* db = nullptr;
    std::string answer;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                answer += (answer.empty() ? "" : "\n") + std::string(t ? (const char*)t : "");
            }
        } else {
            answer = std::string("error: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
}

class Cli : public ::testing::Test {
protected:
    QString file(const QString& name) { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(Cli, SqlPrintsRowsTabSeparated) {
    const QString db = file("t.mdb");
    ASSERT_EQ(cli({"sql", db,
                   "create table T ( ID counter PRIMARY KEY, N text(20) null, D "
                   "double null, W datetime null, B bit, C decimal(18,2) null );"})
                  .status,
              0);
    CliRun insert = cli({"sql", db,
                         "insert into T (N, D, W, B, C) values (\"a b\", 2.5, "
                         "#3/15/2024#, true, 1600);"});
    EXPECT_EQ(insert.status, 0);
    EXPECT_EQ(insert.out, "");  // no rows, nothing printed
    cli({"sql", db,
         "insert into T (N, D, W, B, C) values (null, 0.1, #12/31/2023 13:45:10#, "
         "false, 10.67);"});
    CliRun r = cli({"sql", db, "select N, D, W, B, C, D * 4 as X from T order by ID"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The true bit prints as -1 and the false one as 0. A date with no time of day prints as the
    // date alone, and the null N prints as an empty cell. The computed X column gives 2.5 * 4 =
    // 10.
    EXPECT_EQ(r.out,
              "N\tD\tW\tB\tC\tX\n"
              "a b\t2.5\t2024-03-15\t-1\t1600\t10\n"
              "\t0.1\t2023-12-31 13:45:10\t0\t10.67\t0.4\n");
}

TEST_F(Cli, SqlErrorGoesToStandardErrorWithStatusOne) {
    CliRun r = cli({"sql", file("e.mdb"), "select * from Nowhere"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Nowhere"), std::string::npos) << r.err;
    // A missing statement and an unknown command both end with status 1.
    EXPECT_EQ(cli({"sql", file("e.mdb")}).status, 1);  // missing statement: usage
    EXPECT_EQ(cli({"no-such-command"}).status, 1);
}

TEST_F(Cli, ExecRunsLinesInOrderAndStopsAtTheFirstError) {
    const QString db = file("x.mdb");
    // The script mixes comment lines, an indented comment, a blank line, a CRLF ending and
    // statements without a semicolon. Each select prints its header and rows, and successive
    // selects are divided by an empty line, as the expected output shows.
    const QByteArray script =
        "-- a comment line\n"
        "create table T ( ID counter PRIMARY KEY, N int null );\n"
        "\n"
        "insert into T (N) values (1);\r\n"
        "insert into T (N) values (2);\n"
        "select N from T order by N\n"
        "   -- indented comment\n"
        "select count(*) as C from T\n"
        "select * from Missing\n"
        "insert into T (N) values (3);\n";
    CliRun r = cli({"exec", db}, script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "N\n1\n2\n\nC\n2\n");
    EXPECT_NE(r.err.find("Missing"), std::string::npos) << r.err;
    // The select from Missing stops the run, so the last insert of 3 never runs and only two rows
    // remain.
    EXPECT_EQ(cli({"sql", db, "select count(*) as C from T"}).out, "C\n2\n");  // 3 never ran
}

// With --transaction a script is all or nothing: any failing statement, early
// or late, leaves the file as it was, and status 1 says so.
TEST_F(Cli, ExecAsOneTransactionKeepsNothingWhenAStatementFails) {
    const QString db = file("t.mdb");
    // The base state is table T with a unique index on K and one row; N || K gives "1one".
    ASSERT_EQ(cli({"exec", db},
                  "create table T ( ID counter PRIMARY KEY, N int not null, K text(10) null );\n"
                  "create unique index KUnique on T (K);\n"
                  "insert into T (N, K) values (1, \"one\");\n")
                  .status,
              0);
    const std::string before = sqliteAnswer(db, "select group_concat(N || K, ',') from T");
    ASSERT_EQ(before, "1one");
    // On its own, this tail inserts (2, two), raises every N by 10 to give 11one and 12two, then
    // deletes N = 11, leaving "12two", as the run at the end checks.
    const QByteArray start =
        "insert into T (N, K) values (2, \"two\");\n"
        "update T set N = N + 10;\n"
        "delete * from T where N = 11;\n";
    // Each case is spliced after the tail and followed by one more insert, so the failure comes
    // after changes were already made. In the first case the first TWO2 insert succeeds and only
    // the second breaks the index.
    const struct {
        const char* what;
        QByteArray failing;
    } cases[] = {
        {"a duplicate in a unique index",
         "insert into T (N, K) values (3, \"TWO2\");\n"
         "insert into T (N, K) values (4, \"TWO2\");\n"},
        {"a null where none is allowed", "insert into T (N, K) values (null, \"x\");\n"},
        {"an unknown table", "select * from Missing\n"},
        {"a syntax error", "update T set where\n"},
        {"a text that is no number", "insert into T (N) values (\"many\");\n"},
    };
    for (const auto& c : cases) {
        CliRun r = cli({"exec", db, "--transaction"},
                       start + c.failing + "insert into T (N, K) values (5, \"five\");\n");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find("nothing of the script was kept"), std::string::npos)
            << c.what << ": " << r.err;
        // After every failure the rows must still read "1one" and the file must pass SQLite's
        // integrity check.
        EXPECT_EQ(sqliteAnswer(db, "select group_concat(N || K, ',') from T"), before) << c.what;
        EXPECT_EQ(sqliteAnswer(db, "pragma integrity_check"), "ok") << c.what;
    }
    CliRun whole = cli({"exec", db, "--transaction"}, start);
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(sqliteAnswer(db, "select group_concat(N || K, ',') from T"), "12two");
    // exec knows no --all option, so it prints usage and ends with status 1.
    EXPECT_EQ(cli({"exec", db, "--all"}, "").status, 1);  // an unknown option: usage
}

TEST_F(Cli, CreateRefusesAnExistingFileAndLeavesItAlone) {
    const QString db = file("existing.mdb");
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("user data");
    }
    CliRun r = cli({"create", db});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("exists"), std::string::npos) << r.err;
    // The refused file keeps its exact bytes.
    EXPECT_EQ(fileBytes(db), QByteArray("user data"));
}

TEST_F(Cli, CreateThenUpgradeGivesASoundCurrentDatabase) {
    const QString db = file("Marvolin3.mdb");
    CliRun made = cli({"create", db});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(sqliteAnswer(db, "pragma integrity_check"), "ok");
    // A new file already holds currencies 2, 3 and 4 and one ObjectTree row under OwnerID 1.
    EXPECT_EQ(cli({"sql", db,
                   "select ID_Currency, Name_Currency from [Currency] order by "
                   "ID_Currency"})
                  .out,
              "ID_Currency\tName_Currency\n2\tДоллар\n3\tЕвро\n4\tУ.е.\n");
    EXPECT_EQ(cli({"sql", db, "select count(*) as N from ObjectTree where OwnerID = 1"}).out,
              "N\n1\n");

    const QString lang = file("Lang.ini");
    {
        QFile f(lang);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The [English] texts use %s for the versions, and the tool prints them with the versions
        // filled in.
        f.write(
            "[English]\nTNS_UPDATEBASE=Upgrade from '%s' to '%s'\nTNS_PREPAREBASE=Prepare for "
            "'%s'\nTNS_PLANNED=Planned\n");
    }
    CliRun up = cli({"upgrade", db, "--lang", lang});
    ASSERT_EQ(up.status, 0) << up.err;
    // A new file holds no version yet: it is prepared, not "upgraded from ''".
    EXPECT_EQ(up.out, "Prepare for '4.43'\n");
    EXPECT_EQ(sqliteAnswer(db, "pragma integrity_check"), "ok");
    EXPECT_EQ(sqliteAnswer(db,
                           "select count(*) from sqlite_master where type = 'table' and "
                           "name in ('DeviceObject', 'Explication', 'WayBillTemp')"),
              "3");
    EXPECT_EQ(cli({"sql", db, "select Info_Name from Info where ID_Info = 2"}).out,
              "Info_Name\n4.43\n");
    // After upgrade, Dimentions holds 21 rows and Info row 2 holds the version.
    EXPECT_EQ(cli({"sql", db, "select count(*) as N from Dimentions"}).out, "N\n21\n");

    // Same version again: nothing to do, no notice. Another version: the notice again.
    CliRun again = cli({"upgrade", db, "--lang", lang});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    // An explicit --version differing from the stored one brings back the upgrade notice, naming
    // both versions.
    CliRun newer = cli({"upgrade", db, "--lang", lang, "--version", "4.50"});
    EXPECT_EQ(newer.status, 0) << newer.err;
    EXPECT_EQ(newer.out, "Upgrade from '4.43' to '4.50'\n");
    EXPECT_EQ(sqliteAnswer(db, "pragma integrity_check"), "ok");
}

TEST_F(Cli, UpgradeOfAMissingOrForeignFileFailsAndTouchesNothing) {
    const QString missing = file("missing.mdb");
    CliRun r = cli({"upgrade", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(QFile::exists(missing));

    const QString foreign = file("notes.mdb");
    // A foreign file is 4096 'x' bytes. After the failed upgrade it must be byte-for-byte the
    // same, and the missing file must not have been created.
    QByteArray text(4096, 'x');
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    CliRun bad = cli({"upgrade", foreign});
    EXPECT_EQ(bad.status, 1);
    EXPECT_FALSE(bad.err.empty());
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(fileBytes(foreign), text);

    // A missing language file also ends with status 1.
    EXPECT_EQ(cli({"upgrade", file("x.mdb"), "--lang", file("no-such.ini")}).status, 1);
}

TEST_F(Cli, UpgradeOfALockedFileFailsWithTheEnginesMessage) {
    const QString db = file("locked.mdb");
    ASSERT_EQ(cli({"create", db}).status, 0);
    sqlite3* holder = nullptr;
    // A second connection holds an exclusive transaction while the tool runs. It is rolled back
    // and closed before the checks, so sqliteAnswer can read. An empty Info shows the upgrade
    // wrote nothing.
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    CliRun r = cli({"upgrade", db});
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(sqliteAnswer(db, "select count(*) from Info"), "0");
}

}  // namespace

// translate prints SQLite text without running it; the file's bytes are compared before and after.
TEST_F(Cli, TranslatePrintsTheSqliteTextWithoutRunningIt) {
    const QString db = file("tr.mdb");
    ASSERT_EQ(
        cli({"sql", db, "create table T ( ID counter PRIMARY KEY, N text(20) null );"}).status, 0);
    cli({"sql", db, "insert into T (N) values (\"abc\");"});
    cli({"sql", db, "insert into T (N) values (\"xyz\");"});
    const QByteArray before = fileBytes(db);

    CliRun r = cli({"translate", db, "select top 1 N from T where N like \"a*\""});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    // The printed text is SQLite's own: the library alone runs it to Jet's answer.
    std::string text = r.out.substr(0, r.out.find_last_not_of('\n') + 1);
    EXPECT_EQ(sqliteAnswer(db, text.c_str()), "abc") << text;
    // An insert is translated, not run.
    EXPECT_EQ(cli({"translate", db, "insert into T (N) values (\"new\")"}).status, 0);
    EXPECT_EQ(fileBytes(db), before);

    // Errors: a statement that does not parse, and a missing file that is not created.
    CliRun bad = cli({"translate", db, "select from where"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_FALSE(bad.err.empty());
    // translate on a missing file fails and must not create it.
    EXPECT_EQ(cli({"translate", file("none.mdb"), "select 1"}).status, 1);
    EXPECT_FALSE(QFile::exists(file("none.mdb")));
}
