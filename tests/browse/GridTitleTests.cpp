/*
 * Checks that a column's title cell takes its own colour and font, and how the grid's header lays
 * out when titles are hidden. pixelsLike measures a title by grabbing the header viewport and
 * counting near-matching pixels in one column's title band. The first test compares those counts
 * before a change, after it, and after a reset. The second test toggles the titles and the filter
 * row and checks the header's visibility, its height, the viewport's top and the filter cells'
 * positions.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTest>

#include "GridFixture.h"
#include "browse/GridHeader.h"

using namespace browse;

namespace {

// Tests that read geometry or grab pixels need the window exposed first, or sizes and images are
// not yet final.
void showAndWait(QWidget* w) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

// Pixels of the header inside a column's title cell whose colour is close to the given one.
int pixelsLike(GridHeader* h, int field, QColor colour) {
    // Counts only the title band, from y 0 to titleAreaHeight, so any filter row below it is left
    // out. A pixel matches when each of its channels is within 60 of the target. left is clamped
    // to 0 for a section scrolled partly off the left edge.
    QImage img = h->viewport()->grab().toImage();
    const int left = h->sectionViewportPosition(field);
    const int right = left + h->sectionSize(field);
    const int bottom = h->titleAreaHeight();
    int n = 0;
    for (int y = 0; y < bottom && y < img.height(); ++y)
        for (int x = std::max(left, 0); x < right && x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 60 &&
                std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    return n;
}

}  // namespace

TEST(GridTitleLook, AColumnsTitleTakesItsOwnColourAndFont) {
    GridOverPayments g;
    showAndWait(g.grid.get());
    GridHeader* h = g.grid->mainHeader();
    const QColor red(255, 0, 0);
    // Asserting zero first means every red pixel counted later comes from setTitleColor alone.
    ASSERT_EQ(pixelsLike(h, PaymentRows::kNDate, red), 0);

    GridColumn* date = g.grid->columnByField("NDate");
    date->setTitleColor(red);
    const int plain = pixelsLike(h, PaymentRows::kNDate, red);
    EXPECT_GT(plain, 0);
    // Only that column's title is red.
    EXPECT_EQ(pixelsLike(h, PaymentRows::kFio, red), 0);
    EXPECT_EQ(pixelsLike(h, PaymentRows::kSumma, red), 0);

    // A larger bold font draws the same title with more red.
    QFont big = h->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    big.setUnderline(true);
    date->setTitleFont(big);
    // Integer threshold: if plain is 200, the bigger font must give more than 300 red pixels.
    EXPECT_GT(pixelsLike(h, PaymentRows::kNDate, red), plain * 3 / 2);

    // Back to the grid's look.
    date->setTitleFont(std::nullopt);
    date->setTitleColor(QColor());
    EXPECT_EQ(pixelsLike(h, PaymentRows::kNDate, red), 0);
}

TEST(GridTitleLook, WithoutTitlesTheGridStartsWithItsFilterRowOrItsRows) {
    GridOverPayments g;
    showAndWait(g.grid.get());
    GridHeader* h = g.grid->mainHeader();
    const int frame = g.grid->frameWidth();
    // With titles shown, the header sits between the frame and the viewport, so the viewport
    // starts below the frame width.
    EXPECT_GT(g.grid->viewport()->geometry().top(), frame);

    g.grid->setTitlesVisible(false);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(g.grid->viewport()->geometry().top(), frame);
    // Row 0 must start at the viewport's first pixels, with no gap left where the titles were.
    EXPECT_EQ(g.grid->rowAt(1), 0);

    // The filter row alone stays above the rows and takes no title clicks.
    g.grid->setFilterRowVisible(true);
    ASSERT_TRUE(h->isVisible());
    EXPECT_EQ(h->height(), h->filterRowHeight());
    EXPECT_EQ(g.grid->viewport()->geometry().top(), frame + h->filterRowHeight());
    QComboBox* cell = h->filterCell(PaymentRows::kFio);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->geometry().top(), 0);
    // y 2 lies in the filter row, now the header's top, so a click there on Summa must not sort.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(PaymentRows::kSumma) + 5, 2));
    EXPECT_TRUE(g.grid->sortedColumns().empty());

    g.grid->setTitlesVisible(true);
    // Two title rows because the fixture's titles have two levels; the filter cell moves down
    // below them.
    EXPECT_EQ(h->height(), 2 * h->titleRowHeight() + h->filterRowHeight());
    EXPECT_EQ(cell->geometry().top(), 2 * h->titleRowHeight());
    // Hiding the filter row and then cycling the titles off and on must bring the header back at
    // title height alone.
    g.grid->setFilterRowVisible(false);
    g.grid->setTitlesVisible(false);
    g.grid->setTitlesVisible(true);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->height(), 2 * h->titleRowHeight());
}
