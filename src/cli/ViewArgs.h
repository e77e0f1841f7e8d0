#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "jet/Connection.h"

namespace cli {

// The arguments of the commands that work on a sheet's view: DB VIEW ARG [--object ID].
struct ViewArgs {
    bool ok = false;
    std::vector<std::string> positional;
    std::optional<std::int64_t> object;  // the object form of the statement; none: all objects
};
ViewArgs splitViewArgs(const std::vector<std::string>& args);

// The view or table of the schema whose name matches (case ignored), as the schema
// writes it; empty when there is none.
std::string schemaName(jet::Connection& connection, const std::string& name);

// A column name as it may be put into a statement: letters, digits and "_".
bool plainName(const std::string& name);

}  // namespace cli
