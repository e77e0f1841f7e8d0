/*
 * Tests two height features: auto row height, where a row grows to fit its wrapped text in visible
 * columns and follows column width, text changes and column visibility; and multi-line titles,
 * with the filter row placed beneath them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

#include "GridFixture.h"
#include "browse/GridHeader.h"

using namespace browse;

namespace {

// Long enough to wrap over several lines in the 120-pixel Name column.
const char* kLong = "Plaster of the walls and the ceiling in the hall and in both bedrooms";

}  // namespace

TEST(GridRowHeight, RowsFitTheirWrappedTextAndFollowTheColumnWidth) {
    GridOverPayments g;
    g.rows->setData(g.rows->index(2, PaymentRows::kName), kLong);
    g.grid->setFrozenCols(2);
    g.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    const int base = g.grid->verticalHeader()->defaultSectionSize();
    const int line = QFontMetrics(g.grid->font()).height();
    // Auto height is off by default, so the long text leaves the row at the base height.
    EXPECT_EQ(g.grid->rowHeight(2), base);

    g.grid->setAutoRowHeight(true);
    const int tall = g.grid->rowHeight(2);
    // Two lines over the base height means the text takes at least three lines.
    EXPECT_GE(tall, base + 2 * line);  // the long name wraps onto three lines at least
    for (int r : {0, 1, 3, 4, 5})
        EXPECT_EQ(g.grid->rowHeight(r), base) << "row " << r;
    // The frozen part keeps the same heights.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(g.grid->frozenView()->rowHeight(r), g.grid->rowHeight(r)) << "row " << r;

    // A wider column takes fewer lines; new text is measured again.
    g.grid->columnByField("Name_Post")->setWidth(700);
    // At 700 pixels the name needs fewer lines, but the row never drops below the base height.
    EXPECT_LT(g.grid->rowHeight(2), tall);
    EXPECT_GT(g.grid->rowHeight(2), base - 1);
    g.grid->columnByField("Name_Post")->setWidth(120);
    // Back at 120 pixels the row regains exactly its earlier height.
    EXPECT_EQ(g.grid->rowHeight(2), tall);
    g.rows->setData(g.rows->index(0, PaymentRows::kFio), kLong);
    EXPECT_GT(g.grid->rowHeight(0), base);
    // A hidden column's text does not count.
    g.grid->columnByField("Name_Post")->setVisible(false);
    // With Name hidden, row 2's remaining cells are short, so it falls back to the base.
    EXPECT_EQ(g.grid->rowHeight(2), base);

    g.grid->setAutoRowHeight(false);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(g.grid->rowHeight(r), base) << "row " << r;
}

TEST(GridRowHeight, TitlesMayTakeSeveralLines) {
    GridOverPayments g;
    GridHeader* h = g.grid->mainHeader();
    const int line = h->fontMetrics().height();
    const int one = h->sizeHint().height();
    // With one title line the header is two title rows high.
    EXPECT_EQ(one, 2 * h->titleRowHeight());
    g.grid->setTitleLines(2);
    // Each extra title line adds one font line to the header.
    EXPECT_EQ(h->sizeHint().height(), one + line);
    g.grid->setFilterRowVisible(true);
    g.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    // The filter row stays under the taller titles.
    EXPECT_EQ(h->filterCell(PaymentRows::kFio)->geometry().top(), one + line);
    g.grid->setTitleLines(0);
    // Zero is raised to the minimum of one line.
    EXPECT_EQ(g.grid->titleLines(), 1);
}
