#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class SqlRunner;
}
namespace jet {
class Connection;
}

namespace sheets {

// The month view of the timesheet: its statement for a month, rebuilt from parts so
// that the conditions and the order clause the grid put after "1=1" survive.

// The statement the month view starts with (the current object, no month yet).
QString tabelMonthInitialStatement();

// The statement for the month of `month`/`year`: the head, the object condition
// (":ID_Object", or a condition every row meets when all objects are shown), the month
// condition, then the lines of `current` from the one that starts with "1=1" up to its
// closing ";" (a ";" ending the last of those lines is dropped), then ";". A current
// statement without a "1=1" line gives "1=1" alone there.
QString tabelMonthStatement(const QString& current, int month, int year, bool showAll);

// The copy of last month's people into the month of `today`: every person on an
// object who has rows in the calendar month before today's and none in today's month
// gets one row dated `today`, without hours. Checked insert; returns the rows inserted
// (0 also when the rights handler refused it).
std::int64_t copyTabelMonth(db::SqlRunner& runner, const QDate& today);

// The month a copy on `today` reads from (10 January: December of the year before).
QDate previousTabelMonth(const QDate& today);

// A number of hours as the timesheet prints it: at most two decimals, no trailing zeros
// ("7.5", "8", "0.25").
QString hoursText(double hours);

// The timesheet as a table of texts, for the command line: the month grid of one
// object (or of all objects) with its footer, and the pivot of hours per person and
// month with its total.
struct TabelTable {
    QStringList header;
    std::vector<QStringList> rows;
    QStringList total;
};

// Header FIO, Name_PersonStatus, ext1 .. ext31, extSum (and Title when objectId is
// empty: all objects); rows by FIO and ID_Person, hours as hoursText and null empty;
// the total line "total", "", then each column's sum (0 when empty).
TabelTable tabelMonthTable(jet::Connection& connection, int month, int year,
                           std::optional<std::int64_t> objectId);

// Header FIO, Name_PersonStatus, mon, year2, extSum in the pivot's order (FIO, year2
// and mon descending), then "total", "", "", "", the sum of extSum.
TabelTable tabelPivotTable(jet::Connection& connection);

// The pivot's statement (all objects).
QString tabelPivotStatement();

}  // namespace sheets
