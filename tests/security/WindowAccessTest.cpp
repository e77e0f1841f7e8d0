// The users and roles sheets and the tree's copy button in the main window. With
// MARVOLIN_ACCESS_SHOTS=PREFIX (and a real display) the test keeps pictures of the
// roles sheet, the users sheet and the copy-or-move dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/JetDatabase.h"
#include "app/Sheets.h"
#include "browse/ZarnDBGrid.h"
#include "data/Dataset.h"
#include "plan/PlanEditor.h"
#include "plan/sheet/ExplicationSheet.h"
#include "security/sheets/RolesSheet.h"
#include "security/sheets/UsersSheet.h"
#include "tree/CopyOrMoveForm.h"
#include "tree/CopyToNode.h"
#include "tree/ObjectTree.h"

namespace {

QByteArray programLanguage() {
    QFile f(QStringLiteral(FRAME_TEST_LANG_FILE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The variable's value is put in front of each picture's file name; when it is unset or empty no
// picture is taken at all.
QString shotPrefix() {
    return qEnvironmentVariable("MARVOLIN_ACCESS_SHOTS");
}

// Returns at once without a prefix, so the tests run the same with no display. Pending events are
// processed first so the latest layout is painted. On the offscreen platform only the widget
// itself is grabbed; under a real display the whole screen is grabbed, so a dialog standing over
// the window is caught too. The prefix and name are joined as they are: the prefix "/tmp/a-" and
// the name "roles" give "/tmp/a-roles.png".
void shoot(QWidget* window, const QString& name) {
    if (shotPrefix().isEmpty())
        return;
    QApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    // The whole screen under a real display (a dialog over the window), else the window.
    QPixmap p = QGuiApplication::platformName() == QLatin1String("offscreen")
                    ? window->grab()
                    : screen->grabWindow(0);
    p.save(shotPrefix() + name + QStringLiteral(".png"));
}

// Opens every section whose sheet list holds this name, passing the section's key through the
// texts, then makes the sheet's page current. Events are processed last so the sheet's activation
// has run before the caller reads activeSheet. A name found in no section still sets the page
// index.
void showSheet(app::TMainForm& form, const char* name) {
    for (const app::Section& s : app::sections())
        for (const char* n : s.sheets)
            if (QLatin1String(n) == QLatin1String(name))
                form.ShowSection(form.texts().text(QString::fromLatin1(s.key)));
    form.FormPanel->setCurrentIndex(form.pageIndexOf(name));
    QApplication::processEvents();
}

// One started, logged-in main window on a program folder with the supplied database, plus the Jet
// connection the tests use for raw SQL. Members are built in declaration order, so the folder
// exists before makeForm uses it, and they are destroyed in reverse, so the form goes before the
// box recorder and the folder.
struct Window {
    Window() {
        form = folder.makeForm();
        EXPECT_TRUE(form->startUp());
        EXPECT_TRUE(form->Login());
        // Boxes raised by start-up and login are dropped, so each test counts only its own.
        boxes.sink.boxes.clear();
        form->resize(1300, 800);
        form->show();
        QApplication::processEvents();
        c = dynamic_cast<app::JetDatabase*>(form->database())->connection();
    }
    ~Window() { form->close(); }
    // Reads the first value of the query through toInt, so it suits count and max queries.
    std::int64_t scalar(const std::string& sql) { return c->scalar(sql).toInt(); }

    ProgramFolder folder{ProgramFolder::Database::Supplied, programLanguage()};
    BoxRecorder boxes;
    std::unique_ptr<app::TMainForm> form;
    jet::Connection* c = nullptr;
};

TEST(WindowAccess, TheCopyButtonOnTheTreePanelCopiesMarkedWorks) {
    Window w;
    auto* bar = w.form->PanelComplectTree->findChild<QToolBar*>("ToolBarComplectTree");
    ASSERT_NE(bar, nullptr);
    auto* button = bar->findChild<QToolButton*>("btnGroupCopy");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "<");
    // The tree's current object is both the source and the target of the copy.
    const std::int64_t object = w.form->objectTree()->currentObjectId();
    ASSERT_GT(object, 0);
    std::vector<int> works;
    // Each work gets its own posting (currency 2). The newest posting is taken by max(ID_Post),
    // and the new work's key by max(ID_Work), which relies on keys growing.
    for (const char* name : {"Walls", "Floor"}) {
        w.c->execute("insert into Posts (Name_Post, ICurrency) values (:N, 2);",
                     {{"N", jet::Value::text(name)}});
        w.c->execute("insert into Works (IObject, IPost) select :O, max(ID_Post) from Posts;",
                     {{"O", jet::Value::integer(object)}});
        works.push_back(int(w.scalar("select max(ID_Work) from Works;")));
    }
    showSheet(*w.form, "TabSheetWork");
    ASSERT_EQ(w.form->activeSheet()->name(), "TabSheetWork");
    w.form->copyToNode()->CopyToNodeUpdate();
    // Before any marks, the update leaves the button disabled.
    EXPECT_FALSE(button->isEnabled());  // nothing marked yet

    // The marked keys, the view they come from and their object together let CopyToNodeUpdate
    // enable the button.
    app::SheetState& st = w.form->sheetState();
    st.SelectedKeys = works;
    st.SelectedTable = QStringLiteral("WorkView");
    st.SelectedObject = int(object);
    w.form->copyToNode()->CopyToNodeUpdate();
    ASSERT_TRUE(button->isEnabled());
    // Copying the two marked works onto the same object takes its count from 2 to 4. After that
    // the marks are cleared (empty table, object 0), the button is disabled again, the sheet's
    // view has been reloaded to 4 rows, and an information box reports completion.
    button->click();
    EXPECT_EQ(w.scalar("select count(*) from Works where IObject = " + std::to_string(object)), 4);
    EXPECT_TRUE(st.SelectedTable.isEmpty());
    EXPECT_EQ(st.SelectedObject, 0);
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(st.CurrentView);
    EXPECT_EQ(st.CurrentView->recordCount(), 4);
    EXPECT_TRUE(w.boxes.sink.contains(app::BoxKind::Information,
                                      w.form->texts().text("TNS_QUERY_COMPLETED")));
}

TEST(WindowAccess, ACopiedPlanElementIsDrawnOnThePlanAtOnce) {
    Window w;
    const std::int64_t object = w.form->objectTree()->currentObjectId();
    w.c->execute("insert into Posts (Name_Post, ICurrency) values ('Room', 2);");
    w.c->execute(
        "insert into Explication (IObject, IPost, Kind_ExplicElem, ClassName_ExplicElem, "
        "Cycled_ExplicElem, Name_ExplicElem) select :O, max(ID_Post), 'Room', 'TLitShape', true, "
        "'Hall' from Posts;",
        {{"O", jet::Value::integer(object)}});
    const int elem = int(w.scalar("select max(ID_ExplicElem) from Explication;"));
    // The four corners of a square: i%2 picks X and i/2 picks Y, so i=0..3 gives (10,10),
    // (100,10), (10,100) and (100,100), numbered 0..3.
    for (int i = 0; i < 4; ++i)
        w.c->execute(
            "insert into ExplicPoints (IExplicElem, X_ExplicPoint, Y_ExplicPoint, PointNum) "
            "values (:E, :X, :Y, :N);",
            {{"E", jet::Value::integer(elem)},
             {"X", jet::Value::integer(i % 2 ? 100 : 10)},
             {"Y", jet::Value::integer(i / 2 ? 100 : 10)},
             {"N", jet::Value::integer(i)}});
    showSheet(*w.form, "TabSheetExplication");
    auto* sheet = dynamic_cast<plan::ExplicationSheet*>(w.form->activeSheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->editor(), nullptr);
    ASSERT_EQ(sheet->editor()->ElemList.size(), 1u);

    app::SheetState& st = w.form->sheetState();
    st.SelectedKeys = {elem};
    st.SelectedTable = QStringLiteral("ExplicView");
    st.SelectedObject = int(object);
    w.form->copyToNode()->CopyToNodeUpdate();
    ASSERT_TRUE(w.form->copyToNode()->action()->isEnabled());
    // The answer is queued on a zero timer before trigger, so it runs inside the dialog's own
    // event loop: it picks the first item and presses OK. Trigger returns only after that.
    QTimer::singleShot(0, [&] {
        tree::TCopyOrMoveForm* d = w.form->copyOrMoveForm();
        d->setItemIndex(0);
        d->btnOk->click();
    });
    w.form->copyToNode()->action()->trigger();
    // The editor holds the second element right after trigger, with no re-showing of the sheet,
    // and the newest element carries all four points.
    EXPECT_EQ(sheet->editor()->ElemList.size(), 2u);
    EXPECT_EQ(w.scalar("select count(*) from ExplicPoints where IExplicElem = (select "
                       "max(ID_ExplicElem) from Explication);"),
              4);
}

TEST(WindowAccess, TheAdministratorSeesUsersAndRolesOthersTheCurtain) {
    Window w;
    w.c->execute("insert into Roles (Name_Role) values ('Прорабы');");
    const std::int64_t role = w.scalar("select max(ID_Role) from Roles;");
    w.c->execute("insert into Users (FIO, IRole, Login) values ('Иванов Иван', :R, 'ivan');",
                 {{"R", jet::Value::integer(role)}});
    // The new role gets an 'RE' row for every row of Targets.
    w.c->execute(
        "insert into Oper (IRole, CodeOper, CodeTarget) select :R, 'RE', CodeTarget "
        "from Targets;",
        {{"R", jet::Value::integer(role)}});
    // somebody else first: the sheets stay closed
    w.form->session().CurrentRole = int(role);
    showSheet(*w.form, "TabSheetRoleOper");
    auto* roles = dynamic_cast<security::RolesSheet*>(w.form->activeSheet());
    ASSERT_NE(roles, nullptr);
    EXPECT_FALSE(roles->dsRole->isActive());
    showSheet(*w.form, "TabSheetWork");

    // With CurrentRole 1000, the same sheet object opens its datasets when it is shown again.
    w.form->session().CurrentRole = 1000;
    showSheet(*w.form, "TabSheetRoleOper");
    ASSERT_EQ(w.form->activeSheet(), roles);
    ASSERT_TRUE(roles->dsRole->isActive());
    ASSERT_TRUE(roles->dsRole->locate("ID_Role", jet::Value::integer(role)));
    // The rows come from the Targets insert above; there are more than 20 of them, and the first
    // shows the granted code.
    EXPECT_GT(roles->dsRoleOperView->recordCount(), 20);
    EXPECT_EQ(roles->dsRoleOperView->field("CodeOper").asString(), "RE");
    shoot(w.form.get(), "roles");

    showSheet(*w.form, "TabSheetUser");
    auto* users = dynamic_cast<security::UsersSheet*>(w.form->activeSheet());
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->view()->recordCount(), 1);
    shoot(w.form.get(), "users");

    // the copy-or-move dialog over the supply sheet; Cancel keeps the marks
    showSheet(*w.form, "TabSheetSupply");
    app::SheetState& st = w.form->sheetState();
    st.SelectedKeys = {1};
    st.SelectedTable = QStringLiteral("SupplyView");
    st.SelectedObject = 1;
    w.form->copyToNode()->CopyToNodeUpdate();
    ASSERT_TRUE(w.form->copyToNode()->action()->isEnabled());
    bool shown = false;
    // The 200 ms delay lets the dialog be shown and painted before its visibility, its font (the
    // same as the main window's) and its picture are taken. Close is then pressed. The flag is
    // read after trigger and proves the dialog appeared.
    QTimer::singleShot(200, [&] {
        tree::TCopyOrMoveForm* d = w.form->copyOrMoveForm();
        shown = d->isVisible();
        EXPECT_EQ(d->font(), w.form->font());
        shoot(d, "copy-dialog");
        d->btnClose->click();
    });
    w.form->copyToNode()->action()->trigger();
    EXPECT_TRUE(shown);
    // Closing the dialog leaves the marks as they were.
    EXPECT_EQ(st.SelectedTable, "SupplyView");
}

}  // namespace
