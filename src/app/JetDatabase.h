/*
 * Declares the program database over one database file: a connection and a statement runner owned
 * together, with access rights, login and administrator calls answered through them.
 */
#pragma once

#include <memory>

#include "app/ProgramDatabase.h"

namespace jet {
class Connection;
}
namespace db {
class SqlRunner;
class Texts;
}  // namespace db

namespace app {

// The program's database: one connection to the database file and the statement
// executor over it.
class JetDatabase : public ProgramDatabase {
public:
    JetDatabase(const QString& fileName, const db::Texts& texts, const QString& languageName);
    ~JetDatabase() override;

    QString openAndUpgrade(const QString& programVersion, const UpgradeNotice& notice) override;
    void cleanUpOrphans() override;
    void close() override;
    void reopen() override;
    bool isOpen() const override;
    QString fileName() const override { return fileName_; }
    QString sheetAccessCode(int role, int target) override;
    void setAccessCheck(std::function<bool(char letter)> check) override;

    bool hasAdministrator() override;
    bool storeAdministrator(const QString& name, const QString& password) override;
    void removeAdministrator() override;
    LoginMatch matchLogin(const QString& name, const QString& password) override;

    jet::Connection* connection() const override;
    db::SqlRunner* runner() const override;

private:
    void open();
    db::SqlRunner& requireRunner();

    QString fileName_;
    // A reference: the Texts given to the constructor must outlive this object.
    const db::Texts& texts_;
    QString languageName_;
    std::unique_ptr<jet::Connection> connection_;
    // Declared after connection_, so it is destroyed first; it is built over *connection_.
    std::unique_ptr<db::SqlRunner> runner_;
    // The access check, kept so that every runner open makes gets it.
    std::function<bool(char)> check_;
};

}  // namespace app
