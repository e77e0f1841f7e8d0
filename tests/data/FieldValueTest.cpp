#include <gtest/gtest.h>

#include "TestTables.h"
#include "data/ValueText.h"

// What a field gives besides its value: money rounded as kept, the value before
// the edit, and the report of a failed edit.

namespace {

using namespace testdata;

TEST(FieldCurrency, FourDecimalsHalvesToEven) {
    struct Case {
        double given;
        double kept;
    };
    // The halves are exact binary fractions, so the rounding alone decides.
    const Case cases[] = {
        {3 * 100 * ((10.0 - 0) / 100 + 1), 330},  // 330.00000000000006
        {1.03125, 1.0312},                        // 10312.5 -> even 10312
        {1.09375, 1.0938},                        // 10937.5 -> even 10938
        {-1.03125, -1.0312},
        {2.71828, 2.7183},
        {0.00004, 0},
        {12345678.12344, 12345678.1234},
    };
    auto t = table({{"Summa", ColumnType::Decimal}}, {{N()}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_DOUBLE_EQ(data::roundCurrency(c.given), c.kept);
        ASSERT_TRUE(t->edit());
        t->field("Summa").setAsCurrency(c.given);
        EXPECT_DOUBLE_EQ(t->field("Summa").asFloat(), c.kept);
        t->field("Summa").setAsFloat(c.given);  // a plain number is kept as given
        EXPECT_DOUBLE_EQ(t->field("Summa").asFloat(), c.given);
        EXPECT_DOUBLE_EQ(t->field("Summa").asCurrency(), c.kept);
        ASSERT_TRUE(t->post());
    }
    t->edit();
    t->field("Summa").clear();
    EXPECT_EQ(t->field("Summa").asCurrency(), 0.0);
}

TEST(FieldOldValue, BeforeTheEditInEveryState) {
    auto t = table({{"Cost", ColumnType::Decimal}, {"Comments", ColumnType::Text}},
                   {{D(100), T("old")}});
    data::Field cost = t->field("Cost");
    EXPECT_EQ(cost.oldValue(), D(100));  // browsing: the value itself
    ASSERT_TRUE(t->edit());
    cost.setAsFloat(120);
    EXPECT_EQ(cost.oldValue(), D(100));
    EXPECT_EQ(cost.value(), D(120));
    // The question before an automatic sum: the texts of old and new value.
    EXPECT_NE(data::valueText(cost.oldValue()), cost.asString());
    t->field("Comments").setAsString("new");
    EXPECT_EQ(t->field("Comments").oldValue(), T("old"));
    ASSERT_TRUE(t->post());
    EXPECT_EQ(cost.oldValue(), D(120));
    ASSERT_TRUE(t->append());
    EXPECT_TRUE(cost.oldValue().isNull());  // a new row had nothing before
    cost.setAsFloat(5);
    EXPECT_TRUE(cost.oldValue().isNull());
    t->cancel();
    t->close();
    EXPECT_THROW(cost.oldValue(), data::Error);
}

TEST(DatasetEditError, ToldBeforeTheErrorGoesOnButNotForASilentStop) {
    auto t = table({{"N", ColumnType::Integer}}, {{I(1)}});
    std::vector<std::string> told;
    auto report = [&](data::Dataset&, const std::exception& e) { told.push_back(e.what()); };
    t->events.onEditError = report;

    t->events.beforeEdit = [](data::Dataset&) { throw data::Error("locked row"); };
    EXPECT_THROW(t->edit(), data::Error);
    EXPECT_EQ(t->state(), data::State::Browse);
    t->events.beforeEdit = [](data::Dataset&) { throw data::Abort(); };
    EXPECT_FALSE(t->edit());  // the rights check and the like stop silently
    t->events.beforeEdit = nullptr;
    EXPECT_TRUE(t->edit());
    t->cancel();

    auto copy = t->clone();
    copy->events.onEditError = report;
    EXPECT_THROW(copy->edit(), data::Error);
    t->close();
    EXPECT_THROW(t->edit(), data::Error);
    EXPECT_EQ(told,
              (std::vector<std::string>{"locked row", "a clone cannot be changed",
                                        "Cannot perform this operation on a closed dataset"}));
}

}  // namespace
