// marvolin3-cli translate DB STATEMENT
#include <ostream>

#include "cli/Command.h"
#include "jet/Connection.h"
#include "jet/Error.h"

namespace cli {

// Prints the SQLite text a statement runs as on DB, without running it; the
// database is only read (its tables and views decide the translation).
int runTranslate(const std::vector<std::string>& args, Io& io) {
    if (args.size() != 2) {
        return usageError(io, commands()[4]);
    }
    try {
        auto connection = jet::Connection::open(args[0], jet::Connection::OpenMode::ReadOnly);
        io.out << connection->translate(args[1]) << '\n';
    } catch (const jet::Error& e) {
        return fail(io, e.what());
    }
    return 0;
}

}  // namespace cli
