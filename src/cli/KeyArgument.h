#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

// A row key given on the command line: whole decimal digits, nothing else.
std::optional<std::int64_t> keyArgument(const std::string& text);

}  // namespace cli
