#pragma once

#include <functional>
#include <string_view>

#include <QString>

#include "data/Dataset.h"

namespace data {

// The window shows the hourglass through this hook (busy true) and restores
// the cursor (busy false); this layer has no window system of its own.
void SetBusyCursorHook(std::function<void(bool busy)> hook);

// Reopens an open dataset without losing the user's place: the hourglass is
// shown (SetBusyCursorHook), the bound controls are disabled, the dataset is closed and opened
// again (errors of either step are swallowed: a failed reopen leaves it
// closed), then the cursor goes to the last row when toLast is set or the row
// number was unknown (insert), else to the row number it had (the last row
// when there are fewer rows now). A closed dataset is left alone.
void ReopenKeepPosition(Dataset& dataset, bool toLast = false);

// Deletes the first row while the table has rows.
void ClearMemTable(Dataset& table);

// The sum of `field` over the open rows of `dataset` for one currency (0: all),
// read in place (filtered and sorted as shown) without moving the cursor. The currency
// column is ID_Currency, else ICurrency; a dataset with neither counts every
// row. Nulls add 0. Throws data::Error("Dataset no t active for sum.") when
// the dataset is closed.
double CurrencySum(const Dataset& dataset, std::string_view field, int currency);
// The same as text for a footer: fixed-point with two decimals ("60.00"), empty
// when the sum is 0 (also when it only differs from 0 by rounding, as 0.1 +
// 0.2 - 0.3 does) or the dataset is closed.
QString CurrencySumText(const Dataset& dataset, std::string_view field, int currency);

}  // namespace data
