/*
 * Checks column handling in TZarnDBGrid over the payments fixture: fitting the visible columns to
 * the viewport width, display labels, and removing a column. visibleWidthSum adds up the widths of
 * visible columns only, and it is the measure each fitting check compares with the viewport. The
 * fitting test runs at three grid widths and checks that the columns keep their proportions, refit
 * after a resize or when a column is hidden, and that the frozen part follows the new widths.
 * Removing a column must also drop its sort mark while keeping the footers and the copied
 * selection text consistent.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "GridFixture.h"
#include "browse/GridHeader.h"

using namespace browse;

namespace {

int visibleWidthSum(const TZarnDBGrid& grid) {
    int sum = 0;
    for (GridColumn* c : grid.columnsInOrder())
        if (c->isVisible())
            sum += c->width();
    return sum;
}

}  // namespace

// --- Fitting the columns to the grid's width -----------------------------------------

class GridAutoFit : public ::testing::TestWithParam<int> {};

TEST_P(GridAutoFit, TheVisibleColumnsFillTheWidthInTheirProportions) {
    GridOverPayments g;
    g.grid->resize(GetParam(), 300);
    g.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    const int designed = visibleWidthSum(*g.grid);  // 480
    const int vw = g.grid->viewport()->width();
    // The designed widths must differ from the viewport width, otherwise fitting would change
    // nothing and the test would prove nothing.
    ASSERT_NE(designed, vw);

    g.grid->setAutoFitColWidths(true);
    EXPECT_EQ(visibleWidthSum(*g.grid), vw);
    // A maximum of 0 means no horizontal scrolling is left.
    EXPECT_EQ(g.grid->horizontalScrollBar()->maximum(), 0);
    // Name (120) stays three times as wide as the number (40), give or take the rounding.
    const double ratio = double(g.grid->columnByField("Name_Post")->width()) /
                         g.grid->columnByField("ID_Pay")->width();
    EXPECT_NEAR(ratio, 3.0, 0.15);

    // Resizing the grid and hiding a column fit them again.
    g.grid->resize(GetParam() + 150, 300);
    // Lets the resize reach the grid before the widths are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleWidthSum(*g.grid), g.grid->viewport()->width());
    g.grid->columnByField("Name_Post")->setVisible(false);
    EXPECT_EQ(visibleWidthSum(*g.grid), g.grid->viewport()->width());
    // The frozen part follows the fitted widths.
    g.grid->setFrozenCols(2);
    // With two frozen columns, the frozen view must be exactly as wide as ID_Pay and FIO after
    // fitting.
    EXPECT_EQ(g.grid->frozenView()->width(), g.grid->frozenWidth());
    EXPECT_EQ(g.grid->frozenWidth(),
              g.grid->columnByField("ID_Pay")->width() + g.grid->columnByField("FIO")->width());
}

INSTANTIATE_TEST_SUITE_P(Widths, GridAutoFit, ::testing::Values(260, 500, 900));

TEST(GridAutoFit, OffByDefaultTheColumnsKeepTheirWidths) {
    GridOverPayments g;
    g.grid->resize(900, 300);
    g.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    EXPECT_EQ(visibleWidthSum(*g.grid), 480);
    g.grid->setAutoFitColWidths(true);
    // Turning fitting back off must stop the widths following the grid's size, so after shrinking
    // to 400 the columns overflow and scroll.
    g.grid->setAutoFitColWidths(false);
    g.grid->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_NE(visibleWidthSum(*g.grid), g.grid->viewport()->width());
    EXPECT_GT(g.grid->horizontalScrollBar()->maximum(), 0);
}

// --- Display labels -------------------------------------------------------------------

TEST(GridColumnLabel, TheFieldsDisplayLabelElseItsName) {
    GridOverPayments g;
    // FIO gets a label from the source; Name_Post has none, and Missing has no field in the rows,
    // so both fall back to their field names.
    g.source->setDisplayLabel(PaymentRows::kFio, "Whom");
    g.grid->addColumn("Missing", "Not in the rows");
    struct Case {
        const char* field;
        const char* label;
    } cases[] = {{"FIO", "Whom"}, {"Name_Post", "Name_Post"}, {"Missing", "Missing"}};
    for (const Case& c : cases)
        EXPECT_EQ(g.grid->columnByField(c.field)->displayLabel(), c.label) << c.field;
    // The title is the grid's caption, not the label.
    EXPECT_EQ(g.grid->columnByField("FIO")->title(), "Payment|Whom");
}

// --- Deleting a column ----------------------------------------------------------------

TEST(GridRemoveColumn, TheColumnGoesWithItsMarkAndItsFieldIsNoLongerShown) {
    GridOverPayments g;
    // Multi-sort keeps both clicked titles as sort keys instead of the second replacing the first.
    g.grid->setMultiSort(true);
    GridColumn* name = g.grid->columnByField("Name_Post");
    GridColumn* fio = g.grid->columnByField("FIO");
    g.grid->clickTitle(name);
    g.grid->clickTitle(fio);
    ASSERT_EQ(g.grid->sortedColumns().size(), 2u);
    g.grid->columnByField("Summa")->setFooter(0, FooterKind::Sum);
    g.grid->setFooterRowCount(1);
    const QString sum = g.grid->footerCellText(g.grid->indexOf(g.grid->columnByField("Summa")), 0);
    for (int i = 0; i < g.grid->columnCount(); ++i)
        g.grid->columnSum(i);  // every column's sum known before
    // Bookmark 1 is selected so that selectionText shows that row's cells after the removal.
    g.grid->selectBookmarks({QVariant(1)});

    g.grid->removeColumn(name);
    EXPECT_EQ(g.grid->columnCount(), 6);
    EXPECT_EQ(g.grid->columnByField("Name_Post"), nullptr);
    // The header section for the removed field stays hidden.
    EXPECT_TRUE(g.grid->mainHeader()->isSectionHidden(PaymentRows::kName));
    EXPECT_EQ(g.grid->sortedColumns(), std::vector<GridColumn*>{fio});
    // FIO is left as the only sort key, with sortIndex 1.
    EXPECT_EQ(fio->sortIndex(), 1);
    // The columns after it moved up one place; the footer still sums its own column.
    EXPECT_EQ(g.grid->column(1), fio);
    EXPECT_EQ(g.grid->footerCellText(g.grid->indexOf(g.grid->columnByField("Summa")), 0), sum);
    EXPECT_FALSE(g.grid->selectionText().contains("Plaster"));
    // The selected row now reads ID, FIO and Summa with no name between them.
    EXPECT_TRUE(g.grid->selectionText().startsWith("1\tIvanov\t100\t"));
    g.grid->removeColumn(name);  // no longer there: nothing happens
    EXPECT_EQ(g.grid->columnCount(), 6);
}
