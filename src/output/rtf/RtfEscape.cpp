/*
 * Turns text into the escaped bytes of a rich-text body, one UTF-16 unit at a time. Characters
 * outside ASCII go through appendUnicode, which needs the code page for its one-byte fallback.
 */
#include "output/rtf/RtfEscape.h"

namespace output::rtf {

namespace {

const char kHex[] = "0123456789abcdef";

void appendUnicode(QByteArray& out, char16_t unit, const CodePage& page) {
    // \u takes a signed 16-bit number.
    const int signedUnit = unit > 32767 ? int(unit) - 65536 : int(unit);
    out += "\\u";
    out += QByteArray::number(signedUnit);
    const auto byte = page.encode(QChar(unit));
    if (byte) {
        out += "\\'";
        out += kHex[*byte >> 4];
        out += kHex[*byte & 0x0f];
    } else {
        out += '?';
    }
}

}  // namespace

QByteArray escapeText(const QString& text, const CodePage& page) {
    QByteArray out;
    out.reserve(text.size() + 16);
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
            case '\\':
                out += "\\\\";
                continue;
            case '{':
                out += "\\{";
                continue;
            case '}':
                out += "\\}";
                continue;
            case '\t':
                out += "\\tab ";
                continue;
            case 0x2028:
                out += "\\line ";
                continue;
            case 0x00A0:
                out += "\\~";
                continue;
            case 0xFFFC:
                continue;  // an embedded object: not written
            default:
                break;
        }
        // This drops \n and \r too, so callers that want line breaks turn them into U+2028 first.
        if (u < 0x20)
            continue;  // other control characters have no place in the text
        if (u < 0x80) {
            out += char(u);
        } else {
            appendUnicode(out, u, page);
        }
    }
    return out;
}

QByteArray number(int n) {
    return QByteArray::number(n);
}

}  // namespace output::rtf
