/*
 * Compares cells of a row store: text order and prefix tests that ignore case, whole-text number
 * parsing, the sort order of two cells, and the equality a locate uses. Texts that are pure ASCII
 * take a byte loop that folds only A-Z; if either text has a byte at or above 0x80, both go
 * through QString, whose case folding covers other scripts. compareCells and cellEquals build on
 * the text helpers, and cellEquals falls back to parseNumber when a text is matched against a
 * number.
 */
#include "data/Compare.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include <QString>

namespace data {

namespace {

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char lower(char c) {
    // Folds only A-Z, by adding 32 ('A' 65 becomes 'a' 97); every other byte is left as it is.
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

}  // namespace

int compareTextNoCase(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            char x = lower(a[i]), y = lower(b[i]);
            if (x != y)
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        }
        // When the common part is equal, the shorter text comes first: "ab" before "abc".
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    QString x = QString::fromUtf8(a.data(), qsizetype(a.size()));
    QString y = QString::fromUtf8(b.data(), qsizetype(b.size()));
    int r = QString::compare(x, y, Qt::CaseInsensitive);
    // QString::compare may return any magnitude, so the result is narrowed to -1, 0 or 1, as in
    // the ASCII branch.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool parseNumber(std::string_view text, double& out) {
    std::size_t b = 0, e = text.size();
    // Only space characters are trimmed from the ends; an empty or all-space text is not a number.
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    if (b == e)
        return false;
    std::string s(text.substr(b, e - b));
    for (char& c : s)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole trimmed text must be used: "12abc" stops at 'a' and fails.
    return end == s.c_str() + s.size();
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (isAscii(text) && isAscii(prefix)) {
        if (prefix.size() > text.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (lower(text[i]) != lower(prefix[i]))
                return false;
        return true;
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()))
        .startsWith(QString::fromUtf8(prefix.data(), qsizetype(prefix.size())),
                    Qt::CaseInsensitive);
}

int compareCells(const Cell& a, const Cell& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const bool at = a.isText(), bt = b.isText();
    if (at && bt)
        return compareTextNoCase(a.bytes, b.bytes);
    if (at != bt)
        return at ? 1 : -1;
    if ((a.tag == Tag::Int32 || a.tag == Tag::Int64) &&
        (b.tag == Tag::Int32 || b.tag == Tag::Int64))
        return a.i == b.i ? 0 : (a.i < b.i ? -1 : 1);
    double x = a.number(), y = b.number();
    return x == y ? 0 : (x < y ? -1 : 1);
}

bool cellEquals(const Cell& cell, const jet::Value& value, bool caseInsensitive, bool partial) {
    if (value.isNull())
        return cell.isNull();
    if (cell.isNull())
        return false;
    const bool valueText = value.type() == jet::Value::Type::Text;
    if (cell.isText()) {
        std::string v = value.toText();
        if (partial) {
            if (caseInsensitive)
                return startsWithNoCase(cell.bytes, v);
            // Case-sensitive prefix test: substr clamps to the cell's length, so a cell shorter
            // than the value never matches.
            return cell.bytes.substr(0, v.size()) == v;
        }
        if (caseInsensitive)
            return compareTextNoCase(cell.bytes, v) == 0;
        return cell.bytes == v;
    }
    if (valueText) {
        // A text looked up in a number field: equal when it reads as the same number.
        double d = 0;
        if (!parseNumber(value.toText(), d))
            return false;
        // The text "1,5" thus equals a cell that holds 1.5.
        return d == cell.number();
    }
    if ((cell.tag == Tag::Int32 || cell.tag == Tag::Int64 || cell.tag == Tag::True ||
         cell.tag == Tag::False) &&
        (value.type() == jet::Value::Type::Int || value.type() == jet::Value::Type::Bool))
        return cell.i == value.toInt();
    return cell.number() == value.toDouble();
}

// ASCII-only folding with tolower, byte by byte; texts of different length never match.
bool sameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace data
