// The users and roles sheets over a small database, as the sheet table makes them.
#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include "FrameFixture.h"
#include "app/Sheets.h"
#include "browse/DBEdit.h"
#include "browse/ZarnDBGrid.h"
#include "db/Rights.h"
#include "db/Security.h"
#include "security/sheets/RolesSheet.h"
#include "security/sheets/UsersSheet.h"

namespace frametest {
namespace {

// Empties Users, Oper and Roles, then adds two roles. One holds rights rows for targets 10 (code
// RED) and 20 (code READ); the other holds none. The session runs as the administrator with access
// code READ.
class SecuritySheets : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        connection->execute("delete from Users;");
        connection->execute("delete from Oper;");
        connection->execute("delete from Roles;");
        foreman = addRole("Foreman");
        clerk = addRole("Clerk");
        connection->execute(
            "insert into Oper (IRole, CodeOper, CodeTarget) values (:R, 'RED', 10);",
            {{"R", jet::Value::integer(foreman)}});
        connection->execute(
            "insert into Oper (IRole, CodeOper, CodeTarget) values (:R, 'READ', 20);",
            {{"R", jet::Value::integer(foreman)}});
        context.session_.CurrentRole = db::rights::kAdministrator;
        context.session_.AccessCode = QStringLiteral("READ");
    }
    void TearDown() override {
        // The sheets go before the base tear-down, while the page they were made on still exists.
        users.reset();
        roles.reset();
        FrameFixture::TearDown();
    }
    std::int64_t addRole(const std::string& name) {
        connection->execute("insert into Roles (Name_Role) values (:N);",
                            {{"N", jet::Value::text(name)}});
        // The new row is taken to be the one with the largest ID.
        return scalar("select max(ID_Role) from Roles;");
    }
    std::int64_t addUser(const std::string& fio, std::int64_t role, const std::string& login) {
        connection->execute("insert into Users (FIO, IRole, Login) values (:F, :R, :L);",
                            {{"F", jet::Value::text(fio)},
                             {"R", jet::Value::integer(role)},
                             {"L", jet::Value::text(login)}});
        return scalar("select max(ID_User) from Users;");
    }
    // Makes the sheet of the table entry name on the fixture's page. A page already holding an
    // earlier sheet's layout is replaced first. The factory's base pointer is cast to T, which
    // presumes the entry makes a T.
    template <class T>
    std::unique_ptr<T> make(const char* name) {
        if (page->layout())
            freshPage();
        page->setObjectName(QString::fromLatin1(name));
        const app::SheetInfo* info = app::sheetInfo(name);
        EXPECT_NE(info, nullptr);
        EXPECT_NE(info->factory, nullptr);
        return std::unique_ptr<T>(static_cast<T*>(info->factory(context, page).release()));
    }
    QString t(const char* key) { return texts->text(QString::fromLatin1(key)); }
    std::string code(std::int64_t role, int target) {
        const auto r = rows("select CodeOper from Oper where IRole = :R and CodeTarget = :T;",
                            {{"R", jet::Value::integer(role)}, {"T", jet::Value::integer(target)}});
        // Exactly one row gives its code; otherwise the row count is shown, such as "<0 rows>", so
        // a missing or duplicated rights row shows in the failure.
        return r.size() == 1 ? r[0] : "<" + std::to_string(r.size()) + " rows>";
    }

    std::int64_t foreman = 0, clerk = 0;
    std::unique_ptr<security::UsersSheet> users;
    std::unique_ptr<security::RolesSheet> roles;
};

TEST_F(SecuritySheets, ANewUserIsNamedPostedAndFocusedInItsName) {
    addUser("Ivanov", foreman, "ivan");
    users = make<security::UsersSheet>("TabSheetUser");
    window->show();
    users->activate();
    ASSERT_EQ(users->view()->recordCount(), 1);
    const int refreshes = context.refreshes;
    // Insert adds a row named with the TNS_NEW_USER text, posts it with the largest ID, asks the
    // context to refresh and puts the focus in the name box.
    users->Insert();
    ASSERT_EQ(users->view()->recordCount(), 2);
    EXPECT_EQ(users->view()->field("ID_User").asInteger(),
              scalar("select max(ID_User) from Users;"));
    EXPECT_EQ(users->view()->field("FIO").asString(), t("TNS_NEW_USER"));
    EXPECT_EQ(rows("select FIO from Users where ID_User = (select max(ID_User) from Users);"),
              std::vector<std::string>{t("TNS_NEW_USER").toStdString()});
    EXPECT_GT(context.refreshes, refreshes);
    EXPECT_EQ(window->focusWidget(), users->editUserFIO->lineEdit());
    // the grid's columns and titles
    EXPECT_EQ(users->grid()->columnByField("Name_Role")->title(), t("TNS_ROLE"));
    EXPECT_EQ(users->grid()->columnByField("Password")->title(), t("TNS_PASSWORD"));
}

TEST_F(SecuritySheets, APasswordTypedInTheFormLogsInAndIsStoredOnlyAsItsHash) {
    const auto id = addUser("Petrov", foreman, "petr");
    users = make<security::UsersSheet>("TabSheetUser");
    window->show();
    // The window is made active so that the focus changes below take effect and the form's leave
    // handling runs.
    QApplication::setActiveWindow(window.get());
    users->activate();
    ASSERT_TRUE(users->view()->locate("ID_User", jet::Value::integer(id)));
    users->editUserPassword->setFocus();
    QTest::keyClicks(users->editUserPassword, "s3cret!");
    // Moving the focus to the grid counts as leaving the form and stores the typed password.
    users->grid()->setFocus();  // leaving the form stores it
    QApplication::processEvents();

    const auto stored =
        rows("select Password from Users where ID_User = :I;", {{"I", jet::Value::integer(id)}});
    ASSERT_EQ(stored.size(), 1u);
    // Only a hash is stored: the typed text is not in it, the box is cleared, and the view's
    // Password field lacks the text argon.
    EXPECT_TRUE(db::security::isPasswordHash(stored[0])) << stored[0];
    EXPECT_EQ(stored[0].find("s3cret"), std::string::npos);
    EXPECT_TRUE(users->editUserPassword->text().isEmpty());
    EXPECT_EQ(users->view()->field("Password").asString().toStdString().find("argon"),
              std::string::npos);
    // The stored hash still logs the user in with the typed password and refuses a wrong one.
    EXPECT_EQ(db::security::login(*runner, *texts, "petr", "s3cret!").kind,
              db::security::LoginResult::Kind::User);
    EXPECT_EQ(db::security::login(*runner, *texts, "petr", "wrong").kind,
              db::security::LoginResult::Kind::NoUser);

    // an untouched box keeps the hash, also when the name is changed
    users->editUserPassword->setFocus();
    // Passing through the password box without typing keeps the old hash. The typed a is appended
    // to the name, which is stored on leaving.
    users->editUserFIO->lineEdit()->setFocus();
    QTest::keyClicks(users->editUserFIO->lineEdit(), "a");
    users->grid()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(
        rows("select Password from Users where ID_User = :I;", {{"I", jet::Value::integer(id)}}),
        stored);
    EXPECT_EQ(rows("select FIO from Users where ID_User = :I;", {{"I", jet::Value::integer(id)}}),
              std::vector<std::string>{"Petrova"});
}

TEST_F(SecuritySheets, ANewRoleGetsReadingEverywhereAndOtherRolesKeepTheirRights) {
    roles = make<security::RolesSheet>("TabSheetRoleOper");
    roles->activate();
    const int refreshes = context.refreshes;
    // Insert names the new role with the TNS_NEW_ROLE text and gives it a READ row for each row of
    // Targets.
    roles->Insert();
    const std::int64_t added = scalar("select max(ID_Role) from Roles;");
    EXPECT_EQ(rows("select Name_Role from Roles where ID_Role = :R;",
                   {{"R", jet::Value::integer(added)}}),
              std::vector<std::string>{t("TNS_NEW_ROLE").toStdString()});
    const std::int64_t areas = scalar("select count(*) from Targets;");
    ASSERT_GT(areas, 20);
    EXPECT_EQ(scalar("select count(*) from Oper where IRole = " + std::to_string(added) +
                     " and CodeOper = 'READ';"),
              areas);
    // the clerk had no rights rows: seeded too; the foreman's two rows are as they were
    EXPECT_EQ(scalar("select count(*) from Oper where IRole = " + std::to_string(clerk) + ";"),
              areas);
    EXPECT_EQ(scalar("select count(*) from Oper where IRole = " + std::to_string(foreman) + ";"),
              2);
    EXPECT_EQ(code(foreman, 10), "RED");
    EXPECT_GT(context.refreshes, refreshes);
}

// A double click in a letter column toggles that column's letter in the row's code, and the
// letters keep the order R, E, A, D. At target 10, Add turns RED into READ, and Read drops R to
// give EAD. Name_Target changes nothing, and Read again gives READ. At target 20, Delete turns
// READ into REA, and Edit gives RA.
TEST_F(SecuritySheets, DoubleClickTogglesTheLetterOfItsColumn) {
    roles = make<security::RolesSheet>("TabSheetRoleOper");
    roles->activate();
    ASSERT_TRUE(roles->dsRole->locate("ID_Role", jet::Value::integer(foreman)));
    ASSERT_TRUE(roles->dsRoleOperView->locate("CodeTarget", jet::Value::integer(10)));
    struct Step {
        const char* column;
        int target;
        const char* after;
    };
    for (const Step& s :
         {Step{"Add", 10, "READ"}, Step{"Read", 10, "EAD"}, Step{"Name_Target", 10, "EAD"},
          Step{"Read", 10, "READ"}, Step{"Delete", 20, "REA"}, Step{"Edit", 20, "RA"}}) {
        SCOPED_TRACE(std::string(s.column) + " -> " + s.after);
        ASSERT_TRUE(roles->dsRoleOperView->locate("CodeTarget", jet::Value::integer(s.target)));
        roles->GridOperDblClick(QString::fromLatin1(s.column));
        EXPECT_EQ(code(foreman, s.target), s.after);
        // the rights grid is read again and stays on its row
        EXPECT_EQ(roles->dsRoleOperView->field("CodeTarget").asInteger(), s.target);
        EXPECT_EQ(roles->dsRoleOperView->field("CodeOper").asString(),
                  QString::fromLatin1(s.after));
        // After each toggle, the rights view is read again and stays on its target, and dsOper is
        // closed.
        EXPECT_FALSE(roles->dsOper->isActive());
    }
}

TEST_F(SecuritySheets, ARoleStillUsedIsNotDeletedAndAnUnusedOneTakesItsRightsAlong) {
    addUser("Ivanov", foreman, "ivan");
    addUser("Petrov", foreman, "petr");
    roles = make<security::RolesSheet>("TabSheetRoleOper");
    roles->activate();
    ASSERT_TRUE(roles->dsRole->locate("ID_Role", jet::Value::integer(foreman)));
    // The role still has two users, so Delete keeps it. One warning tells the count 2, holds a \r
    // and ends with the cancel text.
    roles->Delete();
    EXPECT_EQ(scalar("select count(*) from Roles where ID_Role = " + std::to_string(foreman) + ";"),
              1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, app::BoxKind::Warning);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QLatin1String("2")));
    EXPECT_TRUE(boxes.boxes[0].text.endsWith(t("TNS_MESSAGE_CANCEL")));
    EXPECT_TRUE(boxes.boxes[0].text.contains(QLatin1Char('\r')));

    // the clerk has no users: deleted, and the rights rows left without role go
    connection->execute("insert into Oper (IRole, CodeOper, CodeTarget) values (:R, 'R', 10);",
                        {{"R", jet::Value::integer(clerk)}});
    ASSERT_TRUE(roles->dsRole->locate("ID_Role", jet::Value::integer(clerk)));
    roles->Delete();
    EXPECT_EQ(scalar("select count(*) from Roles where ID_Role = " + std::to_string(clerk) + ";"),
              0);
    EXPECT_EQ(scalar("select count(*) from Oper where IRole = " + std::to_string(clerk) + ";"), 0);
    EXPECT_EQ(scalar("select count(*) from Oper where IRole = " + std::to_string(foreman) + ";"),
              2);
}

TEST_F(SecuritySheets, TheRightsGridReturnsToTheSameAreaForAnotherRole) {
    // both roles with every area
    connection->execute("delete from Oper;");
    // The cross join of Targets and Roles gives every role a READ row for each area.
    connection->execute(
        "INSERT INTO Oper SELECT \"READ\" AS CodeOper, Targets.CodeTarget AS CodeTarget, "
        "Roles.ID_Role AS IRole FROM Targets, Roles;");
    roles = make<security::RolesSheet>("TabSheetRoleOper");
    window->show();
    QApplication::setActiveWindow(window.get());
    roles->activate();
    ASSERT_TRUE(roles->dsRole->locate("ID_Role", jet::Value::integer(clerk)));
    roles->GridOper->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(roles->dsRoleOperView->locate("CodeTarget", jet::Value::integer(51)));
    const QString area = roles->dsRoleOperView->field("Name_Target").asString();
    // The area of the row the rights grid stands on is remembered in keptArea.
    EXPECT_EQ(roles->keptArea, area);
    // With the rights grid focused there is no dataset to insert into or delete from; the roles
    // grid gives dsRole.
    EXPECT_EQ(roles->editDataset(), nullptr);  // no insert or delete from the rights grid
    roles->GridRole->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(roles->editDataset(), roles->dsRole);
    // Moving to the other role reopens the rights grid on the same area name.
    ASSERT_TRUE(roles->dsRole->locate("ID_Role", jet::Value::integer(foreman)));
    EXPECT_EQ(roles->dsRoleOperView->field("ID_Role").asInteger(), foreman);
    EXPECT_EQ(roles->dsRoleOperView->field("Name_Target").asString(), area);
}

TEST_F(SecuritySheets, OnlyTheAdministratorsCodeOpensTheRolesAndUsers) {
    // a role whose key is 1000 counts as the administrator's
    for (const auto& [role, opens] :
         std::vector<std::pair<int, bool>>{{int(foreman), false},
                                           {db::rights::kNotLoggedIn, false},
                                           {db::rights::kNoAdministrator, false},
                                           {db::rights::kAdministrator, true}}) {
        SCOPED_TRACE(role);
        context.session_.AccessCode = QString::fromStdString(
            db::rights::sheetAccessCode(*runner, role, db::rights::kRolesSheet));
        roles = make<security::RolesSheet>("TabSheetRoleOper");
        roles->activate();
        EXPECT_EQ(roles->dsRole->isActive(), opens);
        EXPECT_EQ(roles->dsRoleOperView->isActive(), opens);
        // Each sheet is released before the next is made, so make finds the page's old layout and
        // replaces the page.
        roles.reset();
        context.session_.AccessCode = QString::fromStdString(
            db::rights::sheetAccessCode(*runner, role, db::rights::kUsersSheet));
        // The users sheet also reads datasetRights, so it gets the same code.
        context.datasetRights = context.session_.AccessCode;
        users = make<security::UsersSheet>("TabSheetUser");
        users->activate();
        EXPECT_EQ(users->view()->isActive(), opens);
        users.reset();
    }
}

}  // namespace
}  // namespace frametest
