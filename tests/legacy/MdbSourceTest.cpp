// Debian's sample Jet 4 file through libmdb: imported, then compared cell by
// cell with what mdb-export (mdbtools' own command-line reader) makes of the
// same file; damaged and foreign files; marvolin3-cli import-mdb.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "MonitorFile.h"
#include "jet/Connection.h"
#include "legacy/Importer.h"
#include "legacy/MdbSource.h"

using legacytest::monitorMdb;
using legacytest::parseCsv;
using legacytest::runProgram;

namespace {

// Builds the zero-padded "YYYY-MM-DD HH:MM:SS" layout that the -D and -T options ask mdb-export
// for, so stored dates can be compared with its output as plain text; month 7 prints as "07".
std::string fullIso(const jet::DateTime& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return buf;
}

// Writes each byte as two uppercase hex digits, high nibble first, so a stored blob can be
// compared with mdb-export's "-b hex" text. The byte 0x3A gives "3A", and an empty input gives an
// empty string.
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Takes a SHA-256 of the whole file, used to show that a file kept exactly the same bytes across a
// call.
QByteArray digestOf(const std::string& path) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The entry names are sorted so they compare with an expected vector whatever order the directory
// lists them in.
std::vector<std::string> filesIn(const QTemporaryDir& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) {
        out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// One cell as we stored it against the same cell as mdb-export wrote it.
void expectSameCell(const jet::Column& column, const jet::Value& ours,
                    const legacytest::CsvField& theirs) {
    // A null must appear as an empty field written without quotes, so an empty quoted field does
    // not count as a null.
    if (ours.isNull()) {
        EXPECT_TRUE(theirs.text.empty() && !theirs.quoted) << theirs.text;
        return;
    }
    // The column's declared type, not the value's, chooses the comparison. For Bool and DateTime
    // the stored value's own type is checked as well.
    switch (column.type) {
        case jet::ColumnType::Bool:
            EXPECT_EQ(ours.type(), jet::Value::Type::Bool);
            // Booleans must read as "1" or "0".
            EXPECT_EQ(ours.toBool() ? "1" : "0", theirs.text);
            break;
        case jet::ColumnType::DateTime:
            EXPECT_EQ(ours.type(), jet::Value::Type::Date);
            EXPECT_EQ(fullIso(ours.toDate()), theirs.text);
            break;
        case jet::ColumnType::Counter:
        case jet::ColumnType::Integer:
        case jet::ColumnType::SmallInt:
            // The whole-number kinds compare as decimal text, so 42 must be exactly "42".
            EXPECT_EQ(std::to_string(ours.toInt()), theirs.text);
            break;
        case jet::ColumnType::Decimal:
        case jet::ColumnType::Double: {
            // Decimal and Double compare numerically, since the printed digits may differ. The
            // allowed gap is 1e-9 times the magnitude but never below 1e-9: for 2.5e6 the gap may
            // be 2.5e-3.
            const double want = std::strtod(theirs.text.c_str(), nullptr);
            EXPECT_NEAR(ours.toDouble(), want, 1e-9 * std::max(1.0, std::fabs(want)))
                << theirs.text;
            break;
        }
        case jet::ColumnType::Blob:
            // Blob bytes are hex-encoded before the comparison.
            EXPECT_EQ(hex(ours.toText()), theirs.text);
            break;
        default:
            // Every other type is compared as plain text.
            EXPECT_EQ(ours.toText(), theirs.text);
            break;
    }
}

TEST(MonitorFile, EveryCellMatchesMdbExport) {
    // On failure monitorMdb records an error and returns an empty path, so this check ends the
    // test there.
    const std::string mdb = monitorMdb();
    ASSERT_FALSE(mdb.empty());
    // The digest is taken before the import so that the last check can show the source was only
    // read.
    const QByteArray before = digestOf(mdb);
    QTemporaryDir dir;
    const std::string target = dir.filePath("monitor.db").toStdString();

    legacy::MdbSource source(mdb);
    EXPECT_EQ(source.format(), "Jet 4");
    // The import goes into a new file in the temporary folder, with default options.
    legacy::ImportResult result = legacy::importDatabase(source, target, {});

    int status = -1;
    // "mdb-tables -1" prints one table name per line. Read as CSV, each line is a row whose first
    // field is the name.
    const std::string list = runProgram("mdb-tables", {"-1", mdb}, status);
    ASSERT_EQ(status, 0) << list;
    std::vector<std::string> names;
    for (const auto& row : parseCsv(list)) {
        names.push_back(row.at(0).text);
    }
    ASSERT_FALSE(names.empty());
    // The tables are matched by index, so the importer must report them in the same order that
    // mdb-tables lists them.
    ASSERT_EQ(result.tables.size(), names.size());

    auto c = jet::Connection::open(target, jet::Connection::OpenMode::ReadOnly);
    std::size_t cells = 0;
    for (std::size_t t = 0; t < names.size(); ++t) {
        SCOPED_TRACE(names[t]);
        EXPECT_EQ(result.tables[t].name, names[t]);
        EXPECT_TRUE(result.tables[t].created);
        // Dates and times come out in the fullIso layout and blobs as hex, so each exported cell
        // can be compared as text.
        const std::string csv = runProgram(
            "mdb-export",
            {"-D", "%Y-%m-%d %H:%M:%S", "-T", "%Y-%m-%d %H:%M:%S", "-b", "hex", mdb, names[t]},
            status);
        ASSERT_EQ(status, 0) << csv;
        auto rows = parseCsv(csv);
        ASSERT_FALSE(rows.empty());
        // The first CSV row holds the column names. It is removed so that the exported rows and
        // the queried rows line up by index.
        const auto header = rows.front();
        rows.erase(rows.begin());

        // Reads back every row of the imported table. The rows are compared by position, so both
        // sides must give them in the same order.
        jet::Result ours = c->query("select * from [" + names[t] + "];");
        ASSERT_EQ(ours.columns.size(), header.size());
        for (std::size_t i = 0; i < header.size(); ++i) {
            EXPECT_EQ(ours.columns[i].name, header[i].text);
        }
        ASSERT_EQ(ours.rows.size(), rows.size());
        // Both counters must equal the exported row count, which shows that no row was skipped on
        // reading or dropped on writing.
        EXPECT_EQ(result.tables[t].rowsRead, std::int64_t(rows.size()));
        EXPECT_EQ(result.tables[t].rowsWritten, std::int64_t(rows.size()));
        // These are the declared column types that expectSameCell switches on, indexed like the
        // header.
        const auto columns = c->tableColumns(names[t]);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), header.size());
            for (std::size_t i = 0; i < header.size(); ++i) {
                SCOPED_TRACE(header[i].text);
                expectSameCell(columns[i], ours.rows[r][i], rows[r][i]);
                ++cells;
            }
        }
    }
    // Monitor.mdb: one table of 12 columns, one row.
    EXPECT_EQ(cells, 12u);
    // The kinds of the sample's columns as the file declares them.
    const auto columns = c->tableColumns("Monitor_Authenticate");
    EXPECT_EQ(columns[0].type, jet::ColumnType::Counter);
    EXPECT_EQ(columns[1].type, jet::ColumnType::Decimal);
    // The second column is a Decimal with precision 18 and scale 0.
    EXPECT_EQ(columns[1].precision, 18);
    EXPECT_EQ(columns[1].scale, 0);
    EXPECT_EQ(columns[2].size, 8);
    EXPECT_EQ(columns[5].type, jet::ColumnType::Bool);
    EXPECT_EQ(columns[10].type, jet::ColumnType::DateTime);
    // The Jet file is only read.
    EXPECT_EQ(digestOf(mdb), before);
}

// Each case writes its bytes to damaged.mdb in a fresh folder. It expects an ImportError that
// names the file, and expects no target file to be left behind.
TEST(MonitorFile, DamagedOrForeignFileGivesAnErrorAndNoTarget) {
    const std::string mdb = monitorMdb();
    ASSERT_FALSE(mdb.empty());
    QFile original(QString::fromStdString(mdb));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray whole = original.readAll();
    // More than five 4096-byte pages are needed so that every cut below ends short of the file. In
    // the half-file case the size is rounded down to whole pages: a 69632-byte file gives 34816 /
    // 4096 = 8 pages, so 32768 bytes.
    ASSERT_GT(whole.size(), 5 * 4096);

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"the first 100 bytes", whole.left(100)},
        {"cut inside a page", whole.left(20000)},
        {"cut at a page boundary before the catalogue", whole.left(3 * 4096)},
        {"the second half missing, at a page boundary", whole.left(whole.size() / 2 / 4096 * 4096)},
        {"a text file", QByteArray("ID,Name\n1,Anna\n")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QTemporaryDir dir;
        const QString damaged = dir.filePath("damaged.mdb");
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(k.bytes);
        f.close();
        const std::string target = dir.filePath("new.db").toStdString();
        // This is set only in the catch. A case that imports without error therefore fails the
        // check after the block.
        bool failed = false;
        try {
            // The source is built inside the try, so an error raised while opening counts as well
            // as one raised while importing.
            legacy::MdbSource source(damaged.toStdString());
            legacy::importDatabase(source, target, {});
        } catch (const legacy::ImportError& e) {
            failed = true;
            EXPECT_NE(std::string(e.what()).find("damaged.mdb"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(failed);
        // Only the input may remain: no target and no other file beside it.
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"damaged.mdb"});
    }
}

TEST(MonitorFile, CommandLineImport) {
    const std::string mdb = monitorMdb();
    ASSERT_FALSE(mdb.empty());
    // MARVOLIN_BIN_DIR must be set in the environment to find the command-line program.
    const std::string cli = std::string(std::getenv("MARVOLIN_BIN_DIR")) + "/marvolin3-cli";
    QTemporaryDir dir;
    const std::string target = dir.filePath("new.db").toStdString();

    int status = -1;
    // On success runProgram returns standard output alone, so the exact text can be compared.
    std::string out = runProgram(cli, {"import-mdb", mdb, target}, status);
    ASSERT_EQ(status, 0) << out;
    // The output is one tab-separated line for the table, then one line about the schema version.
    EXPECT_EQ(out, "Monitor_Authenticate\t1\t1\tcreated\nupgraded from no version to 4.43\n");
    auto c = jet::Connection::open(target, jet::Connection::OpenMode::ReadOnly);
    EXPECT_EQ(c->scalar("select EMail_Address from Monitor_Authenticate where ID = 1;").toText(),
              "nobody@sunnyline.co.za");
    // The connection is closed before the target is hashed and the command is run on it again.
    c.reset();

    // A target that exists is left alone.
    const QByteArray imported = digestOf(target);
    // A second import into the same target must exit with 1 and leave the target's bytes
    // unchanged.
    out = runProgram(cli, {"import-mdb", mdb, target}, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("already exists"), std::string::npos) << out;
    EXPECT_EQ(digestOf(target), imported);

    // A file that is no Jet database: an error, nothing written.
    const QString text = dir.filePath("notes.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 8192 filler bytes give the file some size but no Jet header.
    f.write(QByteArray(8192, 'x'));
    f.close();
    const std::string other = dir.filePath("other.db").toStdString();
    out = runProgram(cli, {"import-mdb", text.toStdString(), other}, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("is not a Jet database file"), std::string::npos) << out;
    // The check is by prefix, so neither other.db nor any side file named after it may remain.
    for (const std::string& name : filesIn(dir)) {
        EXPECT_FALSE(name.starts_with("other")) << name;
    }
}

}  // namespace
