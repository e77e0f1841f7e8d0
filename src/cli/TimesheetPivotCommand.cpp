// marvolin3-cli timesheet-pivot DB: the hours of every registered person per month
// over all objects, as the timesheet sheet's pivot grid shows them, with the total.
#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/TabelOutput.h"

namespace cli {

int runTimesheetPivot(const std::vector<std::string>& args, Io& io) {
    if (args.size() != 1)
        return usageError(io, commandNamed("timesheet-pivot"));
    return onDatabase(io, args[0], [&](jet::Connection& connection) {
        printTabelTable(io.out, sheets::tabelPivotTable(connection));
        return 0;
    });
}

}  // namespace cli
