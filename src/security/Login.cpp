/*
 * Runs the start-of-program login against an AccessStore and applies the security sheet's
 * administrator settings. runLogin asks the store whether an administrator exists before it calls
 * the dialog callback. It then checks the typed pair and maps the store's match to an outcome and
 * a role number. applyAdministrator stores the given pair, or, when either part is empty, removes
 * the administrator once the confirm callback agrees.
 */
#include "security/Login.h"

#include "security/AccessStore.h"

namespace security {

namespace {
// Role numbers in the result: 0 when no login is needed, -1 while nobody is logged in, 1000 for
// the administrator; a user gets the role the store reports.
constexpr int kRoleNobody = 0;
constexpr int kRoleNotLoggedIn = -1;
constexpr int kRoleAdministrator = 1000;
}  // namespace

LoginResult runLogin(AccessStore& store, const std::function<std::optional<Credentials>()>& ask) {
    LoginResult r;
    if (!store.hasAdministrator()) {
        r.outcome = LoginOutcome::NoAdministrator;
        r.role = kRoleNobody;
        return r;
    }
    // Set before asking, so each later return (cancel, empty field, NoRole, NoUser) keeps -1; only
    // the Administrator and User cases overwrite it.
    r.role = kRoleNotLoggedIn;
    const std::optional<Credentials> c = ask ? ask() : std::nullopt;
    if (!c || c->name.isEmpty() || c->password.isEmpty()) {
        r.outcome = LoginOutcome::Cancelled;
        return r;
    }
    const AccessStore::LoginMatch m = store.matchLogin(c->name, c->password);
    r.userName = m.userName;
    switch (m.match) {
        case AccessStore::Match::Administrator:
            r.outcome = LoginOutcome::Administrator;
            r.role = kRoleAdministrator;
            break;
        case AccessStore::Match::User:
            r.outcome = LoginOutcome::User;
            r.role = m.role;
            break;
        case AccessStore::Match::NoRole:
            r.outcome = LoginOutcome::NoRole;
            break;
        case AccessStore::Match::NoUser:
            r.outcome = LoginOutcome::NoUser;
            break;
    }
    return r;
}

ApplyOutcome applyAdministrator(AccessStore& store, const QString& name, const QString& password,
                                const std::function<bool()>& confirmRemove) {
    // An empty name or password means removal; without a confirm callback, or when it says no, the
    // administrator stays.
    if (name.isEmpty() || password.isEmpty()) {
        if (confirmRemove && confirmRemove()) {
            store.removeAdministrator();
            return ApplyOutcome::Removed;
        }
        return ApplyOutcome::KeptAfterNo;
    }
    return store.storeAdministrator(name, password) ? ApplyOutcome::Stored : ApplyOutcome::Failed;
}

}  // namespace security
