/*
 * Counts the whole days of a device use from its BeginDate and EndDate, stores them as the use's
 * Period, and gives every posting of a device type's devices the type's display text. Dates are
 * turned into seconds on a proleptic Gregorian day count, so no time zone enters the difference.
 */
#include "db/Devices.h"

#include <cstdlib>

namespace db {

namespace {

// Days from the civil epoch 1970-01-01 of a proleptic Gregorian date.
std::int64_t dayNumber(int y, int m, int d) {
    // January and February count as months of the previous year, so a leap day falls at the end of
    // the shifted year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Example 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4·146097 +
    // 135080 − 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::int64_t secondsOf(const jet::DateTime& t) {
    return dayNumber(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

std::int64_t wholeDaysBetween(const jet::DateTime& a, const jet::DateTime& b) {
    // The absolute value is taken before dividing, so argument order does not matter and the
    // fraction is dropped: the 1st at 00:00 to the 31st at 12:00 is 30.5 days, giving 30.
    return std::llabs(secondsOf(a) - secondsOf(b)) / 86400;
}

UsePeriod usePeriod(SqlRunner& runner, std::int64_t deviceObjectId) {
    UsePeriod out;
    const jet::Result r = runner.query(
        "select BeginDate, EndDate from DeviceObject where ID_DeviceObject = :ID_DeviceObject;",
        true, {{"ID_DeviceObject", jet::Value::integer(deviceObjectId)}});
    if (r.rows.empty())
        return out;
    out.found = true;
    const jet::Value& begin = r.rows.front()[0];
    const jet::Value& end = r.rows.front()[1];
    // The use exists but a date is empty: found is true and days stays empty.
    if (begin.isNull() || end.isNull())
        return out;
    out.days = wholeDaysBetween(begin.toDate(), end.toDate());
    return out;
}

bool storeUsePeriod(SqlRunner& runner, std::int64_t deviceObjectId, UsePeriod* result) {
    const UsePeriod p = usePeriod(runner, deviceObjectId);
    if (result)
        *result = p;
    // A missing use or date writes nothing and still counts as success.
    if (!p.days)
        return true;
    return runner.execChecked(
               "update DeviceObject set Period = :Period where ID_DeviceObject = :ID;",
               {{"Period", jet::Value::integer(*p.days)},
                {"ID", jet::Value::integer(deviceObjectId)}}) >= 0;
}

bool renameDevTypePostings(SqlRunner& runner, std::int64_t devTypeId) {
    // The display text is read once from the view that defines it; the postings of the
    // type's devices take it by their keys.
    const jet::Params key{{"ID_DevType", jet::Value::integer(devTypeId)}};
    // The text is read once through the view; a single update then gives it to all the type's
    // postings.
    const jet::Value name = runner.field(
        "select DevType from DevTypeView where ID_DevType = :ID_DevType;", "DevType", true, key);
    return runner.execChecked(
               "update Posts set Name_Post = :Name where ID_Post in (select IPost "
               "from Device where IDevType = :ID_DevType);",
               {{"Name", name}, {"ID_DevType", jet::Value::integer(devTypeId)}}) >= 0;
}

}  // namespace db
