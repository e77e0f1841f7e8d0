// marvolin3-cli sql DB STATEMENT
#include <ostream>

#include "cli/Command.h"
#include "cli/Output.h"
#include "jet/Connection.h"
#include "jet/Error.h"

namespace cli {

int runSql(const std::vector<std::string>& args, Io& io) {
    if (args.size() != 2) {
        // The usage shown is that of the first entry in the command table.
        return usageError(io, commands()[0]);
    }
    try {
        // The file is opened directly in ReadWriteCreate mode rather than through onDatabase, and
        // only jet errors are caught.
        auto connection =
            jet::Connection::open(args[0], jet::Connection::OpenMode::ReadWriteCreate);
        // Whether the statement returned rows is ignored; the status is 0 either way.
        runAndPrint(*connection, args[1], io.out);
    } catch (const jet::Error& e) {
        return fail(io, e.what());
    }
    return 0;
}

}  // namespace cli
