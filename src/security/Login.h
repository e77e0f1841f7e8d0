#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace security {

class AccessStore;

struct Credentials {
    QString name;
    QString password;
};

// What the login decided.
enum class LoginOutcome {
    NoAdministrator,  // no administrator defined: everybody may do everything, no dialog
    Administrator,    // the administrator logged in
    User,             // a user of a role logged in
    Cancelled,        // dialog closed without OK, or a name or password left empty
    NoUser,           // no user (or more than one) with that name and password
    NoRole,           // the user has no role
};

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::NoAdministrator;
    QString userName;  // the user's full name (administrator: empty, the caller names it)
    int role = 0;
    // The window closes (the program ends) on these outcomes.
    bool closesProgram() const {
        return outcome == LoginOutcome::Cancelled || outcome == LoginOutcome::NoUser ||
               outcome == LoginOutcome::NoRole;
    }
};

// The login of the run. `ask` shows the login dialog and returns the typed name and
// password, or nothing when the dialog was closed without OK. It is called only when
// an administrator is defined.
LoginResult runLogin(AccessStore& store, const std::function<std::optional<Credentials>()>& ask);

// The security sheet's apply button: stores the administrator, or, when the name or
// the password is empty, removes it after `confirmRemove` says yes. Returns true when
// an administrator was stored (the caller then shows its notice).
enum class ApplyOutcome { Stored, Removed, KeptAfterNo, Failed };
ApplyOutcome applyAdministrator(AccessStore& store, const QString& name, const QString& password,
                                const std::function<bool()>& confirmRemove);

}  // namespace security
