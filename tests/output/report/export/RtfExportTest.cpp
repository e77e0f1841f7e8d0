// The word-processor export in both modes, as unrtf and the tests' own RTF reader see it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "ExportFixture.h"
#include "output/report/export/ReportExport.h"

using namespace report;
using namespace report::testing;

namespace {

int twips(double mm) {
    return int(std::lround(mm * 1440 / 25.4));
}

TEST(ReportRtfExport, PositionsKeptEveryTextInItsCellAndPageBreaks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.rtf");
    ASSERT_TRUE(exportRtf(sampleReport(), path, RtfMode::Wysiwyg));

    // unrtf: every text, Cyrillic and escaped characters included, one page break.
    const QString html = unrtfHtml(path);
    for (const auto& page : sampleRows())
        for (const QStringList& row : page)
            for (const QString& text : row)
                EXPECT_TRUE(html.contains(text.toHtmlEscaped())) << text.toStdString();
    EXPECT_EQ(html.count("<hr>"), 1);

    // The rows as table rows, cells at the texts' places: each text's cell ends at its
    // right edge (twips from the left margin), gaps are empty cells.
    const QJsonObject doc = readWithPython("read_rtf.py", path).object();
    EXPECT_EQ(doc.value("pages").toInt(), 1);
    EXPECT_TRUE(doc.value("header").toString().isEmpty());
    QStringList rowTexts;
    QJsonArray brickEdges;
    for (const QJsonValue& v : doc.value("rows").toArray()) {
        const QJsonObject row = v.toObject();
        QStringList cells = row.value("text").toString().split('|');
        cells.removeAll(QString());
        rowTexts << cells.join('|');
        if (row.value("text").toString().startsWith(QStringLiteral("Кирпич")))
            brickEdges = row.value("cellx").toArray();
    }
    QStringList expected;
    for (const auto& page : sampleRows())
        for (QStringList row : page) {
            row.removeAll(QString());
            expected << row.join('|');
        }
    EXPECT_EQ(rowTexts, expected);
    QJsonArray edges;
    for (double mm : {64.0, 70.0, 83.0, 85.0, 94.0, 134.0, 148.0})
        edges.append(twips(mm));
    EXPECT_EQ(brickEdges, edges);
}

struct PagesCase {
    int pages;
    RtfMode mode;
};

TEST(ReportRtfExport, PageBreaksAndThePageHeaderByMode) {
    // Positions kept: a break between pages, the header as text on every page.
    // Flowing: no break, the first page's header and footer once as the document's.
    const PagesCase cases[] = {{1, RtfMode::Wysiwyg}, {2, RtfMode::Wysiwyg}, {3, RtfMode::Wysiwyg},
                               {1, RtfMode::Flowing}, {2, RtfMode::Flowing}, {3, RtfMode::Flowing}};
    const QString header = QStringLiteral("Смета «Дом 1»");
    const QString footer = QStringLiteral("Подпись: ________");
    QTemporaryDir dir;
    for (const PagesCase& c : cases) {
        const bool wysiwyg = c.mode == RtfMode::Wysiwyg;
        const std::string name = std::to_string(c.pages) + (wysiwyg ? " wysiwyg" : " flowing");
        const QString path = dir.filePath(QString::fromStdString(name) + ".rtf");
        ASSERT_TRUE(exportRtf(pagesReport(c.pages), path, c.mode)) << name;

        const QString html = unrtfHtml(path);
        EXPECT_EQ(html.count("<hr>"), wysiwyg ? c.pages - 1 : 0) << name;
        for (int p = 1; p <= c.pages; ++p)
            EXPECT_EQ(html.count(QStringLiteral("Строка %1<").arg(p)), 1) << name << " " << p;
        // unrtf leaves the document's header and footer out: what remains is the body.
        EXPECT_EQ(html.count(header), wysiwyg ? c.pages : 0) << name;

        const QJsonObject doc = readWithPython("read_rtf.py", path).object();
        EXPECT_EQ(doc.value("pages").toInt(), wysiwyg ? c.pages - 1 : 0) << name;
        const QString body = doc.value("body").toString();
        EXPECT_EQ(body.count(header), wysiwyg ? c.pages : 0) << name;
        EXPECT_EQ(body.count(footer), wysiwyg ? c.pages : 0) << name;
        EXPECT_EQ(doc.value("header").toString().count(header), wysiwyg ? 0 : 1) << name;
        EXPECT_EQ(doc.value("header").toString().count(QStringLiteral("Стр. 1")), wysiwyg ? 0 : 1)
            << name;
        EXPECT_EQ(doc.value("footer").toString().count(footer), wysiwyg ? 0 : 1) << name;
    }
}

}  // namespace
