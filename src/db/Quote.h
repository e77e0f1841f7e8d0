#pragma once

#include <string>
#include <string_view>

namespace db {

// Every place where a statement carries user or language text between double
// quotes goes through these: the text becomes a Jet text constant that holds
// exactly that text, whatever quotes, semicolons or dashes it contains.

// The text with each double quote doubled, for a place that already stands
// between double quotes in a statement template.
std::string jetQuoteInner(std::string_view text);

// The complete constant: a double quote, jetQuoteInner(text), a double quote.
std::string jetQuote(std::string_view text);

}  // namespace db
