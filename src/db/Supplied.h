#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

// The script of Jet statements that builds the supplied database
// (data/build/supplied.jetsql, built into the program).
std::string_view suppliedScript();

// The statements of a script: one per line; blank lines and lines starting
// with "--" are skipped. Lines of the sections named in `skipSections` (a
// comment line "-- [section NAME]" opens a section) are left out.
std::vector<std::string> scriptStatements(std::string_view script,
                                          const std::vector<std::string>& skipSections = {});

// Makes the supplied database at `path`. Raises std::runtime_error when the
// file already exists (it is never replaced) and jet::Error when a statement
// fails; a half-made file is removed again.
void createSuppliedDatabase(const std::string& path);

}  // namespace db
