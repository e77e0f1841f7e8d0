// The report's number formats against the string-based implementation they replaced,
// kept here as it was: for millions of values (money amounts, halves at the second and
// third decimal, exact halves at the sixteenth significant digit, their neighbours,
// random bit patterns of every magnitude, negatives, huge and tiny numbers) and every
// kind of format, both must write exactly the same text.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "output/report/NumberFormat.h"
#include "output/report/ReportEngine.h"

namespace {

// ---------------------------------------------------------------- the reference

namespace reference {

QString plainNumberText(double value) {
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

bool hasNonZeroDigit(const QString& text) {
    for (const QChar c : text)
        if (c >= '1' && c <= '9')
            return true;
    return false;
}

// |value| with `decimals` decimals, rounded half away from zero as the number reads in
// fifteen significant digits: 216.135 (stored as 216.13499...) gives "216.14", as on a
// calculator, not "216.13".
QString fixedText(double value, int decimals) {
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(1, 1);  // the point: 15 digits, the first before the point
    const int exponent = e.mid(ePos + 1).toInt();
    // Digits before the point: exponent + 1 (none or fewer when the number is small).
    const int keep = exponent + 1 + decimals;  // significant digits that stay
    QString kept;
    if (keep >= digits.size()) {
        kept = digits + QString(keep - digits.size(), QLatin1Char('0'));
    } else if (keep >= 0) {
        kept = digits.left(keep);
        if (digits[keep] >= QLatin1Char('5')) {
            // Carry the rounding up through the kept digits.
            int i = static_cast<int>(kept.size()) - 1;
            for (; i >= 0; --i) {
                if (kept[i] == QLatin1Char('9')) {
                    kept[i] = QLatin1Char('0');
                } else {
                    kept[i] = QChar(kept[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                kept.prepend(QLatin1Char('1'));
        }
    }
    // kept holds the number times 10^decimals; pad to have at least one whole digit.
    while (kept.size() < decimals + 1)
        kept.prepend(QLatin1Char('0'));
    const qsizetype wholeDigits = kept.size() - decimals;
    QString out = kept.left(wholeDigits);
    while (out.size() > 1 && out.startsWith(QLatin1Char('0')))
        out.remove(0, 1);
    if (decimals > 0)
        out += QLatin1Char('.') + kept.mid(wholeDigits);
    return out;
}

bool isPlaceholder(QChar c) {
    return c == '0' || c == '#' || c == '.' || c == ',';
}

// A picture: literal prefix, digits ("0" always written, "#" only when needed), an
// optional point with its decimals, "," anywhere before the point for thousands, and a
// literal suffix.
QString formatPicture(double value, const QString& picture) {
    qsizetype first = 0;
    while (first < picture.size() && !isPlaceholder(picture[first]))
        ++first;
    qsizetype last = picture.size();
    while (last > first && !isPlaceholder(picture[last - 1]))
        --last;
    const QString prefix = picture.left(first);
    const QString suffix = picture.mid(last);
    const QString digits = picture.mid(first, last - first);

    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    const int minWhole = static_cast<int>(whole.count(QLatin1Char('0')));
    const bool thousands = whole.contains(QLatin1Char(','));
    const int minDecimals = static_cast<int>(fraction.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + static_cast<int>(fraction.count(QLatin1Char('#')));

    QString text = fixedText(value, maxDecimals);
    const bool negative = value < 0 && hasNonZeroDigit(text);
    qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? text : text.left(dot);
    QString fracPart = dot < 0 ? QString() : text.mid(dot + 1);
    while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < minWhole)
        intPart.prepend(QLatin1Char('0'));
    if (thousands) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    }
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    if (out.isEmpty())
        out = QStringLiteral("0");
    return prefix + (negative ? QStringLiteral("-") : QString()) + out + suffix;
}

QString formatNumber(double value, const QString& format) {
    if (format.isEmpty() || !std::isfinite(value))
        return plainNumberText(value);
    if (format.startsWith(QLatin1Char('%'))) {
        static const QRegularExpression printfForm(
            QStringLiteral("^%([-+ 0#]{0,4})(\\d{0,2})(?:\\.(\\d{1,2}))?([fFeEgGd])$"));
        const auto m = printfForm.match(format);
        if (!m.hasMatch())
            return plainNumberText(value);
        if (m.captured(4) == QLatin1String("d")) {
            const QString intForm =
                QStringLiteral("%") + m.captured(1) + m.captured(2) + QStringLiteral("lld");
            return QString::asprintf(qPrintable(intForm), std::llround(value));
        }
        const QString flags = m.captured(1);
        if (m.captured(4).compare(QLatin1String("f"), Qt::CaseInsensitive) == 0) {
            const int decimals = m.captured(3).isEmpty() ? 6 : m.captured(3).toInt();
            const QString digits = fixedText(value, decimals);
            const QString sign = value < 0 && hasNonZeroDigit(digits) ? QStringLiteral("-")
                                 : flags.contains(QLatin1Char('+'))   ? QStringLiteral("+")
                                 : flags.contains(QLatin1Char(' '))   ? QStringLiteral(" ")
                                                                      : QString();
            const int width = m.captured(2).toInt();
            const qsizetype pad = std::max<qsizetype>(0, width - sign.size() - digits.size());
            if (flags.contains(QLatin1Char('-')))
                return sign + digits + QString(pad, QLatin1Char(' '));
            if (flags.contains(QLatin1Char('0')))
                return sign + QString(pad, QLatin1Char('0')) + digits;
            return QString(pad, QLatin1Char(' ')) + sign + digits;
        }
        QString text = QString::asprintf(qPrintable(format), value);
        if (text.startsWith(QLatin1Char('-')) && !hasNonZeroDigit(text))
            text.remove(0, 1);  // no "-0e+00"
        return text;
    }
    return formatPicture(value, format);
}

}  // namespace reference

// ---------------------------------------------------------------- the values

std::vector<double> sampleValues() {
    std::mt19937_64 g(20261213);
    std::vector<double> v;
    v.reserve(2'000'000);
    const auto signed_ = [&g](double x) { return g() % 2 ? -x : x; };
    for (double x : {0.0,
                     1.005,
                     216.135,
                     999.995,
                     222.255,
                     2.675,
                     0.125,
                     0.005,
                     0.0005,
                     9.995,
                     99.995,
                     0.5,
                     1.5,
                     2.5,
                     1e15,
                     1e16,
                     999999999999999.5,
                     9.999999999999995,
                     0.9999999999999995,
                     99999999999999.95,
                     1e300,
                     1e-300,
                     1e22,
                     1e23,
                     123456789012.345,
                     1234567.891,
                     4503599627370495.5,
                     9007199254740993.0,
                     std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::denorm_min()}) {
        v.push_back(x);
        v.push_back(-x);
    }
    // Money: cents, and tenths of cents (their halves round at the second decimal).
    std::uniform_int_distribution<std::int64_t> cents(0, 100'000'000'000);
    for (int i = 0; i < 300'000; ++i) {
        const auto k = static_cast<double>(cents(g));
        v.push_back(signed_(k / 100));
        v.push_back(signed_(k / 1000));
    }
    // Exact halves at the sixteenth significant digit: I + j / 2^k has k decimals ending
    // in 5; with 16 - k digits in I it has sixteen, and it is exact in binary. Each with
    // its two neighbours.
    for (int i = 0; i < 100'000; ++i) {
        const int k = 1 + static_cast<int>(g() % 16);
        const double scale = std::ldexp(1.0, k);
        const auto low = static_cast<std::int64_t>(k == 16 ? 0 : std::pow(10.0, 15 - k));
        const auto high = static_cast<std::int64_t>(std::pow(10.0, 16 - k)) - 1;
        const std::int64_t whole =
            k == 16 ? 0 : std::uniform_int_distribution<std::int64_t>(low, high)(g);
        const std::int64_t firstJ = k == 16 ? 6554 : 1;
        std::int64_t j = std::uniform_int_distribution<std::int64_t>(firstJ, (1LL << k) - 1)(g) | 1;
        const double x = signed_(static_cast<double>(whole) + static_cast<double>(j) / scale);
        v.push_back(x);
        v.push_back(std::nextafter(x, HUGE_VAL));
        v.push_back(std::nextafter(x, -HUGE_VAL));
    }
    // Sixteen-digit integers ending in 5, and those times 10, 100 ... while exact.
    std::uniform_int_distribution<std::int64_t> sixteen(100'000'000'000'000, 900'719'925'474'099);
    for (int i = 0; i < 60'000; ++i) {
        std::int64_t n = sixteen(g) * 10 + 5;
        double x = static_cast<double>(n);
        for (int q = 0; q < 4 && n < (1LL << 53); ++q, n *= 5, x *= 10)
            v.push_back(signed_(x));
    }
    // Any bit pattern: every magnitude from the tiniest to the largest.
    for (int i = 0; i < 300'000; ++i) {
        const std::uint64_t bits = g();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x))
            v.push_back(x);
    }
    // Everyday magnitudes with all their digits.
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int i = 0; i < 250'000; ++i)
        v.push_back(signed_(mantissa(g) * std::pow(10.0, static_cast<int>(g() % 41) - 20)));
    return v;
}

// ---------------------------------------------------------------- the comparison

TEST(FormatNumberAgreementTest, WritesWhatTheStringRoundingWrote) {
    const std::vector<double> values = sampleValues();
    ASSERT_GT(values.size(), 1'500'000u);
    // Every value in the report's own formats, and in turn one of the others.
    const QStringList everyValue = {QStringLiteral("0.##"), QStringLiteral("%2.2f")};
    const QStringList inTurn = {
        QStringLiteral("#.00"),    QStringLiteral("#,##0.00"), QStringLiteral("0.00 руб"),
        QStringLiteral("000"),     QStringLiteral("%+08.2f"),  QStringLiteral("%-9.3f"),
        QStringLiteral("% .0f"),   QStringLiteral("%f"),       QStringLiteral("%.20f"),
        QStringLiteral("%12.14F"), QStringLiteral("0.#####"),  QStringLiteral("#.##########"),
        QStringLiteral("0"),       QStringLiteral("#"),        QStringLiteral("%5d"),
        QStringLiteral("%.3e"),    QStringLiteral("%g"),       QStringLiteral("x"),
        QStringLiteral("%s"),      QStringLiteral(""),         QStringLiteral("0.0##,#")};
    std::size_t compared = 0, differing = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        QStringList formats = everyValue;
        formats << inTurn[static_cast<qsizetype>(i % static_cast<std::size_t>(inTurn.size()))];
        for (const QString& format : formats) {
            const QString expected = reference::formatNumber(values[i], format);
            const QString got = report::formatNumber(values[i], format);
            ++compared;
            if (got != expected && ++differing <= 20)
                ADD_FAILURE() << QString::number(values[i], 'g', 17).toStdString() << " as \""
                              << format.toStdString() << "\": \"" << got.toStdString()
                              << "\", was \"" << expected.toStdString() << "\"";
        }
    }
    EXPECT_EQ(differing, 0u) << "of " << compared;
}

// The lay-out remembers the texts of the numbers it last wrote in each format: a number
// met again, or one whose place it takes, must still get its own text.
TEST(FormatNumberAgreementTest, RememberedTextsAreEachNumbersOwn) {
    const std::vector<double> values = sampleValues();
    for (const char* format : {"0.##", "%2.2f", "#,##0.00"}) {
        const report::detail::NumberFormat f{QString::fromLatin1(format)};
        std::mt19937 g(7);
        std::size_t differing = 0;
        for (int i = 0; i < 200'000; ++i) {
            // Few distinct numbers, so that most are met again, among many that push
            // them out.
            const std::size_t at = i % 3 == 0 ? g() % 100 : g() % values.size();
            const double x = values[at];
            if (f.applyRemembered(x) != report::formatNumber(x, QString::fromLatin1(format)) &&
                ++differing <= 5)
                ADD_FAILURE() << QString::number(x, 'g', 17).toStdString() << " as " << format;
        }
        EXPECT_EQ(differing, 0u) << format;
    }
}

}  // namespace
