#pragma once

#include <QLocale>
#include <QString>

namespace app {

// The program works with "." as its decimal separator. When the user's locale uses
// ",", the run switches the numeric conventions (Qt's default locale and the C
// library's LC_NUMERIC) to "." and puts the user's back when the guard ends.
class NumericLocaleGuard {
public:
    NumericLocaleGuard();
    ~NumericLocaleGuard();
    NumericLocaleGuard(const NumericLocaleGuard&) = delete;
    NumericLocaleGuard& operator=(const NumericLocaleGuard&) = delete;

    bool switched() const { return switched_; }
    // The separator found at start.
    QString originalSeparator() const { return originalSeparator_; }

private:
    bool switched_ = false;
    QString originalSeparator_;
    QLocale originalLocale_;
    QString originalCNumeric_;
};

}  // namespace app
