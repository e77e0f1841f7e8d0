// The chart painter: the colours of the day cells, the completion text, the row marks,
// today's title, and the printout holding every row once.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "SummaryDb.h"
#include "summary/GanttCells.h"
#include "summary/GanttPainter.h"

namespace summarytest {
namespace {

using summary::ChartKind;
using summary::GanttRow;

// Days beyond the given runs are filled with −2 up to day 31, so a row with no runs has no bars.
GanttRow workRow(const QString& name, std::initializer_list<std::pair<int, int>> codeRuns,
                 double completion, QString active = "+", QString commited = "+") {
    GanttRow r;
    r.texts << name;
    int d = 0;
    for (auto [code, count] : codeRuns)
        for (int i = 0; i < count; ++i)
            r.codes[d++] = code;
    for (; d < 31; ++d)
        r.codes[d] = -2;
    r.completion = completion;
    r.active = active;
    r.commited = commited;
    return r;
}

// Text and outlines are smoothed: a pixel counts when each channel is within 40.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 &&
           std::abs(a.blue() - b.blue()) <= 40;
}

// The area's right and bottom are inclusive, as QRect reports them, so an 18 × 12 rect checks 216
// pixels.
int countColor(const QImage& img, const QRect& area, const QColor& c) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(img.pixelColor(x, y), c))
                ++n;
    return n;
}

// Pixels darker than any fill or line colour: text and outlines.
int countDark(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 140)
                ++n;
    return n;
}

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }
};

// The image is 921 wide: a 300-pixel text column, 31 day cells of 20 and a closing line. It is 39
// high: a 20-pixel title row, one 18-pixel row and a closing line. today is set outside March so
// that no red title disturbs the pixels.
TEST_F(PainterTest, DayCellsAreFilledFromTheirCodes) {
    std::vector<GanttRow> rows{workRow("a", {{1, 2}, {0, 1}, {-1, 3}}, 50)};
    summary::GanttPainter p(ChartKind::Work, {2024, 3}, rows, {"Name"});
    p.today = QDate(2000, 1, 1);
    const QImage img = p.image();
    ASSERT_EQ(img.width(), 300 + 31 * 20 + 1);
    ASSERT_EQ(img.height(), 20 + 18 + 1);
    auto centre = [&](int day) { return img.pixelColor(300 + (day - 1) * 20 + 10, 20 + 9); };
    EXPECT_EQ(centre(1), summary::kSkyBlue);
    EXPECT_EQ(centre(2), summary::kSkyBlue);
    EXPECT_EQ(centre(4), summary::kMoneyGreen);
    EXPECT_EQ(centre(6), summary::kMoneyGreen);
    EXPECT_EQ(centre(7), QColor(Qt::white));
    // The bar leaves 3 pixels white at the top and the bottom of the cell.
    EXPECT_EQ(img.pixelColor(300 + 3 * 20 + 10, 20 + 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(300 + 3 * 20 + 10, 20 + 3), summary::kMoneyGreen);
    EXPECT_EQ(img.pixelColor(300 + 3 * 20 + 10, 20 + 16), QColor(Qt::white));
    // The last done day carries black text "50%"; the day before it none.
    EXPECT_GT(countDark(img, QRect(300 + 2 * 20, 20, 40, 18)), 10);
    EXPECT_EQ(countDark(img, QRect(300 + 1 * 20 + 1, 20 + 3, 18, 12)), 0);
    EXPECT_EQ(summary::completionText(50), "50%");
    // The percentage rounds halves to the even number: 2.5 gives 2% and 3.5 gives 4%.
    EXPECT_EQ(summary::completionText(2.5), "2%");
    EXPECT_EQ(summary::completionText(3.5), "4%");
    EXPECT_EQ(summary::completionText(99.6), "100%");
}

TEST_F(PainterTest, SupplyDiscsOnlyForDates) {
    GanttRow r;
    r.texts << "Цемент"
            << "заказ";
    r.codes[0] = 1;
    r.codes[1] = 2;
    r.codes[2] = 3;
    std::vector<GanttRow> rows{r};
    summary::GanttPainter p(ChartKind::Supply, {2024, 3}, rows, {"Mat", "State"});
    const QImage img = p.image();
    // Here the day cells start at x 280, not 300. Code 1 is green, 2 yellow, 3 red, and a day with
    // no code stays white.
    auto centre = [&](int day) { return img.pixelColor(280 + (day - 1) * 20 + 10, 20 + 9); };
    EXPECT_EQ(centre(1), QColor(0, 128, 0));
    EXPECT_EQ(centre(2), QColor(255, 255, 0));
    EXPECT_EQ(centre(3), QColor(255, 0, 0));
    EXPECT_EQ(centre(4), QColor(Qt::white));
    // A disc has a black outline; an empty day has none.
    EXPECT_GT(countDark(img, QRect(280, 21, 20, 17)), 10);
    EXPECT_EQ(countDark(img, QRect(280 + 3 * 20 + 1, 21, 18, 17)), 0);
}

// The inactive uncommitted row takes the inactive colour and none of the uncommitted colour, so
// inactivity wins over commit state.
TEST_F(PainterTest, InactiveRowsAreSilverEvenWhenUncommittedAndTodaysTitleIsRed) {
    std::vector<GanttRow> rows{workRow("Inactive uncommitted", {}, 0, "-", "-"),
                               workRow("Uncommitted", {}, 0, "+", "-"), workRow("Plain", {}, 0)};
    summary::GanttPainter p(ChartKind::Work, {2024, 3}, rows, {"Name"});
    p.today = QDate(2024, 3, 5);
    const QImage img = p.image();
    const QRect name0(1, 20 + 1, 290, 16), name1(1, 38 + 1, 290, 16), name2(1, 56 + 1, 290, 16);
    EXPECT_GT(countColor(img, name0, summary::kInactiveText), 5);
    EXPECT_EQ(countColor(img, name0, summary::kUncommittedText), 0);
    EXPECT_GT(countColor(img, name1, summary::kUncommittedText), 5);
    EXPECT_GT(countColor(img, name2, Qt::black), 5);
    EXPECT_EQ(countColor(img, name2, summary::kUncommittedText), 0);
    // With today on 5 March, only day 5's title cell gets red. In the April chart the same date
    // gives no red in any title.
    const auto red = [&](int day) {
        return countColor(img, QRect(300 + (day - 1) * 20 + 1, 1, 18, 18), QColor(Qt::red));
    };
    EXPECT_GT(red(5), 3);
    EXPECT_EQ(red(4), 0);
    // Another month: no red title.
    summary::GanttPainter april(ChartKind::Work, {2024, 4}, rows, {"Name"});
    april.today = QDate(2024, 3, 5);
    const QImage a = april.image();
    EXPECT_EQ(countColor(a, QRect(300, 0, 30 * 20, 20), QColor(Qt::red)), 0);

    // chartRowFont: inactive is silver-coloured and italic, uncommitted active rows get the
    // uncommitted colour, and only active committed rows keep the passed colour.
    const summary::RowFont f = summary::chartRowFont("-", "-", Qt::blue);
    EXPECT_EQ(f.color, summary::kInactiveText);
    EXPECT_TRUE(f.italic);
    EXPECT_EQ(summary::chartRowFont("+", "-", Qt::blue).color, summary::kUncommittedText);
    EXPECT_EQ(summary::chartRowFont("+", "+", Qt::blue).color, QColor(Qt::blue));
}

TEST_F(PainterTest, ThePrintoutHoldsEveryRowOnceOverSeveralPages) {
    std::vector<GanttRow> rows;
    for (int i = 0; i < 95; ++i)
        rows.push_back(workRow(QString::number(i), {{-1, i % 31}}, 0));
    summary::GanttPainter p(ChartKind::Work, {2024, 3}, rows, {"Name"});
    // A page as wide as the chart and 20 rows high below header and titles.
    const auto pages = p.pageRows(p.width(), 26 + 20 + 20 * 18 + 5, 26);
    ASSERT_EQ(pages.size(), 5u);
    int next = 0;
    for (auto [first, last] : pages) {
        EXPECT_EQ(first, next);
        EXPECT_LE(last - first, 20);
        next = last;
    }
    EXPECT_EQ(next, 95);
    // Twice as wide a page holds twice the rows.
    EXPECT_EQ(p.pageRows(2.0 * p.width(), 2.0 * (26 + 20 + 20 * 18 + 5), 26).size(), 5u);
    EXPECT_EQ(p.pageRows(p.width(), 2.0 * (26 + 20 + 20 * 18 + 5), 26).size(), 3u);

    QTemporaryDir dir;
    const QString file = dir.filePath("c.pdf");
    ASSERT_TRUE(p.writePdf(file, summary::chartPageHeader("Дом", {2024, 3})));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // "/Type /Page" is counted only when followed by a newline, a carriage return or a space, so
    // "/Type /Pages" is left out. At least two page objects must be present.
    EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              2);
}

}  // namespace
}  // namespace summarytest
