/*
 * Checks how decimal fields keep values given through setValue as real, text or integer, against
 * the scale read from each declared column. Every case is set on one record in edit mode and read
 * back with asFloat. The record is cancelled at the end, so nothing is written.
 */
#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "data/Dataset.h"

// Fields of a statement's rows as the table declares them.

namespace {

using jet::Value;
using testdata::WorksDb;

TEST(SqlField, DecimalsOfFourPlacesOrFewerKeepMoney) {
    WorksDb db({1});
    data::Dataset post;
    post.setConnection(db.db.get());
    post.setCommandText("select * from Posts where ID_Post = 1;");
    ASSERT_TRUE(post.open());
    // Scale comes from the declaration: decimal(18,2) for Amount and decimal(18,6) for Cost.
    ASSERT_EQ(post.fieldDef(post.fieldIndex("Amount")).scale, 2);
    ASSERT_EQ(post.fieldDef(post.fieldIndex("Cost")).scale, 6);
    struct Case {
        const char* field;
        Value given;
        double kept;
    };
    const Case cases[] = {
        {"Amount", Value::real(1.03125), 1.0312},  // decimal(18,2): money, halves to even
        {"Amount", Value::real(1.09375), 1.0938},
        {"Amount", Value::text("2.71828"), 2.7183},
        {"Amount", Value::integer(7), 7},
        {"Cost", Value::real(1.03125), 1.03125},  // decimal(18,6): as given
        {"Summa", Value::real(3 * 100 * 1.1), 3 * 100 * 1.1},
    };
    ASSERT_TRUE(post.edit());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.given.toText());
        post.field(c.field).setValue(c.given);
        EXPECT_DOUBLE_EQ(post.field(c.field).asFloat(), c.kept);
    }
    // Cancelling drops every change made by the cases.
    post.cancel();
}

}  // namespace
