// The makers and supply states, edited in their grids, and the defect log.
#include <QDateTime>
#include <QLineEdit>

#include <ostream>

#include "StockFixture.h"
#include "browse/DBEdit.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "sheets/materials/CatalogGridSheet.h"
#include "sheets/materials/DefectSheet.h"

namespace frametest {
namespace {

// Shared base for both catalogue sheets and the defect sheet.
class CatalogSheetsTest : public StockFixture {};

// One catalogue sheet: its table, its name field, an insert that refers to catalogue row :K, and
// the text key of the line the delete warning shows for those references.
struct CatalogCase {
    const char* sheetName;
    const char* table;
    const char* nameField;
    const char* referSql;  // makes a row that refers to the catalogue row :K
    const char* lineKey;   // of the warning's line
};

// Shown in the test names and failures as the case reads.
void PrintTo(const CatalogCase& c, std::ostream* os) {
    *os << c.sheetName;
}

class CatalogGridTest : public CatalogSheetsTest,
                        public ::testing::WithParamInterface<CatalogCase> {};

// A new row is typed in the grid and posted, two references to it block its delete with a counted
// warning, and once they are gone it is deleted with no box.
TEST_P(CatalogGridTest, NamesAreEditedInTheGridAndReferredRowsAreNotDeleted) {
    const CatalogCase c = GetParam();
    auto* s = make<sheets::CatalogGridSheet>(c.sheetName);
    window->show();
    s->activate();
    data::Dataset& ds = view();
    ASSERT_TRUE(ds.isActive());
    const std::int64_t before = count(c.table);
    EXPECT_FALSE(s->grid()->isReadOnly());

    // A new row typed in the grid; the lists follow.
    const int refreshes = context.refreshes;
    s->Insert();
    ASSERT_EQ(ds.state(), data::State::Insert);
    ds.field(c.nameField).setAsString("Новый \"вид\"");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(count(c.table), before + 1);
    EXPECT_GT(context.refreshes, refreshes);
    // The key is read from the field named by the dataset's first field definition.
    const std::int64_t key = ds.field(s->dataset()->fieldDef(0).name).asInteger();
    ASSERT_GT(key, 0);

    // Referred twice: the warning counts it and nothing goes.
    for (int i = 0; i < 2; ++i)
        connection->execute(c.referSql, {{"K", jet::Value::integer(key)}});
    ASSERT_TRUE(ds.locate(s->dataset()->fieldDef(0).name, jet::Value::integer(key)));
    s->Delete();
    EXPECT_EQ(count(c.table), before + 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, app::BoxKind::Warning);
    // The line is the case's text with "%d" replaced by 2, and the warning ends with the cancel
    // text.
    EXPECT_TRUE(boxes.boxes[0].text.contains(texts->text(c.lineKey).replace("%d", "2")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes[0].text.endsWith(texts->text("TNS_MESSAGE_CANCEL")));

    // Free again: deleted without a word.
    boxes.boxes.clear();
    // Both tables are emptied, so the rows added by either case go.
    connection->execute(std::string("delete from Materials;"));
    connection->execute(std::string("delete from Supply;"));
    ASSERT_TRUE(ds.locate(s->dataset()->fieldDef(0).name, jet::Value::integer(key)));
    s->Delete();
    EXPECT_EQ(count(c.table), before);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The two cases: makers referred to by materials, and supply states referred to by supply rows.
INSTANTIATE_TEST_SUITE_P(
    Sheets, CatalogGridTest,
    ::testing::Values(CatalogCase{"TabSheetMaker", "Makers", "Name_Maker",
                                  "insert into Materials (Name_Material, IMaker) values ('m', :K);",
                                  "TNS_MAKER_MATERIAL_DEL"},
                      CatalogCase{"TabSheetSupplyState", "SupplyState", "Name_SupplyState",
                                  "insert into Supply (IObject, IState) values (1, :K);",
                                  "TNS_SUPPLY_DEL_SUPPLYSTATE"}));

// open() builds the defect sheet, shows it active and activates it; defect() inserts a defect with
// a fixed date and texts and returns the highest defect ID.
class DefectSheetTest : public CatalogSheetsTest {
protected:
    sheets::DefectSheet* s = nullptr;
    void open() {
        s = make<sheets::DefectSheet>("TabSheetDefect");
        showActive();
        s->activate();
    }
    std::int64_t defect(int object, const char* name) {
        connection->execute(
            "insert into Defects (IObject, NDate, Name_Defect, BriefCase, [Action]) values (:O, "
            "#5/4/2021 10:30:00#, :N, 'сырость', 'просушка');",
            {{"O", jet::Value::integer(object)}, {"N", jet::Value::text(name)}});
        return scalar("select max(ID_Defect) from Defects;");
    }
};

// Defects on objects 1 and 2; only object 1's is shown, and a new one goes on that object, stamped
// between one second before and one second after Insert.
TEST_F(DefectSheetTest, ANewDefectIsDatedNowOnTheObjectWithTheFocusInItsName) {
    defect(1, "Трещина");
    defect(2, "Протечка");
    open();
    ASSERT_EQ(view().recordCount(), 1);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    s->Insert();

    const std::int64_t id = scalar("select max(ID_Defect) from Defects;");
    EXPECT_EQ(view().field("ID_Defect").asInteger(), id);
    EXPECT_EQ(view().recordCount(), 2);
    EXPECT_EQ(scalar("select IObject from Defects where ID_Defect = " + std::to_string(id) + ";"),
              1);
    const QDateTime stamped = s->editDataset()->field("NDate").asDateTime();
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(window->focusWidget(), s->editDefectName->lineEdit());
}

// Same is off while the defect is edited and on again once formExit ends the edit; the copy keeps
// the object and texts, with the edited action, and is dated today at 0:00.
TEST_F(DefectSheetTest, SameIsOffWhileEditingAndCopiesTheTextsDatedTodayWithoutTime) {
    const auto id = defect(1, "Трещина");
    open();
    ASSERT_TRUE(view().locate("ID_Defect", jet::Value::integer(id)));
    EXPECT_TRUE(s->canSame());
    ASSERT_TRUE(s->editDataset()->edit());
    EXPECT_FALSE(s->canSame());
    s->editDataset()->field("Action").setAsString("заделка");
    s->formExit();
    EXPECT_TRUE(s->canSame());

    s->Same();

    const auto copy = scalar("select max(ID_Defect) from Defects;");
    ASSERT_NE(copy, id);
    EXPECT_EQ(view().field("ID_Defect").asInteger(), copy);
    EXPECT_EQ(rows("select IObject, Name_Defect, BriefCase, [Action], DateDiff('d', NDate, "
                   "Date()), Hour(NDate), Minute(NDate) from Defects where ID_Defect = :I;",
                   {{"I", jet::Value::integer(copy)}}),
              std::vector<std::string>{"1|Трещина|сырость|заделка|0|0|0"});
}

// The second defect goes with no box, and the view keeps the one left.
TEST_F(DefectSheetTest, ADefectIsDeletedWithoutQuestion) {
    defect(1, "Трещина");
    const auto gone = defect(1, "Скол");
    open();
    ASSERT_TRUE(view().locate("ID_Defect", jet::Value::integer(gone)));
    s->Delete();
    EXPECT_EQ(count("Defects"), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(view().recordCount(), 1);
}

}  // namespace
}  // namespace frametest
