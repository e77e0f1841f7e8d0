#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace security {

// What the login and the security sheet need from the database: the administrator
// record, the users and the rights of the roles. The program's implementation sits on
// the database layer's protected storage; tests give their own.
class AccessStore {
public:
    virtual ~AccessStore() = default;

    // True when an administrator is defined (the login dialog is needed).
    virtual bool hasAdministrator() = 0;
    // Stores (replacing) the administrator; false when it cannot be stored.
    virtual bool storeAdministrator(const QString& name, const QString& password) = 0;
    virtual void removeAdministrator() = 0;

    enum class Match { Administrator, User, NoRole, NoUser };
    struct LoginMatch {
        Match match = Match::NoUser;
        QString userName;  // the user's full name (empty for the administrator)
        int role = 0;
    };
    // Who the name and password belong to: the administrator (exact comparison),
    // else exactly one user with that login and password.
    virtual LoginMatch matchLogin(const QString& name, const QString& password) = 0;
};

}  // namespace security
