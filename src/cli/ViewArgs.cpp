/*
 * Splits the arguments of view commands into positional words and an optional --object id, and
 * matches names against the schema of a connection. splitViewArgs leaves ok false on a bad or
 * repeated --object. schemaName searches views before tables, ignoring ASCII case only, and
 * returns the schema's own spelling.
 */
#include "cli/ViewArgs.h"

#include <cctype>

namespace cli {

ViewArgs splitViewArgs(const std::vector<std::string>& args) {
    ViewArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--object") {
            // A second --object, or one with no value after it, ends the split with ok still
            // false.
            if (i + 1 >= args.size() || out.object)
                return out;
            try {
                std::size_t used = 0;
                out.object = std::stoll(args[i + 1], &used);
                // Trailing text such as "12x" makes stoll stop early, so the id is refused.
                if (used != args[i + 1].size())
                    return out;
            } catch (const std::exception&) {
                return out;
            }
            ++i;
        } else {
            out.positional.push_back(args[i]);
        }
    }
    out.ok = true;
    return out;
}

namespace {

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string schemaName(jet::Connection& connection, const std::string& name) {
    // Views are searched before tables, so a view wins when both names match.
    for (const auto& list : {connection.viewNames(), connection.tableNames()}) {
        for (const std::string& n : list) {
            if (sameName(n, name))
                return n;
        }
    }
    return {};
}

bool plainName(const std::string& name) {
    if (name.empty())
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

}  // namespace cli
