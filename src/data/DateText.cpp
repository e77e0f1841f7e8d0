/*
 * Turns dates written as text into a serial day number. A Reader cursor walks the trimmed text.
 * readDay takes the day part in one of three shapes, readTime takes an optional time, and realDay
 * checks that the day exists before jet::DateTime builds the serial. looksLikeDate runs readDay
 * alone.
 */
#include "data/DateText.h"

#include <cctype>

#include "jet/Value.h"

namespace data {

namespace {

struct Reader {
    std::string_view s;
    std::size_t i = 0;

    bool end() const { return i >= s.size(); }
    bool digit() const { return !end() && std::isdigit(static_cast<unsigned char>(s[i])); }
    // One to `most` digits.
    bool number(int& out, int most, int* count = nullptr) {
        int n = 0;
        out = 0;
        while (digit() && n < most) {
            out = out * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (count)
            *count = n;
        // Fails when a digit still follows, so "123" read with most 2 is rejected rather than
        // split; `count` lets readDay tell a four-digit year from a day.
        return n > 0 && !digit();
    }
    bool take(char c) {
        if (!end() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Day, month and year in the order the text writes them, without the time.
bool readDay(Reader& r, int& d, int& m, int& y) {
    int a = 0, b = 0, c = 0, digits = 0;
    if (!r.number(a, 4, &digits))
        return false;
    if (digits == 4) {  // yyyy-mm-dd
        if (!r.take('-') || !r.number(b, 2) || !r.take('-') || !r.number(c, 2))
            return false;
        y = a, m = b, d = c;
        return true;
    }
    if (digits > 2)
        return false;
    char sep = r.end() ? 0 : r.s[r.i];
    if (sep != '.' && sep != '/')
        return false;
    ++r.i;
    if (!r.number(b, 2) || !r.take(sep) || !r.number(c, 4, &digits) || (digits != 2 && digits != 4))
        return false;
    // The separator picks the order: "5.6.2023" is 5 June, "5/6/2023" is 6 May.
    if (sep == '.')
        d = a, m = b, y = c;
    else
        m = a, d = b, y = c;
    // For example "1.2.29" gives 2029 and "1.2.30" gives 1930.
    if (digits == 2)
        y += y < 30 ? 2000 : 1900;
    return true;
}

// Nothing left means no time and succeeds with zeros. Otherwise it takes one blank or "T", then
// any further blanks, then hh:mm with optional :ss, and fails on out-of-range parts such as 24:00.
bool readTime(Reader& r, int& hh, int& mm, int& ss, bool& hasTime) {
    hasTime = false;
    hh = mm = ss = 0;
    if (r.end())
        return true;
    if (!r.take(' ') && !r.take('T'))
        return false;
    while (r.take(' ')) {
    }
    if (!r.number(hh, 2) || !r.take(':') || !r.number(mm, 2))
        return false;
    if (r.take(':') && !r.number(ss, 2))
        return false;
    hasTime = true;
    return hh < 24 && mm < 60 && ss < 60;
}

bool realDay(int d, int m, int y) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > days[m - 1])
        return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}

}  // namespace

bool parseDateText(std::string_view text, double& serial, bool& hasTime) {
    std::string_view s = trimmed(text);
    bool jetLiteral = s.size() >= 2 && s.front() == '#' && s.back() == '#';
    if (jetLiteral)
        s = trimmed(s.substr(1, s.size() - 2));
    Reader r{s};
    int d = 0, m = 0, y = 0, hh = 0, mm = 0, ss = 0;
    if (!readDay(r, d, m, y) || !readTime(r, hh, mm, ss, hasTime) || !r.end())
        return false;
    // Inside hashes only the slash shape passes, so "#2023-02-05#" fails even though its inside
    // reads.
    if (jetLiteral && s.find('/') == std::string_view::npos)
        return false;  // the Jet literal is written month first with slashes
    if (!realDay(d, m, y))
        return false;
    jet::DateTime t;
    t.year = y;
    t.month = m;
    t.day = d;
    t.hour = hh;
    t.minute = mm;
    t.second = ss;
    serial = t.toSerial();
    return true;
}

bool looksLikeDate(std::string_view text) {
    std::string_view s = trimmed(text);
    if (s.size() >= 2 && s.front() == '#' && s.back() == '#')
        return true;
    Reader r{s};
    int d = 0, m = 0, y = 0;
    // Only the day part is read; trailing text and whether the day exists are not checked.
    return readDay(r, d, m, y);
}

}  // namespace data
