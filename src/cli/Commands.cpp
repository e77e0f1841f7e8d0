/*
 * Registers every command of marvolin3-cli in one static table and provides the two error helpers
 * that commands return through. Each entry pairs a name with its usage and summary texts and a run
 * function. The run functions are only declared here; the table's order is the order in which the
 * usage text lists them. fail and usageError each write one line on the error stream and return 1,
 * so a command can end with "return fail(...)" and give exit status 1.
 */
#include <ostream>

#include "cli/Command.h"

namespace cli {

// These declarations must match the signature of Command::run, because each function is stored as
// that pointer in the table below.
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
int runImportMdb(const std::vector<std::string>& args, Io& io);
int runGroup(const std::vector<std::string>& args, Io& io);
int runTotal(const std::vector<std::string>& args, Io& io);
int runPivot(const std::vector<std::string>& args, Io& io);
int runGantt(const std::vector<std::string>& args, Io& io);
int runExpenses(const std::vector<std::string>& args, Io& io);
int runDebts(const std::vector<std::string>& args, Io& io);
int runPersonAccount(const std::vector<std::string>& args, Io& io);
int runTimesheet(const std::vector<std::string>& args, Io& io);
int runTimesheetPivot(const std::vector<std::string>& args, Io& io);
int runTimesheetNewMonth(const std::vector<std::string>& args, Io& io);
int runMaterialRest(const std::vector<std::string>& args, Io& io);
int runSupplyRequired(const std::vector<std::string>& args, Io& io);
int runDevicePeriod(const std::vector<std::string>& args, Io& io);
int runCopy(const std::vector<std::string>& args, Io& io);
int runRights(const std::vector<std::string>& args, Io& io);
int runExplication(const std::vector<std::string>& args, Io& io);
int runCalc(const std::vector<std::string>& args, Io& io);
int runReport(const std::vector<std::string>& args, Io& io);

const std::vector<Command>& commands() {
    // The table is built on the first call and shared by every later call. Its name, usage and
    // summary fields are string_views of string literals, so they stay valid for the whole run. A
    // new command needs a declaration above and one entry here, placed where the usage text should
    // list it.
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
        {"import-mdb", "OLD.mdb NEW.mdb [--lang FILE]",
         "make the new database NEW from every table of the Jet database file OLD (read only)",
         runImportMdb},
        {"group", "DB VIEW FIELD[,FIELD...] [--object ID]",
         "print the group tree of a view by the fields: per node its field, filter and count",
         runGroup},
        {"total", "DB VIEW FIELD [--object ID]",
         "print the footer total of a field per currency (2, 3, 4, then 0 for all)", runTotal},
        {"pivot", "DB OBJECT work|material|balance [--lang FILE]",
         "print a summary of an object as its sheet shows it, with its footer rows", runPivot},
        {"gantt",
         "DB OBJECT YEAR MONTH [--supply] [--today YYYY-MM-DD] (--codes | --out F.png|F.pdf) "
         "[--lang FILE]",
         "print the day codes of an object's month chart, or write the chart as a picture or "
         "printout",
         runGantt},
        {"expenses", "DB OBJECT [--bases XXXX] [--lang FILE]",
         "print an object's expenses as the expenses sheet shows them (bases: W, S or A per "
         "group)",
         runExpenses},
        {"debts", "DB (--object ID | --all) [--by-person]",
         "print the debts of an object's persons with the footer per currency, or each "
         "person's balance",
         runDebts},
        {"person-account", "DB FIO",
         "print a person's account lines on every object with the footer per currency",
         runPersonAccount},
        {"timesheet", "DB YYYY-MM (--object ID | --all)",
         "print a month of the timesheet of one object or of all objects, with the totals",
         runTimesheet},
        {"timesheet-pivot", "DB", "print the hours of every person per month, with the total",
         runTimesheetPivot},
        {"timesheet-new-month", "DB [--today YYYY-MM-DD]",
         "give each person of last month's timesheet a row today; print the rows inserted",
         runTimesheetNewMonth},
        {"material-rest", "DB OBJECT",
         "print what is left of each material per unit on an object (the consumption's list)",
         runMaterialRest},
        {"supply-required", "DB SUPPLY [--lang FILE]",
         "compute and store a supply's recommended quantity (area times rate); print it",
         runSupplyRequired},
        {"device-period", "DB USE",
         "compute and store the days of a device's use on an object; print them", runDevicePeriod},
        {"copy", "DB KIND OBJECT KEY... [--move] [--currency N] [--lang FILE]",
         "copy (or move) records to object OBJECT as the tree's copy button does; KIND one of "
         "works, assignments, supplies, consumption, devices, payments, incoming, plan, persons",
         runCopy},
        {"rights", "DB ROLE", "print the access code each sheet gets for role ROLE", runRights},
        {"explication", "DB OBJECT_ID",
         "make the element rows' view for the dimensions in use; print an object's elements "
         "with their dimension columns and the footer sums",
         runExplication},
        {"calc", "[TEXT ...]",
         "evaluate calculation texts in turn with one names table (none: standard input); "
         "print each result",
         runCalc},
        {"report",
         "DB --kind common|waybill|paysheet [--object ID] [--sections 0,5,...] [--from "
         "YYYY-MM-DD] [--to YYYY-MM-DD] [--last-days N] [--sort date|name] [--month YYYY-MM] "
         "[--rows ID,...] [--lang FILE] --out FILE",
         "write the common report, the waybill of supplies or the pay sheet of assignments "
         "(--rows in marking order) as .pdf .rtf .xlsx .html .csv or .txt",
         runReport},
    };
    // The returned reference is to the static table and stays valid until the program ends.
    return list;
}

// The message comes after the tool's prefix, on one line. Nothing is flushed here.
int fail(Io& io, std::string_view message) {
    io.err << "marvolin3-cli: " << message << '\n';
    return 1;
}

// For the convert entry this writes "usage: marvolin3-cli convert DB VIEW OBJECT TARGET [--lang
// FILE]".
int usageError(Io& io, const Command& command) {
    io.err << "usage: marvolin3-cli " << command.name << ' ' << command.usage << '\n';
    return 1;
}

}  // namespace cli
