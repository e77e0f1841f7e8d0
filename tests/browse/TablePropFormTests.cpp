// The table properties dialog over a grid of payments: filling, the buttons of the
// three lists with their end cases, and Apply.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "GridFixture.h"
#include "browse/TablePropForm.h"

using namespace browse;

namespace {

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList order(const TZarnDBGrid& g) {
    QStringList out;
    for (GridColumn* c : g.columnsInOrder())
        out << c->fieldName();
    return out;
}

struct Dialog {
    GridOverPayments p;
    QStringList groups;
    int regrouped = 0;
    TTablePropForm form;
    Dialog() {
        p.grid->addColumn("Title");
        p.grid->columnByField("Title")->setVisible(false);
        p.grid->columnByField("Commited")->setVisible(false);
        form.setTexts([](const QString& k) { return k.mid(4); });
        form.setTarget(p.grid.get(), &groups, [this] { ++regrouped; });
        form.fill();
    }
    void select(std::initializer_list<int> rows) {
        form.ColumnList->clearSelection();
        for (int r : rows)
            form.ColumnList->item(r)->setSelected(true);
    }
};

TEST(TablePropForm, FillsFromTheGridWithoutTheTitleColumn) {
    Dialog d;
    d.p.grid->setFrozenCols(2);
    d.p.grid->clickTitle(d.p.grid->columnByField("Summa"));
    d.p.grid->clickTitle(d.p.grid->columnByField("Summa"));
    // A marked column that is hidden is not listed.
    d.p.grid->setSortMarker(d.p.grid->columnByField("Commited"), SortMarker::Ascending);
    d.groups = {"FIO"};
    d.form.fill();
    EXPECT_EQ(entries(d.form.ColumnList),
              QStringList({"ID_Pay", "Name_Post", "FIO", "Summa", "NDate", "Active", "Commited"}));
    EXPECT_EQ(d.form.ColumnList->item(6)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.form.ColumnList->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(entries(d.form.FieldList), QStringList({"FIO"}));
    EXPECT_EQ(d.form.editFix->value(), 2);
    ASSERT_EQ(d.form.sortRows().size(), 1);
    EXPECT_EQ(d.form.sortRows()[0], qMakePair(QString("Summa"), true));
    EXPECT_TRUE(d.form.SortList->isEnabled());
}

TEST(TablePropForm, ColumnAndGroupButtonsWithTheirEnds) {
    Dialog d;
    QListWidget* cols = d.form.ColumnList;
    cols->setCurrentRow(0);
    d.form.btnColumnUp->click();  // first entry up: nothing
    EXPECT_EQ(cols->item(0)->text(), "ID_Pay");
    cols->setCurrentRow(2);
    d.form.btnColumnUp->click();
    EXPECT_EQ(entries(cols).mid(0, 3), QStringList({"ID_Pay", "FIO", "Name_Post"}));
    EXPECT_EQ(cols->currentRow(), 1);
    cols->setCurrentRow(cols->count() - 1);
    d.form.btnColumnDown->click();  // last entry down: nothing
    EXPECT_EQ(cols->item(cols->count() - 1)->text(), "Commited");

    // ">" takes the selected entries, checked or not, in list order, without repeats.
    d.select({6, 1});
    d.form.btnGroupRight->click();
    d.form.btnGroupRight->click();
    EXPECT_EQ(entries(d.form.FieldList), QStringList({"FIO", "Commited"}));
    d.form.btnGroupAllRight->click();
    EXPECT_EQ(d.form.FieldList->count(), 7);
    d.form.FieldList->setCurrentRow(6);
    d.form.btnGroupLeft->click();  // the last removed: the new last is current
    EXPECT_EQ(d.form.FieldList->count(), 6);
    EXPECT_EQ(d.form.FieldList->currentRow(), 5);
    d.form.FieldList->setCurrentRow(1);
    d.form.btnGroupUp->click();
    EXPECT_EQ(entries(d.form.FieldList).mid(0, 2), QStringList({"Commited", "FIO"}));
    EXPECT_EQ(d.form.FieldList->currentRow(), 0);
    d.form.btnGroupAllLeft->click();
    EXPECT_EQ(d.form.FieldList->count(), 0);
}

TEST(TablePropForm, SortButtonsWithTheirEnds) {
    Dialog d;
    // ">" only takes entries both checked and selected; "Commited" is unchecked.
    d.select({3, 6, 1});
    d.form.btnSortRight->click();
    ASSERT_EQ(d.form.sortRows().size(), 2);
    EXPECT_EQ(d.form.sortRows()[0].first, "Name_Post");
    EXPECT_EQ(d.form.sortRows()[1].first, "Summa");
    // Inserted at the current row, pushing it down.
    d.form.SortList->setCurrentCell(1, 0);
    d.select({4});
    d.form.btnSortRight->click();
    EXPECT_EQ(d.form.sortRows()[1].first, "NDate");
    EXPECT_EQ(d.form.sortRows()[2].first, "Summa");
    // ">>" takes every entry not yet a key, checked or not.
    d.form.btnSortAllRight->click();
    EXPECT_EQ(d.form.sortRows().size(), 7);
    d.form.SortList->setCurrentCell(0, 0);
    d.form.btnSortUp->click();  // first row up: nothing
    EXPECT_EQ(d.form.sortRows()[0].first, "Name_Post");
    d.form.btnSortDown->click();
    EXPECT_EQ(d.form.sortRows()[0].first, "NDate");
    EXPECT_EQ(d.form.sortRows()[1].first, "Name_Post");
    EXPECT_EQ(d.form.SortList->currentRow(), 1);
    d.form.btnSortLeft->click();
    EXPECT_EQ(d.form.sortRows().size(), 6);
    d.form.btnSortAllLeft->click();
    EXPECT_EQ(d.form.sortRows().size(), 0);
    EXPECT_FALSE(d.form.SortList->isEnabled());
    d.form.btnSortAllLeft->click();  // on an empty list: nothing
    d.select({2});
    d.form.btnSortRight->click();
    d.form.btnSortLeft->click();  // one row: the list is emptied
    EXPECT_EQ(d.form.sortRows().size(), 0);
}

TEST(TablePropForm, ApplySetsFrozenGroupingSortVisibilityAndOrder) {
    Dialog d;
    QListWidget* cols = d.form.ColumnList;
    d.form.editFix->setValue(2);
    cols->item(6)->setCheckState(Qt::Checked);    // Commited shown
    cols->item(0)->setCheckState(Qt::Unchecked);  // ID_Pay hidden
    cols->setCurrentRow(2);
    d.form.btnColumnUp->click();  // FIO before Name_Post
    d.select({1});
    d.form.btnGroupRight->click();
    d.select({3, 1});
    d.form.btnSortRight->click();  // FIO, Summa
    static_cast<QComboBox*>(d.form.SortList->cellWidget(1, 1))->setCurrentIndex(1);
    d.form.btnApply->click();

    TZarnDBGrid& g = *d.p.grid;
    EXPECT_EQ(g.frozenCols(), 2);
    EXPECT_EQ(d.groups, QStringList({"FIO"}));
    EXPECT_EQ(d.regrouped, 1);
    EXPECT_EQ(g.columnByField("FIO")->sortIndex(), 1);
    EXPECT_EQ(g.columnByField("FIO")->sortMarker(), SortMarker::Ascending);
    EXPECT_EQ(g.columnByField("Summa")->sortIndex(), 2);
    EXPECT_EQ(g.columnByField("Summa")->sortMarker(), SortMarker::Descending);
    EXPECT_TRUE(g.columnByField("Commited")->isVisible());
    EXPECT_FALSE(g.columnByField("ID_Pay")->isVisible());
    EXPECT_EQ(order(g), QStringList({"ID_Pay", "FIO", "Name_Post", "Summa", "NDate", "Active",
                                     "Commited", "Title"}));
    // The rows are sorted at once: FIO ascending, then Summa descending.
    const int fio = g.source()->fieldIndex("FIO"), summa = g.source()->fieldIndex("Summa");
    EXPECT_EQ(g.source()->value(0, fio).toString(), "Antonov");
    EXPECT_EQ(g.source()->value(1, summa).toDouble(), 100.0);
    EXPECT_EQ(g.source()->value(2, summa).toDouble(), 40.0);

    // Swapping the two sort rows and applying reverses the indexes; an empty sort list
    // clears every mark.
    d.form.fill();
    d.form.SortList->setCurrentCell(0, 0);
    d.form.btnSortDown->click();
    d.form.apply();
    EXPECT_EQ(g.columnByField("Summa")->sortIndex(), 1);
    EXPECT_EQ(g.columnByField("FIO")->sortIndex(), 2);
    d.form.btnSortAllLeft->click();
    d.form.FieldList->clear();
    d.form.apply();
    EXPECT_TRUE(g.sortedColumns().empty());
    EXPECT_TRUE(d.groups.isEmpty());
}

}  // namespace
