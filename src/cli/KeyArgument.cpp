/*
 * Turns command-line text into a row key, or nullopt when stoll fails or leaves characters unread.
 */
#include "cli/KeyArgument.h"

#include <stdexcept>

namespace cli {

std::optional<std::int64_t> keyArgument(const std::string& text) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size())
            return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace cli
