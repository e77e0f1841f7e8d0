/*
 * Currency arithmetic shared by the sheets. It converts between the dollar, the euro and the
 * conventional unit through two rates expressed in units, and rounds to cents for storage. It also
 * reads rates from an object or from typed text, and maps the default currency to and from the two
 * caption tags.
 */
#include "sheets/rules/Currency.h"

#include <cmath>

#include "data/Dataset.h"
#include "jet/Connection.h"

namespace sheets {

bool isKnownCurrency(int currency) {
    // Only the three constants count; for any other code, conversion gives nothing and the key is
    // empty.
    return currency == kDollar || currency == kEuro || currency == kUnit;
}

QString currencyKey(int currency) {
    switch (currency) {
        case kDollar:
            return QStringLiteral("TNS_DOLL");
        case kEuro:
            return QStringLiteral("TNS_EURO");
        case kUnit:
            return QStringLiteral("TNS_UE");
        default:
            return {};
    }
}

std::optional<long double> convertValue(long double v, int from, int to, const Rates& rates) {
    if (!isKnownCurrency(from) || !isKnownCurrency(to)) {
        return std::nullopt;
    }
    if (from == to) {
        return v;
    }
    const long double usd = rates.usd;
    const long double eur = rates.eur;
    // Every pair passes through the unit. For example, dollar to euro multiplies by usd and then
    // divides by eur, so 10 dollars at usd 90 and eur 100 give 900 ÷ 100 = 9 euros.
    switch (from) {
        case kDollar:
            if (to == kUnit) {
                return v * usd;
            }
            if (eur == 0) {
                return std::nullopt;
            }
            return v * usd / eur;
        case kEuro:
            if (to == kUnit) {
                return v * eur;
            }
            if (usd == 0) {
                return std::nullopt;
            }
            return v * eur / usd;
        // from is known and differs from to, so only kUnit can reach this branch.
        default:  // the conventional unit
            if (to == kDollar) {
                return usd == 0 ? std::nullopt : std::optional<long double>(v / usd);
            }
            return eur == 0 ? std::nullopt : std::optional<long double>(v / eur);
    }
}

double roundMoney2(long double value) {
    // std::roundl rounds halves away from zero: 0.125 becomes 12.5, then 13, then 0.13, and -0.125
    // becomes -0.13.
    return static_cast<double>(std::roundl(value * 100.0L) / 100.0L);
}

std::optional<double> convertStored(double value, int from, int to, const Rates& rates) {
    const auto v = convertValue(value, from, to, rates);
    if (!v) {
        return std::nullopt;
    }
    return roundMoney2(*v);
}

Rates specialRates(jet::Connection& connection, std::int64_t objectId) {
    const jet::Result r =
        connection.query("select SpecCourseUSD, SpecCourseEURO from ObjectTree where ID = :ID;",
                         {{"ID", jet::Value::integer(objectId)}});
    Rates rates;
    // When no row comes back, both rates stay 0, which usable() rejects.
    if (!r.rows.empty()) {
        rates.usd = r.rows[0][0].toDouble();
        rates.eur = r.rows[0][1].toDouble();
    }
    return rates;
}

Rates specialRates(data::Dataset& objectTree) {
    Rates rates;
    if (!objectTree.isActive() || objectTree.currentRow() < 0) {
        return rates;
    }
    rates.usd = objectTree.field("SpecCourseUSD").asFloat();
    rates.eur = objectTree.field("SpecCourseEURO").asFloat();
    return rates;
}

std::optional<double> parseRate(const QString& text) {
    QString t = text.trimmed();
    // "27,40" becomes "27.40" and parses as 27.4. The finiteness test turns away infinite or NaN
    // results.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

QString rateText(double rate) {
    return QString::number(rate, 'f', 2);
}

CurrencyTags tagsOfCurrency(int currency) {
    switch (currency) {
        case kDollar:
            return {1, 0};
        case kEuro:
            return {0, 1};
        // An unknown currency gives both tags 0, which currencyOfTags reads back as the unit.
        default:
            return {0, 0};
    }
}

int currencyOfTags(const CurrencyTags& tags) {
    if (tags.usd > 0) {
        return kDollar;
    }
    if (tags.eur > 0) {
        return kEuro;
    }
    return kUnit;
}

std::string newPostingStatement(int defaultCurrency) {
    // The value is always one of the three constants, so only a known integer is spliced into the
    // text.
    const int c = isKnownCurrency(defaultCurrency) ? defaultCurrency : kUnit;
    return "insert into Posts (ICurrency,NDate) values (" + std::to_string(c) + ",Date());";
}

}  // namespace sheets
