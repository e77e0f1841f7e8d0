/*
 * Checks printing from the main window: the preview action and the print button are enabled only
 * while keyboard focus is in a grid, and the preview of the focused grid is headed by the current
 * object's path and uses the window's texts. The Shown fixture makes a folder, starts the form,
 * shows it and waits until it is the active window, because focus only moves inside an active
 * window. Its destructor closes any preview left open before closing the form.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/MainForm.h"
#include "app/Sheet.h"
#include "browse/GridDocument.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "output/ui/CustomPreview.h"
#include "tree/TmsDBTreeView.h"

namespace {

struct Shown {
    ProgramFolder folder;
    BoxRecorder boxes;
    std::unique_ptr<app::TMainForm> form;
    Shown() : folder(ProgramFolder::Database::Supplied) {
        form = folder.makeForm();
        EXPECT_TRUE(form->startUp());
        form->show();
        form->activateWindow();
        // setFocus only changes QApplication::focusWidget inside the active window, so the tests
        // below depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    ~Shown() {
        // existingInstance returns the preview if one is open; it is closed first so it never
        // outlives the form.
        if (auto* preview = output::ui::TfCustomPreview::existingInstance())
            preview->close();
        form->close();
    }
};

}  // namespace

// The cases alternate between grids and trees, so both the enabling and the disabling transitions
// are checked.
TEST(Printout, PreviewIsEnabledExactlyWhileTheFocusIsInAGrid) {
    Shown s;
    s.form->showPage(s.form->pageIndexOf("TabSheetWork"));
    QCoreApplication::processEvents();
    app::Sheet* sheet = s.form->activeSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->grid(), nullptr);
    QAction* preview = s.form->actions.at("Preview");
    QToolButton* print = s.form->buttons.at("btnPrint");

    struct Case {
        const char* where;
        QWidget* focus;
        bool enabled;
    } cases[] = {
        {"grid", sheet->grid(), true},
        {"object tree", s.form->ComplectTree, false},
        {"grid again", sheet->grid(), true},
        {"section tree", s.form->TreeViewTab, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.focus->setFocus();
        // Delivers the focus events that update the action and the button.
        QCoreApplication::processEvents();
        // ASSERT, since if focus did not move, the enabled checks would say nothing.
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(preview->isEnabled(), c.enabled);
        EXPECT_EQ(print->isEnabled(), c.enabled);
        EXPECT_EQ(s.form->focusedGrid() != nullptr, c.enabled);
    }
}

TEST(Printout, PreviewShowsTheFocusedGridHeadedByTheObjectsPath) {
    Shown s;
    s.form->showPage(s.form->pageIndexOf("TabSheetPersonObject"));
    QCoreApplication::processEvents();
    app::Sheet* sheet = s.form->activeSheet();
    ASSERT_NE(sheet, nullptr);
    browse::TZarnDBGrid* grid = sheet->grid();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QCoreApplication::processEvents();
    // The object tree's data set; its current row's Path field heads the printout.
    data::TZarnADODataSet* tree = s.form->dsObjectTree();
    ASSERT_TRUE(tree && tree->isActive() && !tree->isEmpty());
    const QString path = tree->field("Path").asString();
    ASSERT_FALSE(path.isEmpty());

    // The preview speaks the window's language.
    ASSERT_TRUE(s.form->texts().write(QStringLiteral("TNS_PREVIEW_PAGE_OF"),
                                      QStringLiteral("Лист %d из %d")));
    // Writes the preview's keys into the form's texts, so the preview must read them from there
    // rather than use built-in captions.
    ASSERT_TRUE(
        s.form->texts().write(QStringLiteral("TNS_PREVIEW_PRINT"), QStringLiteral("Печать")));
    s.form->buttons.at("btnPrint")->click();
    auto* preview = output::ui::TfCustomPreview::existingInstance();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // The two %d placeholders are filled with page 1 and the page count.
    EXPECT_EQ(preview->statusText(), QStringLiteral("Лист 1 из %1").arg(preview->pageCount()));
    EXPECT_EQ(preview->findChild<QPushButton*>(QStringLiteral("bPrint"))->text(),
              QStringLiteral("Печать"));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Custom preview form - ") + path);
    // A GridDocument built on its own from the same grid and path gives the page count the preview
    // must match.
    const browse::GridDocument expected(*grid, path);
    EXPECT_GE(preview->pageCount(), 1);
    EXPECT_EQ(preview->pageCount(), expected.pageCount());
    // The first text item of page 0 is the path heading.
    EXPECT_EQ(preview->document()->pageTexts(0).front().text, path);
    // The hourglass is gone.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
