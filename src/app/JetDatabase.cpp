/*
 * Owns the one database connection and the SqlRunner built over it, and passes the version check,
 * login, administrator and rights calls to the db layer through that runner. open makes both
 * objects. close closes only the connection and keeps both objects, so reopen can revive them.
 * requireRunner throws while the connection is closed, so those calls fail instead of using a
 * closed file. The access check is kept in check_ so that a runner made later still gets it.
 */
#include "app/JetDatabase.h"

#include <QFile>
#include <stdexcept>

#include "db/Rights.h"
#include "db/Security.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"

namespace app {

JetDatabase::JetDatabase(const QString& fileName, const db::Texts& texts,
                         const QString& languageName)
    : fileName_(fileName), texts_(texts), languageName_(languageName) {}

JetDatabase::~JetDatabase() = default;

void JetDatabase::open() {
    // Never creates the file: a missing file is an error like a foreign one.
    connection_ = jet::Connection::open(QFile::encodeName(fileName_).toStdString(),
                                        jet::Connection::OpenMode::ReadWrite);
    runner_ = std::make_unique<db::SqlRunner>(*connection_);
    // setAccessCheck may run before open, so the stored check is applied to each new runner.
    if (check_) {
        runner_->setAccessCheck(check_);
    }
}

db::SqlRunner& JetDatabase::requireRunner() {
    if (!isOpen()) {
        throw std::runtime_error("the database is closed");
    }
    return *runner_;
}

QString JetDatabase::openAndUpgrade(const QString& programVersion, const UpgradeNotice& notice) {
    open();
    // runner_ is used directly because open has just set it; if open throws, nothing below runs.
    db::SqlRunner& r = *runner_;
    // The first touch of the file: a foreign or damaged file fails here, before
    // anything is written.
    const jet::Value stored =
        r.field("select Info_name from info where id_info = 2;", "Info_name", false);
    db::UpgradeContext ctx;
    // A null stored value leaves storedVersion empty for checkVersionAndUpgrade to handle.
    if (!stored.isNull()) {
        ctx.storedVersion = stored.toText();
    }
    ctx.programVersion = programVersion.toStdString();
    ctx.languageName = languageName_;
    ctx.notice = notice;
    db::checkVersionAndUpgrade(r, texts_, ctx);
    // Returns the version as checkVersionAndUpgrade left it in ctx, or an empty string when none
    // is set.
    return ctx.storedVersion ? QString::fromStdString(*ctx.storedVersion) : QString();
}

void JetDatabase::cleanUpOrphans() {
    db::cleanupOrphans(requireRunner());
}

void JetDatabase::close() {
    // The objects stay: datasets and helpers holding them work again after reopen().
    if (connection_) {
        connection_->close();
    }
}

// The first call, or a call after a failed open, has no connection yet and does a full open
// instead.
void JetDatabase::reopen() {
    if (connection_) {
        connection_->reopen();
    } else {
        open();
    }
}

bool JetDatabase::isOpen() const {
    return connection_ && connection_->isOpen();
}

// Null while closed, even though the connection object still exists.
jet::Connection* JetDatabase::connection() const {
    return isOpen() ? connection_.get() : nullptr;
}

db::SqlRunner* JetDatabase::runner() const {
    return isOpen() ? runner_.get() : nullptr;
}

QString JetDatabase::sheetAccessCode(int role, int target) {
    return QString::fromStdString(db::rights::sheetAccessCode(requireRunner(), role, target));
}

void JetDatabase::setAccessCheck(std::function<bool(char)> check) {
    check_ = std::move(check);
    // Without a runner, the check is applied when open makes one.
    if (runner_) {
        runner_->setAccessCheck(check_);
    }
}

bool JetDatabase::hasAdministrator() {
    return db::security::loginRequired(requireRunner());
}

bool JetDatabase::storeAdministrator(const QString& name, const QString& password) {
    return db::security::storeAdministrator(requireRunner(), name.toStdString(),
                                            password.toStdString());
}

void JetDatabase::removeAdministrator() {
    db::security::removeAdministrator(requireRunner());
}

JetDatabase::LoginMatch JetDatabase::matchLogin(const QString& name, const QString& password) {
    const db::security::LoginResult r =
        db::security::login(requireRunner(), texts_, name.toStdString(), password.toStdString());
    LoginMatch m;
    m.userName = r.userName;
    m.role = r.role;
    using K = db::security::LoginResult::Kind;
    // An administrator's match drops the user name; NoUser and Cancelled both become NoUser, so
    // callers cannot tell them apart.
    switch (r.kind) {
        case K::Administrator:
            m.match = Match::Administrator;
            m.userName.clear();
            break;
        case K::User:
            m.match = Match::User;
            break;
        case K::NoRole:
            m.match = Match::NoRole;
            break;
        case K::NoUser:
        case K::Cancelled:
            m.match = Match::NoUser;
            break;
    }
    return m;
}

}  // namespace app
