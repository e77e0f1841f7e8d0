// The materials catalogue: a new material, the maker typed in its box, the renames of
// supply and consumption postings on leaving the form, the refused delete.
#include <QLineEdit>

#include "StockFixture.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "data/ZarnADODataSet.h"
#include "sheets/materials/MaterialSheet.h"

namespace frametest {
namespace {

class MaterialSheetTest : public StockFixture {
protected:
    // Points into the sheet owned by the fixture's `sheet`; it stays valid until TearDown resets
    // that pointer.
    sheets::MaterialSheet* s = nullptr;
    // The window is shown and active before activate, so the focus checks see focus move as it
    // would for the user.
    void open() {
        s = make<sheets::MaterialSheet>("TabSheetMaterial");
        showActive();
        s->activate();
    }
};

TEST_F(MaterialSheetTest, ANewMaterialIsNamedPostedAndLocatedWithTheFocusInItsName) {
    material("Цемент", "М400");
    material("Песок");
    open();
    ASSERT_EQ(view().recordCount(), 2);
    // Snapshot of the context's refresh counter, compared after the insert to show the new
    // material reached the lists.
    const int refreshes = context.refreshes;

    s->Insert();

    // The inserted material is found as the largest key, the same way the fixture finds its own
    // rows.
    const std::int64_t id = scalar("select max(ID_Material) from Materials;");
    EXPECT_EQ(view().recordCount(), 3);
    EXPECT_EQ(view().field("ID_Material").asInteger(), id);
    EXPECT_EQ(rows("select Name_Material from Materials where ID_Material = :I;",
                   {{"I", jet::Value::integer(id)}}),
              std::vector<std::string>{texts->text("TNS_MATERIAL_NEW").toStdString()});
    // Guards that the text key resolves to a real text, so the name check above is not just
    // comparing the key with itself.
    EXPECT_NE(texts->text("TNS_MATERIAL_NEW"), "TNS_MATERIAL_NEW");
    // The new row is posted straight away rather than left open in Insert state.
    EXPECT_EQ(s->editDataset()->state(), data::State::Browse);
    EXPECT_GT(context.refreshes, refreshes);  // the lists offer it
    EXPECT_EQ(window->focusWidget(), s->editMaterialName->lineEdit());
}

TEST_F(MaterialSheetTest, LeavingTheFormRenamesEverySupplyAndConsumptionOfTheMaterialOnly) {
    const auto brick = material("Кирпич");
    const auto tile = material("Плитка");
    const auto s1 = supply(1, brick, 10, "шт");
    const auto s2 = supply(2, brick, 5, "шт");
    const auto r1 = consume(2, brick, 1, "шт");
    const auto other = supply(1, tile, 3, "м2");
    open();
    ASSERT_TRUE(view().locate("ID_Material", jet::Value::integer(brick)));
    ASSERT_TRUE(s->editDataset()->edit());
    // The mark carries double quotes, checking that quotes reach the posting names unchanged.
    s->editDataset()->field("Mark_Material").setAsString("М-150 \"красный\"");

    // Leaving the form posts the edit and renames the material's postings.
    s->formExit();

    // A posting name is the material name, a space, a comma and the mark: "Кирпич" + " ," + mark.
    const std::string expected = "Кирпич ,М-150 \"красный\"";
    EXPECT_EQ(postName("SupplyView", "ID_Supply", s1), expected);
    EXPECT_EQ(postName("SupplyView", "ID_Supply", s2), expected);
    EXPECT_EQ(postName("RasMatView", "ID_RasMat", r1), expected);
    // The tile's supply keeps the fixture's default posting name "old", so only the brick's
    // postings were renamed.
    EXPECT_EQ(postName("SupplyView", "ID_Supply", other), "old");
    EXPECT_EQ(view().field("ID_Material").asInteger(), brick);
}

TEST_F(MaterialSheetTest, AMaterialInUseIsNotDeletedAndTheWarningCountsItsUses) {
    const auto brick = material("Кирпич");
    const auto free = material("Щебень");
    supply(1, brick, 10, "шт");
    supply(2, brick, 10, "шт");
    consume(1, brick, 2, "шт");
    open();
    ASSERT_TRUE(view().locate("ID_Material", jet::Value::integer(brick)));

    // The brick has two supplies and one consumption, so the delete is refused.
    s->Delete();

    EXPECT_EQ(count("Materials"), 2);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, app::BoxKind::Warning);
    const QString text = boxes.boxes[0].text;
    // The warning fills each "%d" template with its count, 2 supplies and 1 consumption, and ends
    // with the cancel text.
    EXPECT_TRUE(text.contains(texts->text("TNS_SUPPLY_DEL_MATERIAL").replace("%d", "2")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(texts->text("TNS_RASMAT_DEL_MATERIAL").replace("%d", "1")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(texts->text("TNS_MESSAGE_CANCEL"))) << text.toStdString();

    // Cleared so the second delete can be shown to raise no box at all.
    boxes.boxes.clear();
    ASSERT_TRUE(view().locate("ID_Material", jet::Value::integer(free)));
    s->Delete();
    EXPECT_EQ(count("Materials"), 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MaterialSheetTest, AMakerTypedInTheBoxIsMadeAsTypedAndChosen) {
    // An existing maker, used at the end to show that a maker already present is not made again.
    connection->execute("insert into Makers (Name_Maker) values ('Knauf');");
    const auto m = material("Гипс");
    open();
    ASSERT_TRUE(view().locate("ID_Material", jet::Value::integer(m)));
    QLineEdit* edit = s->editMaterialMaker->lineEdit();
    const QString typed = QStringLiteral("Завод \"Восток\"");
    // setText resets QLineEdit's modified flag, so it is set again before editingFinished, as
    // typing would leave it.
    edit->setFocus();
    edit->setText(typed);
    edit->setModified(true);
    emit edit->editingFinished();

    // Two makers now exist, the new one being the typed name.
    const std::int64_t maker = scalar("select max(ID_Maker) from Makers;");
    EXPECT_EQ(count("Makers"), 2);
    EXPECT_EQ(rows("select Name_Maker from Makers where ID_Maker = :K;",
                   {{"K", jet::Value::integer(maker)}}),
              std::vector<std::string>{typed.toStdString()});
    EXPECT_EQ(s->editDataset()->field("IMaker").asInteger(), maker);
    EXPECT_EQ(s->editMaterialMaker->text(), typed);
    // Only leaving the form writes the chosen maker's key into the Materials row.
    s->formExit();
    EXPECT_EQ(scalar("select IMaker from Materials where ID_Material = " + std::to_string(m) + ";"),
              maker);

    // A known maker typed again makes nothing.
    edit->setText("knauf");
    edit->setModified(true);
    emit edit->editingFinished();
    EXPECT_EQ(count("Makers"), 2);
}

}  // namespace
}  // namespace frametest
