/*
 * Tests lookup columns, whose cells hold a key into a second model and show that model's text, and
 * the edit button a column can have. Measurements builds a grid over four measurement rows with a
 * lookup from the IParameter column into a three-row parameter list; editCell opens a cell's
 * CellEditor so tests can reach its drop-down list, its button and its plain editor. The tests
 * check shown texts, the value written back on a choice, the lookupDroppedDown, lookupChosen and
 * editButtonClicked signals, and that a read-only lookup column gives no editor.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include "browse/CellEditor.h"
#include "browse/GridSource.h"
#include "browse/ZarnDBGrid.h"

using namespace browse;

namespace {

// Measurements of a plan element: the parameter is a key into the parameter list.
struct Measurements {
    // Column indexes of the rows model.
    static constexpr int kId = 0, kParameter = 1, kValue = 2;
    // Both models are held by value and declared before source and grid, so they outlive the
    // objects that point at them.
    QStandardItemModel rows{0, 3};
    QStandardItemModel parameters{0, 2};
    std::unique_ptr<ModelGridSource> source;
    std::unique_ptr<TZarnDBGrid> grid;
    // Non-owning pointers to columns returned by addColumn, kept for tests that change them.
    GridColumn* parameter = nullptr;
    GridColumn* value = nullptr;

    static QStandardItem* item(const QVariant& v) {
        auto* i = new QStandardItem;
        i->setData(v, Qt::EditRole);
        return i;
    }

    Measurements() {
        rows.setHorizontalHeaderLabels({"ID_ExplicParam", "IParameter", "Value_ExplicParam"});
        // The key is a decimal in one row: it still finds its list row.
        const QVariant keys[] = {2, QVariant(), 9, 1.0};
        // Row r gets ID r+1, the key keys[r] and the value 1.5*(r+1), so row 2 holds 4.5.
        for (int r = 0; r < 4; ++r)
            rows.appendRow({item(r + 1), item(keys[r]), item(1.5 * (r + 1))});
        parameters.setHorizontalHeaderLabels({"ID_Parameter", "Name_Parameter"});
        parameters.appendRow({item(1), item("Length")});
        parameters.appendRow({item(2), item("Area")});
        parameters.appendRow({item(3), item("Volume")});
        source = std::make_unique<ModelGridSource>(&rows);
        source->setKeyField(kId);
        grid = std::make_unique<TZarnDBGrid>();
        grid->addColumn("ID_ExplicParam", "No", 40);
        parameter = grid->addColumn("IParameter", "Parameter", 120);
        value = grid->addColumn("Value_ExplicParam", "Value", 100);
        // The list model, then its key column 0 and its text column 1: key 2 shows Area.
        parameter->setLookup(ColumnLookup{&parameters, 0, 1});
        grid->setSource(source.get());
        grid->resize(400, 200);
    }

    CellEditor* editCell(int row, int field) {
        QModelIndex i = grid->model()->index(row, field);
        // Moving the current index closes an editor already open; the DeferredDelete pass destroys
        // it now, so findChild below finds only the new editor.
        grid->setCurrentIndex(i);  // closes an open editor
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        grid->edit(i);
        // findChild searches all descendants, so the editor is found wherever under the grid it is
        // parented; null means the cell gave no editor.
        return grid->findChild<CellEditor*>();
    }
};

}  // namespace

TEST(GridLookup, ACellShowsTheTextOfItsKey) {
    Measurements m;
    // Row 0 key 2 shows Area, row 1's null key and row 2's key 9 show nothing, and row 3's key 1.0
    // matches ID 1 and shows Length.
    const char* shown[] = {"Area", "", "", "Length"};  // a null key, a key not in the list
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(m.grid->cellText(r, m.parameter), shown[r]) << "row " << r;
    // The list's texts change: the cells follow.
    m.parameters.setData(m.parameters.index(1, 1), "Surface");
    // Renaming the list entry for key 2 changes the cell's text with no refresh call.
    EXPECT_EQ(m.grid->cellText(0, m.parameter), "Surface");
    m.parameter->setLookup(std::nullopt);
    // With the lookup removed the raw key shows as plain text.
    EXPECT_EQ(m.grid->cellText(0, m.parameter), "2");
}

TEST(GridLookup, ChoosingARowOfTheDropDownWritesItsKeyAndTellsTheGrid) {
    Measurements m;
    m.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m.grid.get()));
    QSignalSpy dropped(m.grid.get(), &TZarnDBGrid::lookupDroppedDown);
    QSignalSpy chosen(m.grid.get(), &TZarnDBGrid::lookupChosen);
    CellEditor* editor = m.editCell(0, Measurements::kParameter);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->list(), nullptr);
    // A lookup column without setEditButton has no button.
    EXPECT_EQ(editor->button(), nullptr);
    EXPECT_EQ(editor->list()->currentText(), "Area");
    // The drop-down lists all three parameter rows.
    EXPECT_EQ(editor->list()->count(), 3);

    editor->list()->showPopup();
    ASSERT_EQ(dropped.count(), 1);
    // The signals carry the column's index in the grid as their first argument.
    EXPECT_EQ(dropped.first().at(0).toInt(), m.grid->indexOf(m.parameter));
    editor->list()->hidePopup();

    // Down moves from the list's second row to its third, choosing key 3; the choice is written at
    // once, with no Return.
    QTest::keyClick(editor->list(), Qt::Key_Down);  // Area -> Volume
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().at(0).toInt(), m.grid->indexOf(m.parameter));
    // The second argument of lookupChosen is the chosen row's key.
    EXPECT_EQ(chosen.first().at(1).toInt(), 3);
    // The key is in the field when the grid tells.
    EXPECT_EQ(m.rows.index(0, Measurements::kParameter).data(Qt::EditRole).toInt(), 3);
    EXPECT_EQ(m.grid->cellText(0, m.parameter), "Volume");

    // A row whose key is null starts with nothing chosen.
    CellEditor* second = m.editCell(1, Measurements::kParameter);
    ASSERT_NE(second, nullptr);
    // An index of -1 means no list row is chosen, and value() stays null instead of taking the
    // first key.
    EXPECT_EQ(second->list()->currentIndex(), -1);
    EXPECT_TRUE(second->value().isNull());
}

TEST(GridLookup, AReadOnlyLookupColumnOffersNoDropDown) {
    Measurements m;
    m.parameter->setReadOnly(true);
    QStyleOptionViewItem opt;
    QModelIndex cell = m.grid->model()->index(0, Measurements::kParameter);
    // Called straight on the delegate without showing the grid: a read-only lookup column gives no
    // editor at all.
    EXPECT_EQ(m.grid->itemDelegate()->createEditor(m.grid->viewport(), opt, cell), nullptr);
}

TEST(GridEditButton, TheEllipsisAndCtrlEnterRaiseEditButtonClicked) {
    Measurements m;
    // Value and Parameter get an edit button; the ID column does not.
    m.value->setEditButton(true);
    m.parameter->setEditButton(true);
    m.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m.grid.get()));
    QSignalSpy clicked(m.grid.get(), &TZarnDBGrid::editButtonClicked);
    const int valueIndex = m.grid->indexOf(m.value);

    // A plain value column keeps the editor of its type, with the button beside it.
    CellEditor* editor = m.editCell(2, Measurements::kValue);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->button(), nullptr);
    // Value holds doubles, so its plain editor is a spin box, starting at 4.5 for row 2.
    auto* number = qobject_cast<QDoubleSpinBox*>(editor->plainEditor());
    ASSERT_NE(number, nullptr);
    EXPECT_DOUBLE_EQ(number->value(), 4.5);
    // Clicking the button only raises the signal; the spin box stays open, and its edit is still
    // committed by Return below.
    QTest::mouseClick(editor->button(), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.last().at(0).toInt(), valueIndex);
    number->setValue(7.25);
    QTest::keyClick(number, Qt::Key_Return);
    // processEvents lets the committed edit reach the model before it is read.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(m.rows.index(2, Measurements::kValue).data(Qt::EditRole).toDouble(), 7.25);

    // Ctrl+Enter on a cell of a column with a button, not on one without.
    m.grid->setFocus();
    m.grid->setCurrentIndex(m.grid->model()->index(1, Measurements::kValue));
    // Ctrl+Return on the grid raises editButtonClicked only where the current column has a button:
    // the ID column adds no signal.
    QTest::keyClick(m.grid.get(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.last().at(0).toInt(), valueIndex);
    m.grid->setCurrentIndex(m.grid->model()->index(1, Measurements::kId));
    QTest::keyClick(m.grid.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicked.count(), 2);

    // A lookup column with a button has both.
    CellEditor* lookup = m.editCell(3, Measurements::kParameter);
    ASSERT_NE(lookup, nullptr);
    ASSERT_NE(lookup->list(), nullptr);
    ASSERT_NE(lookup->button(), nullptr);
    QTest::mouseClick(lookup->button(), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 3);
    EXPECT_EQ(clicked.last().at(0).toInt(), m.grid->indexOf(m.parameter));
}

TEST(GridLookup, AColumnOfTextsShowsThemAndWritesTheChosenText) {
    // The field holds the parameter's name itself, as a lookup field of a dataset does.
    Measurements m;
    // The rows now hold names instead of keys, one of them, Weight, absent from the list, and one
    // empty.
    for (int r = 0; r < 4; ++r)
        m.rows.setData(m.rows.index(r, Measurements::kParameter),
                       QStringList{"Area", "", "Weight", "Length"}[r]);
    // The fourth argument true makes the column hold texts: cells show the field as it is and a
    // choice writes the list's text.
    m.parameter->setLookup(ColumnLookup{&m.parameters, 0, 1, true});
    const char* shown[] = {"Area", "", "Weight", "Length"};  // as they are, even unknown ones
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(m.grid->cellText(r, m.parameter), shown[r]) << "row " << r;
    m.grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m.grid.get()));
    QSignalSpy chosen(m.grid.get(), &TZarnDBGrid::lookupChosen);
    CellEditor* editor = m.editCell(3, Measurements::kParameter);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->list()->currentText(), "Length");
    // Down from Length, the list's first row, goes to Area, so the field gets the text Area.
    QTest::keyClick(editor->list(), Qt::Key_Down);  // Length -> Area
    EXPECT_EQ(m.rows.index(3, Measurements::kParameter).data().toString(), "Area");
    ASSERT_EQ(chosen.count(), 1);
    // lookupChosen still reports the chosen list row's key, 2, not its text.
    EXPECT_EQ(chosen.first().at(1).toInt(), 2);  // the chosen row's key
}
