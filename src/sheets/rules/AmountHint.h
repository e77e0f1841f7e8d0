#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "sheets/rules/Currency.h"

namespace db {
class Texts;
}

namespace sheets {

// The hint over the price and sum boxes of the posting editor: the value in
// the three currencies by the general rates, then the two rates. Six lines:
//   "<units> " + TNS_UE, "<dollars> " + TNS_DOLL, "<euros> " + TNS_EURO,
//   "--------------------", "1" + TNS_DOLL + " = <R$> руб.", "1" + TNS_EURO + " = <R€> руб.".
// Every number is fixed-point with two decimals whatever its size; a figure
// that would divide by a rate of 0 (or whose currency the program cannot
// convert) shows "-". Without a currency the hint is the one line of
// TNS_NO_CURRENCY.
QStringList amountHintLines(const db::Texts& texts, double value, std::optional<int> currency,
                            const Rates& general);
// The lines joined by "\r", as the hint shows them.
QString amountHintText(const db::Texts& texts, double value, std::optional<int> currency,
                       const Rates& general);

}  // namespace sheets
