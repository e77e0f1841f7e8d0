/*
 * Tests the login that runs after the main window's first paint, and the rights it gives.
 * SecuredFolder prepares a database with an administrator, a user whose role may only read the
 * works, and a user with no role. Each test makes a new form on that folder, supplies the typed
 * credentials through askCredentials and waits for loginFinished. The checks cover the outcomes
 * and window captions, storing and removing the administrator from the security sheet, and the
 * Shirma curtain over a sheet the user may not read.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/JetDatabase.h"
#include "db/Security.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

using app::BoxKind;

namespace {

// A folder whose database has an administrator "Прораб"/"kirpich", a user "ivan" of the
// role "Мастера" and a user "petr" without a role.
struct SecuredFolder {
    // The folder outlives the setup form, so the tests can make new forms on the same prepared
    // database.
    ProgramFolder folder;
    // ID of the role created below, later compared with the session's CurrentRole after ivan logs
    // in.
    int role = 0;
    SecuredFolder() {
        BoxRecorder boxes;
        auto form = folder.makeForm();
        EXPECT_TRUE(form->startUp());
        // With no administrator stored, Login succeeds without asking, so the setup can write the
        // tables directly.
        EXPECT_TRUE(form->Login());  // no administrator yet: every right
        auto* db = dynamic_cast<app::JetDatabase*>(form->database());
        jet::Connection& c = *db->connection();
        c.execute("insert into Roles (Name_Role) values (\"Мастера\");");
        // The new role's ID is taken as the highest ID_Role after the insert.
        role = int(c.scalar("select max(ID_Role) from Roles;").toInt());
        // The role may read the works and nothing else.
        c.execute(QString("delete from Oper where IRole = %1;").arg(role).toStdString());
        c.execute(QString("insert into Oper (IRole, CodeOper, CodeTarget) values (%1, \"R\", 10);")
                      .arg(role)
                      .toStdString());
        c.execute(
            QString("insert into Users (FIO, IRole, Login) values (\"Иванов Иван\", %1, \"ivan\");")
                .arg(role)
                .toStdString());
        // Each password is set through db::security instead of being written into Users. The user
        // is taken as the one with the highest ID_User.
        db::security::setUserPassword(*db->runner(),
                                      c.scalar("select max(ID_User) from Users;").toInt(), "pw1");
        c.execute("insert into Users (FIO, Login) values (\"Петров Пётр\", \"petr\");");
        db::security::setUserPassword(*db->runner(),
                                      c.scalar("select max(ID_User) from Users;").toInt(), "pw2");
        EXPECT_TRUE(form->database()->storeAdministrator("Прораб", "kirpich"));
        form->close();
    }
};

}  // namespace

// Without a stored administrator no credentials are asked for, loginFinished carries true, the
// role is 0 and the access code is READ.
TEST(Login, NoAdministratorNoDialogAndEverySheetReadable) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    int asked = 0;
    form->askCredentials = [&] {
        ++asked;
        return std::optional<std::pair<QString, QString>>();
    };
    QSignalSpy done(form.get(), &app::TMainForm::loginFinished);
    form->show();
    ASSERT_TRUE(done.wait(5000));
    // The first argument of the first emission is the login result.
    EXPECT_TRUE(done.at(0).at(0).toBool());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(form->session().CurrentRole, 0);
    EXPECT_EQ(form->session().AccessCode, "READ");
    EXPECT_EQ(form->windowTitle(), "Марволин v4.43");
    form->close();
}

// Each case makes a fresh form on the secured folder, and the credentials callback must run
// exactly once, after the first paint. A success keeps the window visible, shows no box and sets a
// caption naming the user. A failure or cancel hides the window: an error box for the user without
// a role, a warning for a wrong password, and no box on cancel.
TEST(Login, OutcomesAtTheFirstIdleMomentAfterThePaint) {
    SecuredFolder secured;
    struct Case {
        const char* name;
        std::optional<std::pair<QString, QString>> typed;
        bool ok;
        int role;  // -2: the user's role
        QString caption;
        BoxKind box;  // Plain: no box expected
    };
    const std::vector<Case> cases = {
        {"administrator", std::make_pair(QString("Прораб"), QString("kirpich")), true, 1000,
         "Марволин v4.43 (пользователь Администратор)", BoxKind::Plain},
        {"user", std::make_pair(QString("ivan"), QString("pw1")), true, -2,
         "Марволин v4.43 (пользователь Иванов Иван)", BoxKind::Plain},
        {"user without role", std::make_pair(QString("petr"), QString("pw2")), false, 0, "",
         BoxKind::Error},
        {"wrong password", std::make_pair(QString("Прораб"), QString("kirpich2")), false, 0, "",
         BoxKind::Warning},
        {"cancel", std::nullopt, false, 0, "", BoxKind::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRecorder boxes;
        auto form = secured.folder.makeForm();
        ASSERT_TRUE(form->startUp());
        int asked = 0;
        form->askCredentials = [&] {
            ++asked;
            // Asked only once the window has been painted.
            EXPECT_TRUE(form->firstPaintDone());
            return c.typed;
        };
        QSignalSpy done(form.get(), &app::TMainForm::loginFinished);
        form->show();
        ASSERT_TRUE(done.wait(5000));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(done.at(0).at(0).toBool(), c.ok);
        if (c.ok) {
            // The -2 marker is replaced by the role created in the setup; the administrator's
            // expected role is 1000.
            EXPECT_EQ(form->session().CurrentRole, c.role == -2 ? secured.role : c.role);
            EXPECT_EQ(form->windowTitle(), c.caption);
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(boxes.sink.boxes.empty());
            form->close();
        } else {
            // The program closes.
            EXPECT_FALSE(form->isVisible());
            if (c.box == BoxKind::Plain) {
                EXPECT_TRUE(boxes.sink.boxes.empty());
            } else {
                ASSERT_EQ(boxes.sink.boxes.size(), 1u);
                EXPECT_EQ(boxes.sink.boxes[0].kind, c.box);
            }
        }
    }
}

// Applying a login and password stores the administrator, and the test takes Info row 3 as the
// stored entry, which must not contain the password as typed. Applying again with an empty
// password asks a question each time: No keeps the administrator and Yes removes it, which makes
// two questions in all.
TEST(Login, SecurityApplyStoresAndRemovesTheAdministrator) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    ASSERT_TRUE(form->Login());
    // The section is chosen by its caption text. With every right the access code is READ and the
    // security sheet becomes the active page.
    form->ShowSection("Доступ");
    EXPECT_EQ(form->session().AccessCode, "READ");
    ASSERT_EQ(form->activePage(), form->pageIndexOf("TabSheetSecurity"));
    EXPECT_FALSE(form->buttons.at("btnSecurityApply")->isHidden());
    form->findChild<QLineEdit*>("editSecurityLogin")->setText("Прораб");
    form->findChild<QLineEdit*>("editSecurityPassword")->setText("kirpich");
    form->buttons.at("btnSecurityApply")->click();
    EXPECT_TRUE(boxes.sink.contains(BoxKind::Information, "Администратор сохранён."));
    EXPECT_TRUE(form->database()->hasAdministrator());
    // The stored text is no readable password.
    auto* db = dynamic_cast<app::JetDatabase*>(form->database());
    const std::string stored =
        db->connection()->scalar("select Info_Name from Info where ID_Info = 3;").toText();
    EXPECT_EQ(stored.find("kirpich"), std::string::npos);

    form->findChild<QLineEdit*>("editSecurityPassword")->clear();
    boxes.sink.answers = {app::BoxAnswer::No};
    form->buttons.at("btnSecurityApply")->click();
    EXPECT_TRUE(form->database()->hasAdministrator());
    boxes.sink.answers = {app::BoxAnswer::Yes};
    form->buttons.at("btnSecurityApply")->click();
    EXPECT_FALSE(form->database()->hasAdministrator());
    EXPECT_EQ(boxes.count(BoxKind::Question), 2);
    form->close();
}

// ivan's role holds only the R right, so the works sheet opens read-only and the supply sheet has
// no access code at all.
TEST(Login, ASheetTheUserMayNotReadIsCurtained) {
    SecuredFolder secured;
    BoxRecorder boxes;
    auto form = secured.folder.makeForm();
    ASSERT_TRUE(form->startUp());
    form->askCredentials = [] {
        return std::make_optional(std::make_pair(QString("ivan"), QString("pw1")));
    };
    QSignalSpy done(form.get(), &app::TMainForm::loginFinished);
    form->show();
    ASSERT_TRUE(done.wait(5000));
    ASSERT_TRUE(done.at(0).at(0).toBool());
    // The works sheet: read only, no curtain.
    EXPECT_EQ(form->session().AccessCode, "R");
    // The curtain is updated at an idle moment, so each check waits 20 ms first.
    QTest::qWait(20);
    EXPECT_TRUE(form->Shirma->isHidden());
    // The supply sheet: no right at all, the curtain covers it at the next idle moment.
    form->ShowSection("Материалы");
    EXPECT_EQ(form->session().AccessCode, "");
    QTest::qWait(20);
    EXPECT_FALSE(form->Shirma->isHidden());
    EXPECT_EQ(form->Shirma->text(), "Нет доступа");
    // While the curtain is up btnFirst is hidden, and it comes back once the readable works sheet
    // is shown again.
    EXPECT_TRUE(form->buttons.at("btnFirst")->isHidden());
    EXPECT_TRUE(boxes.sink.boxes.empty());
    // Back on the works: the curtain goes.
    form->ShowSection("Работы");
    QTest::qWait(20);
    EXPECT_TRUE(form->Shirma->isHidden());
    EXPECT_FALSE(form->buttons.at("btnFirst")->isHidden());
    form->close();
}
