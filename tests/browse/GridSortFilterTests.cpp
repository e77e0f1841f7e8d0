/*
 * Tests sorting by title clicks and filtering by expressions on the payments grid. Sort tests call
 * clickTitle or click the header with the mouse, then read the order through ids() and the marks
 * through sortMarker, sortIndex and sortExpression. Filter tests set an expression per column,
 * call applyFilter and check the remaining IDs, then cover typed filter text, several filters at
 * once and the footer sum over the shown rows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "GridFixture.h"
#include "QtApp.h"
#include "browse/GridHeader.h"

using namespace browse;
using Ids = std::vector<int>;

TEST(GridSort, TitleClickStepsNoneAscendingDescendingNone) {
    GridOverPayments g;
    GridColumn* summa = g.grid->columnByField("Summa");
    QSignalSpy clicked(g.grid.get(), &TZarnDBGrid::titleClicked);
    QSignalSpy changed(g.grid.get(), &TZarnDBGrid::sortMarkingChanged);

    // Each click moves the marker one step: none to ascending, ascending to descending, descending
    // back to none and the original order.
    g.grid->clickTitle(summa);
    EXPECT_EQ(summa->sortMarker(), SortMarker::Ascending);
    EXPECT_EQ(g.ids(), (Ids{6, 4, 3, 1, 5, 2}));  // no value first; equal sums keep their order
    g.grid->clickTitle(summa);
    EXPECT_EQ(summa->sortMarker(), SortMarker::Descending);
    // Descending puts 250.5 first, then 100 for IDs 1 and 5 in their original order, and the null
    // sum last.
    EXPECT_EQ(g.ids(), (Ids{2, 1, 5, 3, 4, 6}));
    g.grid->clickTitle(summa);
    EXPECT_EQ(summa->sortMarker(), SortMarker::None);
    EXPECT_EQ(g.ids(), (Ids{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(clicked.count(), 3);
    // Every click emits both titleClicked and sortMarkingChanged, the former carrying the column's
    // index.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(clicked.first().first().toInt(), g.grid->indexOf(summa));
}

TEST(GridSort, SeveralMarkedColumnsSortInTheOrderTheyWereMarked) {
    GridOverPayments g;
    // With multi-sort each marked column adds a sort key instead of replacing the others.
    g.grid->setMultiSort(true);
    GridColumn* fio = g.grid->columnByField("FIO");
    GridColumn* summa = g.grid->columnByField("Summa");
    g.grid->clickTitle(fio);
    g.grid->clickTitle(summa);
    g.grid->clickTitle(summa);
    // FIO was marked first, so it is the first key; Summa's second click made it descending.
    EXPECT_EQ(g.grid->sortExpression(), "FIO, Summa DESC ");
    // sortIndex numbers the marked columns from 1 in marking order.
    EXPECT_EQ(fio->sortIndex(), 1);
    EXPECT_EQ(summa->sortIndex(), 2);
    // By name, then by sum descending within a name: Antonov 6, Ivanov 1 (100) before 3 (40),
    // Petrov 2 (250.5) before 5 (100), Sidorov 4.
    EXPECT_EQ(g.ids(), (Ids{6, 1, 3, 2, 5, 4}));

    // Marked the other way round, the sum sorts first.
    g.grid->clearSortMarks();
    g.grid->clickTitle(summa);
    g.grid->clickTitle(fio);
    EXPECT_EQ(g.grid->sortExpression(), "Summa, FIO");
    // Sums decide almost every place; only the tie on 100 falls to the name, Ivanov 1 before
    // Petrov 5.
    EXPECT_EQ(g.ids(), (Ids{6, 4, 3, 1, 5, 2}));
}

TEST(GridSort, WithoutMultiSortAClickClearsTheOtherMarks) {
    GridOverPayments g;
    GridColumn* fio = g.grid->columnByField("FIO");
    GridColumn* summa = g.grid->columnByField("Summa");
    g.grid->clickTitle(fio);
    g.grid->clickTitle(summa);
    // The click on another column dropped FIO's mark.
    EXPECT_EQ(fio->sortMarker(), SortMarker::None);
    EXPECT_EQ(g.grid->sortedColumns().size(), 1u);
    EXPECT_EQ(g.grid->sortExpression(), "Summa");
}

TEST(GridSort, TheCurrentRowStaysOnItsRecordAcrossASort) {
    GridOverPayments g;
    g.grid->setCurrentRow(2);  // ID 3
    g.grid->clickTitle(g.grid->columnByField("Summa"));
    // The check reads the key at the current row rather than assuming its position.
    EXPECT_EQ(g.source->value(g.grid->currentRow(), PaymentRows::kId).toInt(), 3);
}

TEST(GridSort, AMouseClickOnATitleSortsButOneOnTheFilterRowDoesNot) {
    GridOverPayments g;
    g.grid->setFilterRowVisible(true);
    g.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    GridHeader* h = g.grid->mainHeader();
    const int field = PaymentRows::kFio;
    // x is the middle of the FIO section in the header's viewport.
    const int x = h->sectionViewportPosition(field) + h->sectionSize(field) / 2;
    const int titleY = h->titleRowHeight() / 2 + h->titleRowHeight();  // the lower title row
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, titleY));
    EXPECT_EQ(g.grid->columnByField("FIO")->sortMarker(), SortMarker::Ascending);
    // Below the two title rows lies the filter row; a click there leaves the marker as it was.
    const int filterY = h->titleRowHeight() * 2 + h->filterRowHeight() / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, filterY));
    EXPECT_EQ(g.grid->columnByField("FIO")->sortMarker(), SortMarker::Ascending);
}

// One filter form: the field, the expression for it and the IDs expected to remain.
struct GridFilterCase {
    const char* field;
    const char* expression;
    Ids shown;
};

class GridFilter : public ::testing::TestWithParam<GridFilterCase> {};

TEST_P(GridFilter, EachFormNarrowsTheRows) {
    const GridFilterCase& c = GetParam();
    GridOverPayments g;
    g.grid->setFilterExpression(g.grid->columnByField(c.field), c.expression);
    g.grid->applyFilter();
    EXPECT_EQ(g.ids(), c.shown);
    // Clearing and applying again brings back all six rows.
    g.grid->clearFilters();
    g.grid->applyFilter();
    EXPECT_EQ(g.ids(), (Ids{1, 2, 3, 4, 5, 6}));
}

// Quoted text matches regardless of case, so 'paint' finds Paint and paint; ='' finds only the
// empty name and =NULL only the null one; the null sum of ID 6 fails >= 100; dates are written
// d.m.yyyy, and and joins two conditions on one column.
INSTANTIATE_TEST_SUITE_P(
    Forms, GridFilter,
    ::testing::Values(
        GridFilterCase{"Active", "'+'", {1, 3, 4, 6}}, GridFilterCase{"Commited", "'-'", {3, 5}},
        GridFilterCase{"Name_Post", "=''", {4}}, GridFilterCase{"Name_Post", "=NULL", {5}},
        GridFilterCase{"Name_Post", "'paint'", {2, 6}}, GridFilterCase{"FIO", "'Ivanov'", {1, 3}},
        GridFilterCase{"Summa", ">= 100", {1, 2, 5}},
        GridFilterCase{"NDate", " >= 1.3.2006 and <= 31.3.2006", {1, 2, 3, 6}},
        GridFilterCase{"NDate", " <= 1.3.2006", {1, 5}},
        GridFilterCase{"NDate", " = 31.3.2006", {3, 6}}));

TEST(GridFilter, FiltersOfSeveralColumnsAllApply) {
    GridOverPayments g;
    g.grid->setFilterExpression(g.grid->columnByField("Active"), "'+'");
    g.grid->setFilterExpression(g.grid->columnByField("NDate"), " >= 1.3.2006 and <= 31.3.2006");
    g.grid->applyFilter();
    // Filters on different columns all hold at once: the active rows within March are 1, 3 and 6.
    EXPECT_EQ(g.ids(), (Ids{1, 3, 6}));
}

TEST(GridFilter, TextTypedIntoTheFilterCellNarrowsOnEnter) {
    GridOverPayments g;
    g.grid->setFilterRowVisible(true);
    g.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    QComboBox* cell = g.grid->mainHeader()->filterCell(PaymentRows::kFio);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isVisible());
    // Typed into the combo's line edit; the filter is taken and applied on Return.
    QTest::keyClicks(cell->lineEdit(), "'Petrov'");
    QTest::keyClick(cell->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(g.grid->columnByField("FIO")->filterExpression(), "'Petrov'");
    EXPECT_EQ(g.ids(), (Ids{2, 5}));
    // A filter set by the program shows in its cell.
    g.grid->setFilterExpression(g.grid->columnByField("FIO"), "'Ivanov'");
    EXPECT_EQ(cell->currentText(), "'Ivanov'");
}

TEST(GridFilter, TheFooterSumFollowsTheShownRows) {
    GridOverPayments g;
    g.grid->setFooterRowCount(1);
    GridColumn* summa = g.grid->columnByField("Summa");
    summa->setFooter(0, FooterKind::Sum);
    const int index = g.grid->indexOf(summa);
    // All six sums with the null one adding nothing: 497.75.
    EXPECT_EQ(g.grid->footerCellText(index, 0), "497.75");
    g.grid->setFilterExpression(g.grid->columnByField("Active"), "'+'");
    g.grid->applyFilter();
    // Active rows 1, 3, 4 and 6: 100 + 40 + 7.25 + nothing = 147.25.
    EXPECT_EQ(g.grid->footerCellText(index, 0), "147.25");
    // An edited value changes the sum.
    g.rows->setData(g.rows->index(0, PaymentRows::kSumma), 200.0, Qt::EditRole);
    // Row 0 is ID 1 and still shown, so raising it from 100 to 200 adds 100 without another
    // applyFilter.
    EXPECT_EQ(g.grid->footerCellText(index, 0), "247.25");
}
