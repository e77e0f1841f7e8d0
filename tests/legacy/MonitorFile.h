#pragma once

#include <string>
#include <vector>

namespace legacytest {

// Debian's sample Jet 4 file, fetched into the build tree on first use (see
// fetch-monitor.sh). Fails the calling test when it cannot be had.
std::string monitorMdb();

// Runs a program and gives its standard output; the exit status in `status`.
std::string runProgram(const std::string& program, const std::vector<std::string>& args,
                       int& status);

// The fields of a CSV text as mdb-export writes it: fields quoted with '"'
// (doubled inside) may hold commas and line breaks; `quoted` tells which were.
struct CsvField {
    std::string text;
    bool quoted = false;
};
std::vector<std::vector<CsvField>> parseCsv(const std::string& text);

}  // namespace legacytest
