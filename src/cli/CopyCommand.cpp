// marvolin3-cli copy DB KIND OBJECT KEY... [--move] [--currency N] [--lang FILE]: the
// copy button of the object tree on marked records; prints one line per key.
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "db/CopyRecords.h"
#include "db/IniTexts.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace cli {

namespace {

// Accepts a number only when stoll consumes all of the text, so "7" passes and "7a" fails; a
// failed conversion gives false instead of throwing.
bool wholeNumber(const std::string& text, std::int64_t& value) {
    try {
        std::size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int runCopy(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("copy");
    std::vector<std::string> rest;
    db::copy::Request q;
    // --move and --currency are taken out first, wherever they appear. --currency consumes the
    // next argument, and the remaining arguments go on to the language splitter.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--move") {
            q.move = true;
        } else if (args[i] == "--currency") {
            std::int64_t n = 0;
            if (i + 1 >= args.size() || !wholeNumber(args[i + 1], n))
                return usageError(io, self);
            q.currency = int(n);
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    const ArgsWithLanguage a = splitLanguageOption(rest);
    // At least DB, KIND, OBJECT and one key must remain.
    if (!a.ok || a.positional.size() < 4)
        return usageError(io, self);
    const auto kind = db::copy::kindNamed(a.positional[1]);
    if (!kind || !wholeNumber(a.positional[2], q.object))
        return usageError(io, self);
    q.kind = *kind;
    // Moving is accepted only for kinds whose info has dialog set; for the others it is a usage
    // error.
    if (q.move && !db::copy::info(q.kind).dialog)
        return usageError(io, self);
    // Every key must be a whole number; one bad key rejects the whole command before anything is
    // copied.
    for (std::size_t i = 3; i < a.positional.size(); ++i) {
        std::int64_t key = 0;
        if (!wholeNumber(a.positional[i], key))
            return usageError(io, self);
        q.keys.push_back(key);
    }
    db::IniTexts texts;
    if (!loadLanguage(a, io, texts))
        return 1;
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        db::SqlRunner runner(connection);
        const db::copy::Report r = db::copy::copyRecords(runner, texts, q, "READ");
        io.out << "Source\tRecord\tPost\tResult\n";
        for (const db::copy::KeyResult& k : r.keys) {
            // A record of 0 means nothing was made, so the Record and Post columns stay empty and
            // only the outcome is named.
            const bool made = k.record != 0;
            io.out << k.source << '\t' << (made ? std::to_string(k.record) : "") << '\t'
                   << (made ? std::to_string(k.post) : "") << '\t'
                   << db::copy::outcomeName(k.outcome) << '\n';
        }
        // The refusal warning is written after the table, and the exit status stays 0.
        if (!r.refusedWarning.isEmpty())
            io.err << r.refusedWarning.toStdString() << '\n';
        return 0;
    });
}

}  // namespace cli
