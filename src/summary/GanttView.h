#pragma once

#include <QString>

namespace db {
class SqlRunner;
}

namespace summary {

// The two month charts: works (one bar per work) and supplies (a mark per date).
enum class ChartKind { Work, Supply };

// The chosen month of the charts.
struct YearMonth {
    int year = 0;
    int month = 0;  // 1..12
    bool operator==(const YearMonth&) const = default;
};

constexpr int kMinYear = 1900;
constexpr int kMaxYear = 3000;

// "GanttWorkView" / "GanttMaterialView".
QString chartViewName(ChartKind kind);
// The view dataset's four-line statement on the current object.
QString chartViewStatement(ChartKind kind);
// The view's select text with the placeholders xyear and xmon.
QString chartSelectText(ChartKind kind);
// The select text for one month: every "xyear" (any case) becomes the year, every
// "xmon" the month, both written as integers.
QString monthSelectText(ChartKind kind, YearMonth month);

// Days in the month, leap years counted (28..31).
int daysInMonth(YearMonth month);
// The month `delta` months on; the year changes at the ends. Nothing moves past
// January 1900 or December 3000 (the month is returned unchanged).
YearMonth stepMonth(YearMonth month, int delta);
// A year and month the panel accepts.
bool validMonth(YearMonth month);

// Generates the month view: the old one is dropped (errors ignored, no rights check),
// the new one created through the checked executor. False when the rights refused it;
// a database error throws.
bool createMonthView(db::SqlRunner& runner, ChartKind kind, YearMonth month);

}  // namespace summary
