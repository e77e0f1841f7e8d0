#pragma once

// Comparisons of stored values shared by filter, sort and locate.

#include <string_view>

#include "data/RowStore.h"

namespace data {

// Texts compared as Jet compares them: without regard to case (any script).
int compareTextNoCase(std::string_view a, std::string_view b);
// A whole text read as a number ("12.5", " 3 ", "1,5"); false when it is not one.
bool parseNumber(std::string_view text, double& out);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// Field and parameter names are equal without regard to ASCII case.
bool sameNameNoCase(std::string_view a, std::string_view b);
// Ordering of two stored values for sorting: null first, numbers (and yes/no,
// dates) by value, texts without regard to case; a number sorts before a text.
int compareCells(const Cell& a, const Cell& b);
// Equality for locate: numbers by value, texts exactly or without case.
bool cellEquals(const Cell& cell, const jet::Value& value, bool caseInsensitive, bool partial);

}  // namespace data
