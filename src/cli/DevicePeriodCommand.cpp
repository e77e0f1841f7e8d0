// marvolin3-cli device-period DB USE: the period of a device's use on an object (whole
// days between its two dates) computed and stored; prints it, or nothing when a date
// is missing.
#include <ostream>

#include "cli/Command.h"
#include "cli/KeyArgument.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/Output.h"
#include "db/Devices.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace cli {

int runDevicePeriod(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("device-period");
    if (args.size() != 2)
        return usageError(io, self);
    const auto use = keyArgument(args[1]);
    if (!use)
        return usageError(io, self);
    return onDatabase(io, args[0], [&](jet::Connection& connection) {
        db::SqlRunner runner(connection);
        db::UsePeriod p;
        db::storeUsePeriod(runner, *use, &p);
        if (!p.found)
            return fail(io, "no device use " + args[1]);
        if (p.days) {
            const jet::Value stored =
                runner.field("select Period from DeviceObject where ID_DeviceObject = :ID;",
                             "Period", true, {{"ID", jet::Value::integer(*use)}});
            io.out << formatValue(stored) << '\n';
        }
        return 0;
    });
}

}  // namespace cli
