// marvolin3-cli words AMOUNT [--currency FILE|builtin]: the amount in words as
// the printed documents write it.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "output/words/InWord.h"

namespace cli {

namespace {

// The file "--currency" names: a bare name lies beside the tool.
QString currencyFile(const std::string& given, const std::string& programDir) {
    const QString name = QString::fromStdString(given);
    // A name with either kind of slash is used as given; a bare name like "x.lng" is joined to the
    // program directory.
    if (name.contains(u'/') || name.contains(u'\\')) {
        return name;
    }
    return QDir(QString::fromStdString(programDir)).filePath(name);
}

}  // namespace

int runWords(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("words");
    // Only "--currency" is an option: "-300" is an amount.
    std::vector<std::string> positional;
    std::string currency;
    bool currencyGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--currency") {
            // --currency may come before or after the amount; a second one, or one with no value,
            // is a usage error.
            if (i + 1 >= args.size() || currencyGiven) {
                return usageError(io, self);
            }
            currency = args[++i];
            currencyGiven = true;
        } else {
            positional.push_back(args[i]);
        }
    }
    // There must be exactly one amount, and an explicit --currency may not be empty.
    if (positional.size() != 1 || (currencyGiven && currency.empty())) {
        return usageError(io, self);
    }
    const QString amountText = QString::fromStdString(positional[0]);
    const auto amount = words::readPropisAmount(amountText);
    if (!amount) {
        return fail(io, "not an amount: \"" + positional[0] + '"');
    }

    words::TInWord inWord;
    try {
        // Without --currency, Ruble.lng beside the tool is used when present; a missing file only
        // warns and falls back to the built-in words.
        if (!currencyGiven) {
            const QString standard =
                QDir(QString::fromStdString(io.programDir)).filePath(QStringLiteral("Ruble.lng"));
            if (QFileInfo::exists(standard)) {
                inWord.setFileName(standard);
            } else {
                io.err << "marvolin3-cli: warning: " << standard.toStdString()
                       << " not found; the built-in words are used\n";
            }
        } else if (currency != "builtin") {
            inWord.setFileName(currencyFile(currency, io.programDir));
        }
    } catch (const words::InWordError& e) {
        return fail(io, e.message().toStdString());
    }
    io.out << inWord.InWords(*amount).toStdString() << '\n';
    return 0;
}

}  // namespace cli
