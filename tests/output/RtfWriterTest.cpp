#include <gtest/gtest.h>

#include <QTextCursor>

#include <QTextDocument>
#include <algorithm>

#include "RtfTestUtil.h"
#include "output/rtf/RtfDocumentWriter.h"
#include "output/rtf/RtfReader.h"

using output::rtf::readDocument;
using output::rtf::writeDocument;

namespace {

// One run of text with the properties the writer keeps.
struct TextRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Every run sets a size and family explicitly, so read-back runs are compared against exact
    // values, not reader defaults.
    double points = 10;
    QColor color;  // invalid = automatic
    // Invalid, as with color, means no background brush.
    QColor background;
    QString family = QStringLiteral("Arial");
};

struct Paragraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<TextRun> runs;
};

// Weight, style, size and family are always set. Colours are set only when valid, so automatic
// runs carry no brush at all.
QTextCharFormat formatOf(const TextRun& r) {
    QTextCharFormat f;
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.italic);
    f.setFontUnderline(r.underline);
    f.setFontStrikeOut(r.strike);
    f.setFontPointSize(r.points);
    f.setFontFamilies({r.family});
    if (r.color.isValid())
        f.setForeground(r.color);
    if (r.background.isValid())
        f.setBackground(r.background);
    return f;
}

// The first paragraph uses the block a new document already holds, and each later one starts with
// insertBlock, so n paragraphs give n blocks. The alignment is set before that paragraph's runs
// are inserted.
void build(QTextDocument& doc, const QList<Paragraph>& paragraphs) {
    QTextCursor c(&doc);
    bool first = true;
    for (const Paragraph& p : paragraphs) {
        if (!first)
            c.insertBlock();
        first = false;
        QTextBlockFormat bf;
        bf.setAlignment(p.alignment);
        c.setBlockFormat(bf);
        for (const TextRun& r : p.runs)
            c.insertText(r.text, formatOf(r));
    }
}

// Every run read back carries what was written.
void expectSame(const QTextDocument& doc, const QList<Paragraph>& paragraphs) {
    ASSERT_EQ(doc.blockCount(), paragraphs.size());
    QTextBlock block = doc.begin();
    for (const Paragraph& p : paragraphs) {
        QString text;
        for (const TextRun& r : p.runs)
            text += r.text;
        EXPECT_EQ(block.text(), text);
        EXPECT_EQ(block.blockFormat().alignment(), p.alignment) << text.toStdString();
        int offset = 0;
        for (const TextRun& r : p.runs) {
            for (int i = 0; i < r.text.size(); ++i) {
                QTextCursor c(const_cast<QTextDocument*>(&doc));
                // A cursor's charFormat is that of the character before it, hence the +1 to probe
                // the character at offset + i.
                c.setPosition(block.position() + offset + i + 1);
                const QTextCharFormat f = c.charFormat();
                SCOPED_TRACE(r.text.toStdString());
                EXPECT_EQ(rtftest::isBold(f), r.bold);
                EXPECT_EQ(f.fontItalic(), r.italic);
                EXPECT_EQ(f.fontUnderline(), r.underline);
                EXPECT_EQ(f.fontStrikeOut(), r.strike);
                EXPECT_DOUBLE_EQ(f.fontPointSize(), r.points);
                EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{r.family});
                if (r.color.isValid()) {
                    EXPECT_EQ(f.foreground().color(), r.color);
                } else {
                    // An automatic colour must come back with no brush rather than any explicit
                    // colour.
                    EXPECT_EQ(f.foreground().style(), Qt::NoBrush);
                }
                if (r.background.isValid()) {
                    EXPECT_EQ(f.background().color(), r.background);
                } else {
                    EXPECT_EQ(f.background().style(), Qt::NoBrush);
                }
            }
            offset += int(r.text.size());
        }
        block = block.next();
    }
}

TextRun text(const char* utf8) {
    TextRun r;
    r.text = QString::fromUtf8(utf8);
    return r;
}

TEST(RtfWriter, RoundTripKeepsTextAndFormats) {
    TextRun bold = text("Жирный");
    bold.bold = true;
    TextRun italic = text(" курсив ");
    italic.italic = true;
    italic.points = 14;
    TextRun under = text("подчёркнутый");
    under.underline = true;
    under.color = QColor(200, 10, 30);
    TextRun strike = text("зачёркнуто");
    strike.strike = true;
    strike.background = QColor(255, 255, 0);
    // The writer must escape the braces and backslash and keep the tab, and all must read back as
    // text. 8.5 pt is a size that needs half-points: 17.
    TextRun mono = text("{code}\\path\ttab");
    mono.family = QStringLiteral("Courier New");
    mono.points = 8.5;
    TextRun latin = text("Café naïve ≠ €5 😀");
    TextRun lines = text("строка");
    lines.text += QChar(0x2028) + QString::fromUtf8("вторая") + QChar(0x00A0) + "nbsp";

    // The fifth paragraph has no runs, so an empty paragraph must be kept together with its
    // alignment.
    const QList<Paragraph> doc = {
        {Qt::AlignLeft, {bold, italic, text("обычный")}},
        {Qt::AlignHCenter, {under, text(" и "), strike}},
        {Qt::AlignRight, {mono}},
        {Qt::AlignJustify, {latin}},
        {Qt::AlignLeft, {}},
        {Qt::AlignLeft, {lines}},
    };
    QTextDocument original;
    build(original, doc);
    const QByteArray rtf = writeDocument(original);

    QTextDocument back;
    ASSERT_TRUE(readDocument(rtf, &back));
    expectSame(back, doc);

    // Writing what was read gives the same file again.
    EXPECT_EQ(writeDocument(back), rtf);
}

TEST(RtfWriter, DeclaresTheCyrillicPageAndWritesBothForms) {
    QTextDocument doc;
    build(doc, {{Qt::AlignLeft, {text("Пол ≠")}}});
    const QByteArray rtf = writeDocument(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\fcharset204"));
    EXPECT_TRUE(rtf.contains("\\uc1"));
    // П = U+041F, byte cf in 1251; ≠ = U+2260 has no byte there.
    EXPECT_TRUE(rtf.contains("\\u1055\\'cf\\u1086\\'ee\\u1083\\'eb \\u8800?")) << rtf.constData();
    // Apart from trailing blanks, the file closes with the outer group's brace.
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // If every byte is below 0x80, then all non-ASCII text was written as escapes.
    const bool sevenBit =
        std::all_of(rtf.begin(), rtf.end(), [](char c) { return (c & 0x80) == 0; });
    EXPECT_TRUE(sevenBit);
}

TEST(RtfWriter, AReaderThatKnowsOnlyTheCodePageStillGetsCyrillic) {
    // Strip every \uN so that only the \'xx fallbacks remain, as an old reader sees it.
    QTextDocument doc;
    build(doc, {{Qt::AlignLeft, {text("Смета на ремонт")}}});
    QByteArray rtf = writeDocument(doc);
    QByteArray stripped;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\' && i + 1 < rtf.size() && rtf[i + 1] == 'u' && i + 2 < rtf.size() &&
            (rtf[i + 2] == '-' || (rtf[i + 2] >= '0' && rtf[i + 2] <= '9'))) {
            i += 2;
            while (i < rtf.size() && (rtf[i] == '-' || (rtf[i] >= '0' && rtf[i] <= '9')))
                ++i;
            --i;
            continue;
        }
        stripped += rtf[i];
    }
    ASSERT_FALSE(stripped.contains("\\u10"));
    QTextDocument back;
    ASSERT_TRUE(readDocument(stripped, &back));
    EXPECT_EQ(rtftest::paragraphs(back), QStringList{QString::fromUtf8("Смета на ремонт")});
}

TEST(RtfWriter, EmptyDocumentIsOneEmptyParagraph) {
    QTextDocument doc;
    const QByteArray rtf = writeDocument(doc);
    QTextDocument back;
    // The target starts with two lines, so the check also shows that reading replaces them.
    back.setPlainText("x\ny");
    ASSERT_TRUE(readDocument(rtf, &back));
    EXPECT_EQ(rtftest::paragraphs(back), QStringList{""});
}

TEST(RtfWriter, PlainTextDocumentRoundTrips) {
    // A document typed into the notes editor without any formatting.
    QTextDocument doc;
    // Plain text with an empty line, braces and a final backslash must come back character for
    // character.
    doc.setPlainText(QString::fromUtf8("12.03 привезли кирпич\n\nзаказать {ещё} 2 поддона\\"));
    QTextDocument back;
    ASSERT_TRUE(readDocument(writeDocument(doc), &back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

}  // namespace
