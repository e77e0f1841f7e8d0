// The works sheet over a small database: a new work, the copy, the refused delete, the
// posting and its record written together, the rename on leaving the form, the kept
// row and the synchronisation.
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>

#include "FrameFixture.h"
#include "app/Sheets.h"
#include "browse/DBEdit.h"
#include "browse/ErrorBoundary.h"
#include "browse/GridColumn.h"
#include "browse/RowMarks.h"
#include "browse/ZarnDBGrid.h"
#include "data/Helpers.h"
#include "jet/Error.h"
#include "sheets/frame/WorkSheet.h"

namespace frametest {
namespace {

// make() builds the sheet through the table's factory and casts the result to WorkSheet, which
// holds only if that row's factory makes one. TearDown destroys the sheet before the base
// fixture's teardown runs.
class WorkSheetTest : public FrameFixture {
protected:
    // A failed ASSERT here returns from make() only, not from the calling test.
    void make() {
        const app::SheetInfo* info = app::sheetInfo("TabSheetWork");
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->factory, nullptr);
        sheet.reset(static_cast<sheets::WorkSheet*>(info->factory(context, page).release()));
        ASSERT_NE(sheet, nullptr);
    }
    void TearDown() override {
        sheet.reset();
        FrameFixture::TearDown();
    }
    data::Dataset& view() { return *sheet->view(); }
    // ID of the view's current row.
    std::int64_t currentWork() { return view().field("ID_Work").asInteger(); }
    // The table name is pasted into the SQL text, so only literal table names are passed.
    std::int64_t count(const char* table) {
        return scalar(std::string("select count(*) from ") + table + ";");
    }

    std::unique_ptr<sheets::WorkSheet> sheet;
};

// One work on object 1 and default currency 3; Insert must add one work and one posting, named
// with the new-work text and today's short date.
TEST_F(WorkSheetTest, ANewWorkIsNamedDatedInTheDefaultCurrencyOnTheObjectWithTheFocusInItsName) {
    addWork(1, "Стены");
    make();
    window->show();
    context.session_.DefaultCurrency = 3;
    sheet->activate();
    ASSERT_EQ(view().recordCount(), 1);
    // Taken before Insert to show that exactly one posting is added with the work.
    const std::int64_t postsBefore = count("Posts");

    sheet->Insert();

    ASSERT_EQ(view().recordCount(), 2);
    const std::int64_t id = currentWork();
    EXPECT_EQ(id, scalar("select max(ID_Work) from Works;"));
    EXPECT_EQ(count("Posts"), postsBefore + 1);
    const auto r = rows(
        "select Posts.Name_Post, Posts.ICurrency, Works.IObject, Year(Posts.NDate), "
        "Month(Posts.NDate), Day(Posts.NDate) from Works inner join Posts on Works.IPost = "
        "Posts.ID_Post where ID_Work = :ID;",
        {{"ID", jet::Value::integer(id)}});
    ASSERT_EQ(r.size(), 1u);
    // The rows helper joins a row's columns with '|'; here 0 name, 1 currency, 2 object, 3 to 5
    // year, month and day of NDate.
    const QStringList parts = QString::fromStdString(r[0]).split('|');
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(parts[0].startsWith(texts->text("TNS_WORK_NEW") + " ")) << r[0];
    // Makes sure the name was built from a text found in the language, not from the key itself.
    EXPECT_NE(texts->text("TNS_WORK_NEW"), "TNS_WORK_NEW");
    EXPECT_TRUE(parts[0].contains(QLocale().toString(today, QLocale::ShortFormat))) << r[0];
    EXPECT_EQ(parts[1], "3");
    EXPECT_EQ(parts[2], "1");
    EXPECT_EQ(parts[3].toInt(), today.year());
    EXPECT_EQ(parts[4].toInt(), today.month());
    EXPECT_EQ(parts[5].toInt(), today.day());
    // The view shows it at once, the edit dataset follows it, the name box has the focus.
    EXPECT_EQ(view().field("Name_Post").asString(), parts[0]);
    EXPECT_EQ(sheet->editDataset()->field("ID_Work").asInteger(), id);
    // The edit dataset is already back in Browse: Insert posted the new work rather than leaving
    // it open for editing.
    EXPECT_EQ(sheet->editDataset()->state(), data::State::Browse);
    EXPECT_EQ(window->focusWidget(), sheet->editWorkName->lineEdit());
}

// Only the name column gets a set width of 160; the others keep the default.
TEST_F(WorkSheetTest, NamesGetRoomUntilTheUserSizesTheColumns) {
    make();
    browse::TZarnDBGrid* g = sheet->grid();
    ASSERT_NE(g->columnByField("Name_Post"), nullptr);
    EXPECT_EQ(g->columnByField("Name_Post")->width(), 160);
    EXPECT_EQ(g->columnByField("Amount")->width(), browse::GridColumn::kDefaultWidth);
}

// The source work gets an amount, cost, sum, comment, person amount and begin date so that the
// copy can be checked for what it takes and what it drops.
TEST_F(WorkSheetTest, SameCopiesTheWorkWithAFreshPostingWithoutAmountAndSum) {
    addWork(1, "Полы");
    const std::int64_t source = addWork(1, "Окна", "шт");
    connection->execute(
        "update Posts set Amount = 10, Cost = 50, Summa = 500, Comments = 'c' where ID_Post = "
        "(select IPost from Works where ID_Work = :W);",
        {{"W", jet::Value::integer(source)}});
    connection->execute(
        "update Works set PersonAmountU = 2, BeginDate = #3/1/2021# where ID_Work = :W;",
        {{"W", jet::Value::integer(source)}});
    make();
    sheet->activate();
    ASSERT_TRUE(view().locate("ID_Work", jet::Value::integer(source)));
    ASSERT_TRUE(sheet->canSame());

    sheet->Same();

    // The copy is the work with the highest ID.
    const std::int64_t copy = scalar("select max(ID_Work) from Works;");
    ASSERT_NE(copy, source);
    EXPECT_EQ(currentWork(), copy);
    EXPECT_EQ(view().recordCount(), 3);
    const auto r = rows(
        "select Works.IObject, Works.PersonAmountH, Works.PersonAmountU, Works.BeginDate, "
        "Posts.Name_Post, Posts.Unit, Posts.Cost, Posts.ICurrency, Posts.Amount, Posts.Summa, "
        "Posts.Commited, Posts.Active, Posts.Comments, DateDiff('d', Posts.NDate, Date()) from "
        "Works inner join Posts on Works.IPost = Posts.ID_Post where ID_Work = :W;",
        {{"W", jet::Value::integer(copy)}});
    ASSERT_EQ(r.size(), 1u);
    // Columns 0 to 3 come from Works and 4 to 13 from Posts; "~" stands for an empty column, and
    // 13 is the age of NDate in days, 0 meaning today.
    const QStringList f = QString::fromStdString(r[0]).split('|');
    EXPECT_EQ(f[0], "1");
    EXPECT_EQ(f[1].toDouble(), 3);
    EXPECT_EQ(f[2].toDouble(), 2);
    EXPECT_EQ(f[3], "~");  // dates are not copied
    EXPECT_EQ(f[4], "Окна");
    EXPECT_EQ(f[5], "шт");
    EXPECT_EQ(f[6].toDouble(), 50);
    EXPECT_EQ(f[7], "2");
    EXPECT_EQ(f[8], "~");
    EXPECT_EQ(f[9], "~");
    // Commited is read through jet::Value's text conversion, so the check does not rest on how the
    // rows helper spells a boolean.
    EXPECT_EQ(jet::Value::text(f[10].toStdString()).toBool(), false) << r[0];
    EXPECT_EQ(f[12], "c");
    EXPECT_EQ(f[13], "0");
    // The copy has a posting of its own.
    EXPECT_NE(
        scalar("select IPost from Works where ID_Work = :W;", {{"W", jet::Value::integer(copy)}}),
        scalar("select IPost from Works where ID_Work = :W;",
               {{"W", jet::Value::integer(source)}}));
}

// With no current row Same is off and does nothing; once a row exists it is on, and editing the
// work turns it off again.
TEST_F(WorkSheetTest, SameIsOnlyOfferedWithACurrentRowInBrowseState) {
    make();
    sheet->activate();
    ASSERT_TRUE(view().isEmpty());
    EXPECT_FALSE(sheet->canSame());
    const std::int64_t works = count("Works");
    sheet->Same();  // does nothing
    EXPECT_EQ(count("Works"), works);
    addWork(1, "Крыша");
    // The view is reopened so that it sees the work added directly in the database.
    data::ReopenKeepPosition(view());
    EXPECT_TRUE(sheet->canSame());
    ASSERT_TRUE(sheet->editDataset()->edit());
    EXPECT_FALSE(sheet->canSame());
}

// A work given to people through two assignments must not be deleted: the counts of works,
// postings and assignments stay, one warning box counts them, and the row does not move.
TEST_F(WorkSheetTest, AWorkWithAssignmentsIsNotDeletedAndTheWarningCountsThem) {
    const std::int64_t w = addWork(1, "Фасад");
    addAssignment(w, "Фасад");
    addAssignment(w, "Фасад");
    make();
    sheet->activate();
    const std::int64_t works = count("Works"), posts = count("Posts"), given = count("PersonWork");

    sheet->Delete();

    EXPECT_EQ(count("Works"), works);
    EXPECT_EQ(count("Posts"), posts);
    EXPECT_EQ(count("PersonWork"), given);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, app::BoxKind::Warning);
    EXPECT_TRUE(boxes.boxes[0].text.contains(texts->text("TNS_MESSAGE_CANCEL")));
    // The count of assignments, 2, appears in the warning text.
    EXPECT_TRUE(boxes.boxes[0].text.contains("2")) << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(currentWork(), w);
}

// Deleting the second work removes both its Works row and its posting, and raises no box.
TEST_F(WorkSheetTest, DeletingAWorkDeletesItsPostingToo) {
    addWork(1, "Первая");
    const std::int64_t w = addWork(1, "Вторая");
    const std::int64_t p =
        scalar("select IPost from Works where ID_Work = :W;", {{"W", jet::Value::integer(w)}});
    make();
    sheet->activate();
    ASSERT_TRUE(view().locate("ID_Work", jet::Value::integer(w)));
    sheet->Delete();
    EXPECT_EQ(
        scalar("select count(*) from Works where ID_Work = :W;", {{"W", jet::Value::integer(w)}}),
        0);
    EXPECT_EQ(
        scalar("select count(*) from Posts where ID_Post = :P;", {{"P", jet::Value::integer(p)}}),
        0);
    EXPECT_EQ(view().recordCount(), 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Object 1 already has a work, so under the unique index a second one fails when the work is
// inserted, after its posting has been written.
TEST_F(WorkSheetTest, AFailedRecordLeavesNoPostingBehind) {
    addWork(1, "Единственная");
    // Only one work per object: the new work's record fails after its posting was made.
    connection->execute("create unique index OneWorkPerObject on Works (IObject);");
    make();
    sheet->activate();
    const std::int64_t works = count("Works"), posts = count("Posts");
    std::vector<std::string> reported;
    // The handler rethrows the captured exception to sort jet errors from any other kind; the old
    // handler is put back afterwards.
    auto old = browse::setErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const jet::Error& err) {
            reported.push_back(err.what());
        } catch (...) {
            reported.push_back("other");
        }
    });
    // guarded passes whatever Insert throws to the handler set above.
    browse::guarded([&] { sheet->Insert(); });
    browse::setErrorHandler(old);

    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0], "other");
    // Neither count grows: the posting written before the failure is gone as well.
    EXPECT_EQ(count("Works"), works);
    EXPECT_EQ(count("Posts"), posts);
    EXPECT_EQ(sheet->editDataset()->state(), data::State::Browse);
    // After the failure the edit dataset is back in Browse and still follows the view.
    EXPECT_EQ(sheet->editDataset()->master(), &view());
    EXPECT_EQ(view().recordCount(), 1);
    // The sheet is still usable: once the rule is gone a work can be made.
    connection->execute("drop index OneWorkPerObject on Works;");
    sheet->Insert();
    EXPECT_EQ(count("Works"), works + 1);
    EXPECT_EQ(count("Posts"), posts + 1);
}

// With statement rights "R" the posting's insert is refused; no work or posting is left behind,
// the edit dataset is in Browse, and no box is recorded.
TEST_F(WorkSheetTest, ARefusedPostingLeavesNeitherPostingNorRecord) {
    make();
    sheet->activate();
    const std::int64_t works = count("Works"), posts = count("Posts");
    context.statementRights = QStringLiteral("R");  // the posting's insert is refused
    browse::guarded([&] { sheet->Insert(); });
    EXPECT_EQ(count("Works"), works);
    EXPECT_EQ(count("Posts"), posts);
    EXPECT_EQ(sheet->editDataset()->state(), data::State::Browse);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Once the view is reopened over every object, editing another object's work must keep its own
// object, 2, rather than take the current one.
TEST_F(WorkSheetTest, EditingAWorkOfAnotherObjectShownWithAllKeepsItsObject) {
    addWork(1, "Здесь");
    const std::int64_t other = addWork(2, "Там");
    make();
    sheet->activate();
    // All objects shown: the view no longer asks for the current object.
    view().close();
    view().setMaster(nullptr);
    view().setCommandText("select * from WorkView\r\nwhere\r\n1=1\r\n;");
    view().open();
    ASSERT_EQ(view().recordCount(), 2);
    ASSERT_TRUE(view().locate("ID_Work", jet::Value::integer(other)));
    data::Dataset* work = sheet->editDataset();
    ASSERT_EQ(work->field("ID_Work").asInteger(), other);
    ASSERT_TRUE(work->edit());
    work->field("PersonAmountH").setAsFloat(7);
    ASSERT_TRUE(work->post());
    EXPECT_EQ(scalar("select IObject from Works where ID_Work = :W;",
                     {{"W", jet::Value::integer(other)}}),
              2);
    EXPECT_EQ(scalar("select PersonAmountH from Works where ID_Work = :W;",
                     {{"W", jet::Value::integer(other)}}),
              7);
}

// The assignment's posting has the work's old name; leaving the form after renaming the work's
// posting must give the new name to the assignment's posting too.
TEST_F(WorkSheetTest, LeavingTheFormRenamesTheAssignmentsAfterTheWork) {
    const std::int64_t w = addWork(1, "Старое имя");
    const std::int64_t a = addAssignment(w, "Старое имя");
    make();
    window->show();
    sheet->activate();
    // The posting dataset is tied to the view for this test and untied at the end, before the view
    // goes away.
    post->setMaster(&view());
    ASSERT_EQ(post->field("Name_Post").asString(), "Старое имя");
    ASSERT_TRUE(post->edit());
    post->field("Name_Post").setAsString("Новое имя");

    sheet->formExit();

    EXPECT_EQ(
        rows("select Name_Post from Posts where ID_Post = :P;", {{"P", jet::Value::integer(a)}}),
        std::vector<std::string>{"Новое имя"});
    EXPECT_EQ(view().field("Name_Post").asString(), "Новое имя");
    post->setMaster(nullptr);
}

// Hiding the sheet closes the view and the edit dataset; showing it again returns to the row that
// was current.
TEST_F(WorkSheetTest, TheRowIsKeptWhileTheSheetIsHidden) {
    addWork(1, "A");
    const std::int64_t second = addWork(1, "B");
    addWork(1, "C");
    make();
    sheet->activate();
    ASSERT_TRUE(view().locate("ID_Work", jet::Value::integer(second)));
    sheet->deactivate();
    EXPECT_FALSE(view().isActive());
    EXPECT_FALSE(sheet->editDataset()->isActive());
    sheet->activate();
    EXPECT_EQ(currentWork(), second);
}

// Three works: A m2, B m3, B m2. With sync on, kind Work and keys (B, m2), showing the sheet goes
// to C even though B was kept.
TEST_F(WorkSheetTest, ASynchronisedKindIsFollowedInsteadOfTheKeptRow) {
    addWork(1, "A", "m2");
    const std::int64_t b = addWork(1, "B", "m3");
    const std::int64_t c = addWork(1, "B", "m2");
    make();
    sheet->activate();
    ASSERT_TRUE(view().locate("ID_Work", jet::Value::integer(b)));
    sheet->deactivate();
    auto& st = context.state_;
    st.syncOn = true;
    st.SyncKind = "Work";
    st.SyncKeys = {QString("B"), QString("m2")};
    sheet->activate();
    EXPECT_EQ(currentWork(), c);
    sheet->deactivate();
    // Another kind: the kept row.
    st.SyncKind = "Material";
    sheet->activate();
    EXPECT_EQ(currentWork(), c);
    ASSERT_TRUE(view().locate("ID_Work", jet::Value::integer(b)));
    sheet->deactivate();
    sheet->activate();
    EXPECT_EQ(currentWork(), b);
    // The sync button records the current row.
    sheet->syncNow();
    EXPECT_EQ(st.SyncKind, "Work");
    EXPECT_EQ(st.SyncKeys, (QVariantList{QString("B"), QString("m3")}));
}

// Moving the row while the name box has the focus records no keys; moving it while the grid has
// the focus records them.
TEST_F(WorkSheetTest, MovingInTheViewRecordsTheKeysOnlyWhileItsGridHasTheFocus) {
    addWork(1, "A", "m2");
    const std::int64_t b = addWork(1, "B", "m3");
    make();
    window->show();
    // The window is made active so that setFocus takes effect.
    QApplication::setActiveWindow(window.get());
    sheet->activate();
    auto& st = context.state_;
    st.syncOn = true;
    sheet->editWorkName->lineEdit()->setFocus();
    ASSERT_TRUE(view().locate("ID_Work", jet::Value::integer(b)));
    EXPECT_TRUE(st.syncKeysEmpty());
    sheet->grid()->setFocus();
    view().first();
    // The focus widget belongs to the sheet's grid, so the move to the first row is recorded as
    // (A, m2).
    ASSERT_EQ(browse::TZarnDBGrid::gridOf(QApplication::focusWidget()), sheet->grid());
    EXPECT_EQ(st.SyncKeys, (QVariantList{QString("A"), QString("m2")}));
}

// The edit dataset is still closed because the sheet was never activated; edit() throws and one
// error box with empty text is recorded.
TEST_F(WorkSheetTest, AWorkThatCannotBeEditedShowsTheErrorBoxWithoutText) {
    make();
    data::Dataset* work = sheet->editDataset();  // closed
    EXPECT_THROW(work->edit(), std::exception);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, app::BoxKind::Error);
    EXPECT_EQ(boxes.boxes[0].text, "");
}

// The grid has 17 columns in a fixed order; Title is hidden, the footer sums Summa, the grid's
// layout path is registered once, and uncommitted works are drawn red.
TEST_F(WorkSheetTest, TheGridShowsTheColumnsWithTheirLabelsAndTheSumFooter) {
    const std::int64_t w = addWork(1, "A");
    addWork(1, "B");
    connection->execute(
        "update Posts set Summa = 12.5 where ID_Post in (select IPost from Works);");
    make();
    sheet->activate();
    browse::TZarnDBGrid* g = sheet->grid();
    const QStringList fields = {"Title",    "Name_Post",     "Amount",        "Unit",  "Required",
                                "Plan",     "Cost",          "Name_Currency", "Summa", "BeginDate",
                                "EndDate",  "PersonAmountU", "PersonAmountH", "NDate", "Active",
                                "Commited", "Comments"};
    ASSERT_EQ(g->columnCount(), fields.size());
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(g->column(i)->fieldName(), fields[i]);
    EXPECT_FALSE(g->columnByField("Title")->isVisible());
    // The grid shows them so: the view's fields in the columns' order, the path hidden.
    QHeaderView* header = g->horizontalHeader();
    // Header sections are numbered by the view's field index, while the columns' order shows up in
    // the visual index.
    EXPECT_TRUE(header->isSectionHidden(view().fieldIndex("Title")));
    EXPECT_FALSE(header->isSectionHidden(view().fieldIndex("Summa")));
    EXPECT_LT(header->visualIndex(view().fieldIndex("Name_Post")),
              header->visualIndex(view().fieldIndex("BeginDate")));
    EXPECT_LT(header->visualIndex(view().fieldIndex("Summa")),
              header->visualIndex(view().fieldIndex("BeginDate")));
    EXPECT_EQ(g->columnByField("Name_Post")->title(), texts->text("TNS_NAME"));
    EXPECT_EQ(view().displayLabel(view().fieldIndex("Name_Post")), texts->text("TNS_NAME"));
    // The Plan label joins two texts with a space.
    EXPECT_EQ(view().displayLabel(view().fieldIndex("Plan")),
              texts->text("TNS_PLAN_AMOUNT") + " " + texts->text("TNS_AMOUNT"));
    const int summa = g->indexOf(g->columnByField("Summa"));
    // Two works of 12.5 each give a footer of 25.00 with two decimals.
    EXPECT_EQ(g->footerCellText(summa, 0), "25.00");
    EXPECT_EQ(context.gridPaths,
              std::vector<QString>{"FormPanel.TabSheetWork.PanelGridWork.gridWork"});
    // The shared row colours: an unconfirmed work is drawn red.
    connection->execute(
        "update Posts set Commited = false where ID_Post in (select IPost from "
        "Works where ID_Work = :W);",
        {{"W", jet::Value::integer(w)}});
    // Commited is set false on the first work in the database, then the view is reopened on the
    // same row so the drawing sees the change.
    data::ReopenKeepPosition(view());
    ASSERT_TRUE(g->drawColumnCell);
    ASSERT_TRUE(view().locate("ID_Work", jet::Value::integer(w)));
    // The cell starts black; drawColumnCell must change its colour to the uncommitted colour for
    // that row.
    browse::CellDrawInfo cell;
    cell.grid = g;
    cell.row = view().currentRow();
    cell.column = g->columnByField("Name_Post");
    cell.columnIndex = g->indexOf(cell.column);
    cell.textColor = Qt::black;
    g->drawColumnCell(cell);
    EXPECT_EQ(cell.textColor, browse::kUncommittedRowColor);
}

}  // namespace
}  // namespace frametest
