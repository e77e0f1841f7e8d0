// marvolin3-cli hint VALUE CURRENCY USD_RATE EUR_RATE [--lang FILE]: the
// amount hint of the posting editor, one line per output line.
#include <ostream>

#include <QString>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "db/IniTexts.h"
#include "sheets/rules/AmountHint.h"

namespace cli {

int runHint(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("hint");
    const ArgsWithLanguage a = splitLanguageOption(args);
    if (!a.ok || a.positional.size() != 4) {
        return usageError(io, self);
    }
    const auto value = sheets::parseRate(QString::fromStdString(a.positional[0]));
    const auto usd = sheets::parseRate(QString::fromStdString(a.positional[2]));
    const auto eur = sheets::parseRate(QString::fromStdString(a.positional[3]));
    // An empty currency stands for a posting without one.
    std::optional<int> currency;
    if (!a.positional[1].empty()) {
        bool ok = false;
        currency = QString::fromStdString(a.positional[1]).toInt(&ok);
        if (!ok) {
            return usageError(io, self);
        }
    }
    if (!value || !usd || !eur) {
        return usageError(io, self);
    }
    db::IniTexts texts;
    if (!loadLanguage(a, io, texts)) {
        return 1;
    }
    for (const QString& line :
         sheets::amountHintLines(texts, *value, currency, sheets::Rates{*usd, *eur})) {
        io.out << line.toStdString() << '\n';
    }
    return 0;
}

}  // namespace cli
