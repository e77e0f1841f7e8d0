// The rules of materials and devices without a window: the number a free text begins
// with, the recommended quantity, the rest list of the consumption's material box, the
// renames after a material or a type, and the period of a device's use.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <ctime>

#include "TestDb.h"
#include "db/Devices.h"
#include "db/Materials.h"

namespace {

// Text to read, whether a number is expected, and the number when one is.
struct NumberCase {
    const char* text;
    bool found;
    double value;
};

// Shown in the test names and failures as the case reads.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.text;
}

// Parameterised so each NumberCase runs and is reported as a test of its own.
class DbLeadingNumber : public ::testing::TestWithParam<NumberCase> {};

// The number must start the text after any spaces, with an optional sign. Only '.' separates
// decimals, so "0,3" reads 0 and ",5" reads nothing, and a second dot ends the number ("1.5.2" is
// 1.5). An exponent counts only when digits follow it ("1e2" is 100, "2e" is 2). A sign or dot
// alone, or a letter first, yields nothing even when digits come later.
TEST_P(DbLeadingNumber, ReadsOnlyThePartBeforeTheFirstBreakingCharacter) {
    const NumberCase c = GetParam();
    // fromUtf8 keeps the non-ASCII unit and word cases intact.
    const std::optional<double> v = db::leadingNumber(QString::fromUtf8(c.text));
    // ASSERT stops the case before *v is read when no value came out.
    ASSERT_EQ(v.has_value(), c.found) << c.text;
    if (c.found) {
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbLeadingNumber,
    ::testing::Values(NumberCase{"12.5 m2", true, 12.5}, NumberCase{"0,3", true, 0},
                      NumberCase{"1.5.2", true, 1.5}, NumberCase{"0.3 кг/м2", true, 0.3},
                      NumberCase{"42", true, 42}, NumberCase{"  7.25", true, 7.25},
                      NumberCase{"-2.5x", true, -2.5}, NumberCase{".5", true, 0.5},
                      NumberCase{"3.", true, 3}, NumberCase{"1e2 pcs", true, 100},
                      NumberCase{"2e", true, 2}, NumberCase{"площадь 12", false, 0},
                      NumberCase{"m2 12", false, 0}, NumberCase{"", false, 0},
                      NumberCase{".", false, 0}, NumberCase{"-", false, 0},
                      NumberCase{",5", false, 0}));

// A failed case carries the text key of the field whose number is missing and no value.
struct RequiredCase {
    const char* area;
    const char* rate;
    const char* failedKey;  // "" when a value comes out
    double value;
};

// Shown in the test names and failures as the case reads.
void PrintTo(const RequiredCase& c, std::ostream* os) {
    *os << c.area << " x " << c.rate;
}

class DbRequiredQuantity : public ::testing::TestWithParam<RequiredCase> {};

// The value is leadingNumber(area) × leadingNumber(rate), rounded to two decimals. For example,
// 12.5 × 0.3 = 3.75, 2 × 1.234 = 2.468 → 2.47, and 1.005 × 1 → 1.01. "0,3" reads as 0, so the
// product is 0 rather than a failure. Area is checked first, so when both texts lack a number the
// key is TNS_AREA.
TEST_P(DbRequiredQuantity, IsAreaTimesRateInTwoDecimalsOrNamesTheFieldWithoutNumber) {
    const RequiredCase c = GetParam();
    const db::RequiredQuantity q =
        db::requiredQuantity(QString::fromUtf8(c.area), QString::fromUtf8(c.rate));
    EXPECT_EQ(q.failedLabelKey.toStdString(), c.failedKey);
    // A non-empty key means no value may come out.
    if (*c.failedKey) {
        EXPECT_FALSE(q.value.has_value());
    } else {
        ASSERT_TRUE(q.value.has_value());
        EXPECT_DOUBLE_EQ(*q.value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DbRequiredQuantity,
                         ::testing::Values(RequiredCase{"12.5 m2", "0.3 kg/m2", "", 3.75},
                                           RequiredCase{"3", "0.7", "", 2.1},
                                           RequiredCase{"10", "0,3", "", 0},
                                           RequiredCase{"1.005", "1", "", 1.01},
                                           RequiredCase{"2", "1.234", "", 2.47},
                                           RequiredCase{"area 5", "0.3", "TNS_AREA", 0},
                                           RequiredCase{"", "0.3", "TNS_AREA", 0},
                                           RequiredCase{"5", "about 1", "TNS_CONSUMPTION", 0},
                                           RequiredCase{"word", "word", "TNS_AREA", 0}));

// The label replaces the %s of the TNS_DIGIT_NOT_FOUND text; every other key returns itself.
TEST(DbDigitNotFound, PutsTheLabelIntoTheText) {
    struct Pattern : db::Texts {
        QString text(const QString& key) const override {
            return key == "TNS_DIGIT_NOT_FOUND" ? QStringLiteral("No number in «%s».") : key;
        }
    } texts;
    EXPECT_EQ(db::digitNotFoundText(texts, "Area"), "No number in «Area».");
}

// Each test gets a fresh upgraded database, a runner on it, and two ObjectTree nodes, 11 and 12,
// under owner 0. Supplies and consumptions attach to these nodes.
class DbStock : public ::testing::Test {
protected:
    void SetUp() override {
        c = testdb::current(dir.file("stock.mdb"));
        runner = std::make_unique<db::SqlRunner>(*c);
        for (int id : {11, 12})
            c->execute(
                "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (:ID, 0, 2, 0, "
                "'o');",
                {{"ID", jet::Value::integer(id)}});
    }
    // The mark column is only inserted when a mark is given, so a material without one leaves the
    // column to the table.
    std::int64_t material(const std::string& name, const std::string& mark = "") {
        jet::Params p{{"Name_Material", jet::Value::text(name)}};
        if (!mark.empty())
            p.emplace_back("Mark_Material", jet::Value::text(mark));
        return testdb::insert(*c, "Materials", "ID_Material", p);
    }
    // A supply or consumption row with its posting; returns the row's key.
    std::int64_t record(const char* table, const char* key, int object, std::int64_t mat,
                        double amount, const std::string& unit, bool active = true) {
        // Every posting is named "old", so the rename tests can tell touched postings from
        // untouched ones.
        testdb::Posting p;
        p.name = "old";
        p.amount = amount;
        p.unit = unit;
        p.active = active;
        // The supply or consumption row refers to its posting through IPost.
        const std::int64_t post = testdb::addPost(*c, p);
        return testdb::insert(*c, table, key,
                              {{"IObject", jet::Value::integer(object)},
                               {"IMaterial", jet::Value::integer(mat)},
                               {"IPost", jet::Value::integer(post)}});
    }
    std::int64_t supply(int object, std::int64_t mat, double amount, const std::string& unit,
                        bool active = true) {
        // The table name is passed into the insert as written, brackets included.
        return record("[Supply]", "ID_Supply", object, mat, amount, unit, active);
    }
    std::int64_t consume(int object, std::int64_t mat, double amount, const std::string& unit,
                         bool active = true) {
        return record("RasMat", "ID_RasMat", object, mat, amount, unit, active);
    }
    // Each rest row comes back as material, key, unit and rest joined by '|', with "~" for null.
    std::vector<std::string> rest(int object) {
        return testdb::rows(*c, db::materialRestOrderedStatement(object));
    }

    testdb::TempDir dir;
    std::unique_ptr<jet::Connection> c;
    std::unique_ptr<db::SqlRunner> runner;
};

// Rows are ordered by material name, then unit, and a mark is appended after " ,". Units match
// without case, so "kg" and "KG" form one row: 10 − 4 − 1 = 5. Inactive rows and other objects are
// left out. Sand's 0.1 + 0.2 − 0.3 is not exactly zero in doubles, yet the row reads 0. A material
// with nothing on this object still gets a row with null unit and rest.
TEST_F(DbStock, RestListIsSuppliedMinusConsumedPerMaterialAndUnitOfThisObjectOnly) {
    const auto cement = material("Cement", "M400");
    const auto sand = material("Sand");
    const auto paint = material("Paint");
    material("Unused");
    supply(11, cement, 10, "kg");
    consume(11, cement, 4, "kg");
    consume(11, cement, 1, "KG");          // the same unit written otherwise
    supply(11, cement, 3, "bag");          // another unit: its own row
    supply(11, cement, 100, "kg", false);  // inactive: left out
    consume(11, cement, 50, "kg", false);  // inactive: left out
    supply(12, cement, 1000, "kg");        // another object: left out
    supply(11, sand, 0.1, "t");
    supply(11, sand, 0.2, "t");
    consume(11, sand, 0.3, "t");  // exactly nothing left
    supply(12, paint, 5, "l");    // used only elsewhere: no unit, no rest here

    const std::vector<std::string> r = rest(11);
    // Five rows: cement in bags, cement in kg, paint, sand and the unused material.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], "Cement ,M400|" + std::to_string(cement) + "|bag|3");
    // The kg row is checked piece by piece because its unit may come back in either case.
    EXPECT_EQ(r[1].substr(0, r[1].find('|')), "Cement ,M400");
    EXPECT_EQ(QString::fromStdString(r[1]).section('|', 2, 2).toLower(), "kg");
    EXPECT_EQ(QString::fromStdString(r[1]).section('|', 3, 3), "5");
    EXPECT_EQ(r[2], "Paint|" + std::to_string(paint) + "|~|~");
    EXPECT_EQ(r[3], "Sand|" + std::to_string(sand) + "|t|0");
    EXPECT_EQ(r[4].substr(0, 7), "Unused|");
    EXPECT_EQ(r[4].substr(r[4].size() - 4), "|~|~");

    // The statement of the box itself gives the same rows.
    EXPECT_EQ(testdb::rows(*c, db::materialRestStatement(11)).size(), 5u);
}

// Texts that return their keys make the hint show which text was chosen. The rest is active supply
// minus consumption for this material, object and unit, with the unit matched without case: 10 − 4
// = 6 on node 11. A unit never supplied there, or a null unit, gives TNS_NOT_SUPPLIED.
TEST_F(DbStock, RestHintTellsWhatIsLeftInThatUnitOrThatNothingWasSupplied) {
    struct Keys : db::Texts {
        QString text(const QString& key) const override { return key; }
    } texts;
    const auto cement = material("Cement");
    const auto sand = material("Sand");
    supply(11, cement, 10, "kg");
    consume(11, cement, 4, "KG");
    supply(11, cement, 99, "kg", false);
    supply(12, cement, 7, "kg");
    auto hint = [&](std::int64_t m, int object, const char* unit) {
        return db::materialRestHint(*runner, texts, m, object, jet::Value::text(unit));
    };
    EXPECT_EQ(hint(cement, 11, "kg"), "TNS_REST: 6");
    EXPECT_EQ(hint(cement, 11, "Kg"), "TNS_REST: 6");
    EXPECT_EQ(hint(cement, 12, "kg"), "TNS_REST: 7");
    EXPECT_EQ(hint(cement, 11, "t"), "TNS_NOT_SUPPLIED");
    EXPECT_EQ(hint(sand, 11, "kg"), "TNS_NOT_SUPPLIED");
    EXPECT_EQ(db::materialRestHint(*runner, texts, cement, 11, jet::Value::null()),
              "TNS_NOT_SUPPLIED");
}

// storeRequired takes the rate from the material's Consumption and the area from the supply's S.
// It writes 12.5 × 0.3 = 3.75 into the posting's Required, read back through SupplyView.
TEST_F(DbStock, StoredRequiredWritesThePostingOrNothing) {
    const auto m = testdb::insert(*c, "Materials", "ID_Material",
                                  {{"Name_Material", jet::Value::text("Glue")},
                                   {"Consumption", jet::Value::text("0.3 kg/m2")}});
    const auto s = supply(11, m, 1, "kg");
    c->execute("update [Supply] set S = '12.5 m2' where ID_Supply = :S;",
               {{"S", jet::Value::integer(s)}});
    const db::StoredRequired ok = db::storeRequired(*runner, s);
    EXPECT_TRUE(ok.found);
    EXPECT_TRUE(ok.written);
    EXPECT_EQ(testdb::rows(*c, "select Required from SupplyView where ID_Supply = :S;",
                           {{"S", jet::Value::integer(s)}}),
              std::vector<std::string>{"3.75"});

    // An area without a number gives written false and TNS_AREA, and the stored 3.75 is left
    // alone.
    c->execute("update [Supply] set S = 'large' where ID_Supply = :S;",
               {{"S", jet::Value::integer(s)}});
    const db::StoredRequired bad = db::storeRequired(*runner, s);
    EXPECT_FALSE(bad.written);
    EXPECT_EQ(bad.quantity.failedLabelKey, "TNS_AREA");
    EXPECT_EQ(testdb::rows(*c, "select Required from SupplyView where ID_Supply = :S;",
                           {{"S", jet::Value::integer(s)}}),
              std::vector<std::string>{"3.75"});

    // A refused write leaves the value too.
    c->execute("update [Supply] set S = '2' where ID_Supply = :S;",
               {{"S", jet::Value::integer(s)}});
    // The check receives an operation letter and allows only 'R', so the write is refused and 3.75
    // stays.
    runner->setAccessCheck([](char letter) { return letter == 'R'; });
    EXPECT_FALSE(db::storeRequired(*runner, s).written);
    EXPECT_EQ(testdb::rows(*c, "select Required from SupplyView where ID_Supply = :S;",
                           {{"S", jet::Value::integer(s)}}),
              std::vector<std::string>{"3.75"});
    // An unknown supply key reports found false.
    EXPECT_FALSE(db::storeRequired(*runner, 9999).found);
}

// Every supply and consumption posting of the material takes its name and mark joined by " ," with
// quotes kept. A posting of another material keeps "old", and with only reading allowed the rename
// returns false.
TEST_F(DbStock, MaterialRenameReachesEverySupplyAndConsumptionOfItOnly) {
    const auto m = material("Brick");
    const auto other = material("Tile");
    const auto s1 = supply(11, m, 1, "pcs");
    const auto s2 = supply(12, m, 1, "pcs");
    const auto r1 = consume(12, m, 1, "pcs");
    const auto s3 = supply(11, other, 1, "pcs");
    c->execute(
        "update Materials set Name_Material = 'Brick \"red\"', Mark_Material = 'M1' where "
        "ID_Material = :M;",
        {{"M", jet::Value::integer(m)}});
    ASSERT_TRUE(db::renameMaterialPostings(*runner, m));
    auto name = [&](const char* view, const char* key, std::int64_t id) {
        return testdb::rows(
                   *c, std::string("select Name_Post from ") + view + " where " + key + " = :K;",
                   {{"K", jet::Value::integer(id)}})
            .at(0);
    };
    EXPECT_EQ(name("SupplyView", "ID_Supply", s1), "Brick \"red\" ,M1");
    EXPECT_EQ(name("SupplyView", "ID_Supply", s2), "Brick \"red\" ,M1");
    EXPECT_EQ(name("RasMatView", "ID_RasMat", r1), "Brick \"red\" ,M1");
    EXPECT_EQ(name("SupplyView", "ID_Supply", s3), "old");

    runner->setAccessCheck([](char letter) { return letter == 'R'; });
    EXPECT_FALSE(db::renameMaterialPostings(*runner, m));
}

// Quotes and an apostrophe are stored as typed, and the new key is above 0. With adding refused,
// insertNamedRow returns 0.
TEST_F(DbStock, NamesTypedWithQuotesAreStoredAsTyped) {
    const QString typed = QStringLiteral("Knauf \"Rotband\" 30'kg");
    const std::int64_t key = db::insertNamedRow(*runner, "Makers", "ID_Maker", "Name_Maker", typed);
    ASSERT_GT(key, 0);
    EXPECT_EQ(testdb::rows(*c, "select Name_Maker from Makers where ID_Maker = :K;",
                           {{"K", jet::Value::integer(key)}}),
              std::vector<std::string>{typed.toStdString()});
    runner->setAccessCheck([](char letter) { return letter != 'A'; });
    EXPECT_EQ(db::insertNamedRow(*runner, "Materials", "ID_Material", "Name_Material", "x"), 0);
}

// The device's own posting takes the type's name and mark joined by " ,". The posting of its use
// on node 11 keeps "old".
TEST_F(DbStock, TypeRenameReachesItsDevicesButNotTheirUses) {
    const auto type =
        testdb::insert(*c, "DevType", "ID_DevType", {{"Type", jet::Value::text("Drill")}});
    testdb::Posting p;
    p.name = "old";
    const auto devicePost = testdb::addPost(*c, p);
    const auto device = testdb::insert(
        *c, "Device", "ID_Device",
        {{"IDevType", jet::Value::integer(type)}, {"IPost", jet::Value::integer(devicePost)}});
    const auto usePost = testdb::addPost(*c, p);
    testdb::insert(*c, "DeviceObject", "ID_DeviceObject",
                   {{"IDevice", jet::Value::integer(device)},
                    {"IObject", jet::Value::integer(11)},
                    {"IPost", jet::Value::integer(usePost)}});
    c->execute("update DevType set Mark = 'X' where ID_DevType = :T;",
               {{"T", jet::Value::integer(type)}});
    ASSERT_TRUE(db::renameDevTypePostings(*runner, type));
    EXPECT_EQ(testdb::rows(*c, "select Name_Post from Posts where ID_Post = :P;",
                           {{"P", jet::Value::integer(devicePost)}}),
              std::vector<std::string>{"Drill ,X"});
    EXPECT_EQ(testdb::rows(*c, "select Name_Post from Posts where ID_Post = :P;",
                           {{"P", jet::Value::integer(usePost)}}),
              std::vector<std::string>{"old"});
}

// Jet literals go straight into the insert, and "~" in the expected period means a null.
struct PeriodCase {
    const char* begin;  // Jet literal or "null"
    const char* end;
    const char* period;  // stored afterwards ("~": null)
};

// Shown in the test names and failures as the case reads.
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.begin << " .. " << c.end;
}

// Adds the parameter interface to DbStock, so each period case gets the stock fixture's fresh
// database.
class DbUsePeriod : public DbStock, public ::testing::WithParamInterface<PeriodCase> {};

// Period gets the whole days between the dates, whichever comes first: 5/31 to 5/1 gives 30. When
// either date is null, the 7 written at insert stays. From 18:00 to 06:00 thirty days on gives 29
// whole days; from 06:00 to 18:00 gives 30.
TEST_P(DbUsePeriod, IsTheWholeDaysBetweenTheDatesOnlyWhenBothAreSet) {
    const PeriodCase pc = GetParam();
    // Berlin's spring clock change lies between the dates of some cases: the count must
    // not see it.
    const char* oldTz = std::getenv("TZ");
    // getenv's pointer may not survive setenv, so the old zone is copied first.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Europe/Berlin", 1);
    // tzset makes the C library take up the new TZ.
    tzset();
    testdb::Posting p;
    const auto post = testdb::addPost(*c, p);
    c->execute(std::string("insert into DeviceObject (IObject, IPost, BeginDate, EndDate, Period) "
                           "values (11, :P, ") +
                   pc.begin + ", " + pc.end + ", 7);",
               {{"P", jet::Value::integer(post)}});
    // The new use row has the largest key, so max() finds it.
    const std::int64_t use = c->scalar("select max(ID_DeviceObject) from DeviceObject;").toInt();
    EXPECT_TRUE(db::storeUsePeriod(*runner, use));
    const auto stored =
        testdb::rows(*c, "select Period from DeviceObject where ID_DeviceObject = :U;",
                     {{"U", jet::Value::integer(use)}});
    // Restores TZ to its earlier value, or removes it when it was unset, so later tests see the
    // original zone.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(stored, std::vector<std::string>{pc.period}) << pc.begin << " " << pc.end;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DbUsePeriod,
    ::testing::Values(PeriodCase{"#5/1/2021#", "#5/31/2021#", "30"},
                      PeriodCase{"#5/31/2021#", "#5/1/2021#", "30"},
                      PeriodCase{"#3/1/2021#", "#3/31/2021#", "30"},
                      PeriodCase{"#3/28/2021 1:00:00#", "#3/29/2021 1:00:00#", "1"},
                      PeriodCase{"#3/1/2021 18:00:00#", "#3/31/2021 06:00:00#", "29"},
                      PeriodCase{"#3/1/2021 06:00:00#", "#3/31/2021 18:00:00#", "30"},
                      PeriodCase{"#12/31/2020#", "#1/1/2021#", "1"},
                      PeriodCase{"null", "#3/31/2021#", "7"}, PeriodCase{"#3/1/2021#", "null", "7"},
                      PeriodCase{"null", "null", "7"}));

// Days are counted from the calendar fields, not elapsed seconds. February 28 to March 1 is 2 days
// in leap 2024 and 1 in 2023. One second short of midnight to midnight is 0 whole days.
TEST(DbWholeDays, CountsCalendarDaysAcrossYearsAndLeapDays) {
    EXPECT_EQ(db::wholeDaysBetween({2024, 2, 28}, {2024, 3, 1}), 2);
    EXPECT_EQ(db::wholeDaysBetween({2023, 2, 28}, {2023, 3, 1}), 1);
    EXPECT_EQ(db::wholeDaysBetween({1899, 12, 29}, {1899, 12, 31}), 2);
    EXPECT_EQ(db::wholeDaysBetween({2021, 1, 1, 23, 59, 59}, {2021, 1, 2}), 0);
}

}  // namespace
