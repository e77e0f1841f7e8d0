// marvolin3-cli timesheet-new-month DB [--today YYYY-MM-DD]: the timesheet's copy of
// last month's people into this month (the sheet's button); prints the rows inserted.
#include <ostream>

#include <QDate>
#include <QString>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "db/SqlRunner.h"
#include "sheets/rules/TabelMonth.h"

namespace cli {

int runTimesheetNewMonth(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("timesheet-new-month");
    QDate today = QDate::currentDate();
    if (args.size() == 3 && args[1] == "--today") {
        today = QDate::fromString(QString::fromStdString(args[2]), Qt::ISODate);
        if (!today.isValid())
            return usageError(io, self);
    } else if (args.size() != 1) {
        return usageError(io, self);
    }
    return onDatabase(io, args[0], [&](jet::Connection& connection) {
        db::SqlRunner runner(connection);
        io.out << sheets::copyTabelMonth(runner, today) << '\n';
        return 0;
    });
}

}  // namespace cli
