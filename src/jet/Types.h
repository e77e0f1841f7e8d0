#pragma once

#include <string>
#include <string_view>

#include "jet/Column.h"

// Jet column types: how they are declared in the SQLite schema and read back.
namespace jet::types {

inline bool isNumeric(ColumnType t) {
    return t == ColumnType::Counter || t == ColumnType::Integer || t == ColumnType::SmallInt ||
           t == ColumnType::Decimal || t == ColumnType::Double || t == ColumnType::Bool;
}
inline bool isIntegral(ColumnType t) {
    return t == ColumnType::Counter || t == ColumnType::Integer || t == ColumnType::SmallInt ||
           t == ColumnType::Bool;
}
inline bool isText(ColumnType t) {
    return t == ColumnType::Text || t == ColumnType::Memo;
}

// Parses a declared type of the SQLite schema ("VARCHAR(50)", "DECIMAL(18,2)", "BIT", ...)
// into the Jet type. pk marks an INTEGER PRIMARY KEY (a counter).
void fromDeclared(std::string_view decl, bool pk, Column& out);

// The declared SQLite type for a Jet type word with its size and scale (-1 when absent).
// Throws jet::Error(Unsupported) for an unknown type word.
std::string declaredFor(std::string_view jetType, int size, int scale, Column& out);

}  // namespace jet::types
