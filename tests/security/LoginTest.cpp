/*
 * Checks runLogin and applyAdministrator against FakeAccessStore. The dialog's or question's
 * answer comes from a lambda that counts how often it was asked, so each test shows both the
 * outcome and whether the user was asked at all.
 */
#include <gtest/gtest.h>

#include "FakeAccessStore.h"
#include "security/Login.h"

using security::ApplyOutcome;
using security::Credentials;
using security::LoginOutcome;

namespace {

// The administrator plus two users: one with role 7 and one with role 0.
FakeAccessStore storeWithAdmin() {
    FakeAccessStore s;
    s.adminName = QStringLiteral("Boss");
    s.adminPassword = QStringLiteral("s3cret");
    s.users[QStringLiteral("ivan")] = {QStringLiteral("Иванов И. И."), QStringLiteral("pw1"), 7};
    s.users[QStringLiteral("petr")] = {QStringLiteral("Петров П. П."), QStringLiteral("pw2"), 0};
    return s;
}

}  // namespace

// Without an administrator the dialog is never shown, and role 0 is returned.
TEST(Login, NoAdministratorMeansNoDialogAndEveryRight) {
    FakeAccessStore s;
    int asked = 0;
    const auto r = security::runLogin(s, [&]() -> std::optional<Credentials> {
        ++asked;
        return std::nullopt;
    });
    EXPECT_EQ(r.outcome, LoginOutcome::NoAdministrator);
    EXPECT_EQ(r.role, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(r.closesProgram());
}

// role is -1 and userName empty for every outcome that grants no role; closes says whether the
// program must end.
struct LoginCase {
    const char* name;
    std::optional<Credentials> typed;
    LoginOutcome outcome;
    int role;
    QString userName;
    bool closes;
};

// The administrator gets role 1000. Its name and password match only with exact case, while a
// user's login and password match in any case. An empty field counts as Cancelled.
TEST(Login, OutcomesOfTheDialog) {
    const std::vector<LoginCase> cases = {
        {"administrator", Credentials{"Boss", "s3cret"}, LoginOutcome::Administrator, 1000, "",
         false},
        {"administrator name is case-sensitive", Credentials{"boss", "s3cret"},
         LoginOutcome::NoUser, -1, "", true},
        {"administrator password is case-sensitive", Credentials{"Boss", "S3CRET"},
         LoginOutcome::NoUser, -1, "", true},
        {"user of a role", Credentials{"ivan", "pw1"}, LoginOutcome::User, 7, "Иванов И. И.",
         false},
        {"user login ignores case like the database", Credentials{"IVAN", "PW1"},
         LoginOutcome::User, 7, "Иванов И. И.", false},
        {"user without role", Credentials{"petr", "pw2"}, LoginOutcome::NoRole, -1, "Петров П. П.",
         true},
        {"wrong password", Credentials{"ivan", "nope"}, LoginOutcome::NoUser, -1, "", true},
        {"cancel", std::nullopt, LoginOutcome::Cancelled, -1, "", true},
        {"empty name", Credentials{"", "pw1"}, LoginOutcome::Cancelled, -1, "", true},
        {"empty password", Credentials{"ivan", ""}, LoginOutcome::Cancelled, -1, "", true},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh store, so lookups and stored data never carry over between cases.
        FakeAccessStore s = storeWithAdmin();
        int asked = 0;
        const auto r = security::runLogin(s, [&]() {
            ++asked;
            return c.typed;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.role, c.role);
        EXPECT_EQ(r.userName, c.userName);
        EXPECT_EQ(r.closesProgram(), c.closes);
    }
}

// With both fields empty, runLogin returns before asking the store.
TEST(Login, EmptyFieldsAreNotLookedUp) {
    FakeAccessStore s = storeWithAdmin();
    security::runLogin(s, [] { return std::optional<Credentials>(Credentials{"", ""}); });
    EXPECT_EQ(s.lookups, 0);
}

TEST(SecurityApply, StoresReplacesAndRemovesTheAdministrator) {
    FakeAccessStore s;
    int asked = 0;
    auto yes = [&] {
        ++asked;
        return true;
    };
    auto no = [&] {
        ++asked;
        return false;
    };
    // With no administrator yet, storing needs no question; a second name replaces the first
    // without a question.
    EXPECT_EQ(security::applyAdministrator(s, "Boss", "pw", no), ApplyOutcome::Stored);
    EXPECT_EQ(s.adminName, "Boss");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(security::applyAdministrator(s, "Chief", "pw2", no), ApplyOutcome::Stored);
    EXPECT_EQ(s.adminName, "Chief");
    // An empty box asks before removing; No keeps the administrator.
    EXPECT_EQ(security::applyAdministrator(s, "", "pw2", no), ApplyOutcome::KeptAfterNo);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(s.hasAdministrator());
    // An empty password with Yes removes the administrator.
    EXPECT_EQ(security::applyAdministrator(s, "Chief", "", yes), ApplyOutcome::Removed);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(s.hasAdministrator());
    // What the store refuses is reported, not claimed as stored.
    EXPECT_EQ(security::applyAdministrator(s, "Chief", "much-too-long-password", yes),
              ApplyOutcome::Failed);
    EXPECT_FALSE(s.hasAdministrator());
}
