/*
 * Keeps one administrator name and password and a map of users in memory for the login code, and
 * counts every matchLogin call in lookups. The administrator is matched first, exactly. Users are
 * then matched with login and password compared regardless of case, and only a single hit counts.
 */
#pragma once

#include <QString>
#include <map>

#include "security/AccessStore.h"

// An access store kept in memory: one administrator and a table of users.
class FakeAccessStore : public security::AccessStore {
public:
    struct User {
        QString fio;
        QString password;
        int role = 0;
    };

    bool hasAdministrator() override { return !adminName.isEmpty(); }
    bool storeAdministrator(const QString& name, const QString& password) override {
        // Names over 20 or passwords over 10 characters are refused and leave the old
        // administrator.
        if (name.size() > 20 || password.size() > 10) {
            return false;
        }
        adminName = name;
        adminPassword = password;
        return true;
    }
    void removeAdministrator() override {
        adminName.clear();
        adminPassword.clear();
    }
    LoginMatch matchLogin(const QString& name, const QString& password) override {
        ++lookups;
        LoginMatch m;
        if (name == adminName && password == adminPassword) {
            m.match = Match::Administrator;
            return m;
        }
        int count = 0;
        for (auto& [login, u] : users) {
            if (login.compare(name, Qt::CaseInsensitive) == 0 &&
                u.password.compare(password, Qt::CaseInsensitive) == 0) {
                ++count;
                m.userName = u.fio;
                m.role = u.role;
            }
        }
        // Zero or several hits give NoUser. For example, keys ivan and IVAN both match Ivan, so
        // count is 2. A single hit with role 0 gives NoRole, still carrying the user's name.
        m.match = count != 1 ? Match::NoUser : m.role == 0 ? Match::NoRole : Match::User;
        return m;
    }

    QString adminName;
    QString adminPassword;
    std::map<QString, User> users;
    int lookups = 0;
};
