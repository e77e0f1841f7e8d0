/*
 * Checks readDocument against rich-text sources written inline. A table of cases compares the text
 * of each paragraph. Separate tests cover character formats, paragraph alignment, colour-table
 * indexing, refusal of non-RTF data and survival of random damaged input. The read helper and the
 * rtftest utilities turn a document back into paragraph strings, or the format found at a piece of
 * text, so each expectation is written as plain strings or format properties.
 */
#include <gtest/gtest.h>

#include <QTextDocument>

#include "RtfTestUtil.h"
#include "output/rtf/RtfReader.h"

using output::rtf::readDocument;
using rtftest::paragraphs;

namespace {

// Uses EXPECT rather than ASSERT, so a failed read still reports the paragraphs it produced, one
// string per block.
QStringList read(const QByteArray& rtf) {
    QTextDocument doc;
    QString error;
    EXPECT_TRUE(readDocument(rtf, &doc, &error)) << error.toStdString();
    return paragraphs(doc);
}

struct TextCase {
    const char* name;
    QByteArray rtf;
    QStringList expected;
};

// Lets gtest name each parameter by its case name in failure output instead of dumping the
// struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, ReadsTheTextOfEveryParagraph) {
    const TextCase& c = GetParam();
    EXPECT_EQ(read(c.rtf), c.expected) << c.name;
}

const TextCase kTextCases[] = {
    {"plain paragraphs end at par", "{\\rtf1\\ansi First\\par Second\\par}", {"First", "Second"}},
    {"text after the last par is a paragraph of its own",
     "{\\rtf1\\ansi One\\par Two}",
     {"One", "Two"}},
    {"code-page bytes of the document",
     "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\'b8\\'a8\\par}",
     {QString::fromUtf8("Привет ёЁ")}},
    {"the font's charset wins over the document's page",
     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}"
     "\\f0\\'e9\\f1\\'e9\\par}",
     {QString::fromUtf8("йé")}},
    {"unicode with one fallback character skipped",
     "{\\rtf1\\ansi\\uc1 \\u1044?\\u1086\\'ee\\u1084? ok\\par}",
     {QString::fromUtf8("Дом ok")}},
    {"uc2 skips two fallback bytes, uc0 none",
     "{\\rtf1\\ansi\\uc2\\u1046\\'c6\\'c6x{\\uc0\\u1046 y}\\par}",
     {QString::fromUtf8("ЖxЖy")}},
    {"negative unicode numbers and surrogate pairs",
     "{\\rtf1\\ansi\\uc1\\u-4064?\\u-10179?\\u-8704?\\par}",
     {QString(QChar(0xF020)) + QString::fromUtf8("😀")}},
    {"a control word can stand as the fallback",
     "{\\rtf1\\ansi\\uc1\\u8364\\bullet x\\par}",
     {QString::fromUtf8("€x")}},
    {"escaped braces and backslash", "{\\rtf1\\ansi a\\{b\\}c\\\\d\\par}", {"a{b}c\\d"}},
    {"tab, line break and no-break space",
     "{\\rtf1\\ansi a\\tab b\\line c\\~d\\par}",
     {QString("a\tb") + QChar(0x2028) + "c" + QChar(0x00A0) + "d"}},
    {"starred destinations are skipped",
     "{\\rtf1\\ansi{\\*\\generator Writer 1.0;}{\\*\\unknownthing {nested text} more}Kept\\par}",
     {"Kept"}},
    {"font, colour and style tables, info and pictures are skipped",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
     "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}{\\author Me}}"
     "A{\\pict\\pngblip 89504e47}B{\\header Page}C{\\footnote Note}D\\par}",
     {"ABCD"}},
    {"binary data may hold braces", "{\\rtf1\\ansi A{\\pict\\bin4 }{\\x}B\\par}", {"AB"}},
    {"the shown result of a field is kept, its instruction is not",
     "{\\rtf1\\ansi{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}} end\\par}",
     {"link end"}},
    {"table cells are tab-separated, one paragraph per row",
     "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell "
     "c\\cell\\row"
     "\\trowd\\cellx1000\\pard\\intbl d\\cell\\row after\\par}",
     {"a\tb\tc", "d", "after"}},
    {"empty cells keep their columns",
     "{\\rtf1\\ansi\\trowd\\pard\\intbl a\\cell\\cell c\\cell\\cell\\row}",
     {"a\t\tc\t"}},
    {"typographic control words",
     "{\\rtf1\\ansi\\lquote a\\rquote \\ldblquote b\\rdblquote \\endash \\emdash\\par}",
     {QString::fromUtf8("‘a’“b”–—")}},
    {"line ends in the file are not text, escaped line ends are paragraphs",
     "{\\rtf1\\ansi ab\r\ncd\\\r\nef}",
     {"abcd", "ef"}},
    {"a file cut short keeps what was read",
     "{\\rtf1\\ansi Start\\par{\\b half",
     {"Start", "half"}},
    {"hidden text is not shown", "{\\rtf1\\ansi a{\\v secret}b\\v c\\v0 d\\par}", {"abd"}},
    {"empty paragraphs survive", "{\\rtf1\\ansi a\\par\\par b\\par}", {"a", "", "b"}},
    {"raw 8-bit bytes are read in the code page",
     "{\\rtf1\\ansi\\ansicpg1251 \xcc\xe8\xf0\\par}",
     {QString::fromUtf8("Мир")}},
    {"the fallback after unicode inside a group ends with the group",
     "{\\rtf1\\ansi\\uc1{\\u1071}?\\par}",
     {QString::fromUtf8("Я?")}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderText, ::testing::ValuesIn(kTextCases));

// Text before {\rtf is refused even when rich text follows later, and a refused read must leave
// the document untouched.
TEST(RtfReader, RefusesDataThatIsNotRichText) {
    QTextDocument doc;
    doc.setPlainText("keep me");
    QString error;
    EXPECT_FALSE(readDocument("plain text {\\rtf1 later}", &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), "keep me");
}

// A UTF-8 byte order mark, a line end and a space before the opening brace are all passed over.
TEST(RtfReader, AcceptsLeadingByteOrderMarkAndBlanks) {
    EXPECT_EQ(read("\xEF\xBB\xBF\r\n {\\rtf1 x\\par}"), QStringList{"x"});
}

TEST(RtfReader, ReadsCharacterFormatsAndTheirGroups) {
    QTextDocument doc;
    ASSERT_TRUE(
        readDocument("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                     "\\fs20 n{\\b B{\\i I}b}\\ul U\\ul0 u\\uldb D\\ulnone\\strike S\\strike0"
                     "\\cf1 R\\cf0\\highlight2 H\\highlight0\\fs36 L\\fs20\\f1 C\\plain p\\par}",
                     &doc));
    using rtftest::formatAt;
    using rtftest::isBold;
    EXPECT_FALSE(isBold(formatAt(doc, "n")));
    EXPECT_DOUBLE_EQ(formatAt(doc, "n").fontPointSize(), 10.0);
    EXPECT_TRUE(isBold(formatAt(doc, "B")));
    EXPECT_FALSE(formatAt(doc, "B").fontItalic());
    EXPECT_TRUE(isBold(formatAt(doc, "I")));
    EXPECT_TRUE(formatAt(doc, "I").fontItalic());
    EXPECT_TRUE(isBold(formatAt(doc, "b")));
    EXPECT_FALSE(formatAt(doc, "b").fontItalic());
    EXPECT_TRUE(formatAt(doc, "U").fontUnderline());
    EXPECT_FALSE(formatAt(doc, "u").fontUnderline());
    EXPECT_TRUE(formatAt(doc, "D").fontUnderline());
    EXPECT_TRUE(formatAt(doc, "S").fontStrikeOut());
    EXPECT_FALSE(formatAt(doc, "S").fontUnderline());
    EXPECT_EQ(formatAt(doc, "R").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(doc, "H").background().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatAt(doc, "H").foreground().style(), Qt::NoBrush);
    EXPECT_DOUBLE_EQ(formatAt(doc, "L").fontPointSize(), 18.0);
    EXPECT_EQ(formatAt(doc, "L").fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(formatAt(doc, "C").fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_DOUBLE_EQ(formatAt(doc, "p").fontPointSize(), 12.0);  // \plain: the default size
    EXPECT_FALSE(formatAt(doc, "p").fontStrikeOut());
}

// \qc, \qr and \qj persist across later paragraphs until \pard resets to left, which is why "still
// right" stays right.
TEST(RtfReader, ReadsParagraphAlignmentUntilPard) {
    QTextDocument doc;
    ASSERT_TRUE(
        readDocument("{\\rtf1\\ansi\\qc centre\\par right\\qr\\par still right\\par\\pard left\\par"
                     "\\qj just\\par}",
                     &doc));
    ASSERT_EQ(doc.blockCount(), 5);
    EXPECT_EQ(rtftest::alignmentOf(doc, 0), Qt::AlignHCenter);
    EXPECT_EQ(rtftest::alignmentOf(doc, 1), Qt::AlignRight);  // the mark at \par counts
    EXPECT_EQ(rtftest::alignmentOf(doc, 2), Qt::AlignRight);
    EXPECT_EQ(rtftest::alignmentOf(doc, 3), Qt::AlignLeft);
    EXPECT_EQ(rtftest::alignmentOf(doc, 4), Qt::AlignJustify);
}

// Without an empty first entry, the first listed colour is index 0, so \cf0 here is green rather
// than the automatic colour.
TEST(RtfReader, ColourTableWithoutAutomaticEntryStartsAtZero) {
    QTextDocument doc;
    ASSERT_TRUE(readDocument(
        "{\\rtf1{\\colortbl\\red0\\green128\\blue0;\\red9\\green9\\blue9;}\\cf0 g\\cf1 d\\par}",
        &doc));
    EXPECT_EQ(rtftest::formatAt(doc, "g").foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(rtftest::formatAt(doc, "d").foreground().color(), QColor(9, 9, 9));
}

// Damaged files of every kind are read as far as they make sense, never crash
// and never hang: random pieces of rich text, cut anywhere.
TEST(RtfReader, SurvivesDamagedFiles) {
    // The pieces include bad escapes, negative and huge \bin counts, indexes past the font and
    // colour tables, a zero font size, a lone backslash and raw UTF-8 bytes, so each kind of
    // damage shows up alone and mixed.
    const char* pieces[] = {"{",
                            "}",
                            "\\par ",
                            "\\b ",
                            "\\b0 ",
                            "\\u1044?",
                            "\\u-5",
                            "\\uc3 ",
                            "\\'e9",
                            "\\'",
                            "\\'z",
                            "\\*",
                            "\\fonttbl",
                            "\\colortbl;\\red1;",
                            "\\bin5 ",
                            "\\bin-3 ",
                            "\\bin999999 ",
                            "\\f7 ",
                            "\\cf99 ",
                            "\\fs0 ",
                            "text ",
                            "\xd0\xaf",
                            ";",
                            "\\",
                            "\\pict ",
                            "\\cell ",
                            "\\row ",
                            "\\line ",
                            "\\plain "};
    // A fixed seed and a linear congruential step make every run build the same 300 inputs, so a
    // failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 300; ++round) {
        QByteArray rtf = "{\\rtf1\\ansi ";
        const int count = int(next() % 60);
        for (int i = 0; i < count; ++i)
            rtf += pieces[next() % std::size(pieces)];
        QTextDocument doc;
        // Each input is cut to its first n + 5 bytes with n from 0 to size. left() returns the
        // whole array when the count passes its end, so some inputs stay whole. The shortest is
        // "{\rtf", and the reader must still report success for it.
        EXPECT_TRUE(readDocument(rtf.left(qsizetype(next() % (rtf.size() + 1)) + 5), &doc));
    }
    QTextDocument deep;
    // 100000 nested groups, none of them closed, must not crash the reader, and the text inside
    // still comes out as one paragraph.
    EXPECT_TRUE(readDocument("{\\rtf1 " + QByteArray(100000, '{') + "x", &deep));
    EXPECT_EQ(paragraphs(deep), QStringList{"x"});
}

// Reading replaces the earlier content instead of adding to it.
TEST(RtfReader, ReplacesWhatTheDocumentHeld) {
    QTextDocument doc;
    doc.setPlainText("old\nlines");
    ASSERT_TRUE(readDocument("{\\rtf1 new\\par}", &doc));
    EXPECT_EQ(paragraphs(doc), QStringList{"new"});
}

}  // namespace
