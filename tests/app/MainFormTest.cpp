/*
 * Checks the main window that a per-test program folder builds: its thirty sheet pages, the
 * section tree that picks which tabs are visible, the View menu, the left column's panels, message
 * boxes, texts missing from the language file, the about box and the object tree. Each test builds
 * a Started fixture. It makes a fresh folder with the supplied database and the chosen language
 * file, starts the form and clears the boxes recorded during start-up, so each test sees only the
 * boxes it causes itself. Sections are switched either through ShowSection with a node's shown
 * text or by setting the tab widget's current index, as a tab click would.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <map>
#include <set>

#include "ProgramFolder.h"
#include "app/AboutForm.h"
#include "app/NotesPanel.h"
#include "app/Sheets.h"
#include "db/Rights.h"
#include "jet/Connection.h"
#include "tree/ObjectTree.h"
#include "tree/TmsDBTreeView.h"
#include "tree/TmsTreeNode.h"

using app::BoxKind;

namespace {

// Members are built in declaration order, so the folder and its database exist before the form is
// made, and the box recorder is in place before startUp can show anything; they are destroyed in
// reverse, the form first and the temporary folder last.
struct Started {
    ProgramFolder folder;
    BoxRecorder boxes;
    std::unique_ptr<app::TMainForm> form;
    // The default language is the Russian text of defaultLanguage; a test passes other INI content
    // to check what happens when keys are missing.
    explicit Started(const QByteArray& language = ProgramFolder::defaultLanguage())
        : folder(ProgramFolder::Database::Supplied, language) {
        form = folder.makeForm();
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void, which a constructor is not.
        EXPECT_TRUE(form->startUp());
        // Boxes shown while starting are dropped, so every count a test makes starts from zero.
        boxes.sink.boxes.clear();
    }
    // Closing here, before the members go, lets the form deactivate its sheet while everything it
    // reports to is still alive.
    ~Started() { form->close(); }
    // Lists the object names of the pages that tabVisible reports as shown, in page order, which
    // is the order the expected lists use.
    QStringList visibleTabs() const {
        QStringList v;
        for (int i = 0; i < form->FormPanel->count(); ++i) {
            if (form->tabVisible(i))
                v << form->FormPanel->widget(i)->objectName();
        }
        return v;
    }
};

}  // namespace

// Walks the thirty pages against sheetTable row by row, checking name, tag, help context, the
// rights table and section membership.
TEST(MainForm, ThirtySheetsWithTagsHelpContextsAndCaptions) {
    Started s;
    QTabWidget* pages = s.form->FormPanel;
    // ASSERT so the loop below, which indexes pages 0 to 29, never runs past the real page count.
    ASSERT_EQ(pages->count(), 30);
    // The pages are the table's rows in its order, each with its rights target and
    // help context.
    std::set<int> tags;
    // Counts, for each sheet name, how many sections list it; any count other than one fails
    // below.
    std::map<QString, int> inSections;
    for (const app::Section& sec : app::sections())
        for (const char* n : sec.sheets)
            ++inSections[QString::fromLatin1(n)];
    // These three tags are skipped by the Targets check below.
    const std::set<int> securitySheets = {db::rights::kSecuritySheet, db::rights::kUsersSheet,
                                          db::rights::kRolesSheet};
    // A separate connection to the folder's database file, used only to query Targets.
    auto db = jet::Connection::open(s.folder.files().database().toStdString());
    for (int i = 0; i < 30; ++i) {
        const app::SheetInfo& info = app::sheetTable()[i];
        SCOPED_TRACE(info.name);
        QWidget* page = pages->widget(i);
        EXPECT_EQ(page->objectName(), info.name);
        EXPECT_EQ(page->property("tag").toInt(), info.tag);
        EXPECT_EQ(page->property("helpContext").toInt(), info.helpContext);
        // Every tag is one rights area (or one of the security sheets), used once.
        EXPECT_TRUE(tags.insert(info.tag).second);
        if (!securitySheets.count(info.tag)) {
            // Exactly one Targets row must carry this tag as CodeTarget.
            EXPECT_EQ(db->scalar("select count(*) from Targets where CodeTarget = :C;",
                                 {{"C", jet::Value::integer(info.tag)}})
                          .toInt(),
                      1);
        }
        // Every sheet is shown by exactly one section.
        EXPECT_EQ(inSections[QString::fromLatin1(info.name)], 1);
    }
    // The help contexts the help file knows: per section for the first sheets, none
    // for the later ones.
    for (const auto& [name, help] :
         std::vector<std::pair<const char*, int>>{{"TabSheetWork", 280},
                                                  {"TabSheetPay", 440},
                                                  {"TabSheetSecurity", 500},
                                                  {"TabSheetBalance", 390},
                                                  {"TabSheetDevice", 0}}) {
        // sheet(name) finds the page by its object name.
        EXPECT_EQ(s.form->sheet(name)->property("helpContext").toInt(), help) << name;
    }
    // Captions come from the language file: TNS_WORKS, TNS_SUPPLY and TNS_RASMAT in
    // defaultLanguage.
    EXPECT_EQ(pages->tabText(0), "Работы");
    EXPECT_EQ(pages->tabText(1), "Поставки");
    EXPECT_EQ(pages->tabText(2), "Расход");
    // The security sheet's boxes inherit its help context.
    EXPECT_EQ(s.form->findChild<QWidget*>("ScrollBoxSecurity")->property("helpContext").toInt(),
              500);
}

// The ten top-level nodes follow the section keys of the language file, in this order.
TEST(MainForm, SectionTreeShowsTheTabsOfTheChosenSection) {
    Started s;
    QTreeWidget* tree = s.form->TreeViewTab;
    ASSERT_EQ(tree->topLevelItemCount(), 10);
    const QStringList nodes = {"Работы",  "Материалы", "Персонал", "Экспликация", "Инструмент",
                               "Финансы", "Дефекты",   "Отчёты",   "Доступ",      "Справка"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(tree->topLevelItem(i)->text(0), nodes[i]);
    }
    // At start: the works section, its first sheet shown.
    EXPECT_EQ(s.visibleTabs(), QStringList({"TabSheetWork", "TabSheetPersonWork",
                                            "TabSheetPivotWork", "TabSheetGanttWork"}));
    // Right after start the works section shows its first sheet.
    EXPECT_EQ(s.form->activePage(), s.form->pageIndexOf("TabSheetWork"));

    // tabs must be listed in page order, since visibleTabs walks the pages by index.
    struct Case {
        const char* text;
        QStringList tabs;  // in page order
        const char* first;
    };
    const std::vector<Case> cases = {
        {"Материалы",
         {"TabSheetSupply", "TabSheetRasMat", "TabSheetPivotMaterial", "TabSheetMaterial",
          "TabSheetMaker", "TabSheetSupplyState", "TabSheetGanttMaterial"},
         "TabSheetSupply"},
        {"Персонал",
         {"TabSheetPersonObject", "TabSheetTabel", "TabSheetPersonList", "TabSheetPersonStatus",
          "TabSheetDebt"},
         "TabSheetPersonObject"},
        {"Финансы",
         {"TabSheetPay", "TabSheetIncoming", "TabSheetBalance", "TabSheetSpecPay"},
         "TabSheetPay"},
        {"Дефекты", {"TabSheetDefect"}, "TabSheetDefect"},
        {"Отчёты", {"TabSheetCommonReport"}, "TabSheetCommonReport"},
        {"Доступ", {"TabSheetSecurity", "TabSheetUser", "TabSheetRoleOper"}, "TabSheetSecurity"},
        {"Инструмент",
         {"TabSheetDevice", "TabSheetDevType", "TabSheetDeviceObject"},
         "TabSheetDevice"},
        {"Экспликация", {"TabSheetExplication", "TabSheetParameter"}, "TabSheetExplication"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ShowSection takes the node's shown text, not its key; fromUtf8 because the literals are
        // UTF-8 source text.
        s.form->ShowSection(QString::fromUtf8(c.text));
        // Choosing a section by text also makes its node the tree's current item.
        EXPECT_EQ(tree->currentItem()->text(0), QString::fromUtf8(c.text));
        EXPECT_EQ(s.visibleTabs(), c.tabs);
        // Each section is visited once here and none of its tabs was clicked, so the active page
        // is the section's first sheet.
        EXPECT_EQ(s.form->activePage(), s.form->pageIndexOf(c.first));
    }
    // Help and unknown texts leave the tabs as they were.
    const QStringList before = s.visibleTabs();
    // The help node is in the tree but shows no sheets of its own.
    s.form->ShowSection("Справка");
    EXPECT_EQ(s.visibleTabs(), before);
    // Neither an unknown text nor an empty one changes the visible tabs.
    s.form->ShowSection("Нет такого раздела");
    s.form->ShowSection("");
    EXPECT_EQ(s.visibleTabs(), before);
}

// SectionLastPage is indexed by section position: 1 is the materials section, the second top-level
// node.
TEST(MainForm, ASectionReturnsToTheSheetShownLastByItsTab) {
    Started s;
    s.form->ShowSection("Материалы");
    // The user clicks the tab of the makers.
    s.form->FormPanel->setCurrentIndex(s.form->pageIndexOf("TabSheetMaker"));
    EXPECT_EQ(s.form->SectionLastPage[1], s.form->pageIndexOf("TabSheetMaker"));
    s.form->ShowSection("Работы");
    // No tab was clicked in the works section, so it opens on its first sheet.
    EXPECT_EQ(s.form->activePage(), s.form->pageIndexOf("TabSheetWork"));
    s.form->ShowSection("Материалы");
    EXPECT_EQ(s.form->activePage(), s.form->pageIndexOf("TabSheetMaker"));
}

TEST(MainForm, SheetsActivateAndDeactivateInOrderAndSetTheirButtons) {
    std::vector<std::string> log;  // outlives the window, whose close hides its sheet
    Started s;
    for (const char* n : {"TabSheetWork", "TabSheetPivotWork", "TabSheetSupply"}) {
        // The callback gets true when its sheet becomes active and false when it leaves; it
        // captures log by reference, so log must be declared before the fixture.
        s.form->setSheetActivator(
            n, [&log, n](bool on) { log.push_back(std::string(on ? "+" : "-") + n); });
    }
    // Works is active since start-up and activators were installed after it, so there is no
    // "+TabSheetWork": this switch logs "-TabSheetWork" and "+TabSheetPivotWork", and the
    // materials section then logs the pivot leaving and supply arriving.
    s.form->FormPanel->setCurrentIndex(s.form->pageIndexOf("TabSheetPivotWork"));
    s.form->ShowSection("Материалы");
    EXPECT_EQ(log, (std::vector<std::string>{"-TabSheetWork", "+TabSheetPivotWork",
                                             "-TabSheetPivotWork", "+TabSheetSupply"}));
    // Looks up a toolbar button by object name and asks whether it was itself hidden.
    auto hidden = [&](const char* b) { return s.form->buttons.at(b)->isHidden(); };
    EXPECT_FALSE(hidden("btnInsert"));
    EXPECT_FALSE(hidden("btnSame"));
    // btnPersonWork shows only on the works sheet: hidden on supply and on the works pivot, shown
    // once TabSheetWork is current.
    EXPECT_TRUE(hidden("btnPersonWork"));
    s.form->ShowSection("Доступ");
    // On the security sheet the navigation and insert buttons go and its apply button appears;
    // leaving the sheet hides apply again.
    EXPECT_TRUE(hidden("btnFirst"));
    EXPECT_TRUE(hidden("btnInsert"));
    EXPECT_FALSE(hidden("btnSecurityApply"));
    s.form->ShowSection("Работы");  // back on the sheet last shown there: the works pivot
    EXPECT_EQ(s.form->activePage(), s.form->pageIndexOf("TabSheetPivotWork"));
    EXPECT_TRUE(hidden("btnPersonWork"));
    s.form->FormPanel->setCurrentIndex(s.form->pageIndexOf("TabSheetWork"));
    EXPECT_FALSE(hidden("btnPersonWork"));
    EXPECT_TRUE(hidden("btnSecurityApply"));
}

// Checks the View menu's layout, that its section items drive the tree, which actions are enabled
// on the persons sheet, and the skins menu.
TEST(MainForm, MenusCarryEveryItemAndUnbuiltOnesAreDisabled) {
    Started s;
    QMenu* view = s.form->ViewMenu;
    const QList<QAction*> items = view->actions();
    // Four toggles, a separator, the seven section items and a separator, table
    // properties, a separator and find.
    ASSERT_EQ(items.size(), 16);
    EXPECT_TRUE(items[4]->isSeparator());
    const QStringList sections = {"Работы",     "Материалы", "Персонал", "Экспликация",
                                  "Инструмент", "Финансы",   "Дефекты"};
    // Items 5 to 11 are the sections; only the first seven of the ten tree nodes get menu items.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(items[5 + i]->text(), sections[i]);
        EXPECT_TRUE(items[5 + i]->isCheckable());
    }
    EXPECT_TRUE(items[12]->isSeparator());
    // items[7] is the persons item; triggering it selects the tree node and shows that section's
    // first sheet.
    items[5 + 2]->trigger();
    EXPECT_EQ(s.form->TreeViewTab->currentItem()->text(0), "Персонал");
    EXPECT_EQ(s.form->activePage(), s.form->pageIndexOf("TabSheetPersonObject"));

    // The conversions need a sheet with a view and postings, find and the table
    // properties a grid: the persons sheet has all three.
    QCoreApplication::processEvents();
    // Preview follows grid focus, as the printout tests show, and no grid has been focused here.
    for (const char* name : {"Preview", "OpenHelp"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(s.form->actions.at(name)->isEnabled());
    }
    for (const char* name :
         {"Backup", "RestoreDB", "FileExit1", "ToggleTreeViewTab", "ToggleGroupBox",
          "ToggleBrowser", "ToggleCalc", "FontEdit1", "HelpAbout1", "EditCopy1", "Course",
          "ConvertToUE", "ConvertToDoll", "ConvertToEuro", "Find", "OpenPropForm"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(s.form->actions.at(name)->isEnabled());
    }
    // Skins: one radio item each, in reverse order of the list, "Office2003" current.
    QStringList skins;
    // Reads the skin items in menu order.
    for (QAction* a : s.form->SkinsMenu->actions())
        skins << a->text();
    EXPECT_EQ(skins, QStringList({"Office2003", "Meadow", "Graphite"}));
    // Each skin action is named "Skin_" plus its text.
    EXPECT_TRUE(s.form->findChild<QAction*>("Skin_Office2003")->isChecked());
}

// Hiding two of the four left panels leaves the other two to split the column's height.
TEST(MainForm, LeftColumnTogglesShareTheHeight) {
    Started s;
    // The window is shown and given time to lay out, since panel heights mean nothing while it is
    // hidden.
    s.form->show();
    QTest::qWait(20);
    s.form->actions.at("ToggleTreeViewTab")->trigger();
    EXPECT_TRUE(s.form->PanelTreeViewTab->isHidden());
    s.form->actions.at("ToggleBrowser")->trigger();
    EXPECT_TRUE(s.form->PanelBrowser->isHidden());
    QTest::qWait(20);
    // Two panels left: they share the column.
    EXPECT_NEAR(s.form->PanelComplectTree->height(), s.form->PanelGroupTree->height(), 8);
    s.form->Notes->btnCloseBrowser();
    // The same toggle shows the browser panel again.
    s.form->actions.at("ToggleBrowser")->trigger();
    EXPECT_FALSE(s.form->PanelBrowser->isHidden());
    // The notes panel's close button hides the browser panel just as the toggle does.
    s.form->Notes->btnCloseBrowser()->click();
    EXPECT_TRUE(s.form->PanelBrowser->isHidden());
}

// A click on the bare central surface, away from any tab, warns with the TNS_TABNO text.
TEST(MainForm, ClickOnTheBareSurfaceWarns) {
    Started s;
    s.form->show();
    QTest::qWait(20);
    QTest::mouseClick(s.form->centralWidget(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(s.boxes.sink.contains(BoxKind::Warning, "Щёлкните по закладке."));
    // The count so far, so the next click is judged on its own.
    const size_t n = s.boxes.sink.boxes.size();
    // A click inside the section tree's viewport must add no box.
    QTest::mouseClick(s.form->TreeViewTab->viewport(), Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_EQ(s.boxes.sink.boxes.size(), n);
}

// A language file that lacks TNS_WORKS: wherever that text is used, the key itself is shown.
TEST(MainForm, MissingKeyShowsTheKey) {
    // The INI section header gives LanguageName.
    Started s("[English]\nTNS_MATERIALS=Materials\nTNS_PROGNAME=Marvolin\n");
    EXPECT_EQ(s.form->LanguageName, "English");
    EXPECT_EQ(s.form->TreeViewTab->topLevelItem(0)->text(0), "TNS_WORKS");
    EXPECT_EQ(s.form->TreeViewTab->topLevelItem(1)->text(0), "Materials");
    // The works section is still the one shown first.
    EXPECT_EQ(s.form->activePage(), s.form->pageIndexOf("TabSheetWork"));
    // The first tab's caption falls back to the key too.
    EXPECT_EQ(s.form->FormPanel->tabText(0), "TNS_WORKS");
}

// The about box takes its title and labels from the language texts.
TEST(MainForm, AboutBoxNamesVersionAndUser) {
    Started s;
    // Queued before the call, so the dialog is accepted once event processing resumes after
    // HelpAbout shows it, and the call returns instead of waiting for a user.
    QTimer::singleShot(0, [&] { s.form->AboutForm->accept(); });
    s.form->HelpAbout();
    EXPECT_EQ(s.form->AboutForm->windowTitle(), "О программе");
    EXPECT_EQ(s.form->AboutForm->Version->text(), "Версия 4.43");
    EXPECT_EQ(s.form->AboutForm->RegBy->text(), "Пользователь: -");
}

// The object tree lives in its panel of the left column, and the selected node decides
// currentObjectId.
TEST(MainForm, ObjectTreeSitsInTheLeftColumnAndChoosesTheCurrentObject) {
    Started s;
    // ASSERT because every later step needs a logged-in form.
    ASSERT_TRUE(s.form->Login());
    tree::TmsDBTreeView* t = s.form->ComplectTree;
    EXPECT_EQ(t->parentWidget(), s.form->PanelComplectTree);
    // At least two nodes, so nodeAt(1) below exists.
    ASSERT_GE(t->nodeCount(), 2);
    // At start the second node is selected and is the current object.
    EXPECT_EQ(t->selectedNode(), t->nodeAt(1));
    const qint64 first = s.form->objectTree()->currentObjectId();
    EXPECT_GT(first, 0);
    // Adding a node makes the new node the current object, so the id changes.
    s.form->objectTree()->AddNode()->trigger();
    ASSERT_EQ(t->nodeCount(), 3);
    const qint64 added = s.form->objectTree()->currentObjectId();
    EXPECT_NE(added, first);
    // Selecting the first node again, found by its id, makes it current again: the selection
    // drives currentObjectId.
    t->selectNode(t->findNode(std::int32_t(first)));
    EXPECT_EQ(s.form->objectTree()->currentObjectId(), first);
}
