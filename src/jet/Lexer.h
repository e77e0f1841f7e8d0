#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Splits a Jet SQL text into tokens.
namespace jet::sql {

enum class Tok : std::uint8_t {
    End,
    Ident,    // plain word (keywords too: the parser checks the text)
    Bracket,  // [bracketed name]; text without the brackets
    Integer,
    Real,
    String,  // "text" or 'text', text unescaped
    Date,    // #...#, text between the signs
    Param,   // :Name, text without the colon
    Op,      // punctuation and operators, text holds it
};

struct Token {
    Tok kind = Tok::End;
    std::string text;
    int pos = 0;  // 0-based offset in the statement text
};

// Throws jet::Error(Kind::Syntax) on an unterminated text, name or date.
std::vector<Token> tokenize(std::string_view text, int basePos = 0);

bool iequals(std::string_view a, std::string_view b);
std::string lower(std::string_view s);

}  // namespace jet::sql
