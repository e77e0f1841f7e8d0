#pragma once

#include <cstdint>
#include <optional>

#include "db/SqlRunner.h"
#include "jet/Value.h"

namespace db {

// The rules of devices that need no window: the sheets and marvolin3-cli share them.

// The whole days between two dates: the absolute difference of the two calendar
// values, its fraction dropped. Counted on the dates and times as written, so a clock
// change between them changes nothing (the 1st to the 31st is 30 days in any zone).
std::int64_t wholeDaysBetween(const jet::DateTime& a, const jet::DateTime& b);

// The period of a use (CountDeviceObjectPeriod): nothing when BeginDate or EndDate is
// empty; otherwise the whole days between them. Reads the use's two dates.
struct UsePeriod {
    bool found = false;                // the use exists
    std::optional<std::int64_t> days;  // empty: a date is missing
};
UsePeriod usePeriod(SqlRunner& runner, std::int64_t deviceObjectId);

// Computes the period of the use and stores it (checked). Nothing is written when a
// date is missing. False when the write was refused.
bool storeUsePeriod(SqlRunner& runner, std::int64_t deviceObjectId, UsePeriod* result = nullptr);

// Every device of the type takes the type's display text (type, then " ," and the
// mark) as its posting's name; the uses keep theirs. Checked; false when refused.
bool renameDevTypePostings(SqlRunner& runner, std::int64_t devTypeId);

}  // namespace db
