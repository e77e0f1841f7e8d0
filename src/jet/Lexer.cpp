/*
 * Turns statement text into a flat vector of tokens in one left-to-right pass, choosing each
 * token's kind from its first byte, and supplies the case-insensitive compare and lowering the
 * parser uses. Positions are base plus the byte offset, so text taken from inside a bracket can be
 * tokenized again with positions that still point into the whole statement. Every result ends with
 * an End token, which the parser relies on to stop without reading past the vector.
 */
#include "jet/Lexer.h"

#include <cctype>

#include "jet/Error.h"

namespace jet::sql {

// Compares byte by byte through tolower, so only single-byte letters fold and bytes of 0x80 and
// above must match exactly; the unsigned char cast keeps tolower's argument in range for those
// bytes.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Folds case with the same per-byte rule as iequals.
std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

namespace {

// Any byte of 0x80 or above counts as a letter, so a UTF-8 encoded name lexes as one Ident.
bool identStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
// '$' may continue a name but not start it: `Left$` is one Ident, while `$x` fails as an
// unexpected character.
bool identPart(unsigned char c) {
    return std::isalnum(c) || c == '_' || c >= 0x80 || c == '$';
}

// Positions are reported 1-based, as in the parser's errors.
[[noreturn]] void fail(const std::string& what, int pos) {
    throw Error(Error::Kind::Syntax,
                "Syntax error: " + what + " at position " + std::to_string(pos + 1));
}

}  // namespace

std::vector<Token> tokenize(std::string_view s, int base) {
    std::vector<Token> out;
    // Only a capacity guess of about one token per four bytes; the vector grows past it as needed.
    out.reserve(s.size() / 4 + 4);
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // `--` runs to the end of the line, and the newline is then skipped as whitespace; a
        // single '-' stays an operator.
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {  // comment to the end of the line
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        Token t;
        t.pos = base + int(i);
        if (identStart(c)) {
            size_t b = i;
            while (i < n && identPart(static_cast<unsigned char>(s[i])))
                ++i;
            t.kind = Tok::Ident;
            t.text.assign(s.substr(b, i - b));
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // A number starts with a digit, or with '.' followed by a digit, so `.5` is a number
            // while the dot in `T.Col` stays an operator.
            size_t b = i;
            bool real = false;
            while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            if (i < n && s[i] == '.') {
                real = true;
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            // An exponent counts only when digits follow it, after an optional sign: `2.5e3` is
            // one Real, while in `1e` the rewind leaves 'e' after the number and the check below
            // fails it.
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                size_t save = i;
                ++i;
                if (i < n && (s[i] == '+' || s[i] == '-'))
                    ++i;
                if (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
                    real = true;
                    while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                        ++i;
                } else {
                    i = save;
                }
            }
            // A letter right after a number is an error, not a new token: `12ab` fails as bad
            // number '12a'.
            if (i < n && identStart(static_cast<unsigned char>(s[i])))
                fail("bad number '" + std::string(s.substr(b, i - b + 1)) + "'", t.pos);
            t.kind = real ? Tok::Real : Tok::Integer;
            t.text.assign(s.substr(b, i - b));
            // Above 18 digits an integer may not fit in 64 bits (the largest, 9223372036854775807,
            // has 19), so such literals are kept as Real.
            if (!real && t.text.size() > 18)
                t.kind = Tok::Real;
        } else if (c == '"' || c == '\'') {
            // Single and double quotes both give String; the same quote doubled is one literal
            // quote, so 'it''s' gives it's, and the other quote needs no escape.
            char q = char(c);
            ++i;
            std::string v;
            for (;;) {
                if (i >= n)
                    fail("unterminated text constant", t.pos);
                if (s[i] == q) {
                    if (i + 1 < n && s[i + 1] == q) {
                        v += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            t.kind = Tok::String;
            t.text = std::move(v);
        } else if (c == '[') {
            // Brackets have no escape: the name ends at the first ']' and may hold spaces or dots.
            ++i;
            size_t b = i;
            while (i < n && s[i] != ']')
                ++i;
            if (i >= n)
                fail("unterminated bracketed name", t.pos);
            t.kind = Tok::Bracket;
            t.text.assign(s.substr(b, i - b));
            ++i;
        } else if (c == '`') {
            // Backquoted names also become Bracket tokens, so the parser treats both forms alike.
            ++i;
            size_t b = i;
            while (i < n && s[i] != '`')
                ++i;
            if (i >= n)
                fail("unterminated quoted name", t.pos);
            t.kind = Tok::Bracket;
            t.text.assign(s.substr(b, i - b));
            ++i;
        } else if (c == '#') {
            // A date literal must close on the same line; its text is left for the parser to
            // interpret.
            ++i;
            size_t b = i;
            while (i < n && s[i] != '#' && s[i] != '\n')
                ++i;
            if (i >= n || s[i] != '#')
                fail("unterminated date literal", t.pos);
            t.kind = Tok::Date;
            t.text.assign(s.substr(b, i - b));
            ++i;
        } else if (c == ':' && i + 1 < n && identStart(static_cast<unsigned char>(s[i + 1]))) {
            // ':' is a parameter only when a name start follows it; a lone ':' falls to the
            // operator branch, which does not accept it.
            ++i;
            size_t b = i;
            while (i < n && identPart(static_cast<unsigned char>(s[i])))
                ++i;
            t.kind = Tok::Param;
            t.text.assign(s.substr(b, i - b));
        } else {
            t.kind = Tok::Op;
            // Two-byte operators are tried first, so `<=` is one token and not `<` then `=`.
            static const char* kTwo[] = {"<>", "<=", ">=", "!=", "=="};
            bool two = false;
            if (i + 1 < n) {
                for (auto* op : kTwo)
                    if (s[i] == op[0] && s[i + 1] == op[1]) {
                        two = true;
                        break;
                    }
            }
            if (two) {
                t.text.assign(s.substr(i, 2));
                i += 2;
            } else {
                // Any other byte outside this set fails, e.g. '%' or '@'.
                static const std::string_view kOne = "(),.;*+-/\\^&=<>?!{}";
                if (kOne.find(char(c)) == std::string_view::npos)
                    fail("unexpected character '" + std::string(1, char(c)) + "'", t.pos);
                t.text.assign(1, char(c));
                ++i;
            }
        }
        out.push_back(std::move(t));
    }
    // The End token sits one past the last byte, so errors at the end of the statement report the
    // position just after it.
    Token end;
    end.pos = base + int(n);
    out.push_back(end);
    return out;
}

}  // namespace jet::sql
