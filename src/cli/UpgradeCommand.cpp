// marvolin3-cli upgrade DB [--lang FILE] [--version TEXT]: the start-up
// sequence of the program on a database file - the version check, the schema
// upgrade when the stored version differs, and the clean-up of orphan rows.
// The upgrade's notice is printed instead of being shown in a box.
#include <QFileInfo>
#include <filesystem>
#include <ostream>

#include "cli/Command.h"
#include "db/IniTexts.h"
#include "db/SqlRunner.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "jet/Error.h"

namespace cli {

int runUpgrade(const std::vector<std::string>& args, Io& io) {
    const Command& self = commands()[3];
    if (args.empty()) {
        return usageError(io, self);
    }
    std::string path;
    std::string langFile;
    bool langGiven = false;
    db::UpgradeContext context;
    context.programVersion = "4.43";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--lang" && i + 1 < args.size()) {
            langFile = args[++i];
            langGiven = true;
        } else if (args[i] == "--version" && i + 1 < args.size()) {
            context.programVersion = args[++i];
        } else if (path.empty() && !args[i].starts_with("--")) {
            path = args[i];
        } else {
            return usageError(io, self);
        }
    }
    if (path.empty()) {
        return usageError(io, self);
    }

    // The language file: the one given, else Lang.ini beside the tool when
    // there is one, else none (every text is its key).
    db::IniTexts texts;
    if (langGiven) {
        if (!texts.load(QString::fromStdString(langFile))) {
            return fail(io, "cannot read the language file " + langFile);
        }
    } else {
        const auto beside = std::filesystem::path(io.programDir) / "Lang.ini";
        std::error_code ec;
        if (std::filesystem::exists(beside, ec)) {
            texts.load(QString::fromStdString(beside.string()));
        }
    }
    context.languageName = texts.languageName();
    context.notice = [&io](const QString& notice) { io.out << notice.toStdString() << '\n'; };

    try {
        auto connection = jet::Connection::open(path, jet::Connection::OpenMode::ReadWrite);
        db::SqlRunner runner(*connection);
        db::checkVersionAndUpgrade(runner, texts, context);
        db::cleanupOrphans(runner);
    } catch (const jet::Error& e) {
        return fail(io, e.what());
    }
    return 0;
}

}  // namespace cli
