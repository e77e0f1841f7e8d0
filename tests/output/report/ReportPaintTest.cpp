// Painting a laid-out page: frames, lines, colours, alignment and font sizes in real
// points whatever the device's resolution; the texts and outline the preview reads.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ReportTestUtil.h"
#include "output/report/ReportEngine.h"

using namespace report;
using namespace report::testing;

namespace {

constexpr double kDpi = 254;  // 10 dots per millimetre

// The page painted at 10 dots per mm on an image of the device resolution `imageDpi`.
QImage paint(const ReportDocument& doc, int page, double imageDpi = kDpi) {
    const QRectF paper = doc.pageLayout().fullRect(QPageLayout::Millimeter);
    QImage image(qRound(paper.width() * 10), qRound(paper.height() * 10), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(imageDpi / 25.4 * 1000));
    image.setDotsPerMeterY(qRound(imageDpi / 25.4 * 1000));
    image.fill(Qt::white);
    QPainter p(&image);
    doc.paintPage(p, page, kDpi);
    return image;
}

bool dark(const QImage& img, int x, int y) {
    return qGray(img.pixel(x, y)) < 128;
}

// The box of pixels of one colour test inside `area`.
QRect inkBox(const QImage& img, const QRect& area, const std::function<bool(QRgb)>& ink) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ink(img.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

LaidOutReport sampleReport() {
    ReportLayout l;
    l.page.marginsMm = QMarginsF(30, 20, 15, 20);
    TextObject boxed = text({}, {10, 10, 50, 20});
    boxed.frames = FrameAll;
    boxed.frameWidthMm = 0.5;
    TextObject half = text({}, {70, 10, 40, 20});
    half.frames = FrameLeft | FrameTop;
    half.frameWidthMm = 0.5;
    TextObject red = text(QStringLiteral("Итого"), {10, 40, 80, 10});
    red.font.pointSize = 20;
    red.font.color = Qt::red;
    red.align = HAlign::Right;
    red.wordWrap = false;
    l.title = band(60, {boxed, half, red});
    l.title.lines.push_back({QLineF(0, 55, 165, 55), 0.4});
    l.sections.push_back(rowsSection(QStringLiteral("Строки"), QStringLiteral("T"), 10));
    ReportData d;
    d.tables[QStringLiteral("T")] = numberedTable(3);
    return layOut(l, d);
}

TEST(ReportPaintTest, FramesAndLinesWhereTheyBelong) {
    const ReportDocument doc(sampleReport());
    const QImage img = paint(doc, 0);
    // The box: (40, 30)-(90, 50) mm on the paper, 400..900 x 300..500 dots.
    EXPECT_TRUE(dark(img, 400, 400));   // left side
    EXPECT_TRUE(dark(img, 900, 400));   // right side
    EXPECT_TRUE(dark(img, 650, 300));   // top
    EXPECT_TRUE(dark(img, 650, 500));   // bottom
    EXPECT_FALSE(dark(img, 650, 400));  // inside
    EXPECT_FALSE(dark(img, 380, 400));  // outside
    EXPECT_FALSE(dark(img, 650, 520));
    // Left and top only: (100, 30)-(140, 50) mm.
    EXPECT_TRUE(dark(img, 1000, 400));
    EXPECT_TRUE(dark(img, 1200, 300));
    EXPECT_FALSE(dark(img, 1400, 400));
    EXPECT_FALSE(dark(img, 1200, 500));
    // The rule across the band at 55 mm below its top: y = 75 mm, x 30..195 mm.
    EXPECT_TRUE(dark(img, 1000, 750));
    EXPECT_FALSE(dark(img, 1000, 740));
    EXPECT_FALSE(dark(img, 1960, 750));
}

TEST(ReportPaintTest, ColouredTextRightAlignedAtItsPointSize) {
    const ReportDocument doc(sampleReport());
    const auto red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 100 && qBlue(c) < 100; };
    // The text's box: (40, 60)-(120, 70) mm. Painted on a device of 96 and of 254 dpi,
    // the text is the same size: 20 pt is 7 mm, capitals about 5 mm high.
    for (const double deviceDpi : {96.0, kDpi}) {
        const QImage img = paint(doc, 0, deviceDpi);
        const QRect ink = inkBox(img, QRect(0, 0, img.width(), img.height()), red);
        ASSERT_FALSE(ink.isEmpty()) << deviceDpi;
        EXPECT_GE(ink.top(), 600) << deviceDpi;
        EXPECT_LE(ink.bottom(), 700) << deviceDpi;
        EXPECT_GT(ink.height(), 35) << deviceDpi;
        EXPECT_LT(ink.height(), 70) << deviceDpi;
        // Right-aligned: ends at the box's right less its gap, starts past the middle.
        EXPECT_GT(ink.right(), 1170) << deviceDpi;
        EXPECT_LE(ink.right(), 1200) << deviceDpi;
        EXPECT_GT(ink.left(), 800) << deviceDpi;
    }
}

TEST(ReportPaintTest, PageLayoutTextsAndOutlineForThePreview) {
    LaidOutReport r = sampleReport();
    r.page.orientation = QPageLayout::Landscape;
    const ReportDocument doc(r);
    EXPECT_EQ(doc.pageCount(), 1);
    const QRectF paper = doc.pageLayout().fullRect(QPageLayout::Millimeter);
    EXPECT_NEAR(paper.width(), 297, 0.5);
    EXPECT_NEAR(paper.height(), 210, 0.5);
    EXPECT_EQ(doc.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(30, 20, 15, 20));

    QStringList texts;
    for (const auto& run : doc.pageTexts(0))
        texts << run.text;
    EXPECT_EQ(texts, (QStringList{"Итого", "r1", "1", "r2", "2", "r3", "3"}));
    EXPECT_EQ(doc.pageTexts(0)[0].rectMm, QRectF(40, 60, 80, 10));
    EXPECT_TRUE(doc.pageTexts(1).empty());
    ASSERT_EQ(doc.outline().size(), 1u);
    EXPECT_EQ(doc.outline()[0].text, QStringLiteral("Строки"));
    EXPECT_EQ(doc.outline()[0].page, 0);
}

}  // namespace
