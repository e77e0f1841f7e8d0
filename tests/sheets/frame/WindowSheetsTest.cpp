// The window with its thirty sheets: the shared pieces and buttons each sheet gets, the
// works module at work in the window, and the kept row across sections.
#include <gtest/gtest.h>

#include <QFile>
#include <QTabWidget>
#include <QToolButton>
#include <cstring>

#include "ProgramFolder.h"
#include "app/Sheet.h"
#include "app/Sheets.h"
#include "browse/DBEdit.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/ZarnADODataSet.h"
#include "jet/Connection.h"

namespace {

// Reads the language file named by FRAME_TEST_LANG_FILE in full; when the file cannot be opened
// the folder is given an empty byte array instead.
QByteArray programLanguage() {
    QFile f(QStringLiteral(FRAME_TEST_LANG_FILE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a window on the supplied database and logs in, expecting both to succeed; the destructor
// closes the form, so each test's window goes away at the end of its scope.
struct Window {
    ProgramFolder folder{ProgramFolder::Database::Supplied, programLanguage()};
    BoxRecorder boxes;
    std::unique_ptr<app::TMainForm> form;
    Window() {
        form = folder.makeForm();
        EXPECT_TRUE(form->startUp());
        // No administrator in the supplied database: every right on every sheet.
        EXPECT_TRUE(form->Login());
        // Boxes raised during start-up and login are dropped, so checks such as
        // boxes.sink.boxes.empty() only see what the test itself caused.
        boxes.sink.boxes.clear();
    }
    ~Window() { form->close(); }
    // Searches the sections in order and returns the first one whose sheet list names the sheet,
    // compared as Latin-1 text; nullptr when no section lists it.
    const app::Section* sectionOf(const char* sheet) const {
        for (const app::Section& s : app::sections())
            for (const char* n : s.sheets)
                if (QLatin1String(n) == QLatin1String(sheet))
                    return &s;
        return nullptr;
    }
    // Shows a sheet's section with another of its sheets active when it has one; true
    // when the sheet's own tab is still to be clicked.
    bool prepare(const char* sheet) {
        // A missing section is recorded as a failure but not fatal, so the caller's loop goes on
        // with the next sheet.
        const app::Section* s = sectionOf(sheet);
        if (!s) {
            ADD_FAILURE() << "no section shows " << sheet;
            return false;
        }
        // The section is chosen by the text its key has in the form's texts, not by the key
        // itself.
        form->ShowSection(form->texts().text(QString::fromLatin1(s->key)));
        // When showing the section already made this sheet active, another sheet of the section is
        // made current first so the later tab click is a real change; e.g. a section {A, B} that
        // opens on A gives prepare(A) = true with B current. A section with this sheet alone
        // returns false.
        if (form->activePage() == form->pageIndexOf(sheet)) {
            for (const char* other : s->sheets)
                if (QLatin1String(other) != QLatin1String(sheet)) {
                    form->FormPanel->setCurrentIndex(form->pageIndexOf(other));
                    return true;
                }
            return false;
        }
        return true;
    }
    // Shows a sheet as the user does: its section, then its tab.
    void show(const char* sheet) {
        // The result is ignored: the sheet's tab is made current either way.
        prepare(sheet);
        form->FormPanel->setCurrentIndex(form->pageIndexOf(sheet));
    }
    bool hidden(const char* button) const { return form->buttons.at(button)->isHidden(); }
    // Returns the first page of FormPanel that contains w; nullptr when w lies on none of the
    // pages.
    QWidget* pageOf(QWidget* w) const {
        for (int i = 0; i < form->FormPanel->count(); ++i)
            if (form->FormPanel->widget(i)->isAncestorOf(w))
                return form->FormPanel->widget(i);
        return nullptr;
    }
};

// Walks the whole sheet table in one window, so each sheet is reached from whatever the sheet
// before it left behind.
TEST(WindowSheets, EverySheetGetsTheButtonsPostViewsAndGridHeaderOfItsRow) {
    Window w;

    for (const app::SheetInfo& info : app::sheetTable()) {
        SCOPED_TRACE(info.name);
        // What a "keep" entry keeps is what the sheet shown before it left.
        const bool fromAnother = w.prepare(info.name);
        // Taken before the click, because a Keep row expects the header and the person post view
        // to stay as they were.
        QWidget* headerPageBefore = w.pageOf(w.form->PanelGridTop);
        const QString personBefore = w.form->sheetState().PersonPostViewName;
        // Clicking the tab is what runs the sheet switch; page is fetched after it.
        w.form->FormPanel->setCurrentIndex(w.form->pageIndexOf(info.name));
        QWidget* page = w.form->sheet(info.name);
        ASSERT_EQ(w.form->activePage(), w.form->pageIndexOf(info.name));
        // The navigation and print buttons are shown exactly when the row's navigation flag is
        // set.
        for (const char* b : {"btnFirst", "btnPrior", "btnNext", "btnLast", "btnPrint"})
            EXPECT_EQ(!w.hidden(b), info.navigation) << b;
        // insertDelete and same are texts: a non-empty text means the buttons are shown. The
        // pointers are dereferenced, so every row must give a non-null text.
        EXPECT_EQ(!w.hidden("btnInsert"), *info.insertDelete != 0);
        EXPECT_EQ(!w.hidden("btnDelete"), *info.insertDelete != 0);
        EXPECT_EQ(!w.hidden("btnSame"), *info.same != 0);
        // Each extra button has its own bit in extraButtons and is shown exactly when that bit is
        // set.
        EXPECT_EQ(!w.hidden("btnPersonWork"), (info.extraButtons & app::kPersonWork) != 0);
        EXPECT_EQ(!w.hidden("btnDebts"), (info.extraButtons & app::kDebts) != 0);
        EXPECT_EQ(!w.hidden("btnNewMonth"), (info.extraButtons & app::kNewMonth) != 0);
        // A plain tab switch never offers either back button.
        EXPECT_TRUE(w.hidden("btnBackToEntry"));
        EXPECT_TRUE(w.hidden("btnBackTo"));
        // On: the header sits on this page and is visible within it. Keep: it stays on the page it
        // was on before the click. Any other placement: it is on no page at all.
        switch (info.gridTop) {
            case app::Placement::On:
                EXPECT_EQ(w.pageOf(w.form->PanelGridTop), page);
                EXPECT_TRUE(w.form->PanelGridTop->isVisibleTo(page));
                break;
            case app::Placement::Keep:
                if (fromAnother) {
                    EXPECT_EQ(w.pageOf(w.form->PanelGridTop), headerPageBefore);
                }
                break;
            default:
                EXPECT_EQ(w.pageOf(w.form->PanelGridTop), nullptr);
        }
        const app::PostView pv = info.personPostView;
        // For Keep the name must be unchanged, but only when there was a sheet before to compare
        // with.
        if (pv.placement == app::Placement::On) {
            EXPECT_EQ(w.form->sheetState().PersonPostViewName, pv.name);
        } else if (pv.placement == app::Placement::Off) {
            EXPECT_EQ(w.form->sheetState().PersonPostViewName, "");
        } else if (fromAnother) {
            EXPECT_EQ(w.form->sheetState().PersonPostViewName, personBefore);
        }
        // Placements other than On and Off are not checked for the posting editor here.
        if (info.postingEditor == app::Placement::On) {
            EXPECT_EQ(w.pageOf(w.form->PanelPost), page);
        } else if (info.postingEditor == app::Placement::Off) {
            EXPECT_EQ(w.pageOf(w.form->PanelPost), nullptr);
        }
        // What is shown is what the status line and the grid header work on.
        app::Sheet* module = w.form->sheetObject(info.name);
        // A sheet without a module must leave the main source with no dataset and no active sheet.
        EXPECT_EQ(w.form->srcMain->dataset(), module ? module->view() : nullptr);
        EXPECT_EQ(w.form->activeSheet(), module);
    }
}

// Checks the static table alone, without building a window.
TEST(WindowSheets, TheTableKeepsTheExceptionsOfTheSheetFramework) {
    // A few rows checked by hand against what the sheets must do.
    const app::SheetInfo* material = app::sheetInfo("TabSheetMaterial");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->gridTop, app::Placement::Off);
    EXPECT_STREQ(material->syncFields, "Mat");
    EXPECT_EQ(app::sheetInfo("TabSheetPersonStatus")->gridTop, app::Placement::Keep);
    EXPECT_EQ(app::sheetInfo("TabSheetPersonStatus")->postingEditor, app::Placement::Keep);
    EXPECT_EQ(app::sheetInfo("TabSheetBalance")->postingEditor, app::Placement::Park);
    EXPECT_TRUE(app::sheetInfo("TabSheetTabel")->extraButtons & app::kLeavesReportButtons);
    // The access-code bit is set on TabSheetPersonStatus and on no other row.
    for (const app::SheetInfo& i : app::sheetTable()) {
        EXPECT_EQ((i.extraButtons & app::kKeepsAccessCode) != 0,
                  QLatin1String(i.name) == QLatin1String("TabSheetPersonStatus"))
            << i.name;
    }
    EXPECT_STREQ(app::sheetInfo("TabSheetWork")->same, "WorkDup");
    EXPECT_STREQ(app::sheetInfo("TabSheetPay")->personPostView.name, "PersonPost");
    EXPECT_EQ(app::sheetInfo("TabSheetSupply")->personPostView.placement, app::Placement::Keep);
    EXPECT_FALSE(app::sheetInfo("TabSheetCommonReport")->navigation);
    // An unknown name gives no row and a null name gives index -1.
    EXPECT_EQ(app::sheetInfo("NoSuchSheet"), nullptr);
    EXPECT_EQ(app::sheetIndex(nullptr), -1);
    // Every sheet has a module.
    int modules = 0;
    // Every row must have a factory, and the number of rows with one must equal kSheetCount, so
    // the table has exactly kSheetCount rows.
    for (const app::SheetInfo& i : app::sheetTable()) {
        modules += i.factory ? 1 : 0;
        EXPECT_NE(i.factory, nullptr) << i.name;
    }
    EXPECT_EQ(modules, app::kSheetCount);
}

// The access code is set by hand after the person list is shown; moving to the status sheet must
// leave it, and moving back must compute it again.
TEST(WindowSheets, ThePersonStatusSheetKeepsTheRightsOfTheSheetBefore) {
    Window w;
    w.show("TabSheetPersonList");
    w.form->session().AccessCode = QStringLiteral("RE");  // as the login would leave them
    w.form->FormPanel->setCurrentIndex(w.form->pageIndexOf("TabSheetPersonStatus"));
    ASSERT_EQ(w.form->activePage(), w.form->pageIndexOf("TabSheetPersonStatus"));
    EXPECT_EQ(w.form->session().AccessCode, "RE");
    w.form->FormPanel->setCurrentIndex(w.form->pageIndexOf("TabSheetPersonList"));
    EXPECT_NE(w.form->session().AccessCode, "RE");  // recomputed for the role
}

// For each row, every layout path the table lists must be in the form's store, and the sheet's
// module must report the same list in the same order.
TEST(WindowSheets, EverySheetsLayoutPathsAreKeptAndTheModulesNameTheirOwn) {
    Window w;
    const QStringList& stored = w.form->layoutStore().paths();
    int modules = 0;
    for (const app::SheetInfo& info : app::sheetTable()) {
        SCOPED_TRACE(info.name);
        const QStringList paths = app::sheetLayoutPaths(info.name);
        for (const QString& p : paths)
            EXPECT_TRUE(stored.contains(p)) << p.toStdString();
        if (app::Sheet* m = w.form->sheetObject(info.name)) {
            ++modules;
            EXPECT_EQ(m->layoutPaths(), paths);
        }
    }
    // Every sheet must have a module in the window, not only a factory in the table.
    EXPECT_EQ(modules, app::kSheetCount);
    EXPECT_TRUE(stored.contains("FormPanel.TabSheetWork.PanelGridWork.gridWork.<P>.FrozenCols"));
    EXPECT_TRUE(stored.contains(
        "FormPanel.TabSheetWork.PanelPost.ScrollBoxPostForm.cbAutoSumma.<P>.State"));
    // The Gantt grid's frozen columns are not among the stored paths, while the works grid's
    // frozen columns are.
    EXPECT_FALSE(stored.contains(
        "FormPanel.TabSheetGanttWork.PanelGanttWork.PanelGridGanttWorkView.GridChartGanttWork.<P>."
        "FrozenCols"));
    EXPECT_TRUE(stored.contains("SaveDialogBackup.<P>.FileName"));
}

// Default currency 2 is set before the sheet is shown, so the new works' postings can be checked
// against it.
TEST(WindowSheets, TheWorksSheetMakesAWorkFromTheButtonAndKeepsItsRowAcrossSections) {
    Window w;
    w.form->session().DefaultCurrency = 2;
    w.show("TabSheetWork");
    app::Sheet* works = w.form->activeSheet();
    ASSERT_NE(works, nullptr);
    data::Dataset* view = works->view();
    ASSERT_TRUE(view->isActive());
    const int before = view->recordCount();
    QToolButton* insert = w.form->buttons.at("btnInsert");
    ASSERT_TRUE(insert->isEnabled());
    // Each click of the shared insert button must add one row to the view and raise no box.
    insert->click();
    ASSERT_EQ(view->recordCount(), before + 1);
    insert->click();
    ASSERT_EQ(view->recordCount(), before + 2);
    EXPECT_TRUE(w.form->buttons.at("btnSame")->isEnabled());
    EXPECT_TRUE(w.boxes.sink.boxes.empty());
    // The posting of the current work follows the view.
    ASSERT_NE(w.form->dsPost(), nullptr);
    // The posting dataset follows the view's current row through ID_Post.
    EXPECT_EQ(w.form->dsPost()->field("ID_Post").asInteger(), view->field("ID_Post").asInteger());
    EXPECT_EQ(w.form->dsPost()->field("ICurrency").asInteger(), 2);
    // The work's form shows its posting's name.
    auto* name = works->page()->findChild<browse::DBEdit*>("editWorkName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), view->field("Name_Post").asString());
    EXPECT_FALSE(name->text().isEmpty());
    // The first row's ID is kept, then the view is closed by leaving for another section and must
    // come back on that same row.
    view->first();
    const auto kept = view->field("ID_Work").value();
    w.show("TabSheetSupply");
    // Showing another section closes the works view.
    EXPECT_FALSE(view->isActive());
    w.show("TabSheetWork");
    EXPECT_EQ(view->field("ID_Work").value(), kept);
}

}  // namespace
