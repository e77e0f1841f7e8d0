// One filter text keeps the same rows whether the grid shows a dataset or a plain item
// model: both go through the one filter engine.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QStandardItemModel>
#include <QTest>
#include <filesystem>

#include "browse/DatasetGridSource.h"
#include "browse/ZarnDBGrid.h"
#include "data/Dataset.h"
#include "jet/Connection.h"

using namespace browse;

namespace {

// The same statement text, with CR LF breaks and a trailing semicolon, feeds both the dataset and
// the value list source.
const QString kStatement = "select * from Works where\r\n1=1\r\n;";

class WorksDatabase {
public:
    WorksDatabase() {
        // The process ID plus a per-process counter gives each database its own file, and any file
        // left over under that name is removed first.
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("browse_filter_sources_" + std::to_string(::getpid()) + "_" +
                 std::to_string(++counter) + ".db");
        std::filesystem::remove(path_);
        connection =
            jet::Connection::open(path_.string(), jet::Connection::OpenMode::ReadWriteCreate);
        connection->execute(
            "create table Works (ID_Work counter primary key, Name text(50), Unit text(10), "
            "NDate datetime, Summa double)");
        struct Row {
            const char* name;
            const char* unit;
            int day, month, hour;
            double summa;
        };
        // The expected IDs in kCases assume these rows get IDs 1 to 5 in this order. Row 4 has a
        // null name, an empty unit, day 0 (so no date is set) and a sum of -1 (stored as null).
        // The units g, kg and KG differ only in case, and the hours 14 and 23 test times inside a
        // day.
        const Row rows[] = {{"Plaster", "kg", 28, 2, 0, 10},
                            {"Paint", "g", 1, 3, 14, 20.5},
                            {"O'Neil wall", "m2", 15, 3, 0, 30},
                            {nullptr, "", 0, 0, 0, -1},
                            {"Floor", "KG", 31, 3, 23, 0}};
        for (const Row& r : rows) {
            jet::Value date;
            if (r.day) {
                jet::DateTime d;
                d.year = 2023;
                d.month = r.month;
                d.day = r.day;
                d.hour = r.hour;
                date = jet::Value::date(d);
            }
            connection->execute(
                "insert into Works (Name, Unit, NDate, Summa) values (:n, :u, :d, :s)",
                {{"n", r.name ? jet::Value::text(r.name) : jet::Value::null()},
                 {"u", jet::Value::text(r.unit)},
                 {"d", date},
                 {"s", r.summa < 0 ? jet::Value::null() : jet::Value::real(r.summa)}});
        }
    }
    ~WorksDatabase() {
        // The connection is closed before the file is removed.
        connection.reset();
        std::filesystem::remove(path_);
    }
    std::unique_ptr<jet::Connection> connection;

private:
    std::filesystem::path path_;
};

struct FilterCase {
    const char* field;
    const char* expression;
    std::vector<int> ids;
};

// Each case lists the IDs expected to stay, in shown order.
const FilterCase kCases[] = {
    {"Unit", "g", {1, 2, 5}},  // typed text is found anywhere: g, kg and KG
    {"Unit", "'g'", {2}},
    {"Unit", "'kg' or 'g'", {1, 2, 5}},
    {"Unit", "=''", {4}},
    {"Name", "=NULL", {4}},
    {"Name", "<>NULL", {1, 2, 3, 5}},
    {"Name", "neil", {3}},
    {"Name", "'O'Neil wall'", {3}},   // a quote left single inside the value
    {"Name", "'O''Neil wall'", {3}},  // and doubled
    {"Name", "like 'p*'", {1, 2}},
    {"Name", "like 'fl??r'", {5}},
    {"Name", "like '*[w]all'", {3}},
    {"NDate", "= 29.2.2023", {}},  // no such day: unreadable, no row
    {"NDate", "= 2023-02-30", {}},
    {"NDate", ">= 1.3.2023 and <= 31.3.2023", {2, 3, 5}},  // the whole last day
    {"NDate", "= 1.3.2023", {2}},
    {"NDate", "< #3/1/2023#", {1}},
    {"NDate", "= 1.3.2023 14:00", {2}},
    {"NDate", "= 1.3.2023 14:01", {}},
    {"Summa", ">= 10 and < 30", {1, 2}},
    {"Summa", "20.5", {2}},
    {"Summa", "0", {5}},
    {"Summa", "> NULL", {}},  // NULL compares only with = and <>
    {"Name", "> 5 and", {}},
};

// The key field's values of the shown rows, in order.
std::vector<int> shownIds(const GridSource& source) {
    // Reads the key through fieldIndex, so the same helper works over both sources.
    std::vector<int> ids;
    int key = source.fieldIndex("ID_Work");
    for (int r = 0; r < source.model()->rowCount(); ++r)
        ids.push_back(source.value(r, key).toInt());
    return ids;
}

void applyAndCheck(TZarnDBGrid& grid, GridSource& source, const char* sourceName) {
    for (const FilterCase& c : kCases) {
        GridColumn* column = grid.columnByField(c.field);
        ASSERT_NE(column, nullptr) << c.field;
        // Filters are cleared before each case so that earlier cases do not narrow later ones.
        grid.clearFilters();
        grid.setFilterExpression(column, QString::fromUtf8(c.expression));
        grid.applyFilter();
        EXPECT_EQ(shownIds(source), c.ids) << sourceName << ": " << c.field << " " << c.expression;
    }
    // Clearing the filters at the end must bring back all five rows.
    grid.clearFilters();
    grid.applyFilter();
    EXPECT_EQ(shownIds(source), (std::vector<int>{1, 2, 3, 4, 5})) << sourceName;
}

// The item model holds the values the dataset gives, as a program would fill it.
std::unique_ptr<QStandardItemModel> modelOf(const data::Dataset& ds) {
    // Fills each item with the dataset's own QVariant in EditRole, so the model holds the same
    // value types as the dataset.
    auto model = std::make_unique<QStandardItemModel>(0, ds.fieldCount());
    QStringList names;
    for (int f = 0; f < ds.fieldCount(); ++f)
        names << QString::fromStdString(ds.fieldDef(f).name);
    model->setHorizontalHeaderLabels(names);
    for (int r = 0; r < ds.rowCount(); ++r) {
        QList<QStandardItem*> items;
        for (int f = 0; f < ds.fieldCount(); ++f) {
            auto* item = new QStandardItem;
            item->setData(ds.variantAt(r, f), Qt::EditRole);
            items << item;
        }
        model->appendRow(items);
    }
    return model;
}

}  // namespace

TEST(FilterSources, OneTextKeepsTheSameRowsOverADatasetAndAnItemModel) {
    WorksDatabase db;
    data::Dataset ds;
    ds.setConnection(db.connection.get());
    ds.setCommandText(kStatement);
    ds.setKeyFields("ID_Work");
    ASSERT_TRUE(ds.open());
    ASSERT_EQ(ds.rowCount(), 5);
    auto model = modelOf(ds);
    // Column 3 is NDate; it must still hold a date-time in the model, or the date cases would
    // compare text there.
    ASSERT_TRUE(model->item(1, 3)->data(Qt::EditRole).canConvert<QDateTime>());

    DatasetGridSource datasetRows(&ds);
    TZarnDBGrid datasetGrid;
    datasetGrid.setSource(&datasetRows);
    applyAndCheck(datasetGrid, datasetRows, "dataset");

    ModelGridSource modelRows(model.get());
    // The item model has no key of its own, so column 0, ID_Work, is made the key that shownIds
    // reads.
    modelRows.setKeyField(0);
    TZarnDBGrid modelGrid;
    modelGrid.setSource(&modelRows);
    applyAndCheck(modelGrid, modelRows, "item model");
}

TEST(FilterSources, AListedValueWithAQuoteKeepsItsRowOverBothSources) {
    WorksDatabase db;
    data::Dataset ds;
    ds.setConnection(db.connection.get());
    ds.setCommandText(kStatement);
    ds.setKeyFields("ID_Work");
    ASSERT_TRUE(ds.open());
    auto model = modelOf(ds);
    DatasetGridSource datasetRows(&ds);
    ModelGridSource modelRows(model.get());
    modelRows.setKeyField(0);
    // The model source is told that Name is text and is given the statement to build its value
    // list from the database.
    modelRows.setFieldKind(1, FieldKind::Text);
    modelRows.setValueListSource(ValueListSource{db.connection.get(), kStatement, {}});

    for (GridSource* source :
         {static_cast<GridSource*>(&datasetRows), static_cast<GridSource*>(&modelRows)}) {
        TZarnDBGrid grid;
        grid.setSource(source);
        grid.setFilterRowVisible(true);
        grid.resize(400, 200);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // The value list is asked of a shown grid with a current row and the Name column current,
        // as the drop-down would be.
        grid.setCurrentRow(0);
        GridColumn* name = grid.columnByField("Name");
        grid.setCurrentColumn(name);
        QStringList list = grid.valueList(name);
        list.sort();
        // The list holds the distinct names quoted, with O'Neil's quote doubled and the null name
        // left out; it is sorted first so that list[1] is always the O'Neil entry.
        ASSERT_EQ(list, (QStringList{"'Floor'", "'O''Neil wall'", "'Paint'", "'Plaster'"}));
        grid.setFilterExpression(name, list[1]);
        grid.applyFilter();
        EXPECT_EQ(shownIds(*source), (std::vector<int>{3}));
    }
}
