#pragma once

#include <QString>
#include <functional>

#include "security/AccessStore.h"

namespace db {
class SqlRunner;
}
namespace jet {
class Connection;
}

namespace app {

// What the main window needs from the database: the start-up check, the clean-up of
// orphans, closing and reopening around a file copy, and the access store of the login.
class ProgramDatabase : public security::AccessStore {
public:
    // Shows the notice before a schema upgrade (the text of "TNS_UPDATEBASE" filled in).
    using UpgradeNotice = std::function<void(const QString& notice)>;

    // Opens the file, reads the stored version, writes the program's version and
    // upgrades the schema when they differ. Returns the stored version. Throws
    // std::exception with the engine's own message when the file cannot be read
    // (missing, locked, not a database); nothing is then created or changed.
    virtual QString openAndUpgrade(const QString& programVersion, const UpgradeNotice& notice) = 0;
    // Removes orphan rows (timesheet rows of vanished persons, devices without posting).
    virtual void cleanUpOrphans() = 0;
    // Closes the connection and its statement executor. Datasets opened on the
    // connection are not closed by this and must not be used afterwards: their holders
    // close them first (the window closes the active sheet and the object tree before
    // it calls this) and open them again on connection() after reopen().
    virtual void close() = 0;
    // Opens the connection again after a close. Throws like openAndUpgrade.
    virtual void reopen() = 0;
    virtual bool isOpen() const = 0;
    virtual QString fileName() const = 0;
    // The rights letters a sheet with the target code gets for the role.
    virtual QString sheetAccessCode(int role, int target) = 0;
    // Attaches the rights handler to the statement executor (an empty function
    // detaches it).
    virtual void setAccessCheck(std::function<bool(char letter)> check) = 0;
    // The open connection and its statement executor (nullptr while closed). They are
    // the same objects after reopen(): a dataset holding the connection goes on with it.
    virtual jet::Connection* connection() const = 0;
    virtual db::SqlRunner* runner() const = 0;
};

}  // namespace app
