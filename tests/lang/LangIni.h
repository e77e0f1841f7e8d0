#pragma once

#include <map>
#include <string>
#include <vector>

namespace langtest {

// One section of a language file, read by INI rules: keys are matched without
// regard to ASCII case and with surrounding blanks dropped.
struct Section {
    std::string name;
    std::map<std::string, std::string> values;  // upper-cased key -> value
    std::vector<std::string> duplicates;        // keys given more than once
};

// The sections of a file in file order. Comment lines start with ";" or "#".
std::vector<Section> readIni(const std::string& path);

std::string upper(std::string s);
std::string trim(const std::string& s);

// The printf-style conversions of a text, in order ("%s", "%d", ...);
// "%%" is a literal percent sign and is not listed.
std::vector<std::string> placeholders(const std::string& text);

}  // namespace langtest
