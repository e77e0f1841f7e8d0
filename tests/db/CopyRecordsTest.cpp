/*
 * Tests db::copy::copyRecords, which copies records marked on one tree object onto another, making
 * a fresh posting for each one, or moves them when asked. The fixture creates a source object a, a
 * target b, and the material, device type, person list, person and parameter that records refer
 * to. copy() always targets b with currency 4 through a SqlRunner and an access code. A suite
 * parameterised over Case runs a copy check and a move check for each Kind, comparing the columns
 * of the new record and of its posting with expected pipe-joined text. The plain tests cover
 * marking order, plan children, refused moves, access codes, stops midway, database errors,
 * vanished sources, and the kindFor choice.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>

#include "TestDb.h"
#include "db/CopyRecords.h"
#include "db/Helpers.h"

namespace {

using db::copy::Kind;
using db::copy::Outcome;
using V = jet::Value;

// Two objects of the tree; the records are marked on the first and copied to the second.
class DbCopyRecords : public ::testing::Test {
public:
    void SetUp() override {
        // Each test opens its own database file in its own temporary directory.
        c = testdb::current(dir.file("copy.mdb"));
        a = testdb::insert(*c, "ObjectTree", "ID", {{"Title", V::text("From")}});
        b = testdb::insert(*c, "ObjectTree", "ID", {{"Title", V::text("To")}});
        material =
            testdb::insert(*c, "Materials", "ID_Material", {{"Name_Material", V::text("Cement")}});
        devType = testdb::insert(*c, "DevType", "ID_DevType", {{"Type", V::text("Drill")}});
        personList =
            testdb::insert(*c, "PersonList", "ID_PersonList", {{"FIO", V::text("Ivanov")}});
        // The person belongs to object a and points at the person list made just before.
        person =
            testdb::insert(*c, "Persons", "ID_Person",
                           {{"IPersonList", V::integer(personList)}, {"IObject", V::integer(a)}});
        parameter =
            testdb::insert(*c, "Parameters", "ID_Parameter", {{"Name_Parameter", V::text("Area")}});
    }

    // A posting with every column filled, none of them at its default.
    std::int64_t fullPost(const std::string& name) {
        // Every column is given a value away from its default, so any column a copy carries is
        // visible in the copy.
        return testdb::insert(*c, "Posts", "ID_Post",
                              {{"Name_Post", V::text(name)},
                               {"Amount", V::real(5)},
                               {"Unit", V::text("m")},
                               {"Cost", V::real(2.5)},
                               {"Summa", V::real(12.5)},
                               {"ICurrency", V::integer(3)},
                               {"NDate", V::date(jet::DateTime{2020, 1, 2})},
                               {"Active", V::boolean(true)},
                               {"Commited", V::boolean(true)},
                               {"Comments", V::text("note")},
                               {"Required", V::real(7)},
                               {"Plan", V::real(8)},
                               {"Discount", V::real(1)},
                               {"Markup", V::real(2)}});
    }

    // Binds :R to r and returns the single result row. When there is not exactly one row, it
    // returns a count such as "<0 rows>", so a failed comparison shows what happened.
    std::string one(const std::string& sql, std::int64_t r) {
        auto list = testdb::rows(*c, sql, {{"R", V::integer(r)}});
        return list.size() == 1 ? list[0] : "<" + std::to_string(list.size()) + " rows>";
    }

    db::copy::Report copy(Kind kind, std::vector<std::int64_t> keys, bool move = false,
                          std::string_view code = "READ") {
        db::SqlRunner runner(*c);
        db::copy::Request q;
        q.kind = kind;
        q.object = b;
        q.keys = std::move(keys);
        q.move = move;
        q.currency = 4;
        // texts is default-constructed and is the same object for every call in a test.
        return db::copy::copyRecords(runner, texts, q, code);
    }

    testdb::TempDir dir;
    std::unique_ptr<jet::Connection> c;
    db::KeyTexts texts;
    std::int64_t a = 0, b = 0, material = 0, devType = 0, personList = 0, person = 0, parameter = 0;
};

struct Case {
    Kind kind;
    // Makes the marked record on object `a` with posting `post`; returns its key.
    std::function<std::int64_t(DbCopyRecords&, std::int64_t post)> make;
    // The new record's own columns (bound :R) and what they must hold; "{B}" is the
    // target object, "{K}" the source key, "{M}"/"{T}"/"{L}" material, type, list.
    const char* recordSql;
    // Holds the placeholder tags that expect() replaces before the comparison.
    const char* expected;
    bool postingAmounts;  // amount, unit and price are carried
};

// Lets gtest name a failing case by its kind's name instead of dumping the struct.
void PrintTo(const Case& k, std::ostream* os) {
    *os << db::copy::info(k.kind).name;
}

}  // namespace

class DbCopyKinds : public DbCopyRecords, public ::testing::WithParamInterface<Case> {
protected:
    // Replaces every occurrence of each tag with the fixture's key. For example, with b equal to
    // 2, "{B}|3|4|~|~" becomes "2|3|4|~|~". The search restarts from the beginning after each
    // replacement, which ends because a number never contains a tag.
    std::string expect(const char* text, std::int64_t key) const {
        std::string s = text;
        auto put = [&s](const std::string& tag, std::int64_t v) {
            for (auto at = s.find(tag); at != std::string::npos; at = s.find(tag))
                s.replace(at, tag.size(), std::to_string(v));
        };
        put("{B}", b);
        put("{K}", key);
        put("{M}", material);
        put("{T}", devType);
        put("{L}", personList);
        return s;
    }
};

TEST_P(DbCopyKinds, NewRecordAndPostingCarryOnlyTheNamedColumns) {
    const Case& k = GetParam();
    const auto& info = db::copy::info(k.kind);
    const std::int64_t source = k.make(*this, fullPost("Source"));
    const std::string count = std::string("select count(*) from ") + info.table;
    // The row count of the kind's table before the copy, compared at the end to show a record was
    // added.
    const auto before = testdb::rows(*c, count);
    // a fresh posting shows what the column defaults are
    c->execute("insert into Posts (ICurrency) values (4);");
    const std::string defaults = one(
        "select Active, Commited from Posts where ID_Post = (select max(ID_Post) from Posts) and "
        ":R = :R;",
        0);

    const db::copy::Report r = copy(k.kind, {source});
    ASSERT_FALSE(r.noAccess);
    ASSERT_EQ(r.keys.size(), 1u);
    const auto& got = r.keys[0];
    EXPECT_EQ(got.outcome, Outcome::Copied);
    EXPECT_EQ(got.source, source);
    db::SqlRunner runner(*c);
    // The new record is the highest key in the kind's table, and its IPost is the new posting.
    EXPECT_EQ(got.record, db::MaxID(runner, info.table, info.tableKey));
    EXPECT_EQ(
        one(std::string("select IPost from ") + info.table + " where " + info.tableKey + " = :R;",
            got.record),
        std::to_string(got.post));

    // the posting: the named columns, today, the rest at their defaults
    EXPECT_EQ(
        one("select Name_Post, Amount, Unit, Cost, Summa, ICurrency, Required, Plan, "
            "Discount, Markup, Comments from Posts where ID_Post = :R;",
            got.post),
        k.postingAmounts ? "Source|5|m|2.5|12.5|3|~|~|~|~|~" : "Source|~|~|~|12.5|3|~|~|~|~|~");
    // The copied posting is dated with the database's current date, not the source's NDate.
    EXPECT_EQ(one("select count(*) from Posts where ID_Post = :R and NDate = Date();", got.post),
              "1");
    EXPECT_EQ(one("select Active, Commited from Posts where ID_Post = :R;", got.post), defaults);

    // the record's own columns
    EXPECT_EQ(one(k.recordSql, got.record), expect(k.expected, source));

    // a copy keeps its source
    EXPECT_EQ(
        one(std::string("select count(*) from ") + info.view + " where " + info.viewKey + " = :R;",
            source),
        "1");
    EXPECT_NE(testdb::rows(*c, count), before);
}

TEST_P(DbCopyKinds, MoveDeletesTheSourceButNotItsPosting) {
    const Case& k = GetParam();
    const auto& info = db::copy::info(k.kind);
    const std::int64_t post = fullPost("Moved");
    const std::int64_t source = k.make(*this, post);
    const db::copy::Report r = copy(k.kind, {source}, true);
    ASSERT_EQ(r.keys.size(), 1u);
    const std::string sourceCount =
        std::string("select count(*) from ") + info.view + " where " + info.viewKey + " = :R;";
    // For kinds whose info has no dialog, the move flag changes nothing and the source stays.
    if (!info.dialog) {
        // kinds without the dialog always copy
        EXPECT_EQ(r.keys[0].outcome, Outcome::Copied);
        EXPECT_EQ(one(sourceCount, source), "1");
        return;
    }
    EXPECT_EQ(r.keys[0].outcome, Outcome::Moved);
    EXPECT_EQ(one(sourceCount, source), "0");
    EXPECT_EQ(one(std::string("select count(*) from ") + info.table + " where " + info.tableKey +
                      " = :R;",
                  r.keys[0].record),
              "1");
    // Moving removes the source record, but its posting still exists.
    EXPECT_EQ(one("select count(*) from Posts where ID_Post = :R;", post), "1");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, DbCopyKinds,
    ::testing::Values(
        Case{Kind::Works,
             [](DbCopyRecords& f, std::int64_t p) {
                 // Works carry both PersonAmount columns, but not BeginDate or Completion.
                 return testdb::insert(*f.c, "Works", "ID_Work",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)},
                      {"PersonAmountU", V::real(3)}, {"PersonAmountH", V::real(4)},
                      {"BeginDate", V::date(jet::DateTime{2020, 5, 1})}, {"Completion", V::real(50)}});
             },
             "select IObject, PersonAmountU, PersonAmountH, BeginDate, Completion from Works where ID_Work = :R;",
             "{B}|3|4|~|~", true},
        Case{Kind::Assignments,
             [](DbCopyRecords& f, std::int64_t p) {
                 // An assignment is a new PersonWork row pointing at the source work, {K}, with
                 // neither a person nor a name.
                 return testdb::insert(*f.c, "Works", "ID_Work",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)}});
             },
             "select IWork, IPerson, Name_PersonWork from PersonWork where ID_PersonWork = :R;",
             "{K}|~|~", true},
        Case{Kind::Supplies,
             [](DbCopyRecords& f, std::int64_t p) {
                 // The table name is bracketed in the insert, while the check reads Supply
                 // unbracketed. IState and AskDate are not carried.
                 return testdb::insert(*f.c, "[Supply]", "ID_Supply",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)},
                      {"IMaterial", V::integer(f.material)}, {"Vendor", V::text("Shop")},
                      {"IState", V::integer(1)}, {"AskDate", V::date(jet::DateTime{2020, 2, 2})}});
             },
             "select IObject, IMaterial, Vendor, IState, AskDate from Supply where ID_Supply = :R;",
             "{B}|{M}|Shop|~|~", true},
        Case{Kind::Consumption,
             [](DbCopyRecords& f, std::int64_t p) {
                 // Consumption makes a RasMat row from a supply, carrying the target object and
                 // the material.
                 return testdb::insert(*f.c, "[Supply]", "ID_Supply",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)},
                      {"IMaterial", V::integer(f.material)}, {"Vendor", V::text("Shop")}});
             },
             "select IObject, IMaterial from RasMat where ID_RasMat = :R;", "{B}|{M}", true},
        Case{Kind::Devices,
             [](DbCopyRecords& f, std::int64_t p) {
                 // A device carries its type, numbers and vendor, but not its person or set date.
                 return testdb::insert(*f.c, "Device", "ID_Device",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)},
                      {"IDevType", V::integer(f.devType)}, {"ANumber", V::text("A-1")},
                      {"ZNumber", V::text("Z-9")}, {"Vendor", V::text("Shop")},
                      {"IPerson", V::integer(f.person)}, {"SetDate", V::date(jet::DateTime{2021, 1, 1})}});
             },
             "select IObject, IDevType, ANumber, ZNumber, Vendor, IPerson, SetDate from Device where ID_Device = :R;",
             "{B}|{T}|A-1|Z-9|Shop|~|~", true},
        Case{Kind::Payments,
             [](DbCopyRecords& f, std::int64_t p) {
                 // Payments carry neither the person nor the posting amounts, and Incoming false
                 // reads back as 0.
                 return testdb::insert(*f.c, "Pays", "ID_Pay",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)},
                      {"IPerson", V::integer(f.person)}, {"Incoming", V::boolean(false)}});
             },
             "select IObject, IPerson, Incoming from Pays where ID_Pay = :R;", "{B}|~|0", false},
        Case{Kind::Incoming,
             [](DbCopyRecords& f, std::int64_t p) {
                 // The same as payments, except that Incoming true reads back as -1.
                 return testdb::insert(*f.c, "Pays", "ID_Pay",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)},
                      {"IPerson", V::integer(f.person)}, {"Incoming", V::boolean(true)}});
             },
             "select IObject, IPerson, Incoming from Pays where ID_Pay = :R;", "{B}|~|-1", false},
        Case{Kind::Plan,
             [](DbCopyRecords& f, std::int64_t p) {
                 // A plan element carries all of its drawing columns except Calculation, and
                 // Cycled true reads back as -1.
                 return testdb::insert(*f.c, "Explication", "ID_ExplicElem",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)},
                      {"Kind_ExplicElem", V::text("Room")}, {"Name_ExplicElem", V::text("Hall")},
                      {"Cycled_ExplicElem", V::boolean(true)}, {"X_ExplicElem", V::integer(10)},
                      {"Y_ExplicElem", V::integer(20)}, {"ImageFile", V::text("a.png")},
                      {"BadgePicIndex", V::integer(2)}, {"ClassName_ExplicElem", V::text("TLitShape")},
                      {"Calculation", V::text("x*2")}});
             },
             "select IObject, Kind_ExplicElem, Name_ExplicElem, Cycled_ExplicElem, X_ExplicElem, "
             "Y_ExplicElem, ImageFile, BadgePicIndex, ClassName_ExplicElem, Calculation from "
             "Explication where ID_ExplicElem = :R;",
             "{B}|Room|Hall|-1|10|20|a.png|2|TLitShape|~", true},
        Case{Kind::Persons,
             [](DbCopyRecords& f, std::int64_t p) {
                 // A person copy keeps the person-list link and moves it to the target object.
                 return testdb::insert(*f.c, "Persons", "ID_Person",
                     {{"IObject", V::integer(f.a)}, {"IPost", V::integer(p)},
                      {"IPersonList", V::integer(f.personList)}});
             },
             "select IObject, IPersonList from Persons where ID_Person = :R;", "{B}|{L}", true}),
    [](const ::testing::TestParamInfo<Case>& i) {
        // Each instantiated test is named after its kind.
        return std::string(db::copy::info(i.param.kind).name);
    });
// clang-format on

namespace {

// A supply on object a with its own full posting, whose name later identifies the copy on the
// target.
std::int64_t supply(DbCopyRecords& f, const std::string& name) {
    return testdb::insert(*f.c, "[Supply]", "ID_Supply",
                          {{"IObject", V::integer(f.a)},
                           {"IPost", V::integer(f.fullPost(name))},
                           {"IMaterial", V::integer(f.material)}});
}

// The posting names of supplies on b in ID_Supply order, each followed by ";", which shows the
// order in which copies were created.
std::string onTarget(DbCopyRecords& f) {
    std::string out;
    for (const auto& r : testdb::rows(*f.c,
                                      "select Name_Post from SupplyView where ID_Object = :B "
                                      "order by ID_Supply;",
                                      {{"B", V::integer(f.b)}}))
        out += r + ";";
    return out;
}

}  // namespace

TEST_F(DbCopyRecords, KeysAreCopiedInTheOrderTheyWereMarked) {
    const auto one = supply(*this, "one"), two = supply(*this, "two"),
               three = supply(*this, "three");
    // Marked as three, one, two: the report, the new keys and the target list all follow that
    // order.
    const auto r = copy(Kind::Supplies, {three, one, two});
    ASSERT_EQ(r.keys.size(), 3u);
    EXPECT_EQ(r.keys[0].source, three);
    EXPECT_EQ(r.keys[2].source, two);
    EXPECT_LT(r.keys[0].record, r.keys[1].record);
    EXPECT_LT(r.keys[1].post, r.keys[2].post);
    EXPECT_EQ(onTarget(*this), "three;one;two;");
}

TEST_F(DbCopyRecords, PlanElementTakesItsPointsAndParametersAlong) {
    const auto elem =
        testdb::insert(*c, "Explication", "ID_ExplicElem",
                       {{"IObject", V::integer(a)}, {"IPost", V::integer(fullPost("e"))}});
    for (int i = 0; i < 3; ++i)
        testdb::insert(*c, "ExplicPoints", "ID_ExplicPoint",
                       {{"IExplicElem", V::integer(elem)},
                        {"X_ExplicPoint", V::integer(10 * i)},
                        {"Y_ExplicPoint", V::integer(i)},
                        {"PointNum", V::integer(i)}});
    testdb::insert(*c, "ExplicParams", "ID_ExplicParam",
                   {{"IExplicElem", V::integer(elem)},
                    {"IParameter", V::integer(parameter)},
                    {"IDimention", V::integer(1)},
                    {"Value_ExplicParam", V::real(3.25)}});
    const std::string points =
        "select X_ExplicPoint, Y_ExplicPoint, PointNum from ExplicPoints where IExplicElem = :E "
        "order by PointNum;";
    const std::string params =
        "select IParameter, IDimention, Value_ExplicParam from ExplicParams where IExplicElem = "
        ":E;";
    const auto sourcePoints = testdb::rows(*c, points, {{"E", V::integer(elem)}});
    const auto sourceParams = testdb::rows(*c, params, {{"E", V::integer(elem)}});
    ASSERT_EQ(sourcePoints.size(), 3u);

    std::vector<std::int64_t> redrawn;
    db::SqlRunner runner(*c);
    // The fields are, in order: kind, target object, keys, move, currency.
    db::copy::Request q{Kind::Plan, b, {elem}, true, 4};
    const auto r = db::copy::copyRecords(runner, texts, q, "READ",
                                         [&](std::int64_t k) { redrawn.push_back(k); });
    ASSERT_EQ(r.keys.size(), 1u);
    ASSERT_EQ(r.keys[0].outcome, Outcome::Moved);
    const V copyKey = V::integer(r.keys[0].record);
    EXPECT_EQ(testdb::rows(*c, points, {{"E", copyKey}}), sourcePoints);
    EXPECT_EQ(testdb::rows(*c, params, {{"E", copyKey}}), sourceParams);
    EXPECT_EQ(redrawn, std::vector<std::int64_t>{r.keys[0].record});
    // the moved element's own points wait for the clean-up
    EXPECT_EQ(testdb::rows(*c, points, {{"E", V::integer(elem)}}), sourcePoints);
}

TEST_F(DbCopyRecords, MoveRefusesADeviceOrPersonOthersStillReferTo) {
    // a device in use on an object, and one that is free
    const auto used =
        testdb::insert(*c, "Device", "ID_Device",
                       {{"IObject", V::integer(a)}, {"IPost", V::integer(fullPost("used"))}});
    const auto free =
        testdb::insert(*c, "Device", "ID_Device",
                       {{"IObject", V::integer(a)}, {"IPost", V::integer(fullPost("free"))}});
    // This DeviceObject row makes the used device one that others still refer to, so moving it is
    // refused.
    testdb::insert(*c, "DeviceObject", "ID_DeviceObject",
                   {{"IDevice", V::integer(used)}, {"IObject", V::integer(a)}});
    auto r = copy(Kind::Devices, {used, free}, true);
    ASSERT_EQ(r.keys.size(), 2u);
    EXPECT_EQ(r.keys[0].outcome, Outcome::Refused);
    // A refused key creates no record, so its record key is 0. The free device after it is still
    // moved.
    EXPECT_EQ(r.keys[0].record, 0);
    EXPECT_EQ(r.keys[1].outcome, Outcome::Moved);
    EXPECT_TRUE(r.refusedWarning.contains("TNS_DEVICEOBJECT_DEVICE_DEL"));
    EXPECT_EQ(one("select count(*) from Device where ID_Device = :R;", used), "1");
    EXPECT_EQ(one("select count(*) from Device where ID_Device = :R;", free), "0");
    // Only the free device arrives on b.
    EXPECT_EQ(one("select count(*) from Device where IObject = :R;", b), "1");

    // a person with timesheet rows stays where it is, and keeps them
    testdb::insert(*c, "Tabel", "ID_Tabel",
                   {{"IPerson", V::integer(person)}, {"Hours", V::real(8)}});
    r = copy(Kind::Persons, {person}, true);
    ASSERT_EQ(r.keys.size(), 1u);
    EXPECT_EQ(r.keys[0].outcome, Outcome::Refused);
    EXPECT_TRUE(r.refusedWarning.contains("TNS_TABEL_DEL_PERSON"));
    EXPECT_EQ(one("select count(*) from Persons where ID_Person = :R;", person), "1");
    EXPECT_EQ(one("select count(*) from Persons where IObject = :R;", b), "0");
    // a copy of the same person is no danger
    r = copy(Kind::Persons, {person}, false);
    EXPECT_EQ(r.keys[0].outcome, Outcome::Copied);
    EXPECT_TRUE(r.refusedWarning.isEmpty());
}

TEST_F(DbCopyRecords, WithoutTheRightsNothingIsWritten) {
    const auto s = supply(*this, "s");
    const auto before = testdb::rows(*c, "select count(*) from Posts");
    struct Row {
        const char* code;
        bool move;
        bool refused;
    };
    // Copying succeeds only with R, A and E all present. RA, RE and an empty code are refused, and
    // so is RAE when moving. A refusal means no keys in the report and no new posting.
    for (const Row& row : {Row{"RA", false, true}, Row{"RE", false, true}, Row{"RAE", true, true},
                           Row{"", false, true}, Row{"RAE", false, false}}) {
        SCOPED_TRACE(row.code);
        // Each case runs inside a transaction that is rolled back, so a permitted copy does not
        // change the counts the next case starts from.
        c->begin();
        const auto r = copy(Kind::Supplies, {s}, row.move, row.code);
        EXPECT_EQ(r.noAccess, row.refused);
        EXPECT_EQ(r.keys.empty(), row.refused);
        if (row.refused) {
            EXPECT_EQ(testdb::rows(*c, "select count(*) from Posts"), before);
        }
        c->rollback();
    }
}

TEST_F(DbCopyRecords, AStatementRefusedMidwayUndoesItsKeyAndEndsTheAction) {
    const auto one_ = supply(*this, "one"), two = supply(*this, "two");
    db::SqlRunner runner(*c);
    int updates = 0;
    // the second key's record columns are refused (the handler changed its mind)
    runner.setAccessCheck([&](char letter) { return letter != 'E' || ++updates != 4; });
    // The first key appears again in third place, but the report has only two entries, because the
    // refusal ends the action before the third key.
    db::copy::Request q{Kind::Supplies, b, {one_, two, one_}, false, 4};
    const auto r = db::copy::copyRecords(runner, texts, q, "READ");
    ASSERT_EQ(r.keys.size(), 2u);
    EXPECT_EQ(r.keys[0].outcome, Outcome::Copied);
    EXPECT_EQ(r.keys[1].outcome, Outcome::Refused);
    EXPECT_TRUE(r.stoppedByRights);
    EXPECT_EQ(onTarget(*this), "one;");
    // Source postings are dated 2020, so exactly one posting dated today means only the first
    // key's copy survived.
    EXPECT_EQ(one("select count(*) from Posts where NDate = Date() and :R = :R;", 0), "1");
}

TEST_F(DbCopyRecords, ADatabaseErrorUndoesItsKeyAndKeepsTheEarlierOnes) {
    const auto first = supply(*this, "first"), second = supply(*this, "second");
    // The trigger aborts any update of a Supply row whose posting is named "second", so the copy
    // of the second key fails inside the database.
    ASSERT_EQ(sqlite3_exec(c->handle(),
                           "create trigger NoSecond before update on Supply when "
                           "(select Name_Post from Posts where ID_Post = new.IPost) = 'second' "
                           "begin select raise(abort, 'second refused'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto postsBefore = testdb::rows(*c, "select count(*) from Posts");
    // The error reaches the caller and the third key is never tried. Afterwards no transaction is
    // left open.
    EXPECT_THROW(copy(Kind::Supplies, {first, second, first}), jet::Error);
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(onTarget(*this), "first;");
    // the first key's posting is there, the second's was undone with its record
    const auto postsAfter = testdb::rows(*c, "select count(*) from Posts");
    // Exactly one posting more than before: the first key's posting stays, and the second key's is
    // gone.
    EXPECT_EQ(std::stoi(postsAfter[0]), std::stoi(postsBefore[0]) + 1);
}

TEST_F(DbCopyRecords, AVanishedSourceIsSkipped) {
    const auto kept = supply(*this, "kept"), gone = supply(*this, "gone");
    c->execute("delete from Supply where ID_Supply = :K;", {{"K", V::integer(gone)}});
    const auto r = copy(Kind::Supplies, {gone, kept});
    ASSERT_EQ(r.keys.size(), 2u);
    // A key whose source no longer exists is reported as Missing with record 0, and the copy goes
    // on to the next key.
    EXPECT_EQ(r.keys[0].outcome, Outcome::Missing);
    EXPECT_EQ(r.keys[0].record, 0);
    EXPECT_EQ(r.keys[1].outcome, Outcome::Copied);
    EXPECT_EQ(onTarget(*this), "kept;");
    EXPECT_TRUE(r.anyDone());
    // When the only key is missing, anyDone reports that nothing was done.
    EXPECT_FALSE(copy(Kind::Supplies, {gone}).anyDone());
}

TEST(DbCopyRules, TheButtonFollowsTheShownSheetAndTheMarks) {
    struct Row {
        const char* sheet;
        const char* table;
        std::int64_t current, marked;
        std::optional<Kind> kind;
    };
    // Each sheet yields its kind only when paired with its own view. Assignments appear only when
    // the current and marked values are equal (1 and 1), while every other kind is shown with 2
    // and 1. A wrong view, an empty table name, or a sheet with no kind gives none.
    const Row rows[] = {
        {"TabSheetWork", "WorkView", 2, 1, Kind::Works},
        {"TabSheetPersonWork", "WorkView", 1, 1, Kind::Assignments},
        {"TabSheetPersonWork", "WorkView", 2, 1, std::nullopt},
        {"TabSheetSupply", "SupplyView", 2, 1, Kind::Supplies},
        {"TabSheetRasMat", "SupplyView", 2, 1, Kind::Consumption},
        {"TabSheetDevice", "DeviceView", 2, 1, Kind::Devices},
        {"TabSheetPay", "PayView", 2, 1, Kind::Payments},
        {"TabSheetIncoming", "IncomingView", 2, 1, Kind::Incoming},
        {"TabSheetExplication", "ExplicView", 2, 1, Kind::Plan},
        {"TabSheetPersonObject", "PersonView", 2, 1, Kind::Persons},
        {"TabSheetPay", "IncomingView", 2, 1, std::nullopt},
        {"TabSheetSupply", "WorkView", 2, 1, std::nullopt},
        {"TabSheetDeviceObject", "DeviceView", 2, 1, std::nullopt},
        {"TabSheetWork", "", 2, 1, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.sheet) + " " + r.table);
        EXPECT_EQ(db::copy::kindFor(r.sheet, r.table, r.current, r.marked), r.kind);
    }
}
