/*
 * Builds the amount hint of the posting editor. amountHintLines converts the value from its
 * currency into each of the three currencies by the general rates through convertValue, formats
 * each figure with money, and appends the two rates. amountHintText only joins those lines.
 */
#include "sheets/rules/AmountHint.h"

#include "db/Texts.h"

namespace sheets {

namespace {

// An empty optional comes from an unknown currency or a zero divisor rate, and it prints as "-".
QString money(std::optional<long double> v) {
    if (!v) {
        return QStringLiteral("-");
    }
    return QString::number(static_cast<double>(*v), 'f', 2);
}

}  // namespace

QStringList amountHintLines(const db::Texts& texts, double value, std::optional<int> currency,
                            const Rates& general) {
    if (!currency) {
        return {texts.text(QStringLiteral("TNS_NO_CURRENCY"))};
    }
    const QString ue = texts.text(QStringLiteral("TNS_UE"));
    const QString doll = texts.text(QStringLiteral("TNS_DOLL"));
    const QString euro = texts.text(QStringLiteral("TNS_EURO"));
    const int from = *currency;
    // With usd 90, eur 100 and a value of 100 dollars, the lines read 9000.00 units, 100.00
    // dollars and 90.00 euros.
    return {
        money(convertValue(value, from, kUnit, general)) + QLatin1Char(' ') + ue,
        money(convertValue(value, from, kDollar, general)) + QLatin1Char(' ') + doll,
        money(convertValue(value, from, kEuro, general)) + QLatin1Char(' ') + euro,
        QStringLiteral("--------------------"),
        QStringLiteral("1") + doll + QStringLiteral(" = ") + rateText(general.usd) +
            QStringLiteral(" руб."),
        QStringLiteral("1") + euro + QStringLiteral(" = ") + rateText(general.eur) +
            QStringLiteral(" руб."),
    };
}

QString amountHintText(const db::Texts& texts, double value, std::optional<int> currency,
                       const Rates& general) {
    return amountHintLines(texts, value, currency, general).join(QLatin1Char('\r'));
}

}  // namespace sheets
