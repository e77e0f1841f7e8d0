#pragma once

#include <QString>

namespace output {

// The program's one way of putting text on the clipboard: the text as Unicode,
// so other programs read Cyrillic letters whatever the system's language, and
// on Windows the Russian locale (CF_LOCALE 0x0419) beside it for programs that
// still convert 8-bit text.
class TRusClipboard {
public:
    static constexpr unsigned kRussianLocale = 0x0419;

    static void setText(const QString& text);
    static QString text();
};

}  // namespace output
