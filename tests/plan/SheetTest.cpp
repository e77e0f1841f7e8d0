// The explication sheet in the sheet framework: made through the sheet
// table's factory, shown over the object tree, Insert and Delete from the
// button column, the plan following the tree.
#include <gtest/gtest.h>

#include <QApplication>

#include "FrameFixture.h"
#include "app/Sheets.h"
#include "plan/PlanEditor.h"
#include "plan/sheet/ExplicationSheet.h"

namespace {

// Builds the explication sheet the way the program does, through the factory of the sheet table
// entry named TabSheetExplication, on the fixture's page. Each test then starts with object 2
// selected and the sheet active.
class ExplicationSheetTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        page->setObjectName(QStringLiteral("TabSheetExplication"));
        const app::SheetInfo* info = nullptr;
        // If several entries carried the name, the last one would be used. A missing entry leaves
        // info null, and the asserts below stop the setup.
        for (const app::SheetInfo& s : app::sheetTable()) {
            if (QLatin1String(s.name) == QLatin1String("TabSheetExplication")) {
                info = &s;
            }
        }
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->factory, nullptr);
        made = info->factory(context, page);
        // The factory returns a generic sheet; the cast checks that this entry really makes an
        // ExplicationSheet.
        sheet = dynamic_cast<plan::ExplicationSheet*>(made.get());
        ASSERT_NE(sheet, nullptr);
        window->show();
        // Object 2 is selected before activate, so the editor opens on it, as the first test
        // checks through objectId.
        selectObject(2);
        sheet->activate();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The sheet is destroyed first, while the page and context it was made with still exist.
        made.reset();
        FrameFixture::TearDown();
    }
    std::unique_ptr<app::Sheet> made;
    plan::ExplicationSheet* sheet = nullptr;
};

}  // namespace

TEST_F(ExplicationSheetTest, InsertAndDeleteFromTheButtonColumn) {
    plan::PlanEditor* ed = sheet->editor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->objectId(), 2);
    EXPECT_EQ(sheet->view(), &ed->dsExplicView);
    // chooseKind gives the kind that Insert uses, here 2, without a dialog; two Inserts make two
    // rows for object 2.
    sheet->chooseKind = [] { return std::optional<int>(2); };
    sheet->Insert();
    sheet->Insert();
    EXPECT_EQ(scalar("select count(*) from Explication where IObject = 2"), 2);
    // An empty optional makes Insert do nothing.
    sheet->chooseKind = [] { return std::optional<int>(); };
    sheet->Insert();  // cancelled: nothing
    EXPECT_EQ(scalar("select count(*) from Explication"), 2);
    ASSERT_EQ(ed->ElemList.size(), 2u);
    // The view is moved to the second element's row so that Delete removes that one from both the
    // table and the list.
    const int id = ed->ElemList[1]->ID;
    ASSERT_TRUE(ed->dsExplicView.locate("ID_ExplicElem", jet::Value::integer(id)));
    sheet->Delete();
    EXPECT_EQ(scalar("select count(*) from Explication"), 1);
    EXPECT_EQ(ed->ElemList.size(), 1u);
}

TEST_F(ExplicationSheetTest, ThePlanFollowsTheTreeAndIsFreedWhenHidden) {
    plan::PlanEditor* ed = sheet->editor();
    sheet->chooseKind = [] { return std::optional<int>(3); };
    sheet->Insert();
    ASSERT_EQ(ed->ElemList.size(), 1u);
    // Object 1 has no elements, so the list empties; back on object 2, the element is read again
    // from the table.
    selectObject(1);
    QApplication::processEvents();  // the sheet reloads after the tree has moved
    EXPECT_EQ(ed->objectId(), 1);
    EXPECT_TRUE(ed->ElemList.empty());
    selectObject(2);
    QApplication::processEvents();
    ASSERT_EQ(ed->ElemList.size(), 1u);
    // Hiding frees the elements and closes the view; activating reads the one element back.
    sheet->deactivate();
    EXPECT_TRUE(ed->ElemList.empty());
    EXPECT_FALSE(ed->dsExplicView.isActive());
    sheet->activate();
    EXPECT_EQ(ed->ElemList.size(), 1u);
}
