// The spreadsheet export as Python's zipfile and ElementTree read it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "ExportFixture.h"
#include "output/report/export/ReportExport.h"

using namespace report;
using namespace report::testing;

namespace {

// One expected cell, named by its A1-style reference. A null text marks a number cell; otherwise
// number is ignored.
struct CellCase {
    const char* ref;
    const char* text;  // a text cell
    double number;     // a number cell when text is null
};

// Columns from the distinct left edges 0, 4, 70, 85, 96, 134 and 150 mm: A to G.
const CellCase kSampleCells[] = {
    {"A1", "Смета «Дом 1»", 0},
    {"G1", "Стр. 1", 0},
    {"A2", "Работы", 0},
    {"B3", "Наименование", 0},
    {"C3", "Ед.", 0},
    {"D3", "Кол-во", 0},
    {"F3", "Сумма", 0},
    {"B4", "Кирпич; красный", 0},
    {"C4", "шт", 0},
    {"D4", nullptr, 1200},
    {"F4", nullptr, 15.5},
    {"B5", "Плитка \"Кафель\"", 0},
    {"D5", nullptr, 30},
    {"F5", nullptr, 450.25},
    {"A6", "Подпись: ________", 0},
    {"A7", "Смета «Дом 1»", 0},
    {"G7", "Стр. 2", 0},
    {"B8", "Окно <ПВХ> & {рама}\\", 0},
    {"C8", "м²", 0},
    {"D8", nullptr, 2},
    {"F8", nullptr, 99.9},
    {"E9", "Сумма", 0},
    {"F9", nullptr, 565.65},
    {"A10", "Подпись: ________", 0},
};

void expectSampleCells(const QJsonObject& cells) {
    // Equal counts, together with every listed reference being present, mean the reader reports no
    // other cells.
    EXPECT_EQ(cells.size(), qsizetype(std::size(kSampleCells))) << "no other cells";
    for (const CellCase& c : kSampleCells) {
        ASSERT_TRUE(cells.contains(c.ref)) << c.ref;
        const QJsonObject cell = cells.value(c.ref).toObject();
        const QString type = cell.value("t").toString();
        if (c.text) {
            // Both shared and inline strings are accepted; the test only needs the string to come
            // back in "v".
            EXPECT_TRUE(type == "s" || type == "inlineStr") << c.ref;
            EXPECT_EQ(cell.value("v").toString(), QString::fromUtf8(c.text)) << c.ref;
        } else {
            // A number: no type or "n", and the value itself.
            EXPECT_TRUE(type.isEmpty() || type == "n") << c.ref << " " << type.toStdString();
            // ok stays false when "v" is not a number, which would otherwise show up only as a
            // value of 0.
            bool ok = false;
            EXPECT_DOUBLE_EQ(cell.value("v").toString().toDouble(&ok), c.number) << c.ref;
            EXPECT_TRUE(ok) << c.ref;
        }
    }
}

TEST(ReportXlsxExport, TextsInTheColumnsOfTheirLeftEdgesAndNumbersAsNumbers) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.xlsx");
    ASSERT_TRUE(exportXlsx(sampleReport(), path));
    const QJsonObject doc = readWithPython("read_xlsx.py", path).object();
    // Both pages share one sheet: the second page's rows continue from row 7, as kSampleCells
    // shows.
    EXPECT_EQ(doc.value("sheets").toArray().size(), 1);
    expectSampleCells(doc.value("cells").toObject());
}

TEST(ReportXlsxExport, XlsAndXmlAreTheSameWorkbook) {
    QTemporaryDir dir;
    // Both other extensions and the upper-case XLSX go through exportByExtension to the same zip
    // workbook. PK\x03\x04 is the zip local file header signature.
    for (const char* ext : {"xls", "xml", "XLSX"}) {
        const QString path = dir.filePath(QStringLiteral("r.") + ext);
        ASSERT_TRUE(exportByExtension(sampleReport(), path)) << ext;
        EXPECT_TRUE(fileBytes(path).startsWith("PK\x03\x04")) << ext;
        expectSampleCells(readWithPython("read_xlsx.py", path).object().value("cells").toObject());
    }
}

TEST(ReportXlsxExport, NumbersWithoutTheNoiseOfBinaryArithmetic) {
    // 10.5 * 0.9 is 9.450000000000001 in binary; the sheet holds 9.45 as printed, and a
    // value with more digits than printed keeps them.
    LaidOutReport r;
    PageBuilder b(r.page);
    const int d = b.band(PlacedBandKind::Data, 20, 4);
    // 10.5 * 0.9 is computed at run time and carries the binary error; the export is expected to
    // write the printed 9.45.
    b.number(d, 0, 0, 20, 10.5 * 0.9, QStringLiteral("9.45"));
    // An x of 20 mm is the second distinct left edge, so this cell lands in B1.
    b.number(d, 20, 0, 20, 1.23456, QStringLiteral("1.23"));
    r.pages.push_back(b.page);
    QTemporaryDir dir;
    const QString path = dir.filePath("n.xlsx");
    ASSERT_TRUE(exportXlsx(r, path));
    const QJsonObject cells =
        readWithPython("read_xlsx.py", path).object().value("cells").toObject();
    // The comparison is exact. "9.45" parses to the same double as the literal, while
    // 9.450000000000001 would not.
    EXPECT_EQ(cells.value("A1").toObject().value("v").toString().toDouble(), 9.45);
    // The value has more digits than its printed "1.23", and all of them are kept.
    EXPECT_EQ(cells.value("B1").toObject().value("v").toString().toDouble(), 1.23456);
}

}  // namespace
