// The supplies sheet: a new supply with its posting, the posting named after the
// material, a typed material made, the recommended quantity, delete and "Same".
#include <QLineEdit>

#include <ostream>

#include "StockFixture.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "data/ZarnADODataSet.h"
#include "sheets/materials/SupplySheet.h"

namespace frametest {
namespace {

class SupplySheetTest : public StockFixture {
protected:
    // Points into the sheet owned by the fixture's `sheet`.
    sheets::SupplySheet* s = nullptr;
    // The posting dataset follows the sheet's view before activate, so the posting fields below
    // belong to the current supply.
    void open() {
        s = make<sheets::SupplySheet>("TabSheetSupply");
        showActive();
        post->setMaster(sheet->view());
        s->activate();
    }
    // The sheet's own edit dataset, where the chosen material key and the edit state are checked.
    data::Dataset& edit() { return *s->editDataset(); }
};

TEST_F(SupplySheetTest, ANewSupplyHasAPostingInTheDefaultCurrencyOnTheObject) {
    const auto m = material("Цемент");
    supply(1, m, 1, "кг");
    supply(2, m, 1, "кг");
    // The session's default currency is set before the sheet opens, so the new posting is made in
    // currency 3.
    context.session_.DefaultCurrency = 3;
    open();
    // Only object 1's supply is listed.
    ASSERT_EQ(view().recordCount(), 1);
    const auto posts = count("Posts");

    s->Insert();

    const std::int64_t id = scalar("select max(ID_Supply) from Supply;");
    EXPECT_EQ(count("Posts"), posts + 1);
    EXPECT_EQ(view().recordCount(), 2);
    EXPECT_EQ(view().field("ID_Supply").asInteger(), id);
    // "1|3|0": object 1, currency 3 from the session, and a posting date of today, zero days from
    // Date().
    EXPECT_EQ(rows("select Supply.IObject, Posts.ICurrency, DateDiff('d', Posts.NDate, Date()) "
                   "from Supply inner join Posts on Supply.IPost = Posts.ID_Post where ID_Supply "
                   "= :I;",
                   {{"I", jet::Value::integer(id)}}),
              std::vector<std::string>{"1|3|0"});
    EXPECT_EQ(window->focusWidget(), s->editSupplyMat->lineEdit());
}

TEST_F(SupplySheetTest, EveryPostNamesThePostingAfterTheMaterial) {
    const auto cement = material("Цемент", "М500");
    open();
    s->Insert();
    const std::int64_t id = view().field("ID_Supply").asInteger();
    // Choosing the material puts the edit dataset into Edit state, checked next.
    ASSERT_TRUE(s->editSupplyMat->selectKey(QVariant::fromValue<qlonglong>(cement)));
    ASSERT_EQ(edit().state(), data::State::Edit);
    // Snapshot taken just before the post, so the rise below comes from posting alone.
    const int refreshes = context.refreshes;
    ASSERT_TRUE(edit().post());

    EXPECT_EQ(postName("SupplyView", "ID_Supply", id), "Цемент ,М500");
    EXPECT_EQ(view().field("ID_Supply").asInteger(), id);
    EXPECT_EQ(post->field("Name_Post").asString(), "Цемент ,М500");
    // Posting a supply refreshes the lists, unlike a new consumption.
    EXPECT_GT(context.refreshes, refreshes);
}

TEST_F(SupplySheetTest, ATypedUnknownMaterialIsMadeWithItsNameOnlyAndChosen) {
    material("Цемент");
    open();
    s->Insert();
    const std::int64_t id = view().field("ID_Supply").asInteger();
    QLineEdit* box = s->editSupplyMat->lineEdit();
    // setText clears the modified flag, so it is set again before editingFinished, as typing would
    // leave it.
    box->setText("Клей \"Ceresit\" CM 11");
    box->setModified(true);
    emit box->editingFinished();

    const std::int64_t made = scalar("select max(ID_Material) from Materials;");
    EXPECT_EQ(count("Materials"), 2);
    // The new material gets only the typed text as its name; mark and consumption stay empty,
    // shown as "~".
    EXPECT_EQ(rows("select Name_Material, Mark_Material, Consumption from Materials where "
                   "ID_Material = :M;",
                   {{"M", jet::Value::integer(made)}}),
              std::vector<std::string>{"Клей \"Ceresit\" CM 11|~|~"});
    EXPECT_EQ(edit().field("IMaterial").asInteger(), made);
    s->formExit();
    // With no mark the posting name is the bare material name, without the " ," part.
    EXPECT_EQ(postName("SupplyView", "ID_Supply", id), "Клей \"Ceresit\" CM 11");
}

// One case of the required-quantity computation: area and rate as typed texts, the Required value
// expected afterwards, and the text key of the field the error names.
struct RequiredCase {
    const char* area;
    const char* rate;
    const char* required;  // stored afterwards
    const char* labelKey;  // of the field named in the error box, "" for none
};

// Shown in the test names and failures as the case reads.
void PrintTo(const RequiredCase& c, std::ostream* os) {
    *os << c.area << " x " << c.rate;
}

class SupplyRequiredTest : public SupplySheetTest,
                           public ::testing::WithParamInterface<RequiredCase> {};

// Required is preset to 9, so a refused case shows 9 still stored.
TEST_P(SupplyRequiredTest, TheGlyphStoresAreaTimesRateOrNamesTheFieldWithoutNumber) {
    const RequiredCase c = GetParam();
    // The rate is the material's consumption text; an empty one is stored as NULL.
    const auto m = material("Краска", "", c.rate);
    const auto id = supply(1, m, 1, "л");
    connection->execute("update Supply set S = :S where ID_Supply = :I;",
                        {{"S", jet::Value::text(c.area)}, {"I", jet::Value::integer(id)}});
    connection->execute(
        "update Posts set Required = 9 where ID_Post = (select IPost from Supply where ID_Supply "
        "= :I);",
        {{"I", jet::Value::integer(id)}});
    open();
    ASSERT_TRUE(view().locate("ID_Supply", jet::Value::integer(id)));

    // countRequired returns false when it cannot read a number.
    const bool done = s->countRequired();

    EXPECT_EQ(rows("select Required from SupplyView where ID_Supply = :I;",
                   {{"I", jet::Value::integer(id)}}),
              std::vector<std::string>{c.required});
    // A non-empty label key marks a refused case: an error box whose "%s" is filled with that
    // field's label.
    if (*c.labelKey) {
        EXPECT_FALSE(done);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].kind, app::BoxKind::Error);
        EXPECT_EQ(boxes.boxes[0].text,
                  texts->text("TNS_DIGIT_NOT_FOUND").replace("%s", texts->text(c.labelKey)));
    } else {
        EXPECT_TRUE(done);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

// Only a leading number counts: 12.5 × 0.3 = 3.75, 3 × 0.7 = 2.1, and "0,3" reads as 0, so 10 × 0
// = 0 is stored without error. "площадь 5" has no leading number and names the area field; an
// empty rate names the consumption field. Both keep the 9.
INSTANTIATE_TEST_SUITE_P(Cases, SupplyRequiredTest,
                         ::testing::Values(RequiredCase{"12.5 м2", "0.3 кг/м2", "3.75", ""},
                                           RequiredCase{"3", "0.7", "2.1", ""},
                                           RequiredCase{"10", "0,3", "0", ""},
                                           RequiredCase{"площадь 5", "0.3", "9", "TNS_AREA"},
                                           RequiredCase{"5", "", "9", "TNS_CONSUMPTION"}));

TEST_F(SupplySheetTest, DeleteRemovesThePostingAndTheSupply) {
    const auto m = material("Цемент");
    supply(1, m, 1, "кг");
    const auto gone = supply(1, m, 2, "кг");
    open();
    ASSERT_TRUE(view().locate("ID_Supply", jet::Value::integer(gone)));
    // The posting's key is kept so that posting in particular can be shown gone.
    const auto postId = view().field("ID_Post").asInteger();
    const auto posts = count("Posts");

    // Deleting the supply also deletes its posting.
    s->Delete();

    EXPECT_EQ(count("Supply"), 1);
    EXPECT_EQ(count("Posts"), posts - 1);
    EXPECT_EQ(scalar("select count(*) from Posts where ID_Post = " + std::to_string(postId) + ";"),
              0);
}

TEST_F(SupplySheetTest, SameKeepsMaterialAndVendorButNotStateDatesOrArea) {
    const auto m = material("Цемент");
    // A supply state row, so IState = 1 set below has a state to refer to.
    connection->execute("insert into SupplyState (Name_SupplyState) values ('Заказан');");
    const auto id = supply(1, m, 4, "кг", true, "Цемент");
    connection->execute(
        "update Supply set Vendor = 'Стройбаза', IState = 1, AskDate = #2/1/2021#, SetDate = "
        "#2/3/2021#, BuyDate = #2/2/2021#, S = '10' where ID_Supply = :I;",
        {{"I", jet::Value::integer(id)}});
    open();
    ASSERT_TRUE(view().locate("ID_Supply", jet::Value::integer(id)));
    ASSERT_TRUE(s->canSame());

    s->Same();

    const auto copy = scalar("select max(ID_Supply) from Supply;");
    ASSERT_NE(copy, id);
    EXPECT_EQ(view().field("ID_Supply").asInteger(), copy);
    // The copy keeps object, material, vendor and posting name; state, the three dates, area and
    // amount are empty ("~").
    EXPECT_EQ(rows("select ID_Object, ID_Material, Vendor, ID_SupplyState, AskDate, SetDate, "
                   "BuyDate, S, Name_Post, Amount from SupplyView where ID_Supply = :I;",
                   {{"I", jet::Value::integer(copy)}}),
              std::vector<std::string>{"1|" + std::to_string(m) + "|Стройбаза|~|~|~|~|~|Цемент|~"});
}

}  // namespace
}  // namespace frametest
