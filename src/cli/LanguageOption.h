#pragma once

#include <string>
#include <vector>

#include "cli/Command.h"
#include "db/IniTexts.h"

namespace cli {

// The arguments of a command that takes "--lang FILE" among its own: the
// others in order, and the language file given.
struct ArgsWithLanguage {
    std::vector<std::string> positional;
    std::string langFile;
    bool langGiven = false;
    bool ok = true;  // false: "--lang" without a file or an unknown "--" option
};
ArgsWithLanguage splitLanguageOption(const std::vector<std::string>& args);

// Reads the texts as "upgrade" does: the file given, else Lang.ini beside the
// tool when there is one, else none (every text is its key). False, with the
// error written, when a given file cannot be read.
bool loadLanguage(const ArgsWithLanguage& args, Io& io, db::IniTexts& texts);

// The command of that name from the table.
const Command& commandNamed(std::string_view name);

}  // namespace cli
