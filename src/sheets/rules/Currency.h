#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QString>

namespace jet {
class Connection;
}
namespace data {
class Dataset;
}

namespace sheets {

// The three currencies the program relies on.
constexpr int kDollar = 2;
constexpr int kEuro = 3;
constexpr int kUnit = 4;  // the conventional unit

bool isKnownCurrency(int currency);
// The text key of a currency's name: "TNS_DOLL", "TNS_EURO", "TNS_UE"; empty for others.
QString currencyKey(int currency);

// Two rates: conventional units per dollar and per euro (the general rates of
// the workstation or the special rates of an object).
struct Rates {
    double usd = 0;
    double eur = 0;
    // Conversions of stored amounts need both rates set.
    bool usable() const { return usd != 0 && eur != 0; }
};

// A value of one currency expressed in another, in long double with the
// product formed before the division:
//   from dollar: euro v × rUSD ÷ rEUR, unit v × rUSD;
//   from euro:   dollar v × rEUR ÷ rUSD, unit v × rEUR;
//   from unit:   dollar v ÷ rUSD, euro v ÷ rEUR.
// Nothing when a currency is none of the three or a rate it divides by is 0.
std::optional<long double> convertValue(long double value, int from, int to, const Rates& rates);

// Two decimals, halves away from zero: how a converted amount is written.
double roundMoney2(long double value);

// A converted amount as it is stored: convertValue rounded by roundMoney2.
std::optional<double> convertStored(double value, int from, int to, const Rates& rates);

// The special rates of an object of the tree (null reads as 0); zeros when
// the object is not there.
Rates specialRates(jet::Connection& connection, std::int64_t objectId);
// The same from the current row of a dataset over ObjectTree (the object tree).
Rates specialRates(data::Dataset& objectTree);

// A rate typed by the user: blanks around it are ignored, "," is taken as
// well as "."; nothing when the text is no number.
std::optional<double> parseRate(const QString& text);
// A rate as the rates dialog shows it: fixed-point with two decimals (27.40).
QString rateText(double rate);

// The default currency kept as the tags of the two rate captions: dollar tag 1
// and euro tag 0 for the dollar, 0 and 1 for the euro, both 0 for the unit.
struct CurrencyTags {
    int usd = 0;
    int eur = 0;
};
CurrencyTags tagsOfCurrency(int currency);
// Reading: a positive dollar tag wins, else a positive euro tag, else the unit.
int currencyOfTags(const CurrencyTags& tags);

// The statement that creates a new posting with the default currency, dated
// today. A currency that is none of the three gives the conventional unit.
std::string newPostingStatement(int defaultCurrency);

}  // namespace sheets
