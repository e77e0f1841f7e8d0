/*
 * Checks lookup fields: the ExplicParams rows of one element gain Parameter and Dimention columns
 * that show names from two other datasets by key. ParamsDb builds a temporary database, wires the
 * three datasets, and opens both lookup datasets before the measurements. The tests cover the
 * names shown, filtering, sorting and locating on them, following changes in the lookup datasets,
 * writing a name back as its key, and the errors that opening or defining a lookup can raise.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/Dataset.h"
#include "jet/Connection.h"

// Lookup fields of the measurements of a plan element: the parameter's and the
// dimension's names by their keys.

namespace {

using jet::Value;
using Names = std::vector<std::string>;

// Height and Area get keys 1 and 2, and m, cm and m2 get 1, 2 and 3. Element 7 has four rows with
// parameter and dimension keys (1,2), (2,3), (9,1) and (null,null); parameter 9 does not exist.
// Element 8 has one row.
struct ParamsDb {
    ParamsDb() {
        db = jet::Connection::open(dir.filePath("params.db").toStdString(),
                                   jet::Connection::OpenMode::ReadWriteCreate);
        db->execute(
            "create table Parameters (ID_Parameter int IDENTITY UNIQUE PRIMARY KEY, "
            "Name_Parameter text(50))");
        db->execute(
            "create table Dimentions (ID_Dimention int IDENTITY UNIQUE PRIMARY KEY, "
            "Name_Dimention text(25), IParameter int)");
        db->execute(
            "create table ExplicParams (ID_ExplicParam int IDENTITY UNIQUE PRIMARY KEY, "
            "IExplicElem int, IParameter int, IDimention int, Value_ExplicParam decimal(18,6))");
        db->execute("insert into Parameters (Name_Parameter) values ('Height')");
        db->execute("insert into Parameters (Name_Parameter) values ('Area')");
        db->execute("insert into Dimentions (Name_Dimention, IParameter) values ('m', 1)");
        db->execute("insert into Dimentions (Name_Dimention, IParameter) values ('cm', 1)");
        db->execute("insert into Dimentions (Name_Dimention, IParameter) values ('m2', 2)");
        const char* rows[] = {"(7, 1, 2, 2.5)", "(7, 2, 3, 10)", "(7, 9, 1, 1)",
                              "(7, null, null, 0)", "(8, 2, 3, 4)"};
        for (const char* r : rows)
            db->execute(std::string("insert into ExplicParams (IExplicElem, IParameter, "
                                    "IDimention, Value_ExplicParam) values ") +
                        r);
        // Each dataset reads from the connection; the measurements take ID_ExplicElem 7 through
        // the parameter set below.
        for (data::Dataset* ds : {&parameter, &dimention, &measures})
            ds->setConnection(db.get());
        parameter.setCommandText("select * from [Parameters];");
        dimention.setCommandText("select  *  from Dimentions;");
        measures.setCommandText(
            "select  *  from ExplicParams\r\nwhere IExplicElem = :ID_ExplicElem\r\norder by "
            "ID_ExplicParam;");
        measures.setParam("ID_ExplicElem", Value::integer(7));
        // Lookup field definition: the new field's name, the key field in the measurements, the
        // lookup dataset, its key field, the field it shows, and the type and size of the result.
        measures.addLookupField({"Parameter", "IParameter", &parameter, "ID_Parameter",
                                 "Name_Parameter", jet::ColumnType::Text, 50});
        measures.addLookupField({"Dimention", "IDimention", &dimention, "ID_Dimention",
                                 "Name_Dimention", jet::ColumnType::Text, 25});
        // The lookup datasets are opened first; opening the measurements checks that they hold the
        // named fields.
        parameter.open();
        dimention.open();
        measures.open();
    }

    // Reads raw rows by index, in the order the dataset currently shows and only those its filter
    // keeps; a null value reads as "".
    Names column(const char* field) {
        Names out;
        for (int r = 0; r < measures.rowCount(); ++r)
            out.push_back(measures.valueAt(r, measures.fieldIndex(field)).toText());
        return out;
    }

    // Member order matters: the folder exists before the constructor body opens the database in
    // it, and the datasets are destroyed before the connection and the folder.
    QTemporaryDir dir;
    std::unique_ptr<jet::Connection> db;
    data::Dataset parameter, dimention, measures;
};

TEST(LookupField, EachRowShowsTheLookupRowOfItsKey) {
    ParamsDb p;
    // Seven fields: the five table columns plus the two lookup fields.
    ASSERT_EQ(p.measures.fieldCount(), 7);
    const data::FieldDef& def = p.measures.fieldDef(p.measures.fieldIndex("Parameter"));
    EXPECT_TRUE(def.lookup);
    EXPECT_EQ(def.size, 50);
    EXPECT_FALSE(p.measures.fieldDef(p.measures.fieldIndex("IParameter")).lookup);
    // An unknown key and a null key find nothing.
    EXPECT_EQ(p.column("Parameter"), (Names{"Height", "Area", "", ""}));
    EXPECT_EQ(p.column("Dimention"), (Names{"cm", "m2", "m", ""}));
    // A name that is not found is null, not empty text.
    EXPECT_TRUE(p.measures.isNullAt(2, p.measures.fieldIndex("Parameter")));
    EXPECT_EQ(p.measures.field("Parameter").asString(), "Height");

    // Filter, sort and locate see them like any field.
    p.measures.setSort("Dimention DESC");
    EXPECT_EQ(p.column("Dimention"), (Names{"m2", "m", "cm", ""}));
    // The name comparison ignores case, so 'height' matches Height; cm is kept through its
    // parameter, and the null row matches neither condition.
    p.measures.setFilter("Parameter = 'height' or Dimention like 'm*'");
    p.measures.setFiltered(true);
    EXPECT_EQ(p.column("Dimention"), (Names{"m2", "m", "cm"}));
    p.measures.setFiltered(false);
    // Locating by a lookup name lands on row 2, whose dimension key is 3.
    EXPECT_TRUE(p.measures.locate("Parameter", Value::text("Area")));
    EXPECT_EQ(p.measures.field("IDimention").asInteger(), 3);
}

// In detail mode the dimension list holds only the current parameter's rows: with parameter 1
// current only m and cm are loaded, so row 2's key 3 shows nothing.
TEST(LookupField, FollowsTheLookupDatasetsRows) {
    ParamsDb p;
    // The dimension list in detail mode: only the current parameter's dimensions.
    p.dimention.close();
    p.dimention.setCommandText("select * from Dimentions where IParameter = :ID_Parameter;");
    p.dimention.setMaster(&p.parameter);
    p.dimention.setMasterFields("ID_Parameter");
    p.dimention.open();
    EXPECT_EQ(p.column("Dimention"), (Names{"cm", "", "m", ""}));
    p.parameter.next();  // the list follows the parameter, and so do the names
    EXPECT_EQ(p.column("Dimention"), (Names{"", "m2", "", ""}));
    // Back in full mode every dimension shows.
    p.dimention.close();
    p.dimention.setMaster(nullptr);
    p.dimention.setCommandText("select  *  from Dimentions;");
    // A closed lookup dataset gives no names at all.
    EXPECT_EQ(p.column("Dimention"), (Names{"", "", "", ""}));  // closed: nothing found
    p.dimention.open();
    EXPECT_EQ(p.column("Dimention"), (Names{"cm", "m2", "m", ""}));

    // A parameter renamed in its grid shows at once.
    ASSERT_TRUE(p.parameter.locate("ID_Parameter", Value::integer(2)));
    // An unposted edit of the lookup row already shows in the names, and cancel restores the old
    // name.
    p.parameter.edit();
    p.parameter.field("Name_Parameter").setAsString("Surface");
    EXPECT_EQ(p.column("Parameter"), (Names{"Height", "Surface", "", ""}));
    p.parameter.cancel();
    EXPECT_EQ(p.column("Parameter"), (Names{"Height", "Area", "", ""}));
    // Rows added to the lookup dataset are found too.
    p.measures.setParam("ID_ExplicElem", Value::integer(8));
    p.measures.requery();
    ASSERT_TRUE(p.parameter.append());
    p.parameter.field("Name_Parameter").setAsString("Volume");
    ASSERT_TRUE(p.parameter.post());
    p.db->execute("update ExplicParams set IParameter = 3 where IExplicElem = 8");
    p.measures.requery();
    EXPECT_EQ(p.column("Parameter"), (Names{"Volume"}));
}

// Setting a lookup field by name stores the matching key, found without regard to case; an unknown
// name leaves the key null and shows nothing.
TEST(LookupField, SettingTheNameSetsTheKeyAndOnlyTableColumnsAreWritten) {
    ParamsDb p;
    ASSERT_TRUE(p.measures.append());
    p.measures.field("IExplicElem").setAsInteger(7);
    struct Case {
        const char* set;
        const char* field;
        Value key;
        const char* shown;
    };
    const Case cases[] = {
        {"area", "Parameter", Value::integer(2), "Area"},  // without regard to case
        {"nothing", "Parameter", Value(), ""},
        {"Height", "Parameter", Value::integer(1), "Height"},
        {"m2", "Dimention", Value::integer(3), "m2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        p.measures.field(c.field).setAsString(c.set);
        const char* key = std::string(c.field) == "Parameter" ? "IParameter" : "IDimention";
        EXPECT_EQ(p.measures.field(key).value(), c.key);
        EXPECT_EQ(p.measures.field(c.field).asText(), c.shown);
    }
    // A key set directly brings its name.
    p.measures.field("IDimention").setAsInteger(2);
    EXPECT_EQ(p.measures.field("Dimention").asText(), "cm");
    // Only the table columns are written: the new row, with ID_ExplicParam 6 after the five
    // inserted rows, stores keys 1 and 2.
    ASSERT_TRUE(p.measures.post());
    EXPECT_EQ(p.column("Parameter"), (Names{"Height", "Area", "", "", "Height"}));
    const jet::Result r =
        p.db->query("select IParameter, IDimention from ExplicParams where ID_ExplicParam = 6");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toInt(), 1);
    EXPECT_EQ(r.rows[0][1].toInt(), 2);
    // Editing an existing row writes only the changed key.
    p.measures.first();
    ASSERT_TRUE(p.measures.edit());
    p.measures.field("Parameter").setAsString("Area");
    ASSERT_TRUE(p.measures.post());
    EXPECT_EQ(p.db->query("select IParameter from ExplicParams where ID_ExplicParam = 1")
                  .rows.at(0)
                  .at(0)
                  .toInt(),
              2);
}

// If the lookup dataset is reopened without its shown field, the names vanish while the
// measurements stay open, with no error.
TEST(LookupField, ALookupDatasetWithoutTheFieldsFindsNothing) {
    ParamsDb p;
    // Reopened on other fields while the measurements are open: names vanish.
    p.parameter.close();
    p.parameter.setCommandText("select ID_Parameter from [Parameters];");
    p.parameter.open();
    EXPECT_EQ(p.column("Parameter"), (Names{"", "", "", ""}));
    EXPECT_EQ(p.column("Dimention"), (Names{"cm", "m2", "m", ""}));
    // Opening the measurements then says what is missing.
    p.measures.close();
    // Opening the measurements now throws and leaves them closed until the lookup dataset has the
    // field again.
    EXPECT_THROW(p.measures.open(), data::Error);
    EXPECT_FALSE(p.measures.isActive());
    p.parameter.close();
    p.parameter.setCommandText("select * from [Parameters];");
    p.parameter.open();
    ASSERT_TRUE(p.measures.open());
    EXPECT_EQ(p.column("Parameter"), (Names{"Height", "Area", "", ""}));
}

// Key lists must hold the same number of fields and must not be empty, and a dataset cannot look
// up in itself.
TEST(LookupField, KeysMustPairAndNotLookInItself) {
    data::Dataset a, b;
    EXPECT_THROW(a.addLookupField({"X", "K1;K2", &b, "ID", "Name"}), data::Error);
    EXPECT_THROW(a.addLookupField({"X", "", &b, "", "Name"}), data::Error);
    EXPECT_THROW(a.addLookupField({"X", "K", &a, "ID", "Name"}), data::Error);
}

}  // namespace
