// Notes files in the shape word processors write them (WordPad with the
// Cyrillic code page, LibreOffice with \u escapes and many destinations).
#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>

#include "RtfTestUtil.h"
#include "output/rtf/RtfReader.h"

namespace {

// Loads a sample from the folder given by the RTF_SAMPLES_DIR macro. A failed open is reported
// with its full path, and the test goes on with whatever readAll returns.
QByteArray sample(const char* name) {
    const QString dir = QStringLiteral(RTF_SAMPLES_DIR "/");
    QFile f(dir + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << (dir + name).toStdString();
    return f.readAll();
}

using rtftest::alignmentOf;
using rtftest::formatAt;
using rtftest::isBold;

// The expected paragraphs include braces, a backslash and a tab, which the reader must deliver as
// ordinary characters.
TEST(RtfSamples, WordPadNotesKeepTheirText) {
    QTextDocument doc;
    ASSERT_TRUE(output::rtf::readDocument(sample("wordpad_notes.rtf"), &doc));
    const QStringList expected = {
        QString::fromUtf8("Список материалов"),
        QString::fromUtf8("Краска - 12 л, срочно"),
        QString::fromUtf8("Позвонить прорабу в 9:00 (Office)"),
        QString::fromUtf8("1.\tПлитка — 40 кв. м"),
        QString::fromUtf8("Итого: 15 000 руб."),
        QString::fromUtf8("Аванс {оплачен} \\ 50%"),
    };
    EXPECT_EQ(rtftest::paragraphs(doc), expected);

    // formatAt probes the first character of the first match. A word that is not found gives a
    // default format, so the true checks then fail.
    EXPECT_TRUE(isBold(formatAt(doc, QString::fromUtf8("Краска"))));
    EXPECT_FALSE(isBold(formatAt(doc, QString::fromUtf8(" - 12"))));
    EXPECT_EQ(formatAt(doc, QString::fromUtf8("срочно")).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatAt(doc, QString::fromUtf8("Позвонить")).fontItalic());
    EXPECT_EQ(formatAt(doc, "Office").fontFamilies().toStringList(), QStringList{"Calibri"});
    EXPECT_EQ(formatAt(doc, QString::fromUtf8("Список")).fontFamilies().toStringList(),
              QStringList{"Arial CYR"});
    EXPECT_DOUBLE_EQ(formatAt(doc, QString::fromUtf8("Список")).fontPointSize(), 11.0);
    // alignmentOf counts blocks from zero, so 4 is the fifth paragraph (the total line) and 5 the
    // sixth. The centring of the one must not carry into the other.
    EXPECT_EQ(alignmentOf(doc, 4), Qt::AlignHCenter);
    EXPECT_TRUE(formatAt(doc, QString::fromUtf8("Итого")).fontUnderline());
    EXPECT_DOUBLE_EQ(formatAt(doc, QString::fromUtf8("Итого")).fontPointSize(), 14.0);
    EXPECT_EQ(alignmentOf(doc, 5), Qt::AlignLeft);
    EXPECT_EQ(formatAt(doc, QString::fromUtf8("Аванс")).foreground().color(), QColor(0, 128, 0));
}

// The same kind of checks on a second sample; one expected paragraph has a tab between a name and
// an amount.
TEST(RtfSamples, LibreOfficeNotesKeepTheirText) {
    QTextDocument doc;
    ASSERT_TRUE(output::rtf::readDocument(sample("libreoffice_notes.rtf"), &doc));
    const QStringList expected = {
        QString::fromUtf8("Объект: ул. Лесная, 7"),
        QString::fromUtf8("Заказать цемент М500 и арматуру"),
        QString::fromUtf8("Прайс поставщика"),
        QString::fromUtf8("Кирпич\t2 000"),
        QString::fromUtf8("Подпись"),
    };
    EXPECT_EQ(rtftest::paragraphs(doc), expected);

    EXPECT_DOUBLE_EQ(formatAt(doc, QString::fromUtf8("Объект")).fontPointSize(), 14.0);
    EXPECT_EQ(formatAt(doc, QString::fromUtf8("Объект")).fontFamilies().toStringList(),
              QStringList{"Liberation Sans"});
    EXPECT_TRUE(isBold(formatAt(doc, QString::fromUtf8("цемент"))));
    EXPECT_FALSE(isBold(formatAt(doc, QString::fromUtf8("Заказать"))));
    EXPECT_TRUE(formatAt(doc, QString::fromUtf8("арматуру")).fontItalic());
    EXPECT_EQ(formatAt(doc, QString::fromUtf8("арматуру")).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatAt(doc, QString::fromUtf8("Прайс")).fontUnderline());
    EXPECT_EQ(formatAt(doc, QString::fromUtf8("Прайс")).foreground().color(), QColor(0, 0, 255));
    // Block 4 is the last paragraph, the signature line, which is expected to be right-aligned.
    EXPECT_EQ(alignmentOf(doc, 4), Qt::AlignRight);
}

}  // namespace
