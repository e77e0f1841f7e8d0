// Display formats of numbers: printf forms ("%2.2f") and picture forms ("0.##", "#.00",
// "#,##0.00"). The decimal point is always ".".
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "output/report/NumberFormat.h"
#include "output/report/ReportEngine.h"
#include "output/report/ReportTemplate.h"

namespace report {

namespace {

template <typename Text>
bool hasNonZeroDigit(const Text& text) {
    for (const auto c : text)
        if (c >= '1' && c <= '9')
            return true;
    return false;
}

// The first fifteen significant digits of a finite `magnitude` (not below 0), rounded
// half away from zero as its exact binary value reads, and the power of ten of the
// first digit.
struct FifteenDigits {
    char digits[15];
    int exponent = 0;
};

FifteenDigits fifteenDigits(double magnitude) {
    // Seventeen digits, correctly rounded: d.dddddddddddddddde±XX.
    char buf[40];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 16);
    FifteenDigits r;
    r.digits[0] = buf[0];
    std::memcpy(r.digits + 1, buf + 2, 14);
    int exponent = 0;
    std::from_chars(buf + 20, written.ptr, exponent);
    r.exponent = buf[19] == '-' ? -exponent : exponent;
    // The sixteenth digit decides the rounding, as seventeen digits read; unless they
    // read "...50": the exact value then lies on the half (which goes up) or just below
    // it, and only its full expansion (at most 767 digits) tells which.
    char sixteenth = buf[16];
    if (sixteenth == '5' && buf[17] == '0') {
        char exact[800];
        std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 766);
        sixteenth = exact[16];
    }
    if (sixteenth >= '5') {
        int i = 14;
        for (; i >= 0 && r.digits[i] == '9'; --i)
            r.digits[i] = '0';
        if (i >= 0) {
            ++r.digits[i];
        } else {
            r.digits[0] = '1';  // 9.99...95 gives 10.0...0
            ++r.exponent;
        }
    }
    return r;
}

// |value| with `decimals` decimals, rounded half away from zero as the number reads in
// fifteen significant digits: 216.135 (stored as 216.13499...) gives "216.14", as on a
// calculator, not "216.13".
std::string fixedText(double value, int decimals) {
    const FifteenDigits f = fifteenDigits(std::fabs(value));
    // Digits before the point: exponent + 1 (none or fewer when the number is small).
    const int keep = f.exponent + 1 + decimals;  // significant digits that stay
    std::string kept;
    kept.reserve(static_cast<std::size_t>(std::max(keep, decimals)) + 3);
    if (keep >= 15) {
        kept.assign(f.digits, 15);
        kept.append(static_cast<std::size_t>(keep - 15), '0');
    } else if (keep >= 0) {
        kept.assign(f.digits, static_cast<std::size_t>(keep));
        if (f.digits[keep] >= '5') {
            // Carry the rounding up through the kept digits.
            int i = keep - 1;
            for (; i >= 0 && kept[i] == '9'; --i)
                kept[i] = '0';
            if (i >= 0)
                ++kept[i];
            else
                kept.insert(kept.begin(), '1');
        }
    }
    // kept holds the number times 10^decimals; pad to have at least one whole digit.
    const std::size_t least = static_cast<std::size_t>(decimals) + 1;
    if (kept.size() < least)
        kept.insert(0, least - kept.size(), '0');
    const std::size_t whole = kept.size() - static_cast<std::size_t>(decimals);
    std::size_t start = 0;
    while (whole - start > 1 && kept[start] == '0')
        ++start;
    kept.erase(0, start);
    if (decimals > 0)
        kept.insert(whole - start, 1, '.');
    return kept;
}

QLatin1String latin1(const std::string& text) {
    return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

bool isPlaceholder(QChar c) {
    return c == '0' || c == '#' || c == '.' || c == ',';
}

}  // namespace

namespace detail {

// A printf form: flags, width, decimals, one of "fFeEgGd"; anything else not starting
// with "%" is a picture: literal prefix, digits ("0" always written, "#" only when needed), an
// optional point with its decimals, "," anywhere before the point for thousands, and a
// literal suffix.
NumberFormat::NumberFormat(const QString& format) {
    if (format.isEmpty())
        return;
    given_ = true;
    if (format.startsWith(QLatin1Char('%'))) {
        static const QRegularExpression printfForm(
            QStringLiteral("^%([-+ 0#]{0,4})(\\d{0,2})(?:\\.(\\d{1,2}))?([fFeEgGd])$"));
        const auto m = printfForm.match(format);
        if (!m.hasMatch())
            return;
        const QString flags = m.captured(1);
        if (m.captured(4) == QLatin1String("d")) {
            kind_ = Kind::Integer;
            printf_ =
                (QStringLiteral("%") + flags + m.captured(2) + QStringLiteral("lld")).toLocal8Bit();
        } else if (m.captured(4).compare(QLatin1String("f"), Qt::CaseInsensitive) == 0) {
            kind_ = Kind::Fixed;
            maxDecimals_ = m.captured(3).isEmpty() ? 6 : m.captured(3).toInt();
            width_ = m.captured(2).toInt();
            plus_ = flags.contains(QLatin1Char('+'));
            space_ = flags.contains(QLatin1Char(' '));
            leftAlign_ = flags.contains(QLatin1Char('-'));
            zeroPad_ = flags.contains(QLatin1Char('0'));
        } else {
            kind_ = Kind::Printf;
            printf_ = format.toLocal8Bit();
        }
        return;
    }
    kind_ = Kind::Picture;
    qsizetype first = 0;
    while (first < format.size() && !isPlaceholder(format[first]))
        ++first;
    qsizetype last = format.size();
    while (last > first && !isPlaceholder(format[last - 1]))
        --last;
    prefix_ = format.left(first);
    suffix_ = format.mid(last);
    const QString digits = format.mid(first, last - first);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    minWhole_ = static_cast<int>(whole.count(QLatin1Char('0')));
    thousands_ = whole.contains(QLatin1Char(','));
    minDecimals_ = static_cast<int>(fraction.count(QLatin1Char('0')));
    maxDecimals_ = minDecimals_ + static_cast<int>(fraction.count(QLatin1Char('#')));
}

QString NumberFormat::apply(double value) const {
    if (kind_ == Kind::Plain || !std::isfinite(value))
        return plainNumberText(value);
    switch (kind_) {
        case Kind::Fixed:
            return fixed(value);
        case Kind::Integer:
            return QString::asprintf(printf_.constData(), std::llround(value));
        case Kind::Printf: {
            QString text = QString::asprintf(printf_.constData(), value);
            if (text.startsWith(QLatin1Char('-')) && !hasNonZeroDigit(text))
                text.remove(0, 1);  // no "-0e+00"
            return text;
        }
        default:
            return picture(value);
    }
}

QString NumberFormat::applyRemembered(double value) const {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (!remembered_)
        remembered_ = std::make_unique<std::array<Remembered, 1 << kRememberedBits>>();
    // The top bits of a multiplicative hash: sign, exponent and high digits all count.
    Remembered& r = (*remembered_)[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kRememberedBits)];
    if (!r.used || r.bits != bits)
        r = {bits, apply(value), true};
    return r.text;
}

QString NumberFormat::fixed(double value) const {
    const std::string digits = fixedText(value, maxDecimals_);
    const char sign = value < 0 && hasNonZeroDigit(digits) ? '-'
                      : plus_                              ? '+'
                      : space_                             ? ' '
                                                           : '\0';
    const qsizetype signSize = sign ? 1 : 0;
    const qsizetype size = static_cast<qsizetype>(digits.size());
    const qsizetype pad = std::max<qsizetype>(0, width_ - signSize - size);
    QString out;
    out.reserve(signSize + size + pad);
    const auto padWith = [&out, pad](char c) {
        for (qsizetype i = 0; i < pad; ++i)
            out.append(QLatin1Char(c));
    };
    if (!leftAlign_ && !zeroPad_)
        padWith(' ');
    if (sign)
        out.append(QLatin1Char(sign));
    if (!leftAlign_ && zeroPad_)
        padWith('0');
    out.append(latin1(digits));
    if (leftAlign_)
        padWith(' ');
    return out;
}

QString NumberFormat::picture(double value) const {
    const std::string text = fixedText(value, maxDecimals_);
    const bool negative = value < 0 && hasNonZeroDigit(text);
    const std::size_t dot = text.find('.');
    std::string intPart = dot == std::string::npos ? text : text.substr(0, dot);
    std::size_t fracSize = dot == std::string::npos ? 0 : text.size() - dot - 1;
    while (fracSize > static_cast<std::size_t>(minDecimals_) && text[dot + fracSize] == '0')
        --fracSize;
    if (intPart == "0")
        intPart.clear();
    if (intPart.size() < static_cast<std::size_t>(minWhole_))
        intPart.insert(0, static_cast<std::size_t>(minWhole_) - intPart.size(), '0');
    if (thousands_) {
        for (qsizetype i = static_cast<qsizetype>(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(static_cast<std::size_t>(i), 1, ',');
    }
    if (fracSize > 0) {
        intPart += '.';
        intPart.append(text, dot + 1, fracSize);
    }
    if (intPart.empty())
        intPart = "0";
    QString out;
    out.reserve(prefix_.size() + 1 + static_cast<qsizetype>(intPart.size()) + suffix_.size());
    out.append(prefix_);
    if (negative)
        out.append(QLatin1Char('-'));
    out.append(latin1(intPart));
    out.append(suffix_);
    return out;
}

}  // namespace detail

QString formatNumber(double value, const QString& format) {
    return detail::NumberFormat(format).apply(value);
}

}  // namespace report
