// marvolin3-cli convert DB VIEW OBJECT TARGET [--lang FILE]: every posting of
// a sheet's view for one object converted into another currency with the
// object's special rates; prints the number of postings changed.
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "db/IniTexts.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"
#include "jet/Error.h"
#include "sheets/rules/ConvertPostings.h"

namespace cli {

namespace {

// Only text that stoll consumes entirely counts: "12" passes, "12x" and "" fail. A value out of
// the range of long long throws and gives false.
bool wholeNumber(const std::string& text, std::int64_t& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int runConvert(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("convert");
    const ArgsWithLanguage a = splitLanguageOption(args);
    std::int64_t object = 0;
    std::int64_t target = 0;
    // After --lang is taken out, exactly DB, VIEW, OBJECT and TARGET must remain, and the last two
    // must be whole numbers. Whether the target is an allowed currency is left to ConvertTo, whose
    // BadTarget status is reported below.
    if (!a.ok || a.positional.size() != 4 || !wholeNumber(a.positional[2], object) ||
        !wholeNumber(a.positional[3], target)) {
        return usageError(io, self);
    }
    db::IniTexts texts;
    // The language is loaded before the database is opened, so a failing language file ends with
    // status 1 before DB is touched. Its texts supply the rates-missing message.
    if (!loadLanguage(a, io, texts)) {
        return 1;
    }
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        db::SqlRunner runner(connection);
        const sheets::ConvertResult r =
            sheets::ConvertTo(runner, a.positional[1], object, static_cast<int>(target));
        // Each status maps to its own output and exit code. Only Done writes on the output stream,
        // and its value is the number of postings changed.
        switch (r.status) {
            case sheets::ConvertResult::Status::Done:
                io.out << r.changed << '\n';
                return 0;
            case sheets::ConvertResult::Status::RatesMissing:
                io.err << texts.text(QStringLiteral("TNS_SPECCOURSE_OUT_OF_RANGE")).toStdString()
                       << '\n';
                return 1;
            case sheets::ConvertResult::Status::BadView:
                return fail(
                    io, "not a view of postings with ID_Post and ID_Object: " + a.positional[1]);
            case sheets::ConvertResult::Status::BadTarget:
                return fail(io, "the target currency must be 2, 3 or 4");
            case sheets::ConvertResult::Status::Refused:
                return fail(io, "refused");
        }
        // Reached only when the status is none of the cases above.
        return 1;
    });
}

}  // namespace cli
