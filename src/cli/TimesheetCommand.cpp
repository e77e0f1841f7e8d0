// marvolin3-cli timesheet DB YYYY-MM (--object ID | --all): the month grid of the
// timesheet sheet with its footer, tab-separated.
#include <QString>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/TabelOutput.h"

namespace cli {

namespace {

// "2006-11": month 1 .. 12 of a four-digit year.
bool parseMonth(const std::string& text, int& year, int& month) {
    const QString t = QString::fromStdString(text);
    // Only the exact form YYYY-MM passes: "2006-11" has 7 characters with '-' at index 4, while
    // "2006-1" fails on its length.
    if (t.size() != 7 || t.at(4) != QLatin1Char('-'))
        return false;
    bool okYear = false, okMonth = false;
    year = t.left(4).toInt(&okYear);
    month = t.mid(5).toInt(&okMonth);
    // The year must read as a number of at least 100; months 00 and 13 are rejected.
    return okYear && okMonth && year >= 100 && month >= 1 && month <= 12;
}

}  // namespace

int runTimesheet(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("timesheet");
    int year = 0, month = 0;
    if (args.size() < 3 || !parseMonth(args[1], year, month))
        return usageError(io, self);
    std::optional<std::int64_t> object;
    // Exactly three arguments ending in --all leave the object empty, so all objects are shown;
    // any other count or flag is a usage error.
    if (args.size() == 3 && args[2] == "--all") {
        object.reset();
    } else if (args.size() == 4 && args[2] == "--object") {
        bool ok = false;
        const qlonglong id = QString::fromStdString(args[3]).toLongLong(&ok);
        // Zero, negative and non-numeric ids are refused before the database is opened.
        if (!ok || id <= 0)
            return usageError(io, self);
        object = id;
    } else {
        return usageError(io, self);
    }
    return onDatabase(io, args[0], [&](jet::Connection& connection) {
        printTabelTable(io.out, sheets::tabelMonthTable(connection, month, year, object));
        return 0;
    });
}

}  // namespace cli
