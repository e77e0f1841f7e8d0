/*
 * Reads INI files line by line into sections kept in file order, normalizing keys with upper and
 * trim so that case and blanks do not matter, and lists the printf conversions of a text.
 */
#include "LangIni.h"

#include <fstream>
#include <regex>

namespace langtest {

std::string upper(std::string s) {
    // Only ASCII a–z change; the bytes of UTF-8 letters such as Cyrillic are left untouched.
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return s;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::vector<Section> readIni(const std::string& path) {
    std::vector<Section> sections;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // A UTF-8 byte-order mark is removed from the first line only.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        first = false;
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            // "[ First ]" yields the name "First".
            sections.push_back(Section{trim(t.substr(1, t.size() - 2)), {}, {}});
            continue;
        }
        const auto eq = t.find('=');
        // Lines without '=' and key lines before any header are dropped.
        if (eq == std::string::npos || sections.empty())
            continue;
        const std::string key = upper(trim(t.substr(0, eq)));
        Section& s = sections.back();
        // The last value wins, and the repeat is recorded.
        if (s.values.count(key))
            s.duplicates.push_back(key);
        s.values[key] = trim(t.substr(eq + 1));
    }
    return sections;
}

std::vector<std::string> placeholders(const std::string& text) {
    static const std::regex conversion("%([-+ 0#]*[0-9]*(\\.[0-9]+)?[a-zA-Z%])");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion);
         it != std::sregex_iterator(); ++it) {
        // "%%" matches as one unit, so "100%% and" produces no false "% a" conversion.
        if ((*it)[0] == "%%")
            continue;
        out.push_back((*it)[0]);
    }
    return out;
}

}  // namespace langtest
