/*
 * Tests RowStore, which stores rows of jet::Value addressed by the id that append returns. value
 * reads one column of a stored row back, and replace overwrites a whole row in place. Each pass
 * builds a fresh store with one column per value.
 */
#include <gtest/gtest.h>

#include "data/RowStore.h"

namespace {

using jet::Value;

// Every kind of value survives packing, in rows small enough for one-byte
// offsets, rows that need two and rows that need four.
TEST(RowStore, ValuesRoundTripAtEveryRowSize) {
    jet::DateTime day;
    day.year = 2006;
    day.month = 3;
    day.day = 31;
    day.hour = 14;
    // The text column alone decides the row size; its trailing non-ASCII character checks
    // multibyte text as well.
    for (std::size_t textSize : {3u, 300u, 70000u}) {
        const std::vector<Value> row{Value(),
                                     Value::boolean(true),
                                     Value::boolean(false),
                                     Value::integer(-7),
                                     Value::integer(5000000000LL),
                                     Value::real(-12.625),
                                     Value::date(day),
                                     Value::text(std::string(textSize, 'x') + "щ"),
                                     Value::text(""),
                                     Value::blob(std::string("\0\1\2", 3)),
                                     Value::integer(42)};
        data::RowStore store(static_cast<int>(row.size()));
        store.append(row.data());
        const int id = store.append(row.data());
        // The second append returns 1, so ids count from 0.
        ASSERT_EQ(id, 1);
        for (std::size_t c = 0; c < row.size(); ++c)
            EXPECT_EQ(store.value(id, static_cast<int>(c)), row[c])
                << "text " << textSize << " column " << c;
        EXPECT_EQ(store.value(id, 6).toDate(), day);
        // Replacing row 0 swaps an integer for text in its last column while row 1 keeps its 42.
        std::vector<Value> changed = row;
        changed[10] = Value::text("changed");
        store.replace(0, changed.data());
        EXPECT_EQ(store.value(0, 10), Value::text("changed"));
        EXPECT_EQ(store.value(1, 10), Value::integer(42));
    }
}

}  // namespace
