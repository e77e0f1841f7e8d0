#pragma once

#include <QString>

namespace output::calc {

// A result as the calculator writes it: up to 15 significant digits, "." as the
// decimal separator, no grouping; the exponent form ("1E15", "1.5E-7") only when
// the integer part has more than 15 digits or the magnitude is under 0.00001.
QString formatResult(double value);

}  // namespace output::calc
