#include <ostream>

#include "cli/Command.h"

namespace cli {

int runSql(const std::vector<std::string>& args, Io& io);
int runExec(const std::vector<std::string>& args, Io& io);
int runCreate(const std::vector<std::string>& args, Io& io);
int runUpgrade(const std::vector<std::string>& args, Io& io);
int runTranslate(const std::vector<std::string>& args, Io& io);
int runPostSum(const std::vector<std::string>& args, Io& io);
int runConvert(const std::vector<std::string>& args, Io& io);
int runHint(const std::vector<std::string>& args, Io& io);
int runWords(const std::vector<std::string>& args, Io& io);
int runPlan(const std::vector<std::string>& args, Io& io);
int runCopy(const std::vector<std::string>& args, Io& io);
int runRights(const std::vector<std::string>& args, Io& io);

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
        {"postsum", "DB ID_POST [--lang FILE]",
         "compute and store a posting's sum as the sum button does; print it", runPostSum},
        {"convert", "DB VIEW OBJECT TARGET [--lang FILE]",
         "convert the postings of a view for one object into currency TARGET (2, 3, 4)",
         runConvert},
        {"hint", "VALUE CURRENCY USD_RATE EUR_RATE [--lang FILE]",
         "print the amount hint of a value in a currency (empty CURRENCY: none)", runHint},
        {"words", "AMOUNT [--currency FILE|builtin]",
         "print an amount in words (\"-\" or \".\" as the decimal point)", runWords},
        {"plan", "DB OBJECT_ID [--lang FILE] [--currency N]",
         "replay plan editor events read from standard input on an object's plan; print its "
         "elements",
         runPlan},
        {"copy", "DB KIND OBJECT KEY... [--move] [--currency N] [--lang FILE]",
         "copy (or move) records to object OBJECT as the tree's copy button does; KIND one of "
         "works, assignments, supplies, consumption, devices, payments, incoming, plan, persons",
         runCopy},
        {"rights", "DB ROLE", "print the access code each sheet gets for role ROLE", runRights},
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
