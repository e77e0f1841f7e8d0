#pragma once

#include <QByteArray>
#include <QString>

#include "output/rtf/RtfCodePage.h"

namespace output::rtf {

// Text as it stands in a rich-text body written with \uc1: ASCII as it is,
// "\", "{" and "}" escaped, a tab as \tab, a line separator (U+2028) as \line,
// and every other character as \uN followed by its byte in the code page
// (\'xx) for readers that do not know \u, or "?" when the page lacks it.
QByteArray escapeText(const QString& text, const CodePage& page);

// Colour and size helpers shared by the writers.
QByteArray number(int n);

}  // namespace output::rtf
