// marvolin3-cli create DB: the supplied database at any path.
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "cli/Command.h"
#include "db/Supplied.h"
#include "jet/Error.h"

namespace cli {

// Takes exactly one argument, the path of the new database.
int runCreate(const std::vector<std::string>& args, Io& io) {
    if (args.size() != 1) {
        return usageError(io, commands()[2]);
    }
    // The error_code form of exists returns false instead of throwing when the check itself fails,
    // so such a path goes on to creation.
    std::error_code ec;
    if (std::filesystem::exists(args[0], ec)) {
        return fail(io, args[0] + " already exists; an existing database is never replaced");
    }
    try {
        db::createSuppliedDatabase(args[0]);
    } catch (const std::exception& e) {
        return fail(io, e.what());
    }
    return 0;
}

}  // namespace cli
