/*
 * Reads statement texts and names with small scanners that walk the characters once, tracking
 * whether they are inside a quote, a [bracket] or a #...# span. trim and unbracket clean single
 * names, and splitNames builds lists from them. parameterNamesOf and withoutTerminator skip quoted
 * parts, and singleTableOf matches whole lower-cased words to find the table of a simple select.
 * All functions are free, keep no state and return new strings.
 */
#include "data/StatementText.h"

#include <cctype>

#include "data/Compare.h"

namespace data {

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    // Bytes are cast to unsigned char before isspace so that UTF-8 bytes above 0x7F never reach it
    // as negative values; an all-space text ends with b == e and gives an empty string.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string unbracket(std::string s) {
    s = trim(s);
    // Brackets come off only when both ends have one after trimming, and only one pair: "[A" stays
    // as it is, "[[A]]" gives "[A]", and "[ A ]" gives " A " with the inner spaces kept.
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']')
        s = s.substr(1, s.size() - 2);
    return s;
}

std::vector<std::string> splitNames(std::string_view text, char sep) {
    std::vector<std::string> out;
    std::size_t b = 0;
    for (;;) {
        std::size_t e = text.find(sep, b);
        // When no separator follows, e is npos and substr takes the rest of the text; e - b is
        // used only for a separator that was found.
        std::string part =
            unbracket(std::string(text.substr(b, e == std::string_view::npos ? e : e - b)));
        // Parts that are empty after unbracketing are dropped, so "A;;B;" gives just A and B.
        if (!part.empty())
            out.push_back(part);
        if (e == std::string_view::npos)
            break;
        b = e + 1;
    }
    return out;
}

namespace {

bool identChar(char c) {
    // Bytes 0x80 and up count as name characters, so multi-byte UTF-8 letters stay inside a name.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::vector<std::string> parameterNamesOf(std::string_view sql) {
    std::vector<std::string> names;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        // A doubled quote closes and at once reopens the text, so the scan stays inside it as
        // before.
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '[') {
            std::size_t e = sql.find(']', i);
            // An unclosed [ or # ends the scan, and the rest of the text yields no more names.
            if (e == std::string_view::npos)
                break;
            i = e;
        } else if (c == '#') {
            std::size_t e = sql.find('#', i + 1);
            if (e == std::string_view::npos)
                break;
            i = e;
        } else if (c == ':' && i + 1 < sql.size() &&
                   (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_' ||
                    static_cast<unsigned char>(sql[i + 1]) >= 0x80)) {
            // A place needs a letter, '_' or a non-ASCII byte right after ':', so "::" and ":1"
            // are not taken. Example: "a = :Id or b = :id" gives the single name "Id" when
            // sameNameNoCase matches the second to the first.
            std::size_t e = i + 1;
            while (e < sql.size() && identChar(sql[e]))
                ++e;
            std::string name(sql.substr(i + 1, e - i - 1));
            bool seen = false;
            for (const auto& n : names)
                if (sameNameNoCase(n, name))
                    seen = true;
            if (!seen)
                names.push_back(name);
            // Set to the last name character because the loop's ++i then moves past it.
            i = e - 1;
        }
    }
    return names;
}

std::string singleTableOf(std::string_view sql) {
    std::string low;
    // Positions in low match those in sql byte for byte, because tolower maps one byte to one, so
    // the positions found in low index sql directly.
    low.reserve(sql.size());
    for (char c : sql)
        low += char(std::tolower(static_cast<unsigned char>(c)));
    auto word = [&](std::string_view w, std::size_t from) {
        // Finds the first occurrence of w standing alone, with no name character before or after
        // it: "selected" or "fromage" do not count.
        for (std::size_t p = low.find(w, from); p != std::string::npos; p = low.find(w, p + 1)) {
            bool before = p == 0 || !identChar(low[p - 1]);
            bool after = p + w.size() >= low.size() || !identChar(low[p + w.size()]);
            if (before && after)
                return p;
        }
        return std::string::npos;
    };
    std::size_t sel = word("select", 0);
    // A second standalone "select" after the first, or any "join" or "union", gives no table.
    if (sel == std::string::npos || word("select", sel + 6) != std::string::npos)
        return {};
    if (word("join", 0) != std::string::npos || word("union", 0) != std::string::npos)
        return {};
    std::size_t from = word("from", 0);
    if (from == std::string::npos)
        return {};
    // The name starts after "from" and any spaces. A bracketed name is taken as written between
    // the brackets: "select * from [My T] where x" gives "My T".
    std::size_t i = from + 4;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    std::string name;
    if (i < sql.size() && sql[i] == '[') {
        std::size_t e = sql.find(']', i);
        if (e == std::string_view::npos)
            return {};
        name = std::string(sql.substr(i + 1, e - i - 1));
        i = e + 1;
    } else {
        std::size_t b = i;
        while (i < sql.size() && identChar(sql[i]))
            ++i;
        name = std::string(sql.substr(b, i - b));
    }
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    // Only a comma right after the name is checked, so "from T as a" still gives "T".
    if (i < sql.size() && sql[i] == ',')
        return {};  // a second table
    return name;
}

std::string bracket(const std::string& name) {
    return "[" + name + "]";
}

// Only the first ';' outside quotes and brackets is cut, and the text after it is kept: "select 1;
// " gives "select 1 ".
std::string withoutTerminator(std::string_view sql) {
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (quote) {
            if (c == quote)
                quote = 0;  // a doubled quote closes and reopens: the same
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '[') {
            // An opening bracket waits for ']' as its closing mark, so a ';' inside a bracketed
            // name is kept.
            quote = ']';
        } else if (c == ';') {
            return std::string(sql.substr(0, i)) + std::string(sql.substr(i + 1));
        }
    }
    return std::string(sql);
}

}  // namespace data
