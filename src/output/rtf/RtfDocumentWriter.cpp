/*
 * Turns a QTextDocument into rich-text bytes. writeDocument walks every block and every fragment
 * in it. Each fragment's character format becomes a RunFormat through runFormat, and formatChange
 * emits only the control words that differ from the previous run; the text itself goes through
 * escapeText with the Cyrillic page. The shared FormatTables collects fonts and colours as runs
 * ask for them, so its header can only be built after the whole body and is then put in front of
 * it.
 */
#include "output/rtf/RtfDocumentWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <optional>

#include "output/rtf/RtfEscape.h"
#include "output/rtf/RtfFormatTables.h"

namespace output::rtf {

namespace {

// Character properties as the file states them.
struct RunFormat {
    // Index into the font table, as written after \f.
    int font = 0;
    // Size in half-points, as \fs takes it; 24 is 12 pt.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;       // 0 = automatic
    int background = 0;  // 0 = none
};

// Unset family, size and weight fall back to the document's default font, and a size unset in both
// becomes 12 pt. Example: 10.5 pt rounds to 21 half-points. Asking the tables for an index also
// registers the font or colour, so every index written later exists in the header. colorIndex is
// 1-based, so a set colour never becomes 0.
RunFormat runFormat(const QTextCharFormat& f, const QFont& defaultFont, FormatTables& tables) {
    RunFormat r;
    QString family;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        family = families.first();
    if (family.isEmpty())
        family = defaultFont.family();
    r.font = tables.fontIndex(family);
    double points = f.fontPointSize();
    if (points <= 0)
        points = defaultFont.pointSizeF();
    if (points <= 0)
        points = 12;
    r.halfPoints = int(std::lround(points * 2));
    r.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                    : defaultFont.bold();
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline;
    r.strike = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        r.color = tables.colorIndex(f.foreground().color());
    }
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
        r.background = tables.colorIndex(f.background().color());
    }
    return r;
}

// The control words that take the file from one run format to the next.
QByteArray formatChange(const std::optional<RunFormat>& was, const RunFormat& now) {
    // With no previous format every property is written, toggles in their off form too, so the
    // reader's state is fully known; otherwise only the differences are. Example: previous bold,
    // now the same but not bold, gives "\b0 ". The trailing space ends the last control word, so
    // the text after it is not read as part of it.
    QByteArray out;
    auto toggle = [&](bool before, bool after, const char* on, const char* off) {
        if (!was || before != after)
            out += after ? on : off;
    };
    if (!was || was->font != now.font)
        out += "\\f" + number(now.font);
    if (!was || was->halfPoints != now.halfPoints)
        out += "\\fs" + number(now.halfPoints);
    toggle(was && was->bold, now.bold, "\\b", "\\b0");
    toggle(was && was->italic, now.italic, "\\i", "\\i0");
    toggle(was && was->underline, now.underline, "\\ul", "\\ulnone");
    toggle(was && was->strike, now.strike, "\\strike", "\\strike0");
    if (!was || was->color != now.color)
        out += "\\cf" + number(now.color);
    if (!was || was->background != now.background)
        out += "\\highlight" + number(now.background);
    if (!out.isEmpty())
        out += ' ';
    return out;
}

// Centre is tested first, then right, then justify; anything else is left.
QByteArray alignment(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return "\\qc";
    if (a & Qt::AlignRight)
        return "\\qr";
    if (a & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

}  // namespace

QByteArray writeDocument(const QTextDocument& document) {
    // Escapes use the Cyrillic page to match the \ansicpg1251 that the header declares.
    const CodePage cyrillic(1251);
    FormatTables tables;
    const QFont defaultFont = document.defaultFont();
    QByteArray body;
    // current carries over from one paragraph to the next. \pard resets only paragraph properties,
    // so the reader still holds the last run's character state and only the differences need
    // writing.
    std::optional<RunFormat> current;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each block starts from fresh paragraph properties, followed by its alignment word.
        body += "\\pard" + alignment(block.blockFormat().alignment());
        bool wroteRun = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const RunFormat f = runFormat(fragment.charFormat(), defaultFont, tables);
            const QByteArray change = formatChange(current, f);
            // Formats that differ only in what the file does not keep need no control
            // word; a space then ends only the paragraph's own words, never text
            if (!change.isEmpty())
                body += change;
            else if (!wroteRun)
                body += ' ';
            current = f;
            body += escapeText(fragment.text(), cyrillic);
            wroteRun = true;
        }
        if (!wroteRun) {
            // An empty paragraph keeps the size it was given (its block's char format).
            const RunFormat f = runFormat(block.charFormat(), defaultFont, tables);
            body += formatChange(current, f);
            current = f;
        }
        body += "\\par\r\n";
    }
    // The header opens the file's group with "{\rtf1" and holds both tables; the final brace
    // closes that group.
    QByteArray out = tables.header();
    out += "\\viewkind4\\uc1\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

}  // namespace output::rtf
