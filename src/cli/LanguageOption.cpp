/*
 * Argument handling shared by the commands: splitting out --lang FILE, loading the language texts,
 * and finding a command's table entry by name.
 */
#include "cli/LanguageOption.h"

#include <QString>
#include <filesystem>
#include <stdexcept>

namespace cli {

ArgsWithLanguage splitLanguageOption(const std::vector<std::string>& args) {
    ArgsWithLanguage r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A later --lang replaces an earlier one. Any other "--" word clears ok, but scanning goes
        // on.
        if (args[i] == "--lang") {
            if (i + 1 >= args.size()) {
                r.ok = false;
                break;
            }
            r.langFile = args[++i];
            r.langGiven = true;
        } else if (args[i].starts_with("--")) {
            r.ok = false;
        } else {
            r.positional.push_back(args[i]);
        }
    }
    return r;
}

bool loadLanguage(const ArgsWithLanguage& args, Io& io, db::IniTexts& texts) {
    if (args.langGiven) {
        if (!texts.load(QString::fromStdString(args.langFile))) {
            fail(io, "cannot read the language file " + args.langFile);
            return false;
        }
        return true;
    }
    // With no --lang, Lang.ini beside the program is loaded if present. A failed load there is
    // ignored and still returns true.
    const auto beside = std::filesystem::path(io.programDir) / "Lang.ini";
    std::error_code ec;
    if (std::filesystem::exists(beside, ec)) {
        texts.load(QString::fromStdString(beside.string()));
    }
    return true;
}

const Command& commandNamed(std::string_view name) {
    for (const Command& c : commands()) {
        if (c.name == name) {
            return c;
        }
    }
    // A name not in the table throws logic_error.
    throw std::logic_error("no such command");
}

}  // namespace cli
