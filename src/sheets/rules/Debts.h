#pragma once

#include <QString>
#include <array>
#include <vector>

namespace data {
class Dataset;
}

namespace sheets {

// The debts sheet's view: every active line of a person's account on the object
// (payments and devices handed out negative, incoming money and work performed as
// stored), one row each.
extern const char* const kDebtViewStatement;
// The same for every object (the command line's --all).
extern const char* const kDebtViewAllStatement;
// The account lines of one person on every object (the sum lookup and btnDebts).
extern const char* const kPersonAccountStatement;

// The three footer rows of an account: the currency and the key of its caption.
struct FooterCurrency {
    int currency;
    const char* key;
};
extern const std::array<FooterCurrency, 3> kAccountFooter;

// A sum as the account footers show it: two decimals, empty when it is 0 or only
// rounding keeps it from 0 (0.1 + 0.2 - 0.3).
QString accountSumText(long double sum);

// The Summa text of footer row 0, 1 or 2 (dollar, euro, conventional unit) over all
// rows of an open view; empty on a closed view or another row.
QString accountFooterSum(const data::Dataset& view, int footerRow);

// One person's balance from the debts view: positive when the person earned or brought
// in more than was paid or handed to them.
struct PersonBalance {
    QString fio;
    QString status;
    long double doll = 0;
    long double euro = 0;
    long double ue = 0;
};

// The balances of the persons of an open debts view, by name then status; rows of
// other currencies count in no column.
std::vector<PersonBalance> personBalances(const data::Dataset& debts);

}  // namespace sheets
