// The importer on tables held in memory: known tables take the rows with their
// keys, unknown ones are made as they stand, an older file is upgraded, and a
// failure or a cancel leaves no file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "db/Security.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"
#include "legacy/Importer.h"
#include "legacy/MemorySource.h"

using jet::Value;
using legacy::ColumnKind;
using legacy::SourceColumn;

namespace {

// Time parts default to midnight; any other DateTime fields keep their default values.
jet::DateTime at(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    jet::DateTime t;
    t.year = y;
    t.month = m;
    t.day = d;
    t.hour = hh;
    t.minute = mm;
    t.second = ss;
    return t;
}

// An older file of the program: its objects, two postings with a work, its
// currencies, a user whose password is kept as typed, its version 3.0, and a
// column the current schema no longer has.
legacy::MemorySource olderFile() {
    legacy::MemorySource source;
    // Rows are filled through the returned reference after the table is added, and the importer
    // later reads them from the source.
    auto& tree = source.add({"ObjectTree",
                             {{"ID", ColumnKind::Counter},
                              {"OwnerID", ColumnKind::Long},
                              {"Type", ColumnKind::Integer},
                              {"State", ColumnKind::Integer},
                              {"Title", ColumnKind::Text, 100},
                              {"Path", ColumnKind::Text, 250}}});
    // Values are given in column order; object 15 is the one that Works row 7 points to through
    // IObject.
    tree.rows = {
        {Value::integer(1), Value::integer(0), Value::integer(0), Value::integer(1),
         Value::text("Объекты"), Value::text("")},
        {Value::integer(15), Value::integer(1), Value::integer(1), Value::integer(0),
         Value::text("Дача на Оке"), Value::text("Дача на Оке")},
    };
    auto& currency = source.add(
        {"Currency",
         {{"ID_Currency", ColumnKind::Counter}, {"Name_Currency", ColumnKind::Text, 25}}});
    currency.rows = {{Value::integer(2), Value::text("Доллар")},
                     {Value::integer(9), Value::text("Рубль")}};
    auto& posts = source.add({"Posts",
                              {{"ID_Post", ColumnKind::Counter},
                               {"Name_Post", ColumnKind::Text, 250},
                               {"Amount", ColumnKind::Decimal, 0, 18, 2},
                               {"ICurrency", ColumnKind::Long},
                               {"NDate", ColumnKind::DateTime},
                               {"Active", ColumnKind::YesNo},
                               {"Commited", ColumnKind::YesNo},
                               {"OldColumn", ColumnKind::Text, 20}}});
    // Post 17 refers to currency 9 and post 42 to currency 2; OldColumn has no counterpart in the
    // target and is expected in extraColumns.
    posts.rows = {
        {Value::integer(17), Value::text("Кладка стен"), Value::real(12.5), Value::integer(9),
         Value::date(at(2004, 3, 1, 9, 30, 15)), Value::boolean(true), Value::boolean(false),
         Value::text("old")},
        {Value::integer(42), Value::text("Штукатурка"), Value::real(3.25), Value::integer(2),
         Value::date(at(2005, 12, 31)), Value::boolean(false), Value::boolean(true), Value::null()},
    };
    auto& works = source.add({"Works",
                              {{"ID_Work", ColumnKind::Counter},
                               {"IObject", ColumnKind::Long},
                               {"IPost", ColumnKind::Long},
                               {"BeginDate", ColumnKind::DateTime}}});
    // Work 7 joins object 15 and post 42, and KnownTablesTakeTheRowsWithTheirKeys reads that link
    // back through WorkView.
    works.rows = {
        {Value::integer(7), Value::integer(15), Value::integer(42), Value::date(at(2005, 11, 2))}};
    auto& users = source.add({"Users",
                              {{"ID_User", ColumnKind::Counter},
                               {"FIO", ColumnKind::Text, 50},
                               {"IRole", ColumnKind::Long},
                               {"Login", ColumnKind::Text, 8},
                               {"Password", ColumnKind::Text, 8}}});
    users.rows = {{Value::integer(3), Value::text("Петров П.П."), Value::null(),
                   Value::text("petrov"), Value::text("secret1")}};
    auto& info =
        source.add({"Info", {{"ID_Info", ColumnKind::Long}, {"Info_Name", ColumnKind::Text, 255}}});
    // Row 2 holds the version "3.0" that becomes fromVersion; row 3 is the record the importer is
    // expected to drop.
    info.rows = {{Value::integer(2), Value::text("3.0")},
                 {Value::integer(3), Value::text("x7Tq!pz#admin9Rr$w1Kq^secret")}};
    return source;
}

struct ImportTest : ::testing::Test {
    // Each test gets its own empty directory, removed when the test ends; target() names a file in
    // it that does not exist yet.
    QTemporaryDir dir;
    std::string target() const { return dir.filePath("new.mdb").toStdString(); }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) {
            out.push_back(e.path().filename().string());
        }
        return out;
    }
    const legacy::TableResult& table(const legacy::ImportResult& r, const std::string& name) {
        for (const auto& t : r.tables) {
            if (t.name == name) {
                return t;
            }
        }
        // Throwing inside a test body turns a missing table result into a test failure instead of
        // handing back a dangling reference.
        throw std::runtime_error("no result for " + name);
    }
};

TEST_F(ImportTest, KnownTablesTakeTheRowsWithTheirKeys) {
    auto source = olderFile();
    legacy::ImportResult result = legacy::importDatabase(source, target(), {});
    auto c = jet::Connection::open(target());

    EXPECT_EQ(table(result, "Posts").rowsRead, 2);
    EXPECT_EQ(table(result, "Posts").rowsWritten, 2);
    // Posts already exists in the new schema, so the importer fills it rather than creating it.
    EXPECT_FALSE(table(result, "Posts").created);

    // The work still points at its posting and its object, through the views too.
    jet::Result work =
        c->query("select Name_Post, Amount, ID_Object, BeginDate from WorkView where ID_Work = 7;");
    ASSERT_EQ(work.rows.size(), 1u);
    EXPECT_EQ(work.rows[0][0].toText(), "Штукатурка");
    EXPECT_DOUBLE_EQ(work.rows[0][1].toDouble(), 3.25);
    EXPECT_EQ(work.rows[0][2].toInt(), 15);
    EXPECT_EQ(work.rows[0][3].toDate(), at(2005, 11, 2));

    jet::Result post = c->query(
        "select NDate, Active, Commited, Name_Currency from Posts inner join [Currency] on "
        "Posts.ICurrency = Currency.ID_Currency where ID_Post = 17;");
    ASSERT_EQ(post.rows.size(), 1u);
    EXPECT_EQ(post.rows[0][0].toDate(), at(2004, 3, 1, 9, 30, 15));
    EXPECT_EQ(post.rows[0][1], Value::boolean(true));
    EXPECT_EQ(post.rows[0][2], Value::boolean(false));
    // Reached through currency 9, which shows that the imported keys were kept.
    EXPECT_EQ(post.rows[0][3].toText(), "Рубль");

    // The rows the new database came with gave way to the file's.
    EXPECT_EQ(c->scalar("select count(*) from [Currency];").toInt(), 2);
    EXPECT_EQ(c->scalar("select count(*) from ObjectTree;").toInt(), 2);
    // New postings go on after the largest imported key.
    c->execute("insert into Posts ( Name_Post ) values ( \"new\" );");
    // The largest imported key is 42, so the counter continues at 43.
    EXPECT_EQ(c->lastInsertId(), 43);
}

TEST_F(ImportTest, ColumnsOnlyOneSideHasAreReportedOrLeftEmpty) {
    auto source = olderFile();
    legacy::ImportResult result = legacy::importDatabase(source, target(), {});
    const auto& posts = table(result, "Posts");
    // extraColumns lists source columns with no place in the target, while missingColumns lists
    // target columns the source lacks, which stay null.
    EXPECT_EQ(posts.extraColumns, std::vector<std::string>{"OldColumn"});
    auto has = [&](const std::string& name) {
        return std::find(posts.missingColumns.begin(), posts.missingColumns.end(), name) !=
               posts.missingColumns.end();
    };
    EXPECT_TRUE(has("Comments"));
    EXPECT_TRUE(has("Cost"));
    EXPECT_FALSE(has("Name_Post"));
    EXPECT_FALSE(has("OldColumn"));

    auto c = jet::Connection::open(target());
    EXPECT_FALSE(c->columnExists("Posts", "OldColumn"));
    EXPECT_TRUE(c->scalar("select Comments from Posts where ID_Post = 17;").isNull());
    EXPECT_TRUE(c->scalar("select Cost from Posts where ID_Post = 42;").isNull());
}

TEST_F(ImportTest, OlderFileIsUpgraded) {
    auto source = olderFile();
    legacy::ImportResult result = legacy::importDatabase(source, target(), {});
    ASSERT_TRUE(result.fromVersion.has_value());
    EXPECT_EQ(*result.fromVersion, "3.0");
    // The target is written at the current version regardless of the source's version.
    EXPECT_EQ(result.toVersion, "4.43");
    // The old administrator record is not kept: readable, and no administrator to us.
    EXPECT_TRUE(result.administratorDropped);

    auto c = jet::Connection::open(target());
    EXPECT_EQ(c->scalar("select Info_Name from Info where ID_Info = 2;").toText(), "4.43");
    // Info row 2 now carries the new version, and row 3 is gone.
    EXPECT_EQ(c->scalar("select count(*) from Info where ID_Info = 3;").toInt(), 0);
    // The password kept as typed is a hash now, the user otherwise as imported.
    jet::Result user = c->query("select Login, Password from Users where ID_User = 3;");
    ASSERT_EQ(user.rows.size(), 1u);
    EXPECT_EQ(user.rows[0][0].toText(), "petrov");
    EXPECT_TRUE(user.rows[0][1].toText().starts_with("$argon2id$")) << user.rows[0][1].toText();
    // Tables the file lacked are there, and the views read the imported rows.
    EXPECT_TRUE(c->tableExists("Explication"));
    EXPECT_EQ(c->scalar("select Active from PostView where ID_Post = 17;").toText(), "+");
}

TEST_F(ImportTest, AdministratorInOurFormIsKept) {
    legacy::MemorySource source;
    // The record is built as name marker, name, hash marker, hash; readAdministrator must parse it
    // back to the same name and a hash that verifies.
    const std::string record = std::string(db::security::kNameMarker) + "boss" +
                               std::string(db::security::kHashMarker) +
                               db::security::hashPassword("pw");
    source.add({"Info", {{"ID_Info", ColumnKind::Long}, {"Info_Name", ColumnKind::Text, 255}}})
        .rows = {{Value::integer(2), Value::text("4.43")},
                 {Value::integer(3), Value::text(record)}};
    legacy::ImportResult result = legacy::importDatabase(source, target(), {});
    EXPECT_FALSE(result.administratorDropped);
    auto c = jet::Connection::open(target());
    db::SqlRunner runner(*c);
    auto admin = db::security::readAdministrator(runner);
    ASSERT_TRUE(admin.has_value());
    EXPECT_EQ(admin->name, "boss");
    EXPECT_TRUE(db::security::verifyPassword(admin->passwordHash, "pw"));
}

TEST_F(ImportTest, UnknownTableIsMadeAsItStands) {
    legacy::MemorySource source;
    struct Case {
        SourceColumn column;
        jet::ColumnType type;
        Value value;
    };
    // Built with an explicit length because the bytes include a NUL, which would otherwise end the
    // string after the first byte.
    const std::string bytes("\x00\x01\xff\x7f", 4);
    // Each case gives a source column, the type it is expected to get in the new table, and one
    // value, for example Byte becoming SmallInt and Guid becoming Text.
    const std::vector<Case> cases = {
        {{"Key", ColumnKind::Counter}, jet::ColumnType::Counter, Value::integer(500)},
        {{"Flag", ColumnKind::YesNo}, jet::ColumnType::Bool, Value::boolean(true)},
        {{"Small", ColumnKind::Byte}, jet::ColumnType::SmallInt, Value::integer(255)},
        {{"Short", ColumnKind::Integer}, jet::ColumnType::SmallInt, Value::integer(-32768)},
        {{"Whole", ColumnKind::Long}, jet::ColumnType::Integer, Value::integer(2147483647)},
        {{"Money", ColumnKind::Currency}, jet::ColumnType::Decimal, Value::real(1234.5678)},
        {{"Single", ColumnKind::Single}, jet::ColumnType::Double, Value::real(0.1)},
        {{"Double", ColumnKind::Double}, jet::ColumnType::Double, Value::real(1.0 / 3.0)},
        {{"When", ColumnKind::DateTime},
         jet::ColumnType::DateTime,
         Value::date(at(1999, 12, 31, 23, 59, 58))},
        {{"Raw", ColumnKind::Binary, 4}, jet::ColumnType::Blob, Value::blob(bytes)},
        {{"Name", ColumnKind::Text, 30}, jet::ColumnType::Text, Value::text("Ёлка «ель»")},
        {{"Picture", ColumnKind::Ole}, jet::ColumnType::Blob, Value::blob(bytes + bytes)},
        {{"Note", ColumnKind::Memo}, jet::ColumnType::Memo, Value::text(std::string(5000, 'x'))},
        {{"Guid", ColumnKind::Guid},
         jet::ColumnType::Text,
         Value::text("{8A0E3C55-1B2B-4B8E-9E69-3C7F2A1D0B11}")},
        {{"Exact", ColumnKind::Decimal, 0, 12, 3}, jet::ColumnType::Decimal, Value::real(-98.125)},
        {{"Empty", ColumnKind::Text, 10}, jet::ColumnType::Text, Value::null()},
    };
    // The name is non-ASCII and contains a blank, which is why the query below brackets it.
    legacy::SourceTable def{"Старые записи", {}};
    std::vector<Value> row;
    // Columns and values are pushed in the same order, so index i pairs a column with its value
    // and its position in select *.
    for (const auto& k : cases) {
        def.columns.push_back(k.column);
        row.push_back(k.value);
    }
    source.add(def).rows = {row};

    legacy::ImportResult result = legacy::importDatabase(source, target(), {});
    ASSERT_EQ(result.tables.size(), 1u);
    EXPECT_TRUE(result.tables[0].created);
    EXPECT_EQ(result.tables[0].rowsWritten, 1);

    auto c = jet::Connection::open(target());
    std::vector<jet::Column> columns = c->tableColumns("Старые записи");
    ASSERT_EQ(columns.size(), cases.size());
    jet::Result stored = c->query("select * from [Старые записи];");
    ASSERT_EQ(stored.rows.size(), 1u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].column.name);
        EXPECT_EQ(columns[i].name, cases[i].column.name);
        EXPECT_EQ(columns[i].type, cases[i].type);
        const Value& got = stored.rows[0][i];
        const Value& want = cases[i].value;
        // Doubles are compared with tolerance, dates field by field, and everything else by type
        // and text, which also covers the null value.
        if (want.type() == Value::Type::Double) {
            EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble());
        } else if (want.type() == Value::Type::Date) {
            EXPECT_EQ(got.toDate(), want.toDate());
        } else {
            EXPECT_EQ(got.type(), want.type());
            EXPECT_EQ(got.toText(), want.toText());
        }
    }
    // Index 10 is "Name" (Text, 30) and index 14 is "Exact" (Decimal 12,3).
    EXPECT_EQ(columns[10].size, 30);
    EXPECT_EQ(columns[14].precision, 12);
    EXPECT_EQ(columns[14].scale, 3);
}

TEST_F(ImportTest, FailureOrCancelLeavesNoFile) {
    struct Case {
        const char* what;
        bool badValue;
        int cancelAtTable;  // -1: never
    };
    for (const Case& k :
         {Case{"a value the column refuses", true, -1},
          Case{"cancel before the third table", false, 2}, Case{"cancel at the end", false, 6}}) {
        SCOPED_TRACE(k.what);
        auto source = olderFile();
        if (k.badValue) {
            // A Pays table whose IObject holds text that the target column refuses, so the import
            // fails partway through.
            source.add({"Pays", {{"ID_Pay", ColumnKind::Counter}, {"IObject", ColumnKind::Text}}})
                .rows = {{Value::integer(1), Value::text("not a number")}};
        }
        legacy::ImportOptions options;
        int seenTables = 0;
        // Returning false cancels the import. With cancelAtTable 2 the first refusal comes at
        // table 2, so seenTables is expected to be 3, showing that no later table was reported.
        // The older file has six tables, at indices 0–5, so a report for table 6 can only come
        // after all of them.
        options.progress = [&](const legacy::ImportProgress& p) {
            seenTables = std::max(seenTables, p.table + 1);
            return k.cancelAtTable < 0 || p.table < k.cancelAtTable;
        };
        if (k.cancelAtTable >= 0) {
            EXPECT_THROW(legacy::importDatabase(source, target(), options),
                         legacy::ImportCancelled);
            EXPECT_EQ(seenTables, k.cancelAtTable + 1);
        } else {
            EXPECT_THROW(legacy::importDatabase(source, target(), options), legacy::ImportError);
        }
        // The message is evaluated only when the check fails, so front() is called only when there
        // is an element.
        EXPECT_TRUE(files().empty()) << files().front();
    }
}

TEST_F(ImportTest, ExistingTargetIsNeverReplaced) {
    {
        QFile f(dir.filePath("new.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    auto source = olderFile();
    // The pre-existing target must make the import throw while leaving the file's bytes and the
    // directory listing exactly as they were.
    EXPECT_THROW(legacy::importDatabase(source, target(), {}), legacy::ImportError);
    QFile f(dir.filePath("new.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));
    EXPECT_EQ(files().size(), 1u);
}

}  // namespace
