// The parameters sheet and the measurements of the explication sheet in the
// sheet framework: the reference sheet's modes, new rows and deletes, the
// jump from a measurement to the reference sheet and back into its row, the
// calculation button and the layout paths of both pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QToolButton>

#include "FrameFixture.h"
#include "app/CatalogJump.h"
#include "app/Sheets.h"
#include "browse/GridColumn.h"
#include "browse/ZarnDBGrid.h"
#include "data/Helpers.h"
#include "plan/Parameters.h"
#include "plan/PlanEditor.h"
#include "plan/sheet/ExplicationSheet.h"
#include "plan/sheet/ParameterSheet.h"
#include "plan/widgets/ExplicationPanel.h"

namespace {

// The Russian seeding: parameter 1 with dimensions 1 to 4, parameter 4 (area)
// with dimension 12 alone, parameter 5 (volume) with 13 and 14.
constexpr int kArea = 4;
// The Russian seeding used here: 12 is the area's only dimension, 14 is one of the volume's two,
// and 13 is the other.
constexpr int kAreaDimention = 12;
constexpr int kVolume = 5;
constexpr int kLitre = 14;

// Looks the sheet up by the page's object name, so the name must be set before this call; an
// unknown name or a missing factory gives nullptr.
std::unique_ptr<app::Sheet> make(app::SheetContext& context, QWidget* page) {
    const app::SheetInfo* info = app::sheetInfo(page->objectName().toLatin1().constData());
    return info && info->factory ? info->factory(context, page) : nullptr;
}

// The fixture builds the explication sheet on the fixture's page and the parameters sheet on an
// extra page, and registers both by name in the context so that a jump can reach the other sheet.
class ParamSheetTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        page->setObjectName(QStringLiteral("TabSheetExplication"));
        refPage = new QWidget(window.get());
        refPage->setObjectName(QStringLiteral("TabSheetParameter"));
        window->layout()->addWidget(refPage);
        // Both pages have their names by now, as make requires.
        madeExplic = make(context, page);
        madeRef = make(context, refPage);
        explic = dynamic_cast<plan::ExplicationSheet*>(madeExplic.get());
        ref = dynamic_cast<plan::ParameterSheet*>(madeRef.get());
        ASSERT_NE(explic, nullptr);
        ASSERT_NE(ref, nullptr);
        // The jump and the return find the sheets through these names.
        context.sheets[QStringLiteral("TabSheetExplication")] = explic;
        context.sheets[QStringLiteral("TabSheetParameter")] = ref;
        window->show();
        // Object 2 is the one that the badges made by element() belong to.
        selectObject(2);
    }
    void TearDown() override {
        // The active sheet is cleared before the sheets are destroyed, so the context holds no
        // pointer to a freed sheet.
        context.active = nullptr;
        madeExplic.reset();
        madeRef.reset();
        FrameFixture::TearDown();
    }
    // A badge on object 2, its row current.
    int element() {
        // A fixed answer of 2 replaces the kind choice, so Insert asks nothing.
        explic->chooseKind = [] { return std::optional<int>(2); };
        explic->Insert();
        return explic->editor()->CurElem->ID;
    }

    QWidget* refPage = nullptr;
    std::unique_ptr<app::Sheet> madeExplic, madeRef;
    plan::ExplicationSheet* explic = nullptr;
    plan::ParameterSheet* ref = nullptr;
};

// The object names of a layout path below its page, up to the property.
QStringList widgetNames(const QString& path, const QString& sheet) {
    // Strips "FormPanel.", the sheet's name and its dot, then cuts at ".<P>".
    // "FormPanel.TabSheetExplication.PanelGridExplic.<P>.Height" with sheet "TabSheetExplication"
    // gives ["PanelGridExplic"]; a path without ".<P>" keeps its whole rest, because left(-1)
    // returns the entire string.
    QString below = path.mid(QStringLiteral("FormPanel.").size() + sheet.size() + 1);
    below = below.left(below.indexOf(QStringLiteral(".<P>")));
    return below.split(QLatin1Char('.'));
}

}  // namespace

TEST_F(ParamSheetTest, TheReferenceSheetNamesNewRowsAndDeletesAParameterWithItsDimensions) {
    context.showSheet(ref);
    plan::ParameterData* p = ref->data();
    ASSERT_NE(p, nullptr);
    // Showing the parameters sheet switches its data into detail mode.
    EXPECT_TRUE(p->dimentionDetail());  // the current parameter's dimensions only
    EXPECT_EQ(ref->view(), &p->dsParameter);
    EXPECT_EQ(ref->editDataset(), &p->dsParameter);
    ASSERT_TRUE(p->dsParameter.locate("ID_Parameter", jet::Value::integer(kVolume)));
    // The volume has two seeded dimensions, 13 and 14.
    EXPECT_EQ(p->dsDimention.recordCount(), 2);

    // Insert follows the grid that had the focus.
    ref->focusGrid(ref->GridDimention);
    // Once the dimension grid has the focus, edits and inserts go to the dimensions' dataset.
    EXPECT_EQ(ref->editDataset(), &p->dsDimention);
    ref->Insert();
    EXPECT_EQ(p->dsDimention.state(), data::State::Browse);  // posted at once
    // rows joins each row's columns with "|": the new dimension carries the default name and the
    // volume's id, 5.
    EXPECT_EQ(rows("select Name_Dimention, IParameter from Dimentions where ID_Dimention = (select "
                   "max(ID_Dimention) from Dimentions)"),
              std::vector<std::string>{"Новая единица|5"});
    ref->focusGrid(ref->GridParameter);
    ref->Insert();
    EXPECT_EQ(rows("select Name_Parameter from [Parameters] where ID_Parameter = (select "
                   "max(ID_Parameter) from [Parameters])"),
              std::vector<std::string>{"Новый параметр"});

    // A measurement in the volume's litres; the delete is asked first.
    connection->execute(
        "insert into ExplicParams (IExplicElem, IParameter, IDimention, Value_ExplicParam) "
        "values (1, 5, 14, 2);");
    // The measurement uses the volume's dimension 14, and it is kept even after its parameter is
    // deleted.
    ASSERT_TRUE(p->dsParameter.locate("ID_Parameter", jet::Value::integer(kVolume)));
    // The queued answers reply to the confirmation; with No the volume keeps all three of its
    // dimensions, the two seeded ones and the new one.
    boxes.answers = {app::BoxAnswer::No};
    ref->Delete();
    EXPECT_EQ(scalar("select count(*) from Dimentions where IParameter = 5"), 3);
    boxes.answers = {app::BoxAnswer::Yes};
    ref->Delete();
    EXPECT_EQ(scalar("select count(*) from [Parameters] where ID_Parameter = 5"), 0);
    EXPECT_EQ(scalar("select count(*) from Dimentions where IParameter = 5"), 0);
    EXPECT_EQ(scalar("select count(*) from ExplicParams"), 1);  // the measurement stays

    // A refused dimension delete (no "D" right for statements) keeps the parameter too.
    ASSERT_TRUE(p->dsParameter.locate("ID_Parameter", jet::Value::integer(kArea)));
    // The rights string lacks "D", so the dimension delete is refused and the area keeps both its
    // row and its one dimension.
    context.statementRights = QStringLiteral("RAEU");
    boxes.answers = {app::BoxAnswer::Yes};
    ref->Delete();
    EXPECT_EQ(scalar("select count(*) from [Parameters] where ID_Parameter = 4"), 1);
    EXPECT_EQ(scalar("select count(*) from Dimentions where IParameter = 4"), 1);

    context.showSheet(nullptr);
    // Hiding the sheet turns detail mode off, so the full list is shown again.
    EXPECT_FALSE(p->dimentionDetail());  // full list once hidden
}

TEST_F(ParamSheetTest, AJumpToTheReferenceSheetWritesTheChosenKeyIntoTheBookmarkedRow) {
    context.showSheet(explic);
    const int a = element();
    plan::PlanEditor* ed = explic->editor();
    // An element without measurements: the return inserts a row.
    explic->jumpToReference(false);
    // The jump leaves a pending return entry, makes the parameters sheet active, shows the return
    // buttons and pushes the explication's section title.
    ASSERT_TRUE(context.state().ReturnEntry.pending());
    EXPECT_EQ(context.active, ref);
    EXPECT_TRUE(context.returnButtons);
    EXPECT_EQ(context.shownSections.back(), QStringLiteral("Экспликация"));
    ASSERT_TRUE(ref->data()->dsParameter.locate("ID_Parameter", jet::Value::integer(kArea)));
    // The element has no measurement yet, so returning from the parameter grid inserts a row that
    // carries the chosen parameter.
    app::backToEntry(context, ref->GridParameter);
    EXPECT_EQ(context.active, explic);
    EXPECT_FALSE(context.returnButtons);
    EXPECT_EQ(rows("select IExplicElem, IParameter from ExplicParams"),
              std::vector<std::string>{std::to_string(a) + "|4"});

    // A second measurement, then the jump from the first row's dimension: the
    // row's parameter and dimension are located, the choice goes into that row.
    connection->execute("update ExplicParams set IDimention = 12;");
    connection->execute(
        "insert into ExplicParams (IExplicElem, IParameter, IDimention, Value_ExplicParam) "
        "values (" +
        std::to_string(a) + ", 5, 13, 1);");
    // The rows were written directly, so the view is reopened at its current position to read
    // them.
    data::ReopenKeepPosition(ed->dsExplicView);
    ASSERT_TRUE(ed->dsExplicView.locate("ID_ExplicElem", jet::Value::integer(a)));
    ASSERT_EQ(ed->dsExplicParam.recordCount(), 2);
    ASSERT_TRUE(ed->dsExplicParam.locate("IDimention", jet::Value::integer(13)));
    // The grid's current row is set to match the dataset's, so the jump starts from the
    // measurement in dimension 13.
    explic->panel()->GridExplicParam->setCurrentRow(ed->dsExplicParam.currentRow());
    explic->jumpToReference(true);
    ASSERT_EQ(context.active, ref);
    // The jump locates the row's parameter and dimension in the parameters sheet: volume 5 and
    // dimension 13.
    EXPECT_EQ(ref->data()->dsParameter.field("ID_Parameter").asInteger(), kVolume);
    EXPECT_EQ(ref->data()->dsDimention.field("ID_Dimention").asInteger(), 13);
    ASSERT_TRUE(ref->data()->dsDimention.locate("ID_Dimention", jet::Value::integer(kLitre)));
    // Returning from the dimension grid writes 14 into the bookmarked second row and leaves the
    // first row at 4|12.
    app::backToEntry(context, ref->GridDimention);
    EXPECT_EQ(context.active, explic);
    EXPECT_EQ(rows("select IParameter, IDimention from ExplicParams order by ID_ExplicParam"),
              (std::vector<std::string>{"4|12", "5|14"}));
    // The rows follow: a column per dimension in use.
    EXPECT_TRUE(ed->dsExplicView.hasField("ext14"));
    EXPECT_FALSE(ed->dsExplicView.hasField("ext13"));
    EXPECT_NE(explic->panel()->GridExplic->columnByField(QStringLiteral("ext14")), nullptr);
}

TEST_F(ParamSheetTest, TheCalculationButtonIsGreyedWithoutTextAndStoresAChangedText) {
    context.showSheet(explic);
    plan::ExplicationPanel* panel = explic->panel();
    element();
    EXPECT_TRUE(panel->btnCalculation->isEnabled());
    EXPECT_TRUE(panel->calculationShownGreyed());
    QString shown;
    // The hook stands in for the editing dialog: it gets the current text, may change it, and its
    // return value says whether the edit was accepted.
    panel->editCalculation = [&](QString& text) {
        shown = text;
        text = QStringLiteral("1+1\r\nРезультат = 2");
        return false;  // Cancel: nothing stored
    };
    panel->btnCalculation->click();
    // The element has no calculation yet, so the hook is handed an empty text.
    EXPECT_EQ(shown, QString());
    // After the cancel the stored value is the same as before the click.
    EXPECT_EQ(rows("select Calculation from Explication"), std::vector<std::string>{"~"});
    panel->editCalculation = [](QString& text) {
        text = QStringLiteral("1+1\r\nРезультат = 2");
        return true;
    };
    panel->btnCalculation->click();
    EXPECT_EQ(rows("select Calculation from Explication"),
              std::vector<std::string>{"1+1\r\nРезультат = 2"});
    // Once a text is stored the button is no longer shown greyed.
    EXPECT_FALSE(panel->calculationShownGreyed());
    context.showSheet(nullptr);
    EXPECT_FALSE(panel->btnCalculation->isEnabled());
}

TEST_F(ParamSheetTest, TheElementGridShowsTheListedColumnsAndSumsTheDimensions) {
    // Two elements on object 2; three measurements follow, one of them in dimension 999, which has
    // no dimension row.
    connection->execute("insert into Explication (IObject, Name_ExplicElem) values (2, \"a\");");
    connection->execute("insert into Explication (IObject, Name_ExplicElem) values (2, \"b\");");
    connection->execute(
        "insert into ExplicParams (IExplicElem, IParameter, IDimention, Value_ExplicParam) "
        "values (1, 4, 12, 2.5), (2, 4, 12, 4), (2, 4, 999, 1);");
    context.showSheet(explic);
    browse::TZarnDBGrid* g = explic->panel()->GridExplic;
    QStringList fields, visible;
    for (browse::GridColumn* c : g->columnsInOrder()) {
        fields << c->fieldName();
        if (c->isVisible()) {
            visible << c->fieldName();
        }
    }
    // The listed fixed columns come first, then ext0 for the missing dimension and ext12 for the
    // area.
    EXPECT_EQ(fields, (QStringList{"Title", "Name_ExplicElem", "Kind_ExplicElem", "Amount", "Unit",
                                   "Cost", "Name_Currency", "Summa", "Comments", "NDate", "Active",
                                   "Commited", "ext0", "ext12"}));
    // Title is among the grid's columns but is not visible.
    EXPECT_FALSE(visible.contains("Title"));
    const int ext12 = g->indexOf(g->columnByField("ext12"));
    // The footer sums the column: 2.5 + 4 = 6.5.
    EXPECT_EQ(g->footerCellText(ext12, 0), QStringLiteral("6.5"));
    // The caption is a single level joining the parameter's and the dimension's names with a
    // comma.
    EXPECT_EQ(g->columnByField("ext12")->titleLevels().join("|"), QStringLiteral("Площадь,м.кв."));
    EXPECT_EQ(g->columnByField("ext0")->titleLevels().join("|").trimmed(), QString());
    EXPECT_EQ(g->columnByField("Title")->titleLevels().join("|"), QStringLiteral("Объект"));
}

TEST_F(ParamSheetTest, TheLayoutPathsOfBothPagesNameTheirWidgets) {
    // Both sheets are shown once so that each has built its widgets before its layout paths are
    // checked.
    context.showSheet(explic);
    context.showSheet(ref);
    for (const auto& [sheet, pageWidget] :
         {std::pair<app::Sheet*, QWidget*>{explic, page}, {ref, refPage}}) {
        const QStringList paths = sheet->layoutPaths();
        ASSERT_FALSE(paths.isEmpty());
        for (const QString& path : paths) {
            QObject* at = pageWidget;
            for (const QString& name : widgetNames(path, sheet->name())) {
                // findChild searches all descendants, and a name that is not found leaves at null
                // for the rest of the path.
                at = at ? at->findChild<QObject*>(name) : nullptr;
            }
            EXPECT_NE(at, nullptr) << path.toStdString();
        }
    }
    // The panel heights and the picture switch are kept when the page hides.
    context.showSheet(explic);
    // Unchecking the picture switch and then hiding the page stores the switch in the context's
    // layout as "0".
    explic->panel()->cbShowImage->setChecked(false);
    context.showSheet(ref);
    EXPECT_EQ(context.layout[QStringLiteral("FormPanel.TabSheetExplication.PanelExplicGraph."
                                            "PanelImage.PanelImageTop.cbShowImage.<P>.Checked")],
              QStringLiteral("0"));
    EXPECT_GT(context
                  .layout[QStringLiteral("FormPanel.TabSheetExplication.PanelGridExplic.<P>."
                                         "Height")]
                  .toInt(),
              0);
    // Hiding the parameters sheet stores its panel heights as well.
    context.showSheet(nullptr);
    EXPECT_GT(
        context.layout[QStringLiteral("FormPanel.TabSheetParameter.PanelGridDimention.<P>.Height")]
            .toInt(),
        0);
}
