// The HTML export as Python's html.parser reads it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "ExportFixture.h"
#include "output/report/export/ReportExport.h"

using namespace report;
using namespace report::testing;

namespace {

// The texts of a row without the empty cells (gaps and empty texts alike).
QStringList filledTexts(const QJsonArray& row) {
    // Reads each cell's "text" field. A cell with no "text" key also gives an empty string, so
    // gaps and empty texts drop out alike and only the order of the filled texts is compared.
    QStringList out;
    for (const QJsonValue& c : row) {
        const QString text = c.toObject().value("text").toString();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

// The cell holding `text` and the column it starts in (colspans counted).
std::pair<QJsonObject, int> findCell(const QJsonArray& row, const QString& text) {
    // Sums the colspans of the cells before the match, so the result is the grid column where the
    // cell starts. With colspans 2, 1 and 3 and the text in the third cell, the column is 3. A
    // missing colspan counts as 0 through toInt. With no match it returns an empty object and -1.
    int column = 0;
    for (const QJsonValue& v : row) {
        const QJsonObject c = v.toObject();
        if (c.value("text").toString() == text)
            return {c, column};
        column += c.value("colspan").toInt();
    }
    return {{}, -1};
}

TEST(ReportHtmlExport, ATablePerPageWithEscapedTextsInTheirColumns) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.html");
    ASSERT_TRUE(exportHtml(sampleReport(), path));
    const QJsonObject doc = readWithPython("read_html.py", path).object();
    EXPECT_EQ(doc.value("charset").toString().toLower(), "utf-8");
    const QJsonArray tables = doc.value("tables").toArray();
    const auto pages = sampleRows();
    // This is asserted rather than expected because the loop below indexes the tables by page.
    ASSERT_EQ(tables.size(), qsizetype(pages.size()));
    for (size_t p = 0; p < pages.size(); ++p) {
        const QJsonArray rows = tables[qsizetype(p)].toArray();
        ASSERT_EQ(rows.size(), qsizetype(pages[p].size())) << "page " << p;
        for (size_t r = 0; r < pages[p].size(); ++r) {
            QStringList expected = pages[p][r];
            // Drops the sample's empty unit. A null QString and an empty one compare equal, so
            // removeAll takes out both.
            expected.removeAll(QString());
            EXPECT_EQ(filledTexts(rows[qsizetype(r)].toArray()), expected)
                << "page " << p << " row " << r;
        }
    }
    // Values stand under their labels.
    const QJsonArray page1 = tables[0].toArray();
    // Row 2 of the first table holds the column labels and row 3 the first data row, in the order
    // sampleRows gives.
    const QJsonArray labels = page1[2].toArray();
    const QJsonArray brick = page1[3].toArray();
    for (auto [label, value] :
         {std::pair{"Наименование", "Кирпич; красный"}, std::pair{"Ед.", "шт"},
          std::pair{"Кол-во", "1200"}, std::pair{"Сумма", "15.50"}}) {
        EXPECT_EQ(findCell(labels, QString::fromUtf8(label)).second,
                  findCell(brick, QString::fromUtf8(value)).second)
            << label;
    }
    // Keeps the column check above from passing when every value lands in the same column.
    EXPECT_NE(findCell(brick, "1200").second, findCell(brick, "15.50").second);
}

TEST(ReportHtmlExport, KeepsBoldUnderlineAndRightAlignedNumbers) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.html");
    ASSERT_TRUE(exportHtml(sampleReport(), path));
    const QJsonArray page1 =
        readWithPython("read_html.py", path).object().value("tables").toArray()[0].toArray();
    const QJsonObject title = findCell(page1[0].toArray(), "Смета «Дом 1»").first;
    EXPECT_TRUE(title.value("bold").toBool());
    EXPECT_TRUE(title.value("underline").toBool());
    const QJsonObject section = findCell(page1[1].toArray(), "Работы").first;
    EXPECT_FALSE(section.value("bold").toBool());
    EXPECT_TRUE(section.value("underline").toBool());
    EXPECT_TRUE(findCell(page1[2].toArray(), "Кол-во").first.value("bold").toBool());
    const QJsonObject amount = findCell(page1[3].toArray(), "1200").first;
    // Alignment shows only in the reader's copy of the cell's style attribute, so it is matched as
    // a substring.
    EXPECT_TRUE(amount.value("style").toString().contains("text-align:right"));
    EXPECT_FALSE(amount.value("bold").toBool());
    const QJsonObject name = findCell(page1[3].toArray(), "Кирпич; красный").first;
    EXPECT_FALSE(name.value("style").toString().contains("text-align:right"));
    EXPECT_TRUE(findCell(page1[3].toArray(), "шт")
                    .first.value("style")
                    .toString()
                    .contains("text-align:center"));
}

}  // namespace
