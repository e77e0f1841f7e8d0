#pragma once
// Names and statement texts as datasets read them: trimmed words, [bracketed] names,
// lists of names, a statement's ":Name" places and the one table it reads.

#include <string>
#include <string_view>
#include <vector>

namespace data {

// The text without the white space around it.
std::string trim(std::string_view s);
// A name without the white space and the square brackets around it.
std::string unbracket(std::string s);
// "A; [B] ;C" split at `sep` into names, each unbracketed; empty parts are dropped.
std::vector<std::string> splitNames(std::string_view text, char sep);
// A name in square brackets, as it is written into a statement.
std::string bracket(const std::string& name);
// The ":Name" places of a statement, in order of first use, outside quotes.
std::vector<std::string> parameterNamesOf(std::string_view sql);
// The statement without its first ";" outside quotes and brackets (the one that ends
// it), so that it can stand inside another statement; taken whole when it has none.
std::string withoutTerminator(std::string_view sql);
// The one table a statement reads: "select ... from [T] where ..." without
// joins, unions, sub-selects or a second table. Empty when there is none.
std::string singleTableOf(std::string_view sql);

}  // namespace data
