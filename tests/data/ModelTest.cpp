/*
 * Tests DatasetModel, the Qt item model over a dataset. It shows rows and columns with the
 * dataset's display formats and labels, turns dataset changes into the matching insert, remove,
 * data-changed and reset signals, and passes edits and cursor moves made through the model back to
 * the dataset. Model rows count from 0 while the dataset's recNo counts from 1.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TestTables.h"
#include "data/DatasetModel.h"

namespace {

using namespace testdata;

std::unique_ptr<data::MemTable> works() {
    return table({{"Name_Post", ColumnType::Text}, {"Summa", ColumnType::Decimal}},
                 {{T("walls"), D(100.256)}, {T("floor"), D(50)}, {T("roof"), N()}});
}

TEST(DatasetModel, ShowsRowsFieldsAndFormats) {
    auto t = works();
    t->setDisplayFormat("Summa", "0.##");
    t->field("Summa").setDisplayLabel("Sum");
    data::DatasetModel m(t.get());
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Sum");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, data::DatasetModel::FieldNameRole).toString(),
              "Summa");
    // The display role applies "0.##", so 100.256 shows as 100.26, while EditRole keeps the raw
    // number; a null gives an invalid QVariant there and IsNullRole true.
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "100.26");
    EXPECT_DOUBLE_EQ(m.data(m.index(0, 1), Qt::EditRole).toDouble(), 100.256);
    EXPECT_FALSE(m.data(m.index(2, 1), Qt::EditRole).isValid());  // null
    EXPECT_TRUE(m.data(m.index(2, 1), data::DatasetModel::IsNullRole).toBool());
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "floor");
    // Number columns align right and text columns left; a column of Unknown type aligns each cell
    // by the value it holds.
    EXPECT_EQ(m.data(m.index(1, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(m.data(m.index(1, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft, Qt::AlignLeft);
    // A column of unknown type (an expression of a view) aligns as its values.
    auto e = table({{"Expr", ColumnType::Unknown}}, {{D(1.5)}, {T("+")}});
    data::DatasetModel em(e.get());
    EXPECT_EQ(em.data(em.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(em.data(em.index(1, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft,
              Qt::AlignLeft);
}

TEST(DatasetModel, ReportsChangesOfTheDataset) {
    auto t = works();
    data::DatasetModel m(t.get());
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy current(&m, &data::DatasetModel::currentRowChanged);

    // currentRowChanged carries the 0-based row, so one step from the first row reports 1.
    t->next();
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.takeFirst().at(0).toInt(), 1);

    // rowsInserted carries parent, first and last, so at(1) is the first new row; an edit to the
    // buffer fires dataChanged for that row before the post.
    t->insert();  // a new row before row 1
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.takeFirst().at(1).toInt(), 1);
    EXPECT_EQ(m.rowCount(), 4);
    t->field("Name_Post").setAsString("door");
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "door");  // the edit buffer shows at once
    t->post();
    t->deleteRecord();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.takeFirst().at(1).toInt(), 1);
    EXPECT_EQ(m.rowCount(), 3);

    // Filtering resets the model rather than removing rows one by one.
    t->setColumnFilter("Name_Post", "'roof'");
    EXPECT_GE(reset.count(), 1);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "roof");

    reset.clear();
    t->close();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(DatasetModel, DisabledControlsSendOneResetAtTheEnd) {
    auto t = works();
    data::DatasetModel m(t.get());
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy current(&m, &data::DatasetModel::currentRowChanged);
    // disableControls nests: the first enableControls only lowers the count and sends nothing, the
    // second sends one reset and one current-row signal for everything in between.
    t->disableControls();
    t->disableControls();
    t->next();
    t->last();
    t->setSort("Name_Post DESC");
    t->enableControls();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(current.count(), 0);
    t->enableControls();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "walls");
}

TEST(DatasetModel, EditingThroughTheModelAndMovingTheCursor) {
    auto t = works();
    data::DatasetModel m(t.get());
    // Model row 2 is dataset row 3; setData on row 0 moves the cursor to row 1 and leaves the
    // dataset in Edit with the text converted, so the post is up to the caller.
    EXPECT_TRUE(m.setCurrentRow(2));
    EXPECT_EQ(t->recNo(), 3);
    EXPECT_TRUE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.setData(m.index(0, 1), QStringLiteral("12.5")));
    EXPECT_EQ(t->recNo(), 1);
    EXPECT_EQ(t->state(), data::State::Edit);
    t->post();
    EXPECT_DOUBLE_EQ(t->field("Summa").asFloat(), 12.5);
    // A read-only field removes the editable flag from its cells.
    t->setFieldReadOnly("Name_Post", true);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

}  // namespace
