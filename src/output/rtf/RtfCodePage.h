#pragma once

#include <QChar>
#include <optional>

namespace output::rtf {

// The single-byte Windows code pages that rich-text files use for their 8-bit
// characters (\'xx escapes and raw bytes). 1251 (Cyrillic) and 1252 (Western)
// are known in full; any other page is read as 1252.
class CodePage {
public:
    explicit CodePage(int number = 1252);

    int number() const { return number_; }
    // The character that byte b stands for (U+FFFD for an unassigned byte).
    QChar decode(unsigned char b) const;
    // The byte for character c, when this page has one.
    std::optional<unsigned char> encode(QChar c) const;

    // Code page of a font charset (\fcharsetN); nullopt for charsets that
    // mean "use the document's page" (1 = default) or are not known.
    static std::optional<int> fromCharset(int charset);

private:
    int number_;
    const char16_t* high_;  // 128 entries for bytes 0x80..0xFF
};

}  // namespace output::rtf
