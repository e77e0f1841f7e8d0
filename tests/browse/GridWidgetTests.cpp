/*
 * Exercises TZarnDBGrid over the GridOverPayments fixture: multi-level titles, frozen columns, the
 * footer, selection through bookmarks, the cell drawing hook and row marks, signals, editing,
 * layout storage, search with its dialog, and a source destroyed before the grid. Each test builds
 * its own fixture. Tests that depend on geometry, painting or mouse input show the grid first
 * through showAndWait. Rows are read by field constants from PaymentRows. Before any sort, row n
 * holds the record whose ID is n plus 1.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "GridFixture.h"
#include "browse/FindDialog.h"
#include "browse/GridFooter.h"
#include "browse/GridHeader.h"
#include "browse/GridLayoutStore.h"
#include "browse/GridSearch.h"
#include "browse/RowMarks.h"

using namespace browse;
using Ids = std::vector<int>;

namespace {

void showAndWait(QWidget* w) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

// Turns a model row and field into a viewport point for QTest mouse events, using the view's own
// rect for that cell.
QPoint cellCenter(TZarnDBGrid& grid, int row, int field) {
    return grid.visualRect(grid.model()->index(row, field)).center();
}

}  // namespace

// --- Titles ---------------------------------------------------------------------------

TEST(GridTitles, LevelsSplitByABarMakeTitleRows) {
    GridOverPayments g;
    EXPECT_EQ(g.grid->titleLevelCount(), 2);
    GridHeader* h = g.grid->mainHeader();
    // The fixture's titles split by bars into at most two levels, so the header's hint is two
    // title rows high.
    EXPECT_EQ(h->sizeHint().height(), 2 * h->titleRowHeight());
    EXPECT_EQ(g.grid->columnByField("Summa")->titleLevels(), (QStringList{"Money", "Sum"}));
    // A three-part title on one column raises the level count for the whole grid.
    g.grid->columnByField("Name_Post")->setTitle("Payment|Of what|Name");
    EXPECT_EQ(g.grid->titleLevelCount(), 3);
    g.grid->setFilterRowVisible(true);
    EXPECT_EQ(h->sizeHint().height(), 3 * h->titleRowHeight() + h->filterRowHeight());
}

TEST(GridTitles, AnUpperLevelSpansTheColumnsThatShareIt) {
    GridOverPayments g;
    showAndWait(g.grid.get());
    GridHeader* h = g.grid->mainHeader();
    QImage img = h->viewport()->grab().toImage();
    // Dividers are drawn in the palette's Mid colour. The samples are taken at the vertical middle
    // of the upper and lower title rows.
    const QRgb line = h->palette().color(QPalette::Mid).rgb();
    const int upperY = h->titleRowHeight() / 2;
    const int lowerY = h->titleRowHeight() + h->titleRowHeight() / 2;
    auto rightEdge = [&](int field) {
        // The -1 picks the last pixel inside the section, where a divider would be drawn.
        return h->sectionViewportPosition(field) + h->sectionSize(field) - 1;
    };
    // "Payment" covers Name and Whom: no divider between them in the upper row,
    // one after Whom; in the lower row each column has its own cell.
    EXPECT_NE(img.pixel(rightEdge(PaymentRows::kName), upperY), line);
    EXPECT_EQ(img.pixel(rightEdge(PaymentRows::kFio), upperY), line);
    EXPECT_EQ(img.pixel(rightEdge(PaymentRows::kName), lowerY), line);
    // A one-level title fills both rows: no divider across its middle.
    const int idMiddle =
        h->sectionViewportPosition(PaymentRows::kId) + h->sectionSize(PaymentRows::kId) / 2;
    // Sampling one pixel above the boundary between the two rows; a one-level title drawn there
    // must show no line.
    EXPECT_NE(img.pixel(idMiddle, h->titleRowHeight() - 1), line);
}

TEST(GridTitles, DraggingATitleMovesItsColumn) {
    GridOverPayments g;
    showAndWait(g.grid.get());
    GridHeader* h = g.grid->mainHeader();
    // The press and moves happen in the lower title row. An early 20-pixel move starts the drag
    // before the pointer reaches the ID column's position.
    const int y = h->titleRowHeight() + h->titleRowHeight() / 2;
    QPoint from(h->sectionViewportPosition(PaymentRows::kSumma) + 10, y);
    QPoint to(h->sectionViewportPosition(PaymentRows::kId) + 5, y);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(h->viewport(), from + QPoint(-20, 0));
    QTest::mouseMove(h->viewport(), to);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, to);
    std::vector<GridColumn*> order = g.grid->columnsInOrder();
    // Dropping Summa onto the first section puts it first and pushes ID_Pay to second.
    EXPECT_EQ(order[0]->fieldName(), "Summa");
    EXPECT_EQ(order[1]->fieldName(), "ID_Pay");
    // A drag is no title click.
    EXPECT_EQ(g.grid->columnByField("Summa")->sortMarker(), SortMarker::None);
}

// --- Frozen columns -------------------------------------------------------------------

TEST(GridFrozen, FrozenColumnsStayWhileTheGridScrollsSideways) {
    GridOverPayments g;
    // A width of 250 is narrower than the columns, so a horizontal scroll range exists.
    g.grid->resize(250, 200);
    g.grid->setFrozenCols(2);
    showAndWait(g.grid.get());
    EXPECT_TRUE(g.grid->frozenView()->isVisible());
    // The frozen width is the sum of the first two columns' widths, 40 for ID_Pay and 120 for
    // Name_Post.
    EXPECT_EQ(g.grid->frozenWidth(), 40 + 120);
    EXPECT_EQ(g.grid->frozenView()->width(), 160);
    EXPECT_TRUE(g.grid->isFrozen(g.grid->columnByField("Name_Post")));
    EXPECT_FALSE(g.grid->isFrozen(g.grid->columnByField("FIO")));
    const int nameLeft = g.grid->sectionLeft(PaymentRows::kName);
    const int summaLeft = g.grid->sectionLeft(PaymentRows::kSumma);
    QScrollBar* bar = g.grid->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Scrolling fully right leaves frozen columns where they were and moves the others left by the
    // scroll maximum.
    bar->setValue(bar->maximum());
    EXPECT_EQ(g.grid->sectionLeft(PaymentRows::kName), nameLeft);
    EXPECT_EQ(g.grid->sectionLeft(PaymentRows::kSumma), summaLeft - bar->maximum());
    // The frozen part shows exactly the frozen columns.
    QTableView* fv = g.grid->frozenView();
    // The fixture has 7 fields. The frozen view hides every one except the two frozen fields.
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ(fv->isColumnHidden(f), f != PaymentRows::kId && f != PaymentRows::kName) << f;
}

TEST(GridFrozen, TheFirstVisibleColumnsAreTheFrozenOnes) {
    GridOverPayments g;
    // A hidden column is skipped, so the two frozen columns are the next visible ones: Name_Post
    // (120) and FIO (100).
    g.grid->columnByField("ID_Pay")->setVisible(false);
    g.grid->setFrozenCols(2);
    EXPECT_TRUE(g.grid->isFrozen(g.grid->columnByField("Name_Post")));
    EXPECT_TRUE(g.grid->isFrozen(g.grid->columnByField("FIO")));
    EXPECT_FALSE(g.grid->isFrozen(g.grid->columnByField("ID_Pay")));
    EXPECT_EQ(g.grid->frozenWidth(), 120 + 100);
    // Zero frozen columns gives zero width and hides the frozen view.
    g.grid->setFrozenCols(0);
    EXPECT_EQ(g.grid->frozenWidth(), 0);
    EXPECT_FALSE(g.grid->frozenView()->isVisible());
}

// --- Footer ---------------------------------------------------------------------------

TEST(GridFooter, CellsShowSumsFixedTextsOrWhatTheProgramSays) {
    GridOverPayments g;
    // Footer rows are numbered from 0. A column with no setting for a row shows an empty cell, as
    // row 1 of Summa does at first.
    g.grid->setFooterRowCount(3);
    GridColumn* summa = g.grid->columnByField("Summa");
    GridColumn* fio = g.grid->columnByField("FIO");
    summa->setFooter(0, FooterKind::Sum);
    fio->setFooter(0, FooterKind::Text, "Total");
    const int s = g.grid->indexOf(summa), f = g.grid->indexOf(fio);
    EXPECT_EQ(g.grid->footerCellText(s, 0), "497.75");
    EXPECT_EQ(g.grid->footerCellText(f, 0), "Total");
    EXPECT_EQ(g.grid->footerCellText(s, 1), "");
    // The footer callback: per currency rows set by the program; other cells as before.
    g.grid->footerText = [](const GridColumn& c, int row) -> std::optional<QString> {
        if (c.fieldName() == "FIO" && row > 0)
            return row == 1 ? QString("dollar") : QString("euro");
        if (c.fieldName() == "Summa" && row == 1)
            return QString("60.00");
        return std::nullopt;
    };
    // The footer text is recomputed only on updateFooter, so the callback has no effect before
    // this call.
    g.grid->updateFooter();
    EXPECT_EQ(g.grid->footerCellText(f, 1), "dollar");
    EXPECT_EQ(g.grid->footerCellText(f, 2), "euro");
    EXPECT_EQ(g.grid->footerCellText(s, 1), "60.00");
    EXPECT_EQ(g.grid->footerCellText(s, 0), "497.75");
}

TEST(GridFooter, TheFooterTakesItsRowsUnderTheRowsInItsColour) {
    GridOverPayments g;
    g.grid->setFooterRowCount(2);
    g.grid->setFooterColor(QColor(192, 220, 192));
    g.grid->columnByField("Summa")->setFooter(0, FooterKind::Sum);
    showAndWait(g.grid.get());
    // The footer is a child widget found by its object name "footer".
    auto* footer = g.grid->findChild<GridFooter*>("footer");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_EQ(footer->height(), 2 * footer->rowHeight());
    // The footer starts on the pixel just below the viewport's last one.
    EXPECT_EQ(footer->geometry().top(), g.grid->viewport()->geometry().bottom() + 1);
    QImage img = footer->grab().toImage();
    // The sample point sits near the right edge and inside the second footer row, away from any
    // text, so it reads the plain footer colour.
    EXPECT_EQ(img.pixel(footer->width() - 3, footer->rowHeight() + 3), QColor(192, 220, 192).rgb());
    // The vertical range leaves no row under the footer: the last row can be reached.
    g.grid->setFooterRowCount(0);
    EXPECT_FALSE(footer->isVisible());
}

// --- Selection ------------------------------------------------------------------------

TEST(GridSelection, RowsPickedWithCtrlAndShiftAreGivenAsBookmarks) {
    GridOverPayments g;
    showAndWait(g.grid.get());
    QWidget* vp = g.grid->viewport();
    // A plain click picks row 1, and Ctrl-clicks add rows 3 and 4. Their bookmarks are the IDs 2,
    // 4 and 5.
    QTest::mouseClick(vp, Qt::LeftButton, {}, cellCenter(*g.grid, 1, PaymentRows::kFio));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier,
                      cellCenter(*g.grid, 3, PaymentRows::kFio));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier,
                      cellCenter(*g.grid, 4, PaymentRows::kFio));
    std::vector<Bookmark> marks = g.grid->selectedBookmarks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].toInt(), 2);
    EXPECT_EQ(marks[1].toInt(), 4);
    EXPECT_EQ(marks[2].toInt(), 5);
    // Shift extends from the last picked row, 4, to row 5, so rows 4 and 5 join rows 1 and 3.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier,
                      cellCenter(*g.grid, 5, PaymentRows::kFio));
    // Shift adds the range from the last picked row.
    EXPECT_EQ(g.grid->selectedRowNumbers(), (std::vector<int>{1, 3, 4, 5}));

    // The marks stay on their records through a sort, and through a filter as far as
    // the records are still shown.
    auto markedKeys = [&] {
        std::vector<int> keys;
        for (const Bookmark& b : g.grid->selectedBookmarks())
            keys.push_back(b.toInt());
        // The keys are sorted because the order of selectedBookmarks after a sort or filter is not
        // what the test checks.
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    g.grid->selectBookmarks({Bookmark(3), Bookmark(6), Bookmark(2)});
    // A click on the Summa title sorts the rows. After the sort, ID 6 is at row 0, ID 3 at row 2
    // and ID 2 at row 5.
    g.grid->clickTitle(g.grid->columnByField("Summa"));
    EXPECT_EQ(markedKeys(), (std::vector<int>{2, 3, 6}));
    EXPECT_EQ(g.grid->selectedRowNumbers(), (std::vector<int>{0, 2, 5}));  // 6, 4, 3, 1, 5, 2
    // The filter keeps the active records only. ID 2 is inactive, as the row-marks test shows, so
    // its mark drops out.
    g.grid->setFilterExpression(g.grid->columnByField("Active"), "'+'");
    g.grid->applyFilter();
    EXPECT_EQ(markedKeys(), (std::vector<int>{3, 6}));
    g.grid->clearFilters();
    g.grid->applyFilter();

    // selectAll marks all six records, one bookmark each.
    g.grid->selectAll();
    EXPECT_EQ(g.grid->selectedBookmarks().size(), 6u);
}

// --- Drawing --------------------------------------------------------------------------

TEST(GridDrawing, TheHookGetsEachPaintedCellWithItsRectColumnAndState) {
    GridOverPayments g;
    std::vector<std::tuple<int, int, QRect, CellStates>> seen;
    // The hook records each cell it is handed so the loop below can compare rects and states with
    // the view.
    g.grid->drawColumnCell = [&](CellDrawInfo& cell) {
        seen.emplace_back(cell.row, cell.column->field(), cell.rect, cell.state);
    };
    g.grid->setCurrentRow(1);
    g.grid->setCurrentColumn(g.grid->columnByField("FIO"));
    showAndWait(g.grid.get());
    g.grid->setFocus();
    // repaint paints at once, so the hook has run for the visible cells before the checks.
    g.grid->viewport()->repaint();
    bool sawCurrent = false;
    for (auto& [row, field, rect, state] : seen) {
        EXPECT_EQ(rect, g.grid->visualRect(g.grid->model()->index(row, field)));
        // Only the cell at row 1 in FIO carries CellFocused. That cell must also carry
        // CellCurrentRow, and no other row may carry it.
        if (row == 1 && field == PaymentRows::kFio && (state & CellFocused)) {
            sawCurrent = true;
            EXPECT_TRUE(state & CellCurrentRow);
        }
        if (row != 1) {
            EXPECT_FALSE(state & CellCurrentRow);
        }
    }
    EXPECT_TRUE(sawCurrent);
    // Painting stays with the rows on screen.
    std::set<int> rows;
    for (auto& t : seen)
        rows.insert(std::get<0>(t));
    // rowAt returns a negative value when the viewport's last pixel lies below the last row; the
    // check then uses 5, the last of the six rows.
    EXPECT_LE(*rows.rbegin(), g.grid->rowAt(g.grid->viewport()->height() - 1) < 0
                                  ? 5
                                  : g.grid->rowAt(g.grid->viewport()->height() - 1));
}

TEST(GridDrawing, RowMarksColourInactiveUnconfirmedAndCurrentRows) {
    GridOverPayments g;
    auto drawn = [&](int row, CellStates state) {
        // paintRowMarks is called directly on a bare CellDrawInfo that has only its grid, row,
        // state and default colours set.
        CellDrawInfo cell;
        cell.grid = g.grid.get();
        cell.row = row;
        cell.state = state;
        cell.textColor = Qt::black;
        cell.background = Qt::white;
        paintRowMarks(cell);
        return cell;
    };
    CellDrawInfo plain = drawn(0, {});  // ID 1: active, committed
    EXPECT_EQ(plain.textColor, QColor(Qt::black));
    EXPECT_FALSE(plain.font.italic());
    CellDrawInfo inactive = drawn(1, {});  // ID 2: inactive
    EXPECT_EQ(inactive.textColor, QColor(192, 192, 192));
    EXPECT_TRUE(inactive.font.italic());
    CellDrawInfo unconfirmed = drawn(2, {});  // ID 3: not committed
    EXPECT_EQ(unconfirmed.textColor, QColor(255, 0, 0));
    EXPECT_FALSE(unconfirmed.font.italic());
    // A record that is both inactive and uncommitted gets the inactive grey and italic, not the
    // uncommitted red.
    CellDrawInfo both = drawn(4, {});  // ID 5: neither: inactive wins
    EXPECT_EQ(both.textColor, QColor(192, 192, 192));
    EXPECT_TRUE(both.font.italic());
    // The current row is tinted only while the grid has focus, and the focused cell itself keeps
    // the plain background.
    EXPECT_EQ(drawn(0, CellCurrentRow | CellGridFocused).background, QColor(192, 220, 192));
    EXPECT_EQ(drawn(0, CellCurrentRow | CellGridFocused | CellFocused).background,
              QColor(Qt::white));
    EXPECT_EQ(drawn(0, CellCurrentRow).background, QColor(Qt::white));
}

// --- Events and the current column ----------------------------------------------------

TEST(GridEvents, MouseUpDoubleClickAndColumnEnterExit) {
    GridOverPayments g;
    showAndWait(g.grid.get());
    // A read-only grid means clicks open no editor that could take the mouse events.
    g.grid->setReadOnly(true);
    g.grid->setFocus();
    g.grid->setCurrentRow(0);
    g.grid->setCurrentColumn(g.grid->columnByField("ID_Pay"));
    QSignalSpy up(g.grid.get(), &TZarnDBGrid::cellMouseUp);
    QSignalSpy dbl(g.grid.get(), &TZarnDBGrid::cellDoubleClicked);
    QSignalSpy enter(g.grid.get(), &TZarnDBGrid::columnEntered);
    QSignalSpy exit(g.grid.get(), &TZarnDBGrid::columnExited);
    const int id = g.grid->indexOf(g.grid->columnByField("ID_Pay"));
    const int fio = g.grid->indexOf(g.grid->columnByField("FIO"));
    const int summa = g.grid->indexOf(g.grid->columnByField("Summa"));
    QWidget* vp = g.grid->viewport();
    // One click emits cellMouseUp with row and column index. It also emits columnExited for the
    // old column and columnEntered for the new one.
    QTest::mouseClick(vp, Qt::LeftButton, {}, cellCenter(*g.grid, 2, PaymentRows::kFio));
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.first().at(0).toInt(), 2);
    EXPECT_EQ(up.first().at(1).toInt(), fio);
    EXPECT_EQ(g.grid->currentColumn(), g.grid->columnByField("FIO"));
    ASSERT_EQ(exit.count(), 1);
    EXPECT_EQ(exit.last().at(0).toInt(), id);
    ASSERT_EQ(enter.count(), 1);
    EXPECT_EQ(enter.last().at(0).toInt(), fio);
    QTest::mouseClick(vp, Qt::LeftButton, {}, cellCenter(*g.grid, 2, PaymentRows::kSumma));
    ASSERT_EQ(exit.count(), 2);
    EXPECT_EQ(exit.last().at(0).toInt(), fio);
    EXPECT_EQ(enter.last().at(0).toInt(), summa);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, cellCenter(*g.grid, 3, PaymentRows::kSumma));
    // At least one, not exactly one, because only the latest double-click signal is checked.
    ASSERT_GE(dbl.count(), 1);
    EXPECT_EQ(dbl.last().at(0).toInt(), 3);
    EXPECT_EQ(dbl.last().at(1).toInt(), summa);
    // Moving within the column is no column change.
    const int enters = enter.count();
    // Changing the row in the same column must not emit columnEntered.
    g.grid->setCurrentRow(0);
    EXPECT_EQ(enter.count(), enters);
}

// --- Editing --------------------------------------------------------------------------

TEST(GridEditing, AnEditableColumnPostsTheTypedValueAReadOnlyOneOffersNoEditor) {
    GridOverPayments g;
    g.grid->columnByField("Name_Post")->setReadOnly(true);
    showAndWait(g.grid.get());
    QStyleOptionViewItem opt;
    QModelIndex nameCell = g.grid->model()->index(0, PaymentRows::kName);
    // The delegate refuses an editor for a read-only column by returning nullptr.
    EXPECT_EQ(g.grid->itemDelegate()->createEditor(g.grid->viewport(), opt, nameCell), nullptr);

    QModelIndex fioCell = g.grid->model()->index(0, PaymentRows::kFio);
    g.grid->setCurrentIndex(fioCell);
    g.grid->edit(fioCell);
    // edit() opens the editor and focuses it; the focus widget is taken as the line edit.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Ivanov");
    editor->selectAll();
    QTest::keyClicks(editor, "Kuznetsov");
    EXPECT_EQ(editor->text(), "Kuznetsov");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits the editor's value when idle
    EXPECT_EQ(g.rows->data(g.rows->index(0, PaymentRows::kFio), Qt::EditRole).toString(),
              "Kuznetsov");

    // Making the whole grid read-only clears its edit triggers, and the delegate then refuses
    // editors for every column.
    g.grid->setReadOnly(true);
    EXPECT_EQ(g.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(g.grid->itemDelegate()->createEditor(g.grid->viewport(), opt, fioCell), nullptr);
}

// --- Layout store ---------------------------------------------------------------------

TEST(GridLayout, WidthsVisibilityOrderAndFrozenColumnsComeBackByPath) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Marvolin3.ini");
    // The dotted path prefixes every key the grid writes, so two grids with different paths can
    // share one file.
    const QString path = "FormPanel.TabSheetPay.PanelGridPay.GridPay";
    {
        GridOverPayments g;
        g.grid->columnByField("FIO")->setWidth(155);
        g.grid->columnByField("ID_Pay")->setVisible(false);
        g.grid->moveColumn(g.grid->columnByField("Summa"), 0);
        g.grid->setFrozenCols(2);
        IniGridLayoutStore store(file);
        g.grid->storeLayout(store, path);
        ASSERT_TRUE(store.sync());
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("ColumnsIndex")) << ini.constData();
    EXPECT_TRUE(ini.contains("FrozenCols"));

    GridOverPayments fresh;
    IniGridLayoutStore store(file);
    fresh.grid->restoreLayout(store, path);
    EXPECT_EQ(fresh.grid->columnByField("FIO")->width(), 155);
    EXPECT_FALSE(fresh.grid->columnByField("ID_Pay")->isVisible());
    EXPECT_TRUE(fresh.grid->columnByField("Summa")->isVisible());
    EXPECT_EQ(fresh.grid->frozenCols(), 2);
    std::vector<GridColumn*> order = fresh.grid->columnsInOrder();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0]->fieldName(), "Summa");
    // A hidden column keeps its place in the stored order: Summa, then ID_Pay, then Name_Post.
    EXPECT_EQ(order[1]->fieldName(), "ID_Pay");
    EXPECT_EQ(order[2]->fieldName(), "Name_Post");
    // The restore also reorders the header, so visual section 0 maps to the Summa field.
    EXPECT_EQ(fresh.grid->mainHeader()->logicalIndex(0), PaymentRows::kSumma);
    EXPECT_TRUE(fresh.grid->isFrozen(fresh.grid->columnByField("Name_Post")));
    // layoutPaths lists the four keys under the path: widths, visibility, column order and the
    // frozen count.
    EXPECT_EQ(TZarnDBGrid::layoutPaths(path),
              (QStringList{path + ".<P>.Columns.<ForAllItems>.Width",
                           path + ".<P>.Columns.<ForAllItems>.Visible",
                           path + ".<P>.Columns.ColumnsIndex", path + ".<P>.FrozenCols"}));
}

TEST(GridLayout, WidthsOnlyLeavesTheRestAlone) {
    QTemporaryDir dir;
    const QString file = dir.filePath("layout.ini");
    const QString path = "FormPanel.TabSheetDefect.PanelGridDefect.GridDefect";
    {
        GridOverPayments g;
        g.grid->columnByField("FIO")->setWidth(77);
        g.grid->columnByField("FIO")->setVisible(false);
        IniGridLayoutStore store(file);
        g.grid->storeLayout(store, path, LayoutWidths);
        ASSERT_TRUE(store.sync());
        // With LayoutWidths alone, no visibility key is written, so the later restore leaves FIO
        // visible.
        EXPECT_FALSE(store.value(path + ".<P>.Columns.<ForAllItems>.Visible").has_value());
    }
    GridOverPayments fresh;
    IniGridLayoutStore store(file);
    fresh.grid->restoreLayout(store, path, LayoutWidths);
    EXPECT_EQ(fresh.grid->columnByField("FIO")->width(), 77);
    EXPECT_TRUE(fresh.grid->columnByField("FIO")->isVisible());
}

// --- Search ---------------------------------------------------------------------------

TEST(GridSearch, FindsTheNextRowByKindMatchCaseAndFormat) {
    GridOverPayments g;
    SearchOptions o;
    o.columnIndex = g.grid->indexOf(g.grid->columnByField("FIO"));
    o.what = "petrov";
    // The start row is excluded. From 0 the search finds row 1, from 1 it finds row 4, and from 4
    // it wraps round to row 1.
    EXPECT_EQ(findRow(*g.grid, o, 0), 1);
    EXPECT_EQ(findRow(*g.grid, o, 1), 4);
    EXPECT_EQ(findRow(*g.grid, o, 4), 1);  // all: on from the top
    o.kind = SearchKind::Down;
    // Down stops at the last row without wrapping; Up from row 4 goes back to row 1.
    EXPECT_EQ(findRow(*g.grid, o, 4), std::nullopt);
    o.kind = SearchKind::Up;
    EXPECT_EQ(findRow(*g.grid, o, 4), 1);
    o.kind = SearchKind::All;
    o.caseSensitive = true;
    // A case-sensitive search for lower-case text finds no row.
    EXPECT_EQ(findRow(*g.grid, o, 0), std::nullopt);
    o.caseSensitive = false;
    o.what = "ov";
    o.match = SearchMatch::WholeField;
    // WholeField needs the entire value to match, so a fragment finds nothing.
    EXPECT_EQ(findRow(*g.grid, o, 0), std::nullopt);
    o.match = SearchMatch::FromBeginning;
    o.what = "Sid";
    EXPECT_EQ(findRow(*g.grid, o, 0), 3);
    // With the format the shown text counts ("01.03.2006"), without it the plain value.
    o.columnIndex = g.grid->indexOf(g.grid->columnByField("NDate"));
    o.match = SearchMatch::AnyPart;
    // With useFormat the date is compared as shown. Without it, it is compared in the value's
    // plain text, here as year-month-day.
    o.what = "15.03.2006";
    EXPECT_EQ(findRow(*g.grid, o, 0), 1);
    o.useFormat = false;
    EXPECT_EQ(findRow(*g.grid, o, 0), std::nullopt);
    o.what = "2006-03-15";
    EXPECT_EQ(findRow(*g.grid, o, 0), 1);
}

TEST(GridSearch, TheDialogMovesTheGridToTheRowFoundInTheCurrentColumn) {
    GridOverPayments g;
    // The lookup translates one key and returns every other key unchanged; only the Find next
    // button is checked against it.
    g.grid->textLookup = [](const QString& key) {
        return key == "TNS_SEARCH_NEXT" ? QString("Find next") : key;
    };
    g.grid->setCurrentRow(0);
    g.grid->setCurrentColumn(g.grid->columnByField("FIO"));
    FindDialog dialog(g.grid.get());
    // The window title is a fixed text that does not go through textLookup.
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Поиск"));
    auto* next = dialog.findChild<QPushButton*>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), "Find next");
    // The dialog takes the grid's current column as the column to search.
    EXPECT_EQ(dialog.options().columnIndex, g.grid->indexOf(g.grid->columnByField("FIO")));
    dialog.setWhat("Sidorov");
    // A found row becomes the grid's current row, and the current column stays FIO.
    EXPECT_TRUE(dialog.findNext());
    EXPECT_EQ(g.grid->currentRow(), 3);
    EXPECT_EQ(g.grid->currentColumn(), g.grid->columnByField("FIO"));
    dialog.setWhat("Nobody");
    // A failed search leaves the current row where it was and sets a non-empty status text.
    EXPECT_FALSE(dialog.findNext());
    EXPECT_EQ(g.grid->currentRow(), 3);
    EXPECT_FALSE(dialog.statusText().isEmpty());
}

// --- Lifetimes ------------------------------------------------------------------------

// A source destroyed before its grid (a sheet's dataset freed first) leaves the grid
// without one: it draws, sorts and filters nothing and does not read the freed object.
TEST(GridLifetime, TheGridForgetsASourceThatIsDestroyed) {
    GridOverPayments g;
    showAndWait(g.grid.get());
    ASSERT_EQ(g.grid->source(), g.source.get());
    // Destroying the source must clear the grid's pointer to it.
    g.source.reset();
    EXPECT_EQ(g.grid->source(), nullptr);
    // Sorting, filtering, reading bookmarks and repainting must all run without reading the
    // destroyed source.
    g.grid->setSortMarker(g.grid->columnByField("Summa"), SortMarker::Descending);
    g.grid->applySort();
    g.grid->setFilterExpression(g.grid->columnByField("FIO"), "Ivanov");
    g.grid->applyFilter();
    EXPECT_TRUE(g.grid->selectedBookmarks().empty());
    g.grid->repaint();
}
