#include "app/NumericLocale.h"

#include <clocale>

namespace app {

NumericLocaleGuard::NumericLocaleGuard() {
    originalLocale_ = QLocale();
    originalSeparator_ = originalLocale_.decimalPoint();
    if (const char* c = std::setlocale(LC_NUMERIC, nullptr)) {
        originalCNumeric_ = QString::fromLatin1(c);
    }
    if (originalSeparator_ == QLatin1String(",")) {
        // Numbers are typed and shown with "." for the whole run; the language of
        // dates and month names is read from QLocale::system() where it matters.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        QLocale::setDefault(c);
        std::setlocale(LC_NUMERIC, "C");
        switched_ = true;
    }
}

NumericLocaleGuard::~NumericLocaleGuard() {
    if (switched_) {
        QLocale::setDefault(originalLocale_);
        std::setlocale(LC_NUMERIC, originalCNumeric_.toLatin1().constData());
    }
}

}  // namespace app
