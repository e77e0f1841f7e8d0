// marvolin3-cli supply-required DB SUPPLY [--lang FILE]: the recommended quantity of a
// supply (area times the material's rate) stored in its posting; prints it.
#include <ostream>

#include "cli/Command.h"
#include "cli/KeyArgument.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/Output.h"
#include "db/IniTexts.h"
#include "db/Materials.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace cli {

int runSupplyRequired(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("supply-required");
    const ArgsWithLanguage a = splitLanguageOption(args);
    if (!a.ok || a.positional.size() != 2)
        return usageError(io, self);
    // keyArgument gives an empty optional for text that is not a key, which is a usage error here.
    const auto supply = keyArgument(a.positional[1]);
    if (!supply)
        return usageError(io, self);
    db::IniTexts texts;
    if (!loadLanguage(a, io, texts))
        return 1;
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        db::SqlRunner runner(connection);
        // storeRequired does the storing; found tells whether the supply exists, and
        // quantity.value whether a quantity was obtained.
        const db::StoredRequired r = db::storeRequired(runner, *supply);
        if (!r.found)
            return fail(io, "no supply " + a.positional[1]);
        // Without a value, the failure text is built from the translated label named by
        // failedLabelKey.
        if (!r.quantity.value)
            return fail(
                io,
                db::digitNotFoundText(texts, texts.text(r.quantity.failedLabelKey)).toStdString());
        // The printed number is read back from SupplyView after storing rather than taken from r,
        // so it shows what the database now holds.
        const jet::Value stored =
            runner.field("select Required from SupplyView where ID_Supply = :ID_Supply;",
                         "Required", true, {{"ID_Supply", jet::Value::integer(*supply)}});
        io.out << formatValue(stored) << '\n';
        return 0;
    });
}

}  // namespace cli
