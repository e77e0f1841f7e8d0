#pragma once

#include <string_view>

#include "jet/Ast.h"

namespace jet::sql {

// Parses one Jet SQL statement (a trailing ";" is allowed). Throws jet::Error of kind
// Syntax with the position and the token where the text stops making sense.
Statement parse(std::string_view text);

}  // namespace jet::sql
