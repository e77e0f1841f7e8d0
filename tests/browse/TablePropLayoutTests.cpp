// The table properties dialog's layout: the arrow columns, the sort list's drawing and
// width, and its own layout paths kept and restored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>

#include "GridFixture.h"
#include "browse/TablePropForm.h"

using namespace browse;

namespace {

// Gives both direction keys texts longer than a plain field name. Any other key loses its first
// four characters, so "TNS_FIO" becomes "FIO".
QString longTexts(const QString& key) {
    if (key == "TNS_ASC")
        return QString::fromUtf8("по возрастанию значения");
    if (key == "TNS_DESC")
        return QString::fromUtf8("по убыванию");
    return key.mid(4);
}

// The dialog is shown and exposed before fill, so the sizes and the grabbed pixels it gives are
// real ones. The regroup callback does nothing here.
struct ShownDialog {
    GridOverPayments p;
    QStringList groups;
    TTablePropForm form;
    ShownDialog() {
        form.setTexts(longTexts);
        form.setTarget(p.grid.get(), &groups, [] {});
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.fill();
    }
};

// The four arrows of one column: where the rule puts them about the column's middle.
void expectArrowsPlaced(QPushButton* right, QPushButton* left, QPushButton* allRight,
                        QPushButton* allLeft) {
    QWidget* column = right->parentWidget();
    ASSERT_EQ(column, allLeft->parentWidget());
    // The buttons stack with 5-pixel gaps, and the middle falls 5 pixels below the left button.
    // With a column 400 high and 24-pixel buttons, m is 200: right sits at 142, left at 171,
    // all-right at 200 and all-left at 229.
    const int m = column->height() / 2;
    EXPECT_EQ(right->y(), m - left->height() - right->height() - 10);
    EXPECT_EQ(left->y(), m - left->height() - 5);
    EXPECT_EQ(allRight->y(), m);
    EXPECT_EQ(allLeft->y(), m + allRight->height() + 5);
    // A zero height would let every equation above hold even with the buttons collapsed.
    EXPECT_GT(right->height(), 0);
}

QColor cellColour(QTableWidget* list, int row) {
    QImage image = list->viewport()->grab().toImage();
    QRect cell = list->visualRect(list->model()->index(row, 0));
    // The pixel is taken near the bottom right corner of the first column's cell, away from the
    // text, so it shows only the row's background.
    return image.pixelColor(cell.right() - 2, cell.bottom() - 2);  // beside the text
}

}  // namespace

TEST(TablePropLayout, ArrowButtonsSitAboutTheMiddleOfTheirColumnAtEverySize) {
    ShownDialog d;
    // One larger and one smaller size after the first check that the placement is redone on each
    // resize. processEvents lets the layout run before the buttons are measured.
    for (QSize size : {QSize(820, 500), QSize(900, 760), QSize(700, 420)}) {
        d.form.resize(size);
        QApplication::processEvents();
        expectArrowsPlaced(d.form.btnGroupRight, d.form.btnGroupLeft, d.form.btnGroupAllRight,
                           d.form.btnGroupAllLeft);
        expectArrowsPlaced(d.form.btnSortRight, d.form.btnSortLeft, d.form.btnSortAllRight,
                           d.form.btnSortAllLeft);
    }
}

TEST(TablePropLayout, SortListMarksTheSelectedRowOnlyWithTwoRowsOrMore) {
    ShownDialog d;
    QTableWidget* list = d.form.SortList;
    EXPECT_FALSE(list->isEnabled());  // no rows
    d.form.ColumnList->clearSelection();
    d.form.ColumnList->item(2)->setSelected(true);
    d.form.btnSortRight->click();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_TRUE(list->isEnabled());
    list->setCurrentCell(0, 0);
    list->selectRow(0);
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    // The check would prove nothing if the style's highlight happened to be white.
    ASSERT_NE(highlight, QColor(Qt::white));
    EXPECT_EQ(cellColour(list, 0), QColor(Qt::white));  // one row: white though selected

    // ">>" adds every remaining column, which gives the two rows the highlight needs.
    d.form.btnSortAllRight->click();
    ASSERT_GE(list->rowCount(), 2);
    list->selectRow(0);
    EXPECT_EQ(cellColour(list, 0), highlight);
    EXPECT_EQ(cellColour(list, 1), QColor(Qt::white));
    list->selectRow(1);
    EXPECT_EQ(cellColour(list, 0), QColor(Qt::white));
    EXPECT_EQ(cellColour(list, 1), highlight);

    // The title row on the menu colour.
    EXPECT_EQ(list->horizontalHeader()->palette().color(QPalette::Button),
              QApplication::palette("QMenu").color(QPalette::Window));
}

TEST(TablePropLayout, TheDirectionColumnShowsTheLongerDirectionWhole) {
    ShownDialog d;
    QTableWidget* list = d.form.SortList;
    d.form.btnSortAllRight->click();
    ASSERT_GT(list->rowCount(), 0);
    const QFontMetrics fm(list->font());
    // The wider of the two direction texts, measured in the list's own font.
    const int needed = std::max(fm.horizontalAdvance(longTexts("TNS_ASC")),
                                fm.horizontalAdvance(longTexts("TNS_DESC")));
    // The field column keeps a fixed 150. The direction column must be wider than the longer text.
    EXPECT_EQ(list->columnWidth(0), 150);
    EXPECT_GT(list->columnWidth(1), needed);
    // Both columns fit in the list as the dialog shows it, at its smallest too.
    EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width() + 1);
    auto* box = qobject_cast<QComboBox*>(list->cellWidget(0, 1));
    ASSERT_NE(box, nullptr);
    // The combo box in the cell gets at least its preferred width, so its text is not cut.
    EXPECT_GE(box->width(), box->sizeHint().width());
}

TEST(TablePropLayout, OwnLayoutPathsAreKeptAndRestored) {
    ShownDialog first;
    first.form.resize(900, 640);
    first.form.move(40, 30);
    auto* columns = first.form.findChild<QSplitter*>();
    ASSERT_NE(columns, nullptr);
    // A path names a chain of widgets, and "<P>" stands for the last one's property. A value that
    // is set reads back exactly as given.
    first.form.setLayoutValue("ColumnListPanel.<P>.Width", "330");
    first.form.setLayoutValue("Panel1.Panel2.<P>.Height", "180");
    // Focus goes to editFix before the events run, so ActiveControl reports it by its name.
    first.form.editFix->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first.form.layoutValue("ColumnListPanel.<P>.Width"), "330");
    EXPECT_EQ(first.form.layoutValue("Panel1.Panel2.<P>.Height"), "180");
    EXPECT_EQ(first.form.layoutValue("<P>.Width"), "900");
    EXPECT_EQ(first.form.layoutValue("<P>.Height"), "640");
    EXPECT_EQ(first.form.layoutValue("<P>.WindowState"), "wsNormal");
    EXPECT_EQ(first.form.layoutValue("<P>.ActiveControl"), "editFix");

    std::map<QString, QString> kept;
    for (const QString& path : TTablePropForm::layoutPaths())
        kept[path] = first.form.layoutValue(path);
    // layoutPaths gives nine paths, and each one's value is taken from the first dialog.
    EXPECT_EQ(kept.size(), 9u);

    ShownDialog second;
    // A fresh dialog starts from its own default width, so the restore below can be seen.
    EXPECT_NE(second.form.layoutValue("ColumnListPanel.<P>.Width"), "330");
    for (const auto& [path, value] : kept)
        second.form.setLayoutValue(path, value);
    QApplication::processEvents();
    for (const char* path : {"<P>.Width", "<P>.Height", "ColumnListPanel.<P>.Width",
                             "Panel1.Panel2.<P>.Height", "<P>.ActiveControl"})
        EXPECT_EQ(second.form.layoutValue(path), kept[path]) << path;
    // Nonsense in the file changes nothing.
    second.form.setLayoutValue("<P>.Width", "x");
    // "x" is not a number and "-5" is negative. Both are ignored, and the restored values stay.
    second.form.setLayoutValue("ColumnListPanel.<P>.Width", "-5");
    EXPECT_EQ(second.form.layoutValue("<P>.Width"), "900");
    EXPECT_EQ(second.form.layoutValue("ColumnListPanel.<P>.Width"), "330");
}
