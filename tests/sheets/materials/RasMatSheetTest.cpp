// The consumption sheet: the rest list of the material box for the current object,
// the posting filled from the chosen row, and a new consumption named after its
// material.
#include <QApplication>
#include <QHelpEvent>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolTip>

#include "StockFixture.h"
#include "browse/DBLookupComboBox.h"
#include "data/ZarnADODataSet.h"
#include "sheets/materials/RasMatSheet.h"
#include "sheets/materials/StockForm.h"

namespace frametest {
namespace {

class RasMatSheetTest : public StockFixture {
protected:
    sheets::RasMatSheet* s = nullptr;
    // The posting dataset follows the sheet's view as master before activate, so it tracks the
    // current consumption row.
    void open() {
        s = make<sheets::RasMatSheet>("TabSheetRasMat");
        showActive();
        post->setMaster(sheet->view());
        s->activate();
    }
    // The list's rows as "Mat|Unit|Rest", in its order.
    std::vector<std::string> restRows() {
        // Walks the material box's lookup dataset; the rows are sorted, so the comparisons do not
        // depend on the order the query returns.
        data::Dataset& l = *s->dsLookupMaterialRest;
        std::vector<std::string> out;
        // first() and next() report whether a row was reached; the loop also stops at eof.
        for (bool ok = l.first(); ok && !l.eof(); ok = l.next())
            out.push_back(l.field("Mat").asText() + "|" + l.field("Unit").asText() + "|" +
                          l.field("Rest").asString().toStdString());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(RasMatSheetTest, TheMaterialListShowsTheRestsOfTheCurrentObject) {
    const auto cement = material("Цемент");
    const auto sand = material("Песок");
    material("Гвозди");
    supply(1, cement, 10, "кг");
    consume(1, cement, 4, "кг");
    supply(1, cement, 2, "мешок");
    // An inactive supply counts for nothing, so the cement rest in кг on object 1 is 10 - 4 = 6,
    // not 56.
    supply(1, cement, 50, "кг", false);
    supply(2, cement, 70, "кг");
    supply(2, sand, 1, "т");
    open();
    ASSERT_TRUE(s->dsLookupMaterialRest->isActive());
    // Every material appears; one with no posting on the object has an empty unit and rest, and
    // cement has one row per unit. Object 2's supplies are not counted here.
    EXPECT_EQ(restRows(),
              (std::vector<std::string>{"Гвозди||", "Песок||", "Цемент|кг|6", "Цемент|мешок|2"}));

    // Another object: the list is read again for it when the box is entered.
    s->deactivate();
    // Object 2 has cement 70 кг and sand 1 т, and nothing of it was consumed.
    selectObject(2);
    s->activate();
    EXPECT_EQ(restRows(), (std::vector<std::string>{"Гвозди||", "Песок|т|1", "Цемент|кг|70"}));
    s->deactivate();
    // Deactivating closes the lookup dataset.
    EXPECT_FALSE(s->dsLookupMaterialRest->isActive());
}

TEST_F(RasMatSheetTest, ChoosingARowFillsThePostingWithItsUnitAndRestAndEmptiesTheMoney) {
    const auto cement = material("Цемент");
    supply(1, cement, 10, "кг");
    consume(1, cement, 4, "кг");
    supply(1, cement, 2, "мешок");
    open();
    // A new consumption row, whose posting is given a cost and a sum next so the choice below can
    // be seen to clear them.
    s->Insert();
    const std::int64_t id = view().field("ID_RasMat").asInteger();
    ASSERT_TRUE(post->edit());
    post->field("Cost").setAsFloat(12);
    post->field("Summa").setAsFloat(48);
    ASSERT_TRUE(post->post());

    // Focus goes into the box first, so dropping down and closing behave as for the user.
    s->editRasMatMat->lineEdit()->setFocus();
    s->editRasMatMat->dropDown();
    QTableView* list = s->editRasMatMat->dropDownView();
    int row = -1;
    // Finds a row showing "кг"; if several do, the last one is taken.
    for (int r = 0; r < list->model()->rowCount(); ++r)
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (list->model()->index(r, c).data().toString() == "кг")
                row = r;
    ASSERT_GE(row, 0);
    list->setCurrentIndex(list->model()->index(row, 0));
    // Closing with true accepts the current row as the choice.
    s->editRasMatMat->closeUp(true);

    EXPECT_EQ(rows("select IMaterial from RasMat where ID_RasMat = :I;",
                   {{"I", jet::Value::integer(id)}}),
              std::vector<std::string>{std::to_string(cement)});
    // The posting takes the material's name, the row's unit and its rest as amount (10 - 4 = 6);
    // cost, sum and currency are emptied, shown as "~".
    EXPECT_EQ(rows("select Name_Post, Unit, Amount, Cost, Summa, ICurrency from RasMatView "
                   "inner join Posts on RasMatView.ID_Post = Posts.ID_Post where ID_RasMat = :I;",
                   {{"I", jet::Value::integer(id)}}),
              std::vector<std::string>{"Цемент|кг|6|~|~|~"});
}

TEST_F(RasMatSheetTest, SameKeepsTheMaterialWithAPostingWithoutQuantityOrSum) {
    const auto sand = material("Песок");
    // The consumption is on object 2, so that object is selected before the sheet opens.
    const auto id = consume(2, sand, 3, "т", true, "Песок");
    selectObject(2);
    open();
    ASSERT_TRUE(view().locate("ID_RasMat", jet::Value::integer(id)));
    ASSERT_TRUE(s->canSame());
    s->Same();
    const auto copy = scalar("select max(ID_RasMat) from RasMat;");
    ASSERT_NE(copy, id);
    EXPECT_EQ(view().field("ID_RasMat").asInteger(), copy);
    // The copy keeps object, material, posting name and unit, while amount and sum are left empty.
    EXPECT_EQ(rows("select ID_Object, ID_Material, Name_Post, Unit, Amount, Summa from RasMatView "
                   "where ID_RasMat = :I;",
                   {{"I", jet::Value::integer(copy)}}),
              std::vector<std::string>{"2|" + std::to_string(sand) + "|Песок|т|~|~"});
}

TEST_F(RasMatSheetTest, ANewConsumptionIsOnTheObjectAndNamedAfterItsMaterialWhenPosted) {
    const auto sand = material("Песок", "речной");
    open();
    // Snapshot to show that a new consumption triggers no list refresh.
    const int refreshes = context.refreshes;
    s->Insert();
    const std::int64_t id = view().field("ID_RasMat").asInteger();
    EXPECT_EQ(id, scalar("select max(ID_RasMat) from RasMat;"));
    // After Insert the focus waits in the material box.
    EXPECT_EQ(window->focusWidget(), s->editRasMatMat->lineEdit());
    ASSERT_TRUE(s->editRasMatMat->selectKey(QVariant::fromValue<qlonglong>(sand)));
    // Leaving the form posts the row, which names its posting after the material.
    s->formExit();
    // Name and mark joined as "Песок" + " ," + "речной".
    EXPECT_EQ(postName("RasMatView", "ID_RasMat", id), "Песок ,речной");
    // The new row is on object 1, the object current when the sheet opened.
    EXPECT_EQ(scalar("select IObject from RasMat where ID_RasMat = " + std::to_string(id) + ";"),
              1);
    EXPECT_EQ(context.refreshes, refreshes);  // consumption serves no list
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// The quantity box of the posting editor stands in the sheet's slot while it is shown.
class RestHintTest : public StockFixture {};

TEST_F(RestHintTest, TheQuantityBoxTellsTheRestOfTheRowsMaterialInItsUnit) {
    const auto cement = material("Цемент");
    supply(1, cement, 10, "кг");
    const auto used = consume(1, cement, 4, "кг");
    const auto over = consume(1, cement, 1, "т");
    // An inactive consumption in л; no row of that unit counts, so its hint is the not-supplied
    // text.
    const auto inactive = consume(1, cement, 2, "л", false);
    auto* s = make<sheets::RasMatSheet>("TabSheetRasMat");
    // A line edit named editAmount in the sheet's post slot plays the posting editor's quantity
    // box, whose tooltip the sheet supplies.
    auto* amount = new QLineEdit(s->postSlot());
    amount->setObjectName("editAmount");
    s->postSlot()->layout()->addWidget(amount);
    showActive();
    s->activate();

    ASSERT_TRUE(view().locate("ID_RasMat", jet::Value::integer(used)));
    // The tooltip event is sent at a point inside the box, as a hover would.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), amount->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(amount, &tip);
    // Cement in кг: 10 supplied less 4 consumed gives 6.
    EXPECT_EQ(QToolTip::text(), texts->text("TNS_REST") + ": 6");

    // Consumed without supply in that unit: the rest is negative.
    ASSERT_TRUE(view().locate("ID_RasMat", jet::Value::integer(over)));
    // Nothing was supplied in т and 1 was consumed, so the rest is 0 - 1 = -1 rather than the
    // not-supplied text.
    EXPECT_EQ(sheets::materialRestHintOf(context, view()), texts->text("TNS_REST") + ": -1");
    // An inactive row counts for nothing: nothing of that unit was supplied.
    ASSERT_TRUE(view().locate("ID_RasMat", jet::Value::integer(inactive)));
    EXPECT_EQ(sheets::materialRestHintOf(context, view()), texts->text("TNS_NOT_SUPPLIED"));

    // Hidden, the sheet no longer answers for the box.
    s->deactivate();
    // The earlier tooltip is hidden so its text cannot pass this check.
    QToolTip::hideText();
    QApplication::sendEvent(amount, &tip);
    // The current row is still the inactive one, so a sheet still answering would give the
    // not-supplied text.
    EXPECT_NE(QToolTip::text(), texts->text("TNS_NOT_SUPPLIED"));
}

}  // namespace
}  // namespace frametest
