#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace jet {

// Registers the JETNOCASE collation and the jet_* functions that give Jet's meaning where
// SQLite's own operators differ. Throws jet::Error when SQLite refuses one.
void registerFunctions(sqlite3* db);

// Compares two UTF-8 texts without regard to case (Latin, Latin-1, Greek and Cyrillic
// letters), as the JETNOCASE collation does: <0, 0 or >0.
int compareNoCase(std::string_view a, std::string_view b);
std::string foldCase(std::string_view s);
// Jet's like: * ? # [abc] [!a-z], and also % and _; case-insensitive.
bool jetLike(std::string_view value, std::string_view pattern);

}  // namespace jet
