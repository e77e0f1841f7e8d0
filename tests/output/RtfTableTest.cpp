/*
 * Tests the table writer both ways. writeTable turns a Table of rows and cells into rich text, and
 * tableFromModel builds such a Table from a QStandardItemModel, carrying header labels, alignment,
 * fonts and colours. Output is checked by counting control words in the bytes and by reading it
 * back with readDocument, where each row becomes one tab-separated paragraph.
 */
#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTextDocument>

#include "RtfTestUtil.h"
#include "output/rtf/RtfReader.h"
#include "output/rtf/RtfTableWriter.h"

using namespace output::rtf;

namespace {

int count(const QByteArray& text, const QByteArray& what) {
    return int(text.count(what));
}

// Builds a cell with only text and alignment set, leaving its other looks at their defaults.
TableCell cell(const char* utf8, Qt::Alignment alignment = Qt::AlignLeft) {
    TableCell c;
    c.text = QString::fromUtf8(utf8);
    c.alignment = alignment;
    return c;
}

TEST(RtfTable, WritesRowsCellsAndWidths) {
    Table t;
    t.title = QString::fromUtf8("Работы");
    t.columnWidths = {3000, 1500};
    t.rows = {
        {{cell("Наименование"), cell("Сумма")}, true},
        {{cell("Штукатурка {стен}"), cell("1 200.50", Qt::AlignRight)}, false},
        {{cell("Окраска")}, false},  // a short row gets an empty cell
    };
    const QByteArray rtf = writeTable(t);
    // Column widths add up to right edges, so 3000 and 1500 give \cellx3000 and \cellx4500,
    // repeated in each of the three rows. The next cell's border words follow the first edge
    // directly. The short row is padded, so there are 3 × 2 = 6 cells.
    EXPECT_EQ(count(rtf, "\\trowd"), 3);
    EXPECT_EQ(count(rtf, "\\row\r\n"), 3);
    EXPECT_EQ(count(rtf, "\\cell\r\n"), 6);
    EXPECT_EQ(count(rtf, "\\cellx3000\\clbrdrt"), 3);
    EXPECT_EQ(count(rtf, "\\cellx4500\r\n"), 3);
    // Only the row flagged as header gets \trhdr.
    EXPECT_EQ(count(rtf, "\\trhdr"), 1);
    // The right-aligned amount's paragraph carries \qr just before its text group.
    EXPECT_TRUE(rtf.contains("\\qr{\\plain"));

    QTextDocument doc;
    ASSERT_TRUE(readDocument(rtf, &doc));
    // Read back, the title is a paragraph followed by an empty one, each row is one paragraph with
    // tabs between cells, and one empty paragraph closes the output. The escaped braces in a cell
    // come back as text.
    const QStringList expected = {QString::fromUtf8("Работы"),
                                  "",
                                  QString::fromUtf8("Наименование\tСумма"),
                                  QString::fromUtf8("Штукатурка {стен}\t1 200.50"),
                                  QString::fromUtf8("Окраска\t"),
                                  ""};
    EXPECT_EQ(rtftest::paragraphs(doc), expected);
    EXPECT_TRUE(rtftest::isBold(rtftest::formatAt(doc, QString::fromUtf8("Сумма"))));
    EXPECT_FALSE(rtftest::isBold(rtftest::formatAt(doc, QString::fromUtf8("Окраска"))));
}

TEST(RtfTable, BuildsFromAModelWithItsLooks) {
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({QString::fromUtf8("Материал"), QString::fromUtf8("Кол-во")});
    model.setItem(0, 0, new QStandardItem(QString::fromUtf8("Цемент")));
    auto* amount = new QStandardItem("40");
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model.setItem(0, 1, amount);
    auto* inactive = new QStandardItem(QString::fromUtf8("Песок"));
    QFont italic;
    italic.setItalic(true);
    inactive->setFont(italic);
    inactive->setForeground(QColor(Qt::gray));
    model.setItem(1, 0, inactive);
    auto* red = new QStandardItem("-3");
    red->setBackground(QColor(255, 0, 0));
    QFont bold;
    bold.setBold(true);
    red->setFont(bold);
    model.setItem(1, 1, red);

    const Table t = tableFromModel(model);
    // The header labels make one extra row before the two data rows, giving 3.
    ASSERT_EQ(t.rows.size(), 3);
    EXPECT_TRUE(t.rows[0].header);
    EXPECT_EQ(t.rows[0].cells[1].text, QString::fromUtf8("Кол-во"));
    // The item also carries AlignVCenter, so only the horizontal part is compared.
    EXPECT_EQ(t.rows[1].cells[1].alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(t.rows[2].cells[0].italic);
    EXPECT_EQ(t.rows[2].cells[0].foreground, QColor(Qt::gray));
    EXPECT_TRUE(t.rows[2].cells[1].bold);
    EXPECT_EQ(t.rows[2].cells[1].background, QColor(255, 0, 0));
    // An item given no background yields an invalid colour, so the cell has no background set.
    EXPECT_FALSE(t.rows[1].cells[0].background.isValid());

    const QByteArray rtf = writeTable(t);
    EXPECT_TRUE(rtf.contains("\\clcbpat")) << rtf.constData();
    QTextDocument doc;
    ASSERT_TRUE(readDocument(rtf, &doc));
    // Only the first three paragraphs are compared; rows come out in model order, with the header
    // labels first.
    EXPECT_EQ(rtftest::paragraphs(doc).mid(0, 3),
              (QStringList{QString::fromUtf8("Материал\tКол-во"), QString::fromUtf8("Цемент\t40"),
                           QString::fromUtf8("Песок\t-3")}));
    EXPECT_TRUE(rtftest::formatAt(doc, QString::fromUtf8("Песок")).fontItalic());
    EXPECT_EQ(rtftest::formatAt(doc, QString::fromUtf8("Песок")).foreground().color(),
              QColor(Qt::gray));
}

TEST(RtfTable, WithoutHeaderOnlyDataRows) {
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("x"));
    // With the second argument false, the header labels are left out and only the data row
    // remains.
    const Table t = tableFromModel(model, false);
    ASSERT_EQ(t.rows.size(), 1);
    EXPECT_FALSE(t.rows[0].header);
    EXPECT_EQ(t.rows[0].cells[0].text, "x");
}

}  // namespace
