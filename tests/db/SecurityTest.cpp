/*
 * Checks login and passwords against a database built and upgraded by testdb::current: salted
 * password hashes, the administrator record in Info row 3, finding users by login and password,
 * and the upgrade that hashes passwords kept as typed. Each test gets its own database file in a
 * temporary directory. The SqlRunner is made on first use, once SetUp has opened the connection it
 * binds to. The English texts supply the user name the administrator login reports.
 */
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/Security.h"
#include "db/Upgrade.h"

namespace {

using db::security::LoginResult;

class DbSecurity : public ::testing::Test {
protected:
    // Opening the connection here, not in the constructor, gives every test a fresh file under its
    // own TempDir.
    void SetUp() override { c = testdb::current(dir.file("security.mdb")); }

    // A role of 0 is stored as null, so the user has no role. The password goes through
    // setUserPassword after the insert, so the row never holds it as typed; the key comes back
    // from testdb::insert's MaxID.
    std::int64_t user(const char* fio, const char* login, const char* password, int role) {
        auto id =
            testdb::insert(*c, "Users", "ID_User",
                           {{"FIO", jet::Value::text(fio)},
                            {"Login", jet::Value::text(login)},
                            {"IRole", role ? jet::Value::integer(role) : jet::Value::null()}});
        db::security::setUserPassword(runner(), id, password);
        return id;
    }
    // Made lazily because the runner keeps a reference to *c, which exists only after SetUp.
    db::SqlRunner& runner() {
        if (!runner_)
            runner_ = std::make_unique<db::SqlRunner>(*c);
        return *runner_;
    }

    // Members are destroyed in reverse order: the runner goes before the connection, and the
    // connection before the directory holding its file.
    testdb::TempDir dir;
    std::unique_ptr<jet::Connection> c;
    std::unique_ptr<db::SqlRunner> runner_;
    db::IniTexts texts = testdb::language("English.ini");
};

// Two hashes of one password differ, neither contains the password, and verification is
// case-sensitive.
TEST_F(DbSecurity, PasswordHashesAreSaltedAndVerified) {
    const std::string a = db::security::hashPassword("secret");
    const std::string b = db::security::hashPassword("secret");
    EXPECT_NE(a, b);  // salted
    EXPECT_TRUE(db::security::isPasswordHash(a));
    EXPECT_EQ(a.find("secret"), std::string::npos);
    EXPECT_TRUE(db::security::verifyPassword(a, "secret"));
    EXPECT_FALSE(db::security::verifyPassword(a, "Secret"));
    EXPECT_FALSE(db::security::verifyPassword("secret", "secret"));  // clear text is no hash
}

// Until row 3 holds an administrator, no login is required. The stored name and password carry
// quotes, a semicolon and a comment mark, yet both are kept and matched exactly.
TEST_F(DbSecurity, AdministratorRecordInRowThree) {
    EXPECT_FALSE(db::security::loginRequired(runner()));
    ASSERT_TRUE(db::security::storeAdministrator(runner(), "Boss \"the\" one", "pa'ss;--"));
    const std::string stored = c->scalar("select Info_Name from Info where ID_Info = 3").toText();
    EXPECT_EQ(stored.find("pa'ss"), std::string::npos);  // never the password
    auto admin = db::security::readAdministrator(runner());
    ASSERT_TRUE(admin.has_value());
    EXPECT_EQ(admin->name, "Boss \"the\" one");
    EXPECT_TRUE(db::security::loginRequired(runner()));

    // An administrator login reports role 1000 and the name "Administrator", not the stored name.
    auto ok = db::security::login(runner(), texts, "Boss \"the\" one", "pa'ss;--");
    EXPECT_EQ(ok.kind, LoginResult::Kind::Administrator);
    EXPECT_EQ(ok.role, 1000);
    EXPECT_EQ(ok.userName, "Administrator");
    // The administrator's name and password are compared exactly.
    EXPECT_EQ(db::security::login(runner(), texts, "boss \"the\" one", "pa'ss;--").kind,
              LoginResult::Kind::NoUser);
    EXPECT_EQ(db::security::login(runner(), texts, "Boss \"the\" one", "PA'SS;--").kind,
              LoginResult::Kind::NoUser);

    // Stored again: the row is replaced, not doubled.
    ASSERT_TRUE(db::security::storeAdministrator(runner(), "Boss", "new"));
    EXPECT_EQ(c->scalar("select count(*) from Info where ID_Info = 3").toInt(), 1);
    EXPECT_EQ(db::security::login(runner(), texts, "Boss", "new").kind,
              LoginResult::Kind::Administrator);
    // Too long for the sheet's boxes: refused, nothing changed.
    EXPECT_FALSE(db::security::storeAdministrator(runner(), "Boss", "12345678901"));
    EXPECT_FALSE(db::security::storeAdministrator(runner(), std::string(21, 'n'), "pw"));
    EXPECT_EQ(db::security::readAdministrator(runner())->name, "Boss");
    // An empty password removes the administrator.
    ASSERT_TRUE(db::security::storeAdministrator(runner(), "Boss", ""));
    EXPECT_FALSE(db::security::loginRequired(runner()));
}

// A row 3 whose text is not in the stored administrator form is read as no administrator, so login
// stays optional.
TEST_F(DbSecurity, ARowInAnotherFormMeansNoAdministrator) {
    c->execute("insert into Info (ID_Info, Info_Name) values (3, \"x7#kq!scrambled\");");
    EXPECT_FALSE(db::security::readAdministrator(runner()).has_value());
    EXPECT_FALSE(db::security::loginRequired(runner()));
}

// Logins compare without case but passwords with it. Quotes and an or clause typed into either
// field still match no user. Two users sharing a login are both refused, a user without a role
// gets NoRole with the name filled, and an empty password cancels.
TEST_F(DbSecurity, UsersAreFoundByLoginAndPasswordHash) {
    auto role = testdb::insert(*c, "Roles", "ID_Role", {{"Name_Role", jet::Value::text("Crew")}});
    user("Sidorov", "sid", "pw1", int(role));
    user("Quoted", "o\"k", "p\" or \"\"=\"", int(role));
    user("Roleless", "nor", "pw3", 0);
    user("Twin A", "twin", "same", int(role));
    user("Twin B", "twin", "same", int(role));

    struct Case {
        const char* login;
        const char* password;
        LoginResult::Kind kind;
        const char* name;
    };
    const Case cases[] = {
        {"sid", "pw1", LoginResult::Kind::User, "Sidorov"},
        {"SID", "pw1", LoginResult::Kind::User, "Sidorov"},  // logins compare without case
        {"sid", "PW1", LoginResult::Kind::NoUser, ""},
        {"sid", "\" or \"\"=\"", LoginResult::Kind::NoUser, ""},
        {"\" or 1=1 or \"", "x", LoginResult::Kind::NoUser, ""},
        {"o\"k", "p\" or \"\"=\"", LoginResult::Kind::User, "Quoted"},
        {"nor", "pw3", LoginResult::Kind::NoRole, "Roleless"},
        {"twin", "same", LoginResult::Kind::NoUser, ""},  // more than one: refused
        {"sid", "", LoginResult::Kind::Cancelled, ""},
    };
    for (const auto& k : cases) {
        auto r = db::security::login(runner(), texts, k.login, k.password);
        EXPECT_EQ(r.kind, k.kind) << k.login << " / " << k.password;
        if (k.kind == LoginResult::Kind::User) {
            EXPECT_EQ(r.role, role);
        }
        // An empty expected name skips the name check.
        if (*k.name) {
            EXPECT_EQ(r.userName.toStdString(), k.name);
        }
    }
    // No password is kept as typed.
    EXPECT_EQ(c->scalar("select count(*) from Users where [Password] = \"pw1\"").toInt(), 0);
}

// The row is inserted with its password as typed, bypassing setUserPassword. After
// checkVersionAndUpgrade the stored value is a hash, and logging in with the typed password still
// works.
TEST_F(DbSecurity, UpgradeHashesPasswordsKeptAsTyped) {
    c->execute(
        "insert into Users (FIO, Login, IRole, [Password]) values (\"Old\", \"old\", 1, "
        "\"plain\");");
    db::UpgradeContext context;
    context.programVersion = "5.0";
    db::checkVersionAndUpgrade(runner(), texts, context);
    const std::string stored =
        c->scalar("select [Password] from Users where Login = \"old\"").toText();
    EXPECT_TRUE(db::security::isPasswordHash(stored));
    EXPECT_EQ(db::security::login(runner(), texts, "old", "plain").kind, LoginResult::Kind::User);
}

}  // namespace
