/*
 * Tests that the main window keeps its layout across restarts through the INI file in a test
 * program folder. Each test makes a form, starts it, shows it and waits for the login, then
 * changes widgets and closes it. It then checks the INI text, or a second form made on the same
 * folder. Covered are panel sizes, toggled panels and buttons, currency captions, the backup file
 * name, the skin, the desk calculator, registered grid columns, and the fallbacks for a damaged
 * file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/GridLayouts.h"
#include "browse/GridColumn.h"
#include "browse/TablePropForm.h"
#include "browse/ZarnDBGrid.h"
#include "output/ui/calc/CalcForm.h"

namespace {

// Shows the window and waits for its first idle moment after the first paint: the stored
// layout and skin are applied by then, and the login is over.
void showAndSettle(app::TMainForm& form) {
    // The spy is made before show so a loginFinished emitted during show is not missed. The wait
    // fails the test after 5 seconds.
    QSignalSpy settled(&form, &app::TMainForm::loginFinished);
    form.show();
    ASSERT_TRUE(settled.wait(5000));
}

}  // namespace

TEST(Layout, KeptAcrossARestart) {
    ProgramFolder folder;
    BoxRecorder boxes;
    {
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        showAndSettle(*form);
        EXPECT_EQ(form->skins().current(), "Office2003");
        form->resize(1200, 800);
        // The tree panel sits in a splitter. Setting the sizes to 333 and 800 is what puts 333
        // into TreePanel.<P>.Width.
        auto* split = qobject_cast<QSplitter*>(form->TreePanel->parentWidget());
        split->setSizes({333, 800});
        // Triggering the action hides the group panel; the second form must start with it hidden
        // and the action unchecked.
        form->actions.at("ToggleGroupBox")->trigger();
        form->btnSyncTables->setChecked(true);
        // After the restart the caption 30.5 reappears as the session's RateUSD.
        form->labUSD->setText("30.5");
        form->labEUR->setProperty("tag", 1);
        form->SaveDialogBackupFileName = folder.path("copy.mdb");
        form->TablePropForm->resize(640, 470);
        // Choosing a skin also writes its name into Label1, whose caption is stored under the
        // button box path.
        form->findChild<QAction*>("Skin_Graphite")->trigger();
        EXPECT_EQ(form->Label1->text(), "Graphite");
        form->close();
    }
    // The file is read only after the first form has been closed and destroyed.
    const QByteArray ini = folder.read("Marvolin3.ini");
    EXPECT_NE(ini.indexOf("TreePanel.<P>.Width=333"), -1);
    EXPECT_NE(ini.indexOf("TablePropForm.<P>.Width=640"), -1);
    EXPECT_NE(ini.indexOf("PanelRightToolButtons.ButtonBox.Label1.<P>.Caption=Graphite"), -1);
    {
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        showAndSettle(*form);
        // Only the width is checked after the resize, not the height.
        EXPECT_EQ(form->width(), 1200);
        EXPECT_EQ(form->TreePanel->width(), 333);
        EXPECT_TRUE(form->PanelGroupTree->isHidden());
        EXPECT_FALSE(form->actions.at("ToggleGroupBox")->isChecked());
        EXPECT_TRUE(form->btnSyncTables->isChecked());
        EXPECT_DOUBLE_EQ(form->session().RateUSD, 30.5);
        EXPECT_EQ(form->session().DefaultCurrency, 3);
        EXPECT_EQ(form->SaveDialogBackupFileName, folder.path("copy.mdb"));
        EXPECT_EQ(form->TablePropForm->width(), 640);
        EXPECT_EQ(form->TablePropForm->height(), 470);
        EXPECT_EQ(form->skins().current(), "Graphite");
        form->close();
    }
}

// The calculator starts hidden. ToggleCalc shows it at 118x145 below every visible tool button
// that is a direct child of its parent, and its Visible flag is saved as True. The second run
// starts with it shown and hides it again, and the third run checks that the hidden state was
// kept.
TEST(Layout, DeskCalculatorKeptAcrossARestart) {
    ProgramFolder folder;
    BoxRecorder boxes;
    {
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        showAndSettle(*form);
        QAction* toggle = form->actions.at("ToggleCalc");
        EXPECT_TRUE(form->OvcCalculator1->isHidden());
        EXPECT_TRUE(toggle->isEnabled());
        EXPECT_FALSE(toggle->isChecked());
        toggle->trigger();
        EXPECT_FALSE(form->OvcCalculator1->isHidden());
        EXPECT_TRUE(toggle->isChecked());
        // At the bottom of the button column, below the buttons.
        EXPECT_EQ(form->OvcCalculator1->size(), QSize(118, 145));
        EXPECT_EQ(form->OvcCalculator1->property("tag").toInt(), 101);
        int above = 0;
        for (QToolButton* b : form->OvcCalculator1->parentWidget()->findChildren<QToolButton*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (!b->isHidden()) {
                EXPECT_LE(b->geometry().bottom(), form->OvcCalculator1->y())
                    << b->objectName().toStdString();
                ++above;
            }
        }
        EXPECT_GT(above, 0);
        // The calculation text's window is made once with the window.
        ASSERT_NE(output::ui::TCalcForm::instance(), nullptr);
        EXPECT_EQ(output::ui::TCalcForm::instance()->parentWidget(), form.get());
        EXPECT_EQ(output::ui::TCalcForm::instance()->windowTitle(),
                  form->texts().text("TNS_EXTCALC"));
        form->close();
    }
    // This line proves that the calculator's visible state reached the file when the first form
    // closed.
    EXPECT_NE(folder.read("Marvolin3.ini")
                  .indexOf("PanelRightToolButtons.ButtonBox.OvcCalculator1.<P>.Visible=True"),
              -1);
    {
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        showAndSettle(*form);
        QAction* toggle = form->actions.at("ToggleCalc");
        EXPECT_FALSE(form->OvcCalculator1->isHidden());
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_TRUE(form->OvcCalculator1->isVisible());
        toggle->trigger();
        EXPECT_TRUE(form->OvcCalculator1->isHidden());
        EXPECT_FALSE(toggle->isChecked());
        form->close();
    }
    {
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        showAndSettle(*form);
        EXPECT_TRUE(form->OvcCalculator1->isHidden());
        EXPECT_FALSE(form->actions.at("ToggleCalc")->isChecked());
        form->close();
    }
}

// A caption that names no known skin leaves the default skin, whose name then shows in Label1. A
// USD caption that is not a number leaves the rate at 25.4 while RateEUR reads 35.4.
TEST(Layout, DamagedFileAndUnknownSkinFallBackToDefaults) {
    ProgramFolder folder;
    folder.write("Marvolin3.ini",
                 "[MainForm]\nPanelRightToolButtons.ButtonBox.Label1.<P>.Caption=Vanished\nlabUSD.<"
                 "P>.Caption=abc\n");
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    showAndSettle(*form);
    EXPECT_EQ(form->skins().current(), "Office2003");
    EXPECT_EQ(form->Label1->text(), "Office2003");
    EXPECT_DOUBLE_EQ(form->session().RateUSD, 25.4);  // a caption that is no number leaves the rate
    EXPECT_DOUBLE_EQ(form->session().RateEUR, 35.4);
    form->close();

    // The length of 11 keeps the trailing 0xff byte. With this unreadable file the USD rate reads
    // 27.4 and the skin stays the default.
    folder.write("Marvolin3.ini", QByteArray("\x01\x02garbage\xff", 11));
    auto again = folder.makeForm();
    ASSERT_TRUE(again->startUp());
    showAndSettle(*again);
    EXPECT_DOUBLE_EQ(again->session().RateUSD, 27.4);
    EXPECT_EQ(again->skins().current(), "Office2003");
    again->close();
}

// A grid made after startUp is registered under a path, and its first column width and frozen
// column count are stored at close. In the second run the grid is registered only after the window
// has settled, and it still gets the stored values 222 and 1.
TEST(Layout, RegisteredGridsKeepTheirColumns) {
    ProgramFolder folder;
    BoxRecorder boxes;
    const QString path = "FormPanel.TabSheetPay.PanelGridPay.GridPay";
    {
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        auto* grid = new browse::TZarnDBGrid(form->sheet("TabSheetPay"));
        grid->addColumn("FIO", "ФИО", 120);
        grid->addColumn("Summa", "Сумма", 80);
        form->gridLayouts().registerGrid(grid, path, browse::LayoutAll);
        grid->column(0)->setWidth(222);
        grid->setFrozenCols(1);
        form->close();
    }
    // The key is the registered path followed by .<P>.FrozenCols.
    EXPECT_NE(folder.read("Marvolin3.ini").indexOf(path.toUtf8() + ".<P>.FrozenCols=1"), -1);
    {
        auto form = folder.makeForm();
        ASSERT_TRUE(form->startUp());
        auto* grid = new browse::TZarnDBGrid(form->sheet("TabSheetPay"));
        grid->addColumn("FIO", "ФИО", 120);
        grid->addColumn("Summa", "Сумма", 80);
        showAndSettle(*form);
        form->gridLayouts().registerGrid(grid, path, browse::LayoutAll);
        EXPECT_EQ(grid->column(0)->width(), 222);
        EXPECT_EQ(grid->frozenCols(), 1);
        form->close();
    }
}
