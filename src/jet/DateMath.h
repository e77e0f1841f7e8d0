#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "jet/Value.h"

// Calendar arithmetic shared by values, literals and the SQL functions.
namespace jet::date_math {

std::int64_t daysFromCivil(std::int64_t y, int m, int d);
void civilFromDays(std::int64_t z, int& y, int& m, int& d);
inline const std::int64_t kSerialEpoch = daysFromCivil(1899, 12, 30);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM[:SS]" (also with a "T" between date and time).
bool parseIso(std::string_view text, DateTime& out);
// ISO, or the Jet literal forms "m/d/yyyy [h:mm[:ss] [AM|PM]]", or "d.m.yyyy".
bool parseAny(std::string_view text, DateTime& out);
// Only the literal form written between # signs: "m/d/yyyy", ISO, optional time.
bool parseJetLiteral(std::string_view text, DateTime& out);
bool isValid(const DateTime& d);

// The date of year y, month m, day d where m and d may run over (as DateSerial).
DateTime serialDate(std::int64_t y, std::int64_t m, std::int64_t d);

}  // namespace jet::date_math
