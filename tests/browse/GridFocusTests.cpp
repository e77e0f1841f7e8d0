/*
 * Exercises three behaviours of TZarnDBGrid that need a real shown widget: focus moving in and out
 * of the grid across its frozen view and filter cells, Ctrl+C and copySelection producing
 * tab-separated text of what the cells show, and the drawColumnCell hook painting over the default
 * cell drawing. Each test builds a GridOverPayments, adjusts it, shows it and waits for exposure
 * before sending keys or grabbing pixels.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "GridFixture.h"
#include "browse/GridHeader.h"

using namespace browse;

// --- Entering and leaving the grid ----------------------------------------------------

TEST(GridFocus, TheGridIsEnteredAndLeftAsAWhole) {
    GridOverPayments g;
    g.grid->setFrozenCols(1);
    g.grid->setFilterRowVisible(true);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    layout->addWidget(box);
    // Releasing hands the grid to the window alone; otherwise both the fixture's unique_ptr and
    // the window would delete it.
    TZarnDBGrid* grid = g.grid.release();  // the window owns it now
    layout->addWidget(grid);
    window.resize(600, 400);
    window.show();
    window.activateWindow();
    // Focus changes only take effect once the window is active, so every later focus check depends
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // gridEntered and gridExited count focus crossing the grid's boundary as a whole, not focus
    // moving between its child widgets.
    QSignalSpy entered(grid, &TZarnDBGrid::gridEntered);
    QSignalSpy exited(grid, &TZarnDBGrid::gridExited);

    EXPECT_FALSE(grid->containsFocus());
    EXPECT_EQ(TZarnDBGrid::gridOf(QApplication::focusWidget()), nullptr);
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(exited.count(), 0);
    // Moving within the grid: its frozen part, a filter cell, back to the rows.
    grid->frozenView()->setFocus();
    // The frozen part is a view of its own, still the grid to the program.
    EXPECT_TRUE(grid->containsFocus());
    // gridOf maps a focused child back to its grid, and gave null above for the line edit outside
    // it.
    EXPECT_EQ(TZarnDBGrid::gridOf(QApplication::focusWidget()), grid);
    QComboBox* cell = grid->mainHeader()->filterCell(PaymentRows::kSumma);
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    // An editable combo box can pass focus to its line edit, so either one counts.
    ASSERT_TRUE(cell->hasFocus() || cell->lineEdit()->hasFocus());
    EXPECT_TRUE(grid->containsFocus());
    EXPECT_EQ(TZarnDBGrid::gridOf(QApplication::focusWidget()), grid);
    grid->setFocus();
    // Moving between the grid's parts raised no further signal: still one entry and no exit.
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(exited.count(), 0);

    box->setFocus();
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(grid->containsFocus());
    grid->frozenView()->setFocus();
    // Coming back through the frozen view counts as a second entry.
    EXPECT_EQ(entered.count(), 2);
    box->setFocus();
    EXPECT_EQ(exited.count(), 2);
}

// --- Copying --------------------------------------------------------------------------

TEST(GridClipboard, CtrlCCopiesTheSelectedRowsAsShown) {
    GridOverPayments g;
    // A non-Latin name checks that such text copies unchanged; the tab inside a name checks that
    // the copy turns it into a space so it does not split the cell.
    g.rows->setData(g.rows->index(0, PaymentRows::kName), QString::fromUtf8("Штукатурка"));
    g.rows->setData(g.rows->index(2, PaymentRows::kFio), "Ivanov\tjr.");
    // Hiding Active and moving FIO to the front show that the copy follows the visible columns in
    // their shown order: six fields per row, FIO first.
    g.grid->columnByField("Active")->setVisible(false);
    g.grid->moveColumn(g.grid->columnByField("FIO"), 0);
    g.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    g.grid->setFocus();
    // Bookmarks are key values, so this selects the rows with IDs 1 and 3.
    g.grid->selectBookmarks({QVariant(1), QVariant(3)});
    QApplication::clipboard()->clear();

    QTest::keyClick(g.grid.get(), Qt::Key_C, Qt::ControlModifier);
    // Each row ends with a newline; Summa goes through its 0.## format and NDate appears as
    // dd.MM.yyyy.
    const QString expected = QString::fromUtf8(
        "Ivanov\t1\tШтукатурка\t100\t01.03.2006\t+\n"
        "Ivanov jr.\t3\tTiles\t40\t31.03.2006\t-\n");
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // selectionText gives the same text without touching the clipboard.
    EXPECT_EQ(g.grid->selectionText(), expected);

    // Without selected rows: the current cell alone.
    g.grid->clearSelectedRows();
    g.grid->setCurrentColumn(g.grid->columnByField("Summa"));
    g.grid->setCurrentRow(1);
    // Cleared again after moving the current row, so only the current cell is copied.
    g.grid->clearSelectedRows();
    EXPECT_EQ(g.grid->selectionText(), "250.5");
    g.grid->copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), "250.5");
}

// --- Drawing over the grid's own drawing ----------------------------------------------

TEST(GridDrawing, AHookPaintsOverTheGridsOwnDrawing) {
    GridOverPayments g;
    const QColor sky(166, 202, 240), own(255, 255, 0);
    // Only Summa cells are taken over; other columns return early and keep the plain drawing.
    g.grid->drawColumnCell = [&](CellDrawInfo& cell) {
        if (cell.column->fieldName() != "Summa")
            return;
        cell.background = own;
        // The grid's own cell is drawn first on the yellow background, then the sky band is laid
        // over it, leaving 3 pixels of yellow above and below.
        cell.grid->drawCellDefault(cell);
        cell.painter->fillRect(cell.rect.adjusted(0, 3, 0, -3), sky);
        // handled tells the grid the cell is done, so its own drawing does not cover the hook's.
        cell.handled = true;
    };
    g.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.grid.get()));
    // Clearing the selection keeps a selected row's highlight out of the sampled pixels.
    g.grid->clearSelectedRows();
    QImage img = g.grid->viewport()->grab().toImage();
    QRect r = g.grid->visualRect(g.grid->model()->index(3, PaymentRows::kSumma));
    ASSERT_TRUE(r.isValid());
    // The centre lies in the sky band, while points one pixel inside the top and bottom edges fall
    // in the 3-pixel yellow margins.
    EXPECT_EQ(img.pixelColor(r.center()), sky);
    EXPECT_EQ(img.pixelColor(r.left() + 2, r.top() + 1), own);
    EXPECT_EQ(img.pixelColor(r.left() + 2, r.bottom() - 1), own);
    // Another column keeps the plain drawing.
    QRect other = g.grid->visualRect(g.grid->model()->index(3, PaymentRows::kFio));
    EXPECT_NE(img.pixelColor(other.left() + 2, other.top() + 1), own);
}
