#pragma once
// The one reader of dates written as text that the filters use: the filter cells, the
// dataset's filter, the date dialog's expressions and texts stored in date-like columns.

#include <string_view>

namespace data {

// Reads "d.m.yyyy", "yyyy-mm-dd" (time after a blank or "T"), "m/d/yyyy" and the Jet
// literal "#m/d/yyyy#", each with an optional time "hh:mm" or "hh:mm:ss"; two-digit years
// below 30 are 20yy, the others 19yy. False for any other text and for a day that does not
// exist (29.2.2023). `serial` is the day number with the time as its fraction.
bool parseDateText(std::string_view text, double& serial, bool& hasTime);

// True when the text has the shape of a date ("29.2.2023", "2023-02-30", "#2/30/2023#")
// whether or not the day exists: such a text is a wrong date, not a word.
bool looksLikeDate(std::string_view text);

}  // namespace data
