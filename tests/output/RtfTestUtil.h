#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <ostream>
#include <vector>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace rtftest {

// The text of every paragraph as it stands (line separators, tabs and
// no-break spaces are kept as characters).
inline QStringList paragraphs(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The character format at a character of the document.
inline QTextCharFormat formatAt(const QTextDocument& doc, const QString& needle, int offset = 0) {
    const QString all = doc.toRawText();
    const int at = int(all.indexOf(needle));
    if (at < 0)
        return {};
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(at + offset + 1);
    return c.charFormat();
}

inline Qt::Alignment alignmentOf(const QTextDocument& doc, int block) {
    return doc.findBlockByNumber(block).blockFormat().alignment();
}

inline bool isBold(const QTextCharFormat& f) {
    return f.fontWeight() >= QFont::DemiBold;
}

}  // namespace rtftest
