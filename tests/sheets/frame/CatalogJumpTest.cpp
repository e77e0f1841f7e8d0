// The jump from a lookup box or a grid to its catalogue sheet and back, between two
// sheets of the test's own.
#include <QVBoxLayout>

#include "FrameFixture.h"
#include "app/CatalogJump.h"
#include "app/Sheet.h"
#include "browse/DBLookupComboBox.h"
#include "browse/DatasetGridSource.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"

namespace frametest {
namespace {

// A sheet with one dataset and its grid.
class GridSheet : public app::Sheet {
public:
    // A sheet over one dataset, whose statement and key fields come from the caller. Its grid
    // fills the page through a vertical layout. The dataset opens when the sheet is activated and
    // closes when it is deactivated.
    GridSheet(app::SheetContext& c, QWidget* page, const char* statement, const char* key)
        : Sheet(c, page), ds(this) {
        ds.setConnection(c.connection());
        ds.setCommandText(statement);
        ds.setKeyFields(key);
        auto* l = new QVBoxLayout(page);
        table = new browse::TZarnDBGrid(page);
        table->setSource(new browse::DatasetGridSource(&ds, table));
        l->addWidget(table);
    }
    ~GridSheet() override { delete table; }
    void activate() override { ds.open(); }
    void deactivate() override { ds.close(); }
    // view() is const but hands out a mutable Dataset pointer, so the member dataset is cast out
    // of const.
    data::Dataset* view() const override { return const_cast<data::TZarnADODataSet*>(&ds); }
    browse::TZarnDBGrid* grid() const override { return table; }
    data::TZarnADODataSet ds;
    browse::TZarnDBGrid* table = nullptr;
};

class CatalogJumpTest : public FrameFixture {
protected:
    // Adds three works on object 1, then two assignments that both point to the first work, so
    // assignedWorks starts as {w1, w1}. The three sheets each get their own sub-page of the one
    // fixture page.
    void SetUp() override {
        FrameFixture::SetUp();
        w1 = addWork(1, "Кладка");
        w2 = addWork(1, "Штукатурка");
        w3 = addWork(1, "Покраска");
        addAssignment(w1, "Кладка");
        addAssignment(w1, "Кладка");
        auto* l = new QVBoxLayout(page);
        sourcePage = new QWidget(page);
        catalogPage = new QWidget(page);
        otherPage = new QWidget(page);
        l->addWidget(sourcePage);
        l->addWidget(catalogPage);
        l->addWidget(otherPage);
        // The source sheet lists PersonWork keyed by ID_PersonWork and the catalogue lists
        // WorkView keyed by ID_Work. The third sheet is used to show that another sheet ends a
        // jump.
        source = new GridSheet(context, sourcePage, "select * from PersonWork;", "ID_PersonWork");
        catalog = new GridSheet(context, catalogPage, "select * from WorkView\r\nwhere\r\n1=1\r\n;",
                                "ID_Work");
        other = new GridSheet(context, otherPage, "select * from Posts;", "ID_Post");
        // The lookup box's list dataset lives outside the sheets and is opened here. TearDown
        // resets it after the window.
        list = std::make_unique<data::TZarnADODataSet>();
        list->setConnection(connection.get());
        list->setCommandText("select ID_Work, Name_Post from WorkView;");
        list->open();
        srcSource = new data::DataSource(&source->ds, sourcePage);
        srcList = new data::DataSource(list.get(), sourcePage);
        // The box's object name is the key jumpFrom looks up in the jump table. The box is bound
        // to IWork of the source's current row and shows Name_Post for an ID_Work taken from the
        // list.
        box = new browse::DBLookupComboBox(sourcePage);
        box->setObjectName("editPersonWorkWork");
        box->bind(srcSource, "IWork");
        box->setListSource(srcList, "ID_Work", "Name_Post");
        window->show();
        // The section text is set before the source sheet is shown, so the jump records it as
        // SourceSection.
        context.section = "Работы";
        context.showSheet(source);
        source->ds.first();
    }
    void TearDown() override {
        // Clears the active sheet pointer before the window and its pages, which carry the sheets'
        // widgets, are destroyed.
        context.active = nullptr;
        window.reset();
        list.reset();
        FrameFixture::TearDown();
    }
    // The IWork value of each PersonWork row as text, in key order. The order shows which of the
    // two assignments a jump changed.
    std::vector<std::string> assignedWorks() {
        return rows("select IWork from PersonWork order by ID_PersonWork;");
    }
    // Finds the jump entry for the box's name and starts a jump to the catalogue, passing the
    // source's current IWork as the key to locate. A bookmark, when one is given, names the source
    // row that gets the choice.
    void jumpFrom(QWidget* control, const QVariant& bookmark = {}) {
        const app::CatalogJumpInfo* jump = app::catalogJump("editPersonWorkWork");
        ASSERT_NE(jump, nullptr);
        app::startCatalogJump(context, *jump, control, "IWork", bookmark,
                              int(source->ds.field("IWork").asInteger()), catalog);
    }

    std::int64_t w1 = 0, w2 = 0, w3 = 0;
    QWidget* sourcePage = nullptr;
    QWidget* catalogPage = nullptr;
    QWidget* otherPage = nullptr;
    GridSheet* source = nullptr;
    GridSheet* catalog = nullptr;
    GridSheet* other = nullptr;
    std::unique_ptr<data::TZarnADODataSet> list;
    data::DataSource* srcSource = nullptr;
    data::DataSource* srcList = nullptr;
    browse::DBLookupComboBox* box = nullptr;
};

TEST_F(CatalogJumpTest, AChoiceInTheCatalogGridIsWrittenIntoTheLookupBox) {
    jumpFrom(box);
    EXPECT_EQ(context.active, catalog);
    EXPECT_TRUE(context.returnButtons);
    // The return entry records where to come back to and which catalogue key to read on return.
    const app::TEllipsButtonEntry& e = context.state_.ReturnEntry;
    EXPECT_EQ(e.SourceSheet, source);
    EXPECT_EQ(e.CatalogSheet, catalog);
    EXPECT_EQ(e.SourceSection, "Работы");
    EXPECT_EQ(e.CatalogKeyField, "ID_Work");
    // The source's key is located in the catalogue.
    EXPECT_EQ(catalog->ds.field("ID_Work").asInteger(), w1);
    ASSERT_TRUE(catalog->ds.locate("ID_Work", jet::Value::integer(w3)));

    // Returning from inside the catalogue grid writes the catalogue's current ID_Work into IWork
    // of the source's current row. The first assignment becomes w3, the second stays w1, and the
    // source dataset ends in Browse.
    app::backToEntry(context, catalog->table);

    EXPECT_EQ(context.active, source);
    EXPECT_FALSE(context.returnButtons);
    EXPECT_FALSE(context.state_.ReturnEntry.pending());
    EXPECT_EQ(assignedWorks(), (std::vector<std::string>{std::to_string(w3), std::to_string(w1)}));
    EXPECT_EQ(source->ds.state(), data::State::Browse);
}

TEST_F(CatalogJumpTest, NothingIsChosenWhenTheFocusIsNotInAGridOrWithTheBackButton) {
    jumpFrom(box);
    ASSERT_TRUE(catalog->ds.locate("ID_Work", jet::Value::integer(w2)));
    // Returning with the focus on a control that is not a grid still goes back to the source sheet
    // but writes nothing, so both rows stay w1.
    app::backToEntry(context, box);  // the focus elsewhere
    EXPECT_EQ(context.active, source);
    EXPECT_EQ(assignedWorks(), (std::vector<std::string>{std::to_string(w1), std::to_string(w1)}));

    jumpFrom(box);
    ASSERT_TRUE(catalog->ds.locate("ID_Work", jet::Value::integer(w2)));
    // Sync keys set by hand must be cleared by backTo, together with the return buttons.
    context.state_.SyncKeys = {QString("x"), QString("y")};
    app::backTo(context);
    EXPECT_EQ(context.active, source);
    EXPECT_FALSE(context.returnButtons);
    EXPECT_TRUE(context.state_.syncKeysEmpty());
    EXPECT_EQ(assignedWorks(), (std::vector<std::string>{std::to_string(w1), std::to_string(w1)}));
}

TEST_F(CatalogJumpTest, AGridSourceGetsTheChoiceInTheRowItKept) {
    // Keeps the bookmark of grid row 1, then moves the cursor back to the first row. Only the kept
    // bookmark can send the choice to the second assignment, which gives {w1, w2}.
    ASSERT_TRUE(source->ds.last());
    const QVariant second = source->table->source()->bookmark(1);
    source->ds.first();
    jumpFrom(source->table, second);
    ASSERT_TRUE(catalog->ds.locate("ID_Work", jet::Value::integer(w2)));
    app::backToEntry(context, catalog->table);
    EXPECT_EQ(assignedWorks(), (std::vector<std::string>{std::to_string(w1), std::to_string(w2)}));
}

TEST_F(CatalogJumpTest, ShowingAnotherSheetEndsTheJump) {
    jumpFrom(box);
    ASSERT_TRUE(context.state_.ReturnEntry.pending());
    // Showing any sheet other than the jump's catalogue clears the pending entry and hides the
    // return buttons.
    context.showSheet(other);
    EXPECT_FALSE(context.state_.ReturnEntry.pending());
    EXPECT_FALSE(context.returnButtons);
    // With no jump pending, backToEntry leaves the active sheet where it is.
    app::backToEntry(context, other->table);  // nothing pending: nothing happens
    EXPECT_EQ(context.active, other);
}

TEST_F(CatalogJumpTest, TheJumpTableNamesACatalogueForEveryBox) {
    int n = 0;
    const app::CatalogJumpInfo* all = app::catalogJumps(&n);
    // The table has 16 entries. Each one must be found again by its box name at its own address,
    // and each catalogue key must start with "ID_".
    EXPECT_EQ(n, 16);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(all[i].box);
        EXPECT_EQ(app::catalogJump(all[i].box), &all[i]);
        EXPECT_TRUE(QString(all[i].catalogKey).startsWith("ID_"));
    }
    EXPECT_STREQ(app::catalogJump("editSupplyMat")->sectionKey, "TNS_MATERIALS");
    EXPECT_TRUE(app::catalogJump("editDeviceDevType")->alwaysLocate);
    // The use's boxes jump like their siblings on the common list.
    EXPECT_STREQ(app::catalogJump("editDeviceObjectName")->catalogSheet, "TabSheetDevice");
    EXPECT_STREQ(app::catalogJump("editDeviceObjectPerson")->catalogSheet,
                 app::catalogJump("editDevicePerson")->catalogSheet);
    EXPECT_EQ(app::catalogJump("editNothing"), nullptr);
}

}  // namespace
}  // namespace frametest
