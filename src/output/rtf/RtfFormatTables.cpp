/*
 * Numbers the fonts and colours used by a file being written. The writers ask for an index while
 * they build the body and call header last, once every entry is known.
 */
#include "output/rtf/RtfFormatTables.h"

#include "output/rtf/RtfEscape.h"

namespace output::rtf {

int FormatTables::fontIndex(const QString& family) {
    // An empty family is stored as Arial, so it shares Arial's index.
    const QString name = family.isEmpty() ? QStringLiteral("Arial") : family;
    int i = fonts_.indexOf(name);
    if (i < 0) {
        fonts_.append(name);
        i = fonts_.size() - 1;
    }
    return i;
}

int FormatTables::colorIndex(const QColor& color) {
    // Alpha is dropped, so colours that differ only in transparency share one entry.
    const QRgb rgb = color.rgb() & 0xffffff;
    int i = colors_.indexOf(rgb);
    if (i < 0) {
        colors_.append(rgb);
        i = colors_.size() - 1;
    }
    // Plus one because the table that header writes starts with an empty entry, which readers take
    // as the automatic colour 0.
    return i + 1;
}

QByteArray FormatTables::header() const {
    const CodePage cyrillic(1251);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049";
    out += "{\\fonttbl";
    QStringList fonts = fonts_;
    // \deff0 must name an existing entry, so an empty table still gets Arial.
    if (fonts.isEmpty())
        fonts.append(QStringLiteral("Arial"));
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + number(i) + "\\fnil\\fcharset204 " + escapeText(fonts[i], cyrillic) + ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (QRgb c : colors_) {
        out += "\\red" + number(qRed(c)) + "\\green" + number(qGreen(c)) + "\\blue" +
               number(qBlue(c)) + ";";
    }
    out += "}\r\n";
    return out;
}

}  // namespace output::rtf
