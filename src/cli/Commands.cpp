#include <ostream>

#include "cli/Command.h"

namespace cli {

int runSql(const std::vector<std::string>& args, Io& io);
int runExec(const std::vector<std::string>& args, Io& io);
int runCreate(const std::vector<std::string>& args, Io& io);
int runUpgrade(const std::vector<std::string>& args, Io& io);
int runTranslate(const std::vector<std::string>& args, Io& io);

const std::vector<Command>& commands() {
    static const std::vector<Command> list = {
        {"sql", "DB STATEMENT", "run one statement on database file DB (created when missing)",
         runSql},
        {"exec", "DB [--transaction]",
         "run the statements read from standard input, one per line (with --transaction: all "
         "or nothing)",
         runExec},
        {"create", "DB", "make the supplied database at DB (refused when DB exists)", runCreate},
        {"upgrade", "DB [--lang FILE] [--version TEXT]",
         "run the start-up version check and schema upgrade on DB", runUpgrade},
        {"translate", "DB STATEMENT",
         "print the SQLite text a statement runs as, without running it", runTranslate},
    };
    return list;
}

int fail(Io& io, std::string_view message) {
    io.err << "marvolin3-cli: " << message << '\n';
    return 1;
}

int usageError(Io& io, const Command& command) {
    io.err << "usage: marvolin3-cli " << command.name << ' ' << command.usage << '\n';
    return 1;
}

}  // namespace cli
