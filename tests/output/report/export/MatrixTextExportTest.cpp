// The matrix text export: texts in the character cells of their boxes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ExportFixture.h"
#include "output/report/export/ReportExport.h"

using namespace report;
using namespace report::testing;

namespace {

QString exported(const LaidOutReport& report) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.prn");
    if (!exportMatrixText(report, path))
        return QStringLiteral("<not written>");
    return QString::fromUtf8(fileBytes(path));
}

// Boxes of whole characters from the left margin: 2.54 mm a character, 25.4/6 mm a line.
constexpr double kChar = kCharWidthMm;
constexpr double kLine = kLineHeightMm;

TEST(ReportMatrixTextExport, TextsStandInTheCellsOfTheirBoxesByTheirAlignment) {
    LaidOutReport r;
    PageBuilder b(r.page);
    // The data band starts on the top margin: its first line is line 0.
    const int d = b.band(PlacedBandKind::Data, r.page.marginsMm.top(), 3 * kLine);
    b.text(d, 0, 0, 8 * kChar, QStringLiteral("Цемент"));
    b.number(d, 8 * kChar, 0, 10 * kChar, 1234.5, QStringLiteral("1234.50"));
    PlacedText& centred = b.text(d, 18 * kChar, 0, 6 * kChar, QStringLiteral("кг"));
    centred.align = HAlign::Center;
    // Cut to its box; on the second line below (one empty line between).
    b.text(d, 0, 2 * kLine, 4 * kChar, QStringLiteral("Длинное название"));
    // A line break in a text prints as a blank.
    b.text(d, 6 * kChar, 2 * kLine, 10 * kChar, QStringLiteral("две\nстроки"));
    r.pages.push_back(b.page);
    EXPECT_EQ(exported(r), QStringLiteral("Цемент     1234.50  кг\n"
                                          "\n"
                                          "Длин  две строки\n"));
}

TEST(ReportMatrixTextExport, RulesFillOnlyBlankCellsAndPagesEndWithAFormFeed) {
    LaidOutReport r;
    for (int page = 0; page < 2; ++page) {
        PageBuilder b(r.page);
        const int d = b.band(PlacedBandKind::Footer, r.page.marginsMm.top(), 2 * kLine);
        b.line(d, 0, kLine, 12 * kChar, kLine);
        b.text(d, 4 * kChar, kLine, 4 * kChar, QStringLiteral("Итог"));
        b.line(d, 2 * kChar, 0, 2 * kChar, kLine);  // an upright line is left out
        b.text(d, 0, 0, 10 * kChar, QStringLiteral("Стр. %1").arg(page + 1));
        r.pages.push_back(b.page);
    }
    EXPECT_EQ(exported(r), QStringLiteral("Стр. 1\n"
                                          "----Итог----\n"
                                          "\f"
                                          "Стр. 2\n"
                                          "----Итог----\n"));
}

TEST(ReportMatrixTextExport, IsTheExportOfThePrnExtensionAndFailsOnAFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.prn");
    ASSERT_TRUE(exportByExtension(oneRowReport({QStringLiteral("а"), QStringLiteral("б")}), path));
    EXPECT_EQ(QString::fromUtf8(fileBytes(path)).trimmed().split(' ', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("а"), QStringLiteral("б")}));
    EXPECT_FALSE(exportMatrixText(oneRowReport({QStringLiteral("а")}), dir.path()));
}

}  // namespace
