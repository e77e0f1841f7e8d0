// marvolin3-cli import-mdb OLD.mdb NEW.mdb [--lang FILE]: a new database made
// from every table of a Jet 3/4 file. One line per table (name, rows read,
// rows written, "created" or "matched"), the columns left out, then what the
// upgrade did.
#include <filesystem>
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "db/IniTexts.h"
#include "legacy/Importer.h"
#include "legacy/MdbSource.h"

namespace cli {

// Refuses an existing target, and loads the texts before the source is opened. Any exception from
// opening the source or from importing ends the run with its message, and nothing after the
// failing step is printed.
int runImportMdb(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("import-mdb");
    ArgsWithLanguage parsed = splitLanguageOption(args);
    if (!parsed.ok || parsed.positional.size() != 2) {
        return usageError(io, self);
    }
    const std::string& from = parsed.positional[0];
    const std::string& to = parsed.positional[1];
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) {
        return fail(io, to + " already exists; an existing database is never replaced");
    }
    db::IniTexts texts;
    if (!loadLanguage(parsed, io, texts)) {
        return 1;
    }
    try {
        legacy::MdbSource source(from);
        legacy::ImportOptions options;
        options.texts = &texts;
        options.languageName = texts.languageName();
        legacy::ImportResult result = legacy::importDatabase(source, to, options);
        // All the tables' count lines come first, one per table, and only then the columns left
        // out. This keeps the first block a plain table.
        for (const legacy::TableResult& t : result.tables) {
            io.out << t.name << '\t' << t.rowsRead << '\t' << t.rowsWritten << '\t'
                   << (t.created ? "created" : "matched") << '\n';
        }
        for (const legacy::TableResult& t : result.tables) {
            for (const std::string& c : t.extraColumns) {
                io.out << "not imported: " << t.name << '.' << c
                       << " (a column our schema does not have)\n";
            }
        }
        // A dropped administrator gets a line of its own, saying it must be defined again.
        if (result.administratorDropped) {
            io.out << "not imported: the administrator (kept in the old reversible form); "
                      "define the administrator again\n";
        }
        // fromVersion may be absent and then prints as "no version"; toVersion is always printed.
        io.out << "upgraded from " << (result.fromVersion ? *result.fromVersion : "no version")
               << " to " << result.toVersion << '\n';
    } catch (const std::exception& e) {
        return fail(io, e.what());
    }
    return 0;
}

}  // namespace cli
