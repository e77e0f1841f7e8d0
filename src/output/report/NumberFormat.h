#pragma once

// A display format of numbers read once (see formatNumber in ReportEngine.h): the
// lay-out reads each text's format when it compiles the text and writes every number of
// every row with it.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace report::detail {

class NumberFormat {
public:
    NumberFormat() = default;  // no format: numbers as they come
    explicit NumberFormat(const QString& format);

    // No format was given (an unreadable one is given, and writes numbers as they come).
    bool isEmpty() const { return !given_; }
    // The number as the format gives it; the same text as formatNumber(value, format).
    QString apply(double value) const;
    // As apply, remembering the texts of the numbers last met: report rows repeat their
    // amounts. For the lay-out, whose formats are its own (one thread).
    QString applyRemembered(double value) const;

private:
    enum class Kind {
        Plain,    // no format or one that cannot be read
        Fixed,    // printf "f": fixed decimals, rounded as the number reads
        Integer,  // printf "d"
        Printf,   // printf "e" and "g", written by the C library
        Picture   // "0.##", "#,##0.00", literal text around the digits
    };
    Kind kind_ = Kind::Plain;
    bool given_ = false;
    QByteArray printf_;        // Integer and Printf: the form given to the C library
    QString prefix_, suffix_;  // Picture
    int minWhole_ = 0, minDecimals_ = 0, maxDecimals_ = 0;
    bool thousands_ = false;
    // Fixed: decimals, the least width and the flags
    int width_ = 0;
    bool plus_ = false, space_ = false, leftAlign_ = false, zeroPad_ = false;

    struct Remembered {
        std::uint64_t bits = 0;  // the number's bits
        QString text;
        bool used = false;
    };
    static constexpr int kRememberedBits = 6;  // 64 numbers
    mutable std::unique_ptr<std::array<Remembered, 1 << kRememberedBits>> remembered_;

    QString fixed(double value) const;
    QString picture(double value) const;
};

}  // namespace report::detail
