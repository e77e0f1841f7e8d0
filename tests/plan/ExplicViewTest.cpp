// The element rows' generated view: its text, its dimension columns and their
// captions, when it is made again, the measurements grid's rules, the
// parameters' delete and the calculation text.
#include <gtest/gtest.h>

#include "PlanDb.h"
#include "plan/ExplicView.h"
#include "plan/Parameters.h"
#include "plan/PlanEditor.h"

using plan::PlanEditor;
using plantest::PlanDb;

namespace {

// The English seeding: parameter 1 Length (dimensions 1 f., 2 in., 3 m., 4 mm.),
// parameter 4 Area (13 sqf., 14 sqm.).
constexpr int kLengthM = 3;
constexpr int kArea = 4;
constexpr int kAreaSqf = 13;
constexpr int kAreaSqm = 14;

class ExplicViewTest : public ::testing::Test {
protected:
    // Binding the editor to the test object before any sheet is shown makes every badge the tests
    // insert belong to that object.
    void SetUp() override { ed.setObjectId(PlanDb::kObject); }
    // Inserts an element through the editor with the argument 2 and returns the id of the element
    // the editor then holds as current.
    int badge() {
        ed.Insert(2);
        return ed.CurElem->ID;
    }
    // Writes a measurement straight into ExplicParams, past the editor's datasets, so the editor
    // sees it only once its view is built again; that is why the tests hide and show the sheet
    // after such inserts.
    void measure(int elem, int parameter, int dimention, double value) {
        db.db->execute(
            "insert into ExplicParams (IExplicElem, IParameter, IDimention, Value_ExplicParam) "
            "values (:E, :P, :D, :V)",
            {{"E", jet::Value::integer(elem)},
             {"P", jet::Value::integer(parameter)},
             {"D", jet::Value::integer(dimention)},
             {"V", jet::Value::real(value)}});
    }
    // Keeps the view's field names that isExtField accepts, in the view's field order; an empty
    // result means the view has only its fixed columns.
    std::vector<std::string> extFields() {
        std::vector<std::string> out;
        for (const auto& f : ed.dsExplicView.fieldDefs()) {
            if (plan::isExtField(f.name)) {
                out.push_back(f.name);
            }
        }
        return out;
    }
    // Moves the view's cursor to the element's row and reads one field as text. A failed locate is
    // recorded as a failure but the read still runs on whatever row is current. A NULL sum comes
    // back as an empty string, which the tests compare against.
    std::string cell(int elem, const std::string& field) {
        EXPECT_TRUE(ed.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(elem)));
        return ed.dsExplicView.field(field).value().toText();
    }
    QString caption(const std::string& field) {
        for (const auto& [f, label] : ed.Captions) {
            if (f == field) {
                return label;
            }
        }
        return QStringLiteral("<none>");
    }

    // db and texts are declared before ed, so they are built first; ed is initialised with
    // references to *db.runner and texts and needs them to exist.
    PlanDb db;
    plantest::SmallTexts texts;
    PlanEditor ed{*db.runner, texts};
};

// Builds the exact sub-select text expected for dimension d, with its leading comma and the space
// before the closing bracket; sub(14) ends in "ID_Dimention = 14 ) as ext14".
std::string sub(int d) {
    return ",(select Sum(Cdbl(Value_ExplicParam)) from ExplicParamView where "
           "ExplicParamView.ID_ExplicElem = Explication.ID_ExplicElem and "
           "ExplicParamView.ID_Dimention = " +
           std::to_string(d) + " ) as ext" + std::to_string(d);
}

}  // namespace

TEST_F(ExplicViewTest, TheTextHasOneSubSelectPerDimensionInUseBeforeTheFromClause) {
    // The fixed columns end in a space, so the first sub-select's comma follows it directly and
    // the "none" case joins head and tail with a single space.
    const std::string head =
        "SELECT ObjectTree.Path AS Title, Explication.Name_ExplicElem, PostView.Name_Post, "
        "Explication.Kind_ExplicElem, Explication.ClassName_ExplicElem, "
        "Explication.Cycled_ExplicElem, Explication.BadgePicIndex, Explication.ImageFile, "
        "Explication.X_ExplicElem, Explication.Y_ExplicElem, PostView.Amount, PostView.Unit, "
        "PostView.Cost, PostView.Name_Currency, PostView.Summa, PostView.Comments, "
        "PostView.NDate, PostView.Active, PostView.Commited, Explication.Calculation, "
        "Explication.IObject AS ID_Object, Explication.ID_ExplicElem, PostView.ID_Post, "
        "PostView.ID_Currency ";
    const std::string tail =
        " FROM (Explication INNER JOIN ObjectTree ON Explication.IObject = ObjectTree.ID) LEFT "
        "JOIN PostView ON Explication.IPost = PostView.ID_Post;";
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> measurements;  // element, parameter, dimension
        std::string columns;
    };
    // Each case lists its measurements and the dimension columns expected for them; the column
    // order in "three" differs from the insert order.
    const std::vector<Case> cases{
        {"none", {}, ""},
        {"one dimension twice", {{1, kArea, kAreaSqm}, {1, kArea, kAreaSqm}}, sub(kAreaSqm)},
        // Grouped by parameter, then dimension; a missing dimension reads as 0 and
        // its measurement has no parameter either (the view finds it through the
        // dimension).
        {"three",
         {{1, kArea, kAreaSqm}, {2, 1, kLengthM}, {2, 1, 999}, {1, kArea, kAreaSqf}},
         sub(0) + sub(kLengthM) + sub(kAreaSqf) + sub(kAreaSqm)},
    };
    for (const Case& c : cases) {
        // Clearing the table at the start of each case keeps the measurements of one case from
        // carrying into the next.
        db.db->execute("delete from ExplicParams");
        for (const auto& m : c.measurements) {
            // The value is irrelevant here because only the generated text is compared.
            measure(m[0], m[1], m[2], 1.0);
        }
        // The text is built from the table as it is now; the streamed name tells which case
        // failed.
        EXPECT_EQ(plan::explicViewText(*db.runner), head + c.columns + tail) << c.what;
    }
}

TEST_F(ExplicViewTest, DimensionColumnsSumPerElementAndCaptionTheirDimension) {
    ed.showSheet();
    const int a = badge();
    const int b = badge();
    // Hiding and showing the sheet builds the view again after the two inserts.
    ed.hideSheet();
    ed.showSheet();
    EXPECT_TRUE(extFields().empty());  // no measurements: only the fixed columns
    EXPECT_EQ(caption("Name_ExplicElem"), "TNS_NAME");
    EXPECT_EQ(caption("Title"), "TNS_KIT");

    // An element on another object shows that the column set is taken from the measurements of
    // every object, while the grid's rows stay those of the shown object.
    const int elsewhere = db.addObject("Elsewhere");
    db.db->execute("insert into Explication (IObject, Name_ExplicElem) values (:O, \"far\")",
                   {{"O", jet::Value::integer(elsewhere)}});
    // The insert returns no id, so the new element's id is read back as the largest one.
    const int far = int(db.db->scalar("select max(ID_ExplicElem) from Explication").toInt());
    measure(a, kArea, kAreaSqm, 12.5);
    measure(a, kArea, kAreaSqm, 2.25);  // summed with the first
    measure(b, 1, kAreaSqm, 4);         // Length's id, Area's dimension: counts under Area
    measure(far, 1, kLengthM, 3);       // only on the other object
    measure(b, kArea, 999, 8);          // a dimension that is gone
    ed.hideSheet();
    ed.showSheet();
    // The missing dimension sorts first as ext0, then Length's dimension 3, then Area's 14; b's
    // measurement with parameter 1 and dimension 14 adds no Length column.
    EXPECT_EQ(extFields(), (std::vector<std::string>{"ext0", "ext3", "ext14"}));
    // 12.5 + 2.25 = 14.75, the two rows of a in dimension 14.
    EXPECT_EQ(cell(a, "ext14"), "14.75");
    EXPECT_EQ(cell(b, "ext14"), "4");
    EXPECT_EQ(cell(a, "ext3"), "");  // the other object's dimension is empty here
    EXPECT_EQ(cell(b, "ext0"), "");  // and so is the missing one
    // A caption joins the parameter's and the dimension's names with a comma; ext0 has no
    // dimension row behind it, so its caption is empty.
    EXPECT_EQ(caption("ext14"), "Area,sqm.");
    EXPECT_EQ(caption("ext3"), "Length,m.");
    EXPECT_EQ(caption("ext0"), "");
}

TEST_F(ExplicViewTest, MadeAgainOnlyWhenTheDimensionsChangeButReopenedAfterEveryPost) {
    ed.showSheet();
    const int a = badge();
    int made = 0;
    int opened = 0;
    // The callbacks count how often the view is rebuilt and how often its rows are read.
    ed.OnViewRecreated = [&] { ++made; };
    ed.OnViewOpened = [&] { ++opened; };
    // The view's current row decides which element a measurement appended through dsExplicParam
    // belongs to, as the IExplicElem check below confirms.
    ASSERT_TRUE(ed.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(a)));
    // An ASSERT inside this lambda returns only from the lambda, so the test goes on after a
    // failed append or post.
    auto add = [&](int parameter, int dimention, double value) {
        ASSERT_TRUE(ed.dsExplicParam.append());
        ed.dsExplicParam.field("IParameter").setAsInteger(parameter);
        ed.dsExplicParam.field("IDimention").setAsInteger(dimention);
        ed.dsExplicParam.field("Value_ExplicParam").setAsFloat(value);
        ASSERT_TRUE(ed.dsExplicParam.post());
    };
    // The first measurement brings in dimension 14, so the view is rebuilt once.
    add(kArea, kAreaSqm, 10);
    EXPECT_EQ(made, 1);
    EXPECT_GE(opened, 2);  // on the new view, then reopened
    EXPECT_EQ(db.scalar("select IExplicElem from ExplicParams"), std::to_string(a));
    const std::string text = ed.ExplicViewText;
    opened = 0;
    // A second measurement in the same dimension leaves the text unchanged; the cell shows 10 + 5
    // = 15 and the cursor stays on a.
    add(kArea, kAreaSqm, 5);
    EXPECT_EQ(made, 1);    // the same dimensions: the view stays
    EXPECT_EQ(opened, 1);  // the rows are read again all the same
    EXPECT_EQ(ed.ExplicViewText, text);
    EXPECT_EQ(ed.dsExplicView.field("ID_ExplicElem").asInteger(), a);
    EXPECT_EQ(ed.dsExplicView.field("ext14").value().toText(), "15");
    // Deleting the last measurement of a dimension drops its column.
    ed.dsExplicParam.first();
    // One measurement in dimension 14 is left after this delete, so the column stays and nothing
    // is rebuilt.
    ASSERT_TRUE(ed.dsExplicParam.deleteRecord());
    EXPECT_EQ(made, 1);
    ed.dsExplicParam.first();
    ASSERT_TRUE(ed.dsExplicParam.deleteRecord());
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(extFields().empty());
    // The element's delete takes its measurements and the view follows.
    add(kArea, kAreaSqf, 1);
    // After both deletes a measurement in dimension 13 brings back exactly one column, ext13.
    ASSERT_EQ(extFields(), std::vector<std::string>{"ext13"});
    ASSERT_TRUE(ed.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(a)));
    // Deleting the element takes its measurements with it, and with none left the view has no
    // dimension columns.
    ASSERT_TRUE(ed.DeleteCurrentRow());
    EXPECT_EQ(db.count("ExplicParams"), 0);
    EXPECT_TRUE(extFields().empty());
}

TEST_F(ExplicViewTest, AChosenParameterPreselectsItsFirstDimension) {
    ed.showSheet();
    const int a = badge();
    ASSERT_TRUE(ed.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(a)));
    ASSERT_TRUE(ed.dsExplicParam.append());
    // Starting an edit puts the parameters' data into detail mode, where only the current
    // parameter's dimensions are listed.
    ed.ExplicParamEditing();
    EXPECT_TRUE(ed.Params.dimentionDetail());
    // Setting the lookup field by name fills in the key: "Area" resolves to parameter 4.
    ed.dsExplicParam.field("Parameter").setAsString(QStringLiteral("Area"));
    EXPECT_EQ(ed.dsExplicParam.field("IParameter").asInteger(), kArea);
    ed.ExplicParamParameterChosen();
    // Area's first dimension is 13 (sqf.), ahead of 14 (sqm.).
    EXPECT_EQ(ed.dsExplicParam.field("IDimention").asInteger(), kAreaSqf);
    EXPECT_EQ(ed.Params.dsDimention.recordCount(), 2);  // only Area's while editing
    ed.dsExplicParam.field("Value_ExplicParam").setAsFloat(3);
    // Leaving the edit posts the row and turns detail mode off again.
    ed.ExplicParamExit();  // full list again, the row posted
    EXPECT_FALSE(ed.Params.dimentionDetail());
    EXPECT_EQ(ed.dsExplicParam.state(), data::State::Browse);
    // Jet's & joins the three keys as text, giving, say, "5/4/13" for element 5.
    EXPECT_EQ(db.scalar("select IExplicElem & \"/\" & IParameter & \"/\" & IDimention from "
                        "ExplicParams"),
              std::to_string(a) + "/4/13");
    // The lookup shows the dimension's name in full mode.
    EXPECT_EQ(ed.dsExplicParam.field("Dimention").asString(), "sqf.");
    // With the full list back the lookup can show the dimension's name, and more than Area's two
    // dimensions are listed.
    EXPECT_GT(ed.Params.dsDimention.recordCount(), 2);
}

TEST_F(ExplicViewTest, AParameterGoesWithItsDimensionsAndItsMeasurementsStay) {
    plan::ParameterData p(*db.runner, texts);
    // Detail mode is set before open, so dsDimention holds only the current parameter's dimensions
    // from the first read.
    p.setDimentionDetail(true);
    p.open();
    ASSERT_TRUE(p.dsParameter.locate("ID_Parameter", jet::Value::integer(kArea)));
    EXPECT_EQ(p.dsDimention.recordCount(), 2);
    // New rows are named and posted at once; a new dimension takes the parameter.
    ASSERT_TRUE(p.dsDimention.append());
    EXPECT_EQ(p.dsDimention.state(), data::State::Browse);
    EXPECT_EQ(db.scalar("select Name_Dimention & \"/\" & IParameter from Dimentions where "
                        "ID_Dimention = (select max(ID_Dimention) from Dimentions)"),
              "TNS_NEW_DIMENTION/4");
    ASSERT_TRUE(p.dsParameter.append());
    EXPECT_EQ(db.scalar("select Name_Parameter from [Parameters] where ID_Parameter = (select "
                        "max(ID_Parameter) from [Parameters])"),
              "TNS_NEW_PARAMETER");

    ed.setObjectId(PlanDb::kObject);
    measure(1, kArea, kAreaSqm, 2);
    // The dimension count is taken before the delete so the change can be measured.
    const auto dimentions = db.count("Dimentions");
    ASSERT_TRUE(p.dsParameter.locate("ID_Parameter", jet::Value::integer(kArea)));
    ASSERT_TRUE(p.deleteParameter());
    EXPECT_EQ(db.count("[Parameters]", "ID_Parameter = 4"), 0);
    EXPECT_EQ(db.count("Dimentions", "IParameter = 4"), 0);
    // Three dimensions go: Area's two seeded ones and the one appended above.
    EXPECT_EQ(db.count("Dimentions"), dimentions - 3);
    // The measurement is kept even though its parameter and dimension are gone, so the view text
    // contains an ext0 column.
    EXPECT_EQ(db.count("ExplicParams"), 1);
    // Its measurement drops out of the dimension columns.
    EXPECT_NE(plan::explicViewText(*db.runner).find(" as ext0 "), std::string::npos);
}

TEST_F(ExplicViewTest, TheCalculationButtonIsGreyedWhileTheTextIsEmpty) {
    // With no sheet shown the calculation button is disabled.
    EXPECT_FALSE(ed.calculationEnabled());
    ed.showSheet();
    badge();
    EXPECT_TRUE(ed.calculationEnabled());
    // The new element has no calculation text, so the button is shown greyed.
    EXPECT_TRUE(ed.calculationGreyed());
    // SetCalculation returns true when it stores the text and false when the text is already the
    // stored one.
    EXPECT_TRUE(ed.SetCalculation(QStringLiteral("2*3\r\nРезультат = 6")));
    EXPECT_FALSE(ed.calculationGreyed());
    EXPECT_EQ(db.scalar("select Calculation from Explication"), "2*3\r\nРезультат = 6");
    EXPECT_FALSE(ed.SetCalculation(QStringLiteral("2*3\r\nРезультат = 6")));  // unchanged
    ed.hideSheet();
    EXPECT_FALSE(ed.calculationEnabled());
}
