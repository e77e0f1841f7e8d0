#include "db/Quote.h"

namespace db {

std::string jetQuoteInner(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '"') {
            out += "\"\"";
        } else if (c != '\0') {  // a NUL cannot be part of a statement text
            out += c;
        }
    }
    return out;
}

std::string jetQuote(std::string_view text) {
    return '"' + jetQuoteInner(text) + '"';
}

}  // namespace db
