/*
 * Tests value lists and the dataset grid against a temporary database file of payments.
 * valueListStatement wraps a sheet statement as a subquery grouped by one field and puts single
 * quotes around each value; readValueList runs it with the master parameter. The other tests drive
 * TZarnDBGrid over a ModelGridSource or a DatasetGridSource. They cover filter cells filled on
 * entering a text column, sorting by title clicks, bookmarks kept across a filter, edits posted
 * when the row is left, Ctrl+Delete, lookup drop-downs and footer rows. Each test builds its own
 * PaymentsDatabase, so no test sees another's changes.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <filesystem>

#include "browse/CellEditor.h"
#include "browse/DatasetGridSource.h"
#include "browse/GridHeader.h"
#include "browse/ValueList.h"
#include "browse/ZarnDBGrid.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/Helpers.h"
#include "data/MemTable.h"
#include "jet/Connection.h"

using namespace browse;

namespace {

// Ends in "\r\n;" and takes the master parameter :ID_Object. Both the value lists and the datasets
// below are built over it.
const QString kSheetStatement =
    "select * from PayView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;";

// A database with the payments of two objects; the value lists of object 15 must not
// see the names of object 16.
class PaymentsDatabase {
public:
    PaymentsDatabase() {
        // The process id and a counter make each file name unique, both across test processes and
        // across fixtures within one process. Any leftover file is removed before the new one is
        // created.
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("browse_valuelist_" + std::to_string(::getpid()) + "_" +
                 std::to_string(++counter) + ".db");
        std::filesystem::remove(path_);
        connection =
            jet::Connection::open(path_.string(), jet::Connection::OpenMode::ReadWriteCreate);
        connection->execute(
            "create table PayView (ID_Pay counter primary key, ID_Object integer, FIO text(50), "
            "Summa double)");
        struct Row {
            int object;
            const char* fio;
            double summa;
        };
        // The counter gives IDs 1 to 6 in this order. Object 15 owns IDs 1, 2, 3, 4 and 6: Ivanov
        // twice, one null name and one name with a quote inside. Object 16 owns only ID 5.
        const Row rows[] = {{15, "Ivanov", 100}, {15, "Petrov", 20},  {15, "Ivanov", 30},
                            {15, nullptr, 5},    {16, "Sidorov", 70}, {15, "O'Brien", 1}};
        for (const Row& r : rows) {
            // A null fio pointer is stored as a database null, not as empty text.
            connection->execute("insert into PayView (ID_Object, FIO, Summa) values (:o, :f, :s)",
                                {{"o", jet::Value::integer(r.object)},
                                 {"f", r.fio ? jet::Value::text(r.fio) : jet::Value::null()},
                                 {"s", jet::Value::real(r.summa)}});
        }
    }
    ~PaymentsDatabase() {
        // The connection is closed first so the file is no longer open when it is removed.
        connection.reset();
        std::filesystem::remove(path_);
    }
    std::unique_ptr<jet::Connection> connection;

private:
    std::filesystem::path path_;
};

}  // namespace

TEST(ValueList, TheStatementGroupsTheSheetStatementByTheFieldWithQuotes) {
    // The result is "select  " with two spaces, then the quoted field under its own name, then the
    // statement with its ";" swapped for " )". The "\r\n" that came before the ";" is kept.
    EXPECT_EQ(valueListStatement(kSheetStatement, "FIO"),
              "select  \"'\" + FIO + \"'\" as FIO from ( select * from PayView\r\n"
              "where ID_Object = :ID_Object and\r\n1=1\r\n ) group by FIO;");
    // A statement without terminator is taken whole.
    EXPECT_EQ(valueListStatement("select * from Persons where\r\n1=1", "Name_PersonStatus"),
              "select  \"'\" + Name_PersonStatus + \"'\" as Name_PersonStatus from ( select * from "
              "Persons where\r\n1=1 ) group by Name_PersonStatus;");
}

TEST(ValueList, OnlyTheTerminatingSemicolonIsTakenOut) {
    // A ";" inside a quoted constant or a bracketed name belongs to the statement.
    EXPECT_EQ(valueListStatement("select * from V where Note <> \"a;b\" and [x;y] = 1\r\n;", "FIO"),
              "select  \"'\" + FIO + \"'\" as FIO from ( select * from V where Note <> \"a;b\" "
              "and [x;y] = 1\r\n ) group by FIO;");
    // The same holds for a single-quoted constant, and for a ";" with no line break before it.
    EXPECT_EQ(valueListStatement("select * from V where Note = 'c;d';", "FIO"),
              "select  \"'\" + FIO + \"'\" as FIO from ( select * from V where Note = 'c;d' ) "
              "group by FIO;");
}

TEST(ValueList, RunsWithTheMasterParameterAndGivesQuotedDistinctValues) {
    PaymentsDatabase db;
    // The null name gives no entry, and the two Ivanov rows give one. The values are sorted
    // because the grouped query fixes no order. O'Brien comes back with its quote doubled.
    QStringList values = readValueList(*db.connection, valueListStatement(kSheetStatement, "FIO"),
                                       {{"ID_Object", jet::Value::integer(15)}});
    values.sort();
    EXPECT_EQ(values, (QStringList{"'Ivanov'", "'O''Brien'", "'Petrov'"}));
    QStringList other = readValueList(*db.connection, valueListStatement(kSheetStatement, "FIO"),
                                      {{"ID_Object", jet::Value::integer(16)}});
    // With the parameter set to 16, only that object's single name is seen.
    EXPECT_EQ(other, (QStringList{"'Sidorov'"}));
}

TEST(ValueList, EnteringATextColumnFillsItsFilterCellAndAPickedValueFilters) {
    PaymentsDatabase db;
    // Built by hand from the query rows: FIO as text, the other columns as doubles, and null cells
    // left as empty items.
    QStandardItemModel rows(0, 3);
    rows.setHorizontalHeaderLabels({"ID_Pay", "FIO", "Summa"});
    jet::Result r =
        db.connection->query("select ID_Pay, FIO, Summa from PayView where ID_Object = 15");
    for (const auto& row : r.rows) {
        QList<QStandardItem*> items;
        for (int k = 0; k < 3; ++k) {
            auto* item = new QStandardItem;
            if (!row[k].isNull())
                item->setData(k == 1 ? QVariant(QString::fromStdString(row[k].toText()))
                                     : QVariant(row[k].toDouble()),
                              Qt::EditRole);
            items << item;
        }
        rows.appendRow(items);
    }
    ModelGridSource source(&rows);
    // Only FIO is marked as text. Summa keeps its default kind and, as checked below, gets no
    // list.
    source.setFieldKind(1, FieldKind::Text);
    // The list source carries the connection, the sheet statement and the parameter, so the list
    // holds only object 15's names.
    source.setValueListSource(ValueListSource{
        db.connection.get(), kSheetStatement, {{"ID_Object", jet::Value::integer(15)}}});
    TZarnDBGrid grid;
    grid.setSource(&source);
    grid.setFilterRowVisible(true);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentRow(0);
    grid.setCurrentColumn(grid.columnByField("Summa"));
    EXPECT_TRUE(grid.valueList(grid.columnByField("Summa")).isEmpty());  // numbers get no list
    grid.setCurrentColumn(grid.columnByField("FIO"));
    QStringList list = grid.valueList(grid.columnByField("FIO"));
    list.sort();
    EXPECT_EQ(list, (QStringList{"'Ivanov'", "'O''Brien'", "'Petrov'"}));
    // The filter cell at index 1 belongs to FIO, the second field of the model.
    QComboBox* cell = grid.mainHeader()->filterCell(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->count(), 3);
    const int ivanov = cell->findText("'Ivanov'");
    ASSERT_GE(ivanov, 0);
    cell->setCurrentIndex(ivanov);
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's pick
    // would send it.
    emit cell->activated(ivanov);
    EXPECT_EQ(grid.columnByField("FIO")->filterExpression(), "'Ivanov'");
    // The two Ivanov rows of object 15 remain.
    EXPECT_EQ(source.model()->rowCount(), 2);
    // A value with a quote inside filters too, as the list gives it.
    const int brien = cell->findText("'O''Brien'");
    ASSERT_GE(brien, 0);
    cell->setCurrentIndex(brien);
    emit cell->activated(brien);
    EXPECT_EQ(grid.columnByField("FIO")->filterExpression(), "'O''Brien'");
    // The quoted value, passed on just as the list gives it, matches the single O'Brien row.
    EXPECT_EQ(source.model()->rowCount(), 1);
    // Leaving the column closes the list.
    grid.setCurrentColumn(grid.columnByField("Summa"));
    EXPECT_EQ(cell->count(), 0);
}

TEST(DatasetGrid, TheGridSortsFiltersAndMarksTheRowsOfADataset) {
    PaymentsDatabase db;
    data::Dataset ds;
    ds.setConnection(db.connection.get());
    ds.setCommandText(kSheetStatement);
    ds.setParam("ID_Object", jet::Value::integer(15));
    ds.setKeyFields("ID_Pay");
    ASSERT_TRUE(ds.open());
    // The five rows of object 15.
    ASSERT_EQ(ds.rowCount(), 5);
    DatasetGridSource source(&ds);
    TZarnDBGrid grid;
    grid.setSource(&source);
    grid.setFilterRowVisible(true);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto ids = [&] {
        std::vector<int> out;
        for (int r = 0; r < ds.rowCount(); ++r)
            out.push_back(int(ds.valueAt(r, ds.fieldIndex("ID_Pay")).toInt()));
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 6}));
    // FIO is clicked once, for ascending. Summa is clicked twice, for descending. The dataset's
    // sort string has no trailing space, unlike the one sortExpression gives.
    grid.setMultiSort(true);
    grid.clickTitle(grid.columnByField("FIO"));
    grid.clickTitle(grid.columnByField("Summa"));
    grid.clickTitle(grid.columnByField("Summa"));
    EXPECT_EQ(ds.sort(), "FIO, Summa DESC");
    // The null name sorts first (ID 4). Then come the two Ivanov rows by Summa descending, 100
    // then 30 (IDs 1 and 3), then O'Brien (6), then Petrov (2).
    EXPECT_EQ(ids(), (std::vector<int>{4, 1, 3, 6, 2}));
    // The current row is the dataset's cursor, both ways.
    grid.setCurrentRow(2);
    EXPECT_EQ(ds.currentRow(), 2);
    ds.setCurrentRow(4);
    EXPECT_EQ(grid.currentRow(), 4);
    // Bookmarks are the keys; they find their rows after the filter.
    grid.selectBookmarks({source.bookmark(1), source.bookmark(2)});
    std::vector<Bookmark> marks = grid.selectedBookmarks();
    ASSERT_EQ(marks.size(), 2u);
    grid.setFilterExpression(grid.columnByField("FIO"), "'Ivanov'");
    grid.applyFilter();
    // The filter keeps the sort, so IDs 1 and 3 stay in that order, and each bookmark finds its
    // new row.
    EXPECT_EQ(ids(), (std::vector<int>{1, 3}));
    EXPECT_EQ(source.rowOf(marks[0]), 0);
    EXPECT_EQ(source.rowOf(marks[1]), 1);
    // The value list is built over the dataset's statement and parameters.
    grid.setCurrentColumn(grid.columnByField("FIO"));
    // The list uses the dataset's own statement and parameter, so it matches the model-based test
    // above.
    QStringList list = grid.valueList(grid.columnByField("FIO"));
    list.sort();
    EXPECT_EQ(list, (QStringList{"'Ivanov'", "'O''Brien'", "'Petrov'"}));
    // The listed value with a quote finds its row over the dataset too.
    grid.setFilterExpression(grid.columnByField("FIO"), "'O''Brien'");
    grid.applyFilter();
    // ID 6 is the only O'Brien row.
    EXPECT_EQ(ids(), (std::vector<int>{6}));
}

TEST(DatasetGrid, AValueTypedInTheGridIsPostedToTheDatabaseWhenTheRowIsLeft) {
    PaymentsDatabase db;
    data::Dataset ds;
    ds.setConnection(db.connection.get());
    ds.setCommandText(kSheetStatement);
    ds.setParam("ID_Object", jet::Value::integer(15));
    ASSERT_TRUE(ds.open());
    DatasetGridSource source(&ds);
    TZarnDBGrid grid;
    grid.setSource(&source);
    // Summa is made read-only so that the end of the test finds no editor for it.
    grid.columnByField("Summa")->setReadOnly(true);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int fio = ds.fieldIndex("FIO");
    // The rows are unsorted, so row 1 is the second inserted row.
    QModelIndex cell = grid.model()->index(1, fio);  // ID_Pay 2, Petrov
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    // The grid puts focus on a line editor for the text cell.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Petrova");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Return ends the typing, but the dataset stays in Edit until the row changes.
    EXPECT_EQ(ds.state(), data::State::Edit);
    grid.setCurrentRow(0);  // leaving the row posts it
    // Moving to another row posts the change, and the file holds the new name.
    EXPECT_EQ(ds.state(), data::State::Browse);
    EXPECT_EQ(db.connection->scalar("select FIO from PayView where ID_Pay = 2").toText(),
              "Petrova");
    // A read-only column offers no editor.
    QStyleOptionViewItem opt;
    // The delegate returns no editor for the read-only column.
    EXPECT_EQ(grid.itemDelegate()->createEditor(grid.viewport(), opt,
                                                grid.model()->index(0, ds.fieldIndex("Summa"))),
              nullptr);
}
TEST(DatasetGrid, CtrlDeleteDeletesTheRecordFromTheDatabaseAndLabelsComeFromTheDataset) {
    PaymentsDatabase db;
    data::Dataset ds;
    ds.setConnection(db.connection.get());
    ds.setCommandText(kSheetStatement);
    ds.setParam("ID_Object", jet::Value::integer(15));
    ASSERT_TRUE(ds.open());
    ds.setDisplayLabel("FIO", "Whom");
    DatasetGridSource source(&ds);
    TZarnDBGrid grid;
    grid.setSource(&source);
    EXPECT_EQ(grid.columnByField("FIO")->displayLabel(), "Whom");
    EXPECT_EQ(grid.columnByField("Summa")->displayLabel(), "Summa");
    int asked = 0;
    // Counts each question and answers yes, so the deletion goes ahead.
    grid.askDelete = [&](const QString&) { return ++asked > 0; };
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    grid.setCurrentRow(1);  // ID_Pay 2
    // One question is asked. The row leaves the dataset (five rows become four) and the file (six
    // rows become five).
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ds.rowCount(), 4);
    EXPECT_EQ(db.connection->scalar("select count(*) from PayView where ID_Pay = 2").toInt(), 0);
    EXPECT_EQ(db.connection->scalar("select count(*) from PayView").toInt(), 5);
    // A dataset that cannot delete tells why.
    data::Dataset join;
    join.setConnection(db.connection.get());
    // Rows of a self-join, for which the delete is expected to fail.
    join.setCommandText(
        "select a.FIO, b.Summa from PayView a, PayView b where a.ID_Pay = b.ID_Pay;");
    ASSERT_TRUE(join.open());
    DatasetGridSource joined(&join);
    grid.setSource(&joined);
    // The failure is reported once, through deleteFailed, with a non-empty message, and the table
    // keeps its five rows.
    QSignalSpy failed(&grid, &TZarnDBGrid::deleteFailed);
    grid.setCurrentRow(0);
    EXPECT_FALSE(grid.deleteCurrentRow());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(failed.first().at(0).toString().isEmpty());
    EXPECT_EQ(db.connection->scalar("select count(*) from PayView").toInt(), 5);
}

TEST(DatasetGrid, ALookupFieldIsChosenFromTheDropDownAndItsKeyPosted) {
    PaymentsDatabase db;
    db.connection->execute(
        "create table [Parameters] (ID_Parameter counter primary key, Name_Parameter text(50))");
    db.connection->execute(
        "create table ExplicParams (ID_ExplicParam counter primary key, IParameter integer, "
        "Value_ExplicParam double)");
    // These get the counter IDs 1, 2 and 3 in this order. The measure row's IParameter of 2
    // therefore shows as Area.
    for (const char* name : {"Height", "Area", "Volume"})
        db.connection->execute("insert into [Parameters] (Name_Parameter) values (:n)",
                               {{"n", jet::Value::text(name)}});
    db.connection->execute(
        "insert into ExplicParams (IParameter, Value_ExplicParam) values (2, 1)");
    data::Dataset parameters, measures;
    parameters.setConnection(db.connection.get());
    parameters.setCommandText("select * from [Parameters] order by ID_Parameter;");
    measures.setConnection(db.connection.get());
    measures.setCommandText("select * from ExplicParams;");
    // The lookup field Parameter matches IParameter against ID_Parameter in parameters and shows
    // Name_Parameter as text of up to 50.
    measures.addLookupField({"Parameter", "IParameter", &parameters, "ID_Parameter",
                             "Name_Parameter", jet::ColumnType::Text, 50});
    ASSERT_TRUE(parameters.open());
    ASSERT_TRUE(measures.open());
    // A model over parameters feeds the drop-down. ColumnLookup is told which of its columns holds
    // the key and which the name.
    data::DatasetModel list(&parameters);
    DatasetGridSource source(&measures);
    TZarnDBGrid grid;
    grid.addColumn("Parameter", "Parameter", 120)
        ->setLookup(ColumnLookup{&list, parameters.fieldIndex("ID_Parameter"),
                                 parameters.fieldIndex("Name_Parameter"), true});
    grid.addColumn("Value_ExplicParam", "Value", 80);
    grid.setSource(&source);
    grid.resize(300, 150);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    GridColumn* parameter = grid.columnByField("Parameter");
    EXPECT_EQ(grid.cellText(0, parameter), "Area");

    QModelIndex cell = grid.model()->index(0, measures.fieldIndex("Parameter"));
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* editor = grid.findChild<CellEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->list(), nullptr);
    EXPECT_EQ(editor->list()->currentText(), "Area");
    // Down moves the choice from Area to Volume, and the grid shows the new name at once. Posting
    // then writes Volume's key, 3.
    QTest::keyClick(editor->list(), Qt::Key_Down);  // Volume
    EXPECT_EQ(grid.cellText(0, parameter), "Volume");
    ASSERT_TRUE(measures.post());
    EXPECT_EQ(db.connection->scalar("select IParameter from ExplicParams").toInt(), 3);
}

TEST(DatasetGrid, PerCurrencyFooterRowsComeFromTheFooterCallback) {
    // The debts grid: 100 and -40 dollars, nothing in euros.
    data::MemTable debts;
    debts.addField("ID_Debt", jet::ColumnType::Integer);
    debts.addField("Summa", jet::ColumnType::Double);
    debts.addField("Name_Currency", jet::ColumnType::Text, 20);
    debts.addField("ID_Currency", jet::ColumnType::Integer);
    ASSERT_TRUE(debts.createTable());
    debts.appendRecord({jet::Value::integer(1), jet::Value::real(100), jet::Value::text("$"),
                        jet::Value::integer(2)});
    debts.appendRecord({jet::Value::integer(2), jet::Value::real(-40), jet::Value::text("$"),
                        jet::Value::integer(2)});
    DatasetGridSource source(&debts);
    TZarnDBGrid grid;
    grid.setSource(&source);
    // Three footer rows, one for each currency key in the callback: 2, 3 and 4.
    grid.setFooterRowCount(3);
    grid.setFooterColor(QColor(192, 220, 192));
    // For Name_Currency the callback returns the row's name key. For Summa it returns the sum for
    // that currency: 100 - 40 gives "60.00", and currency 3, with no rows, gives "". Every other
    // column gets no text.
    grid.footerText = [&](const GridColumn& c, int row) -> std::optional<QString> {
        static const int currencies[] = {2, 3, 4};
        static const char* names[] = {"TNS_DOLL", "TNS_EURO", "TNS_UE"};
        if (c.fieldName() == "Name_Currency")
            return QString(names[row]);
        if (c.fieldName() == "Summa")
            return data::CurrencySumText(debts, "Summa", currencies[row]);
        return std::nullopt;
    };
    const int summa = grid.indexOf(grid.columnByField("Summa"));
    const int name = grid.indexOf(grid.columnByField("Name_Currency"));
    EXPECT_EQ(grid.footerCellText(summa, 0), "60.00");
    EXPECT_EQ(grid.footerCellText(summa, 1), "");
    EXPECT_EQ(grid.footerCellText(name, 1), "TNS_EURO");
    // The plain sum of the column, when the program gives no text, follows the rows.
    grid.footerText = nullptr;
    grid.columnByField("Summa")->setFooter(0, FooterKind::Sum);
    EXPECT_EQ(grid.footerCellText(summa, 0), "60");
    debts.appendRecord({jet::Value::integer(3), jet::Value::real(0.5), jet::Value::text("EUR"),
                        jet::Value::integer(3)});
    EXPECT_EQ(grid.footerCellText(summa, 0), "60.5");
}
