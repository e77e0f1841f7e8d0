#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/SqlRunner.h"
#include "db/Texts.h"

namespace db {

// What the upgrade reads from the running program.
struct UpgradeContext {
    std::optional<std::string> storedVersion;  // row 2 of Info; none when absent
    std::string programVersion = "4.43";
    QString languageName;     // first section of the language file
    int defaultCurrency = 0;  // not yet chosen while the program starts
    // Shows the notice before the upgrade and waits for it to be acknowledged.
    std::function<void(const QString& notice)> notice;
    // How often "select mon from TabelView2;" is tried before giving up.
    int tabelView2Attempts = 20;
};

// The notice shown before the upgrade: "TNS_UPDATEBASE" filled with the
// stored version and the program version; when no version is stored (or an
// empty one), "TNS_PREPAREBASE" filled with the program version.
QString upgradeNotice(const Texts& texts, const UpgradeContext& context);

// Brings the database up to the current schema: probes and creates what an
// older file lacks, fixes data, reseeds the rights areas and resets every
// role's rights to "READ", re-creates every view and procedure with the
// language's texts, and seeds the parameters of Russian or English when the
// table is empty. Runs its statements unchecked. A statement that fails (other
// than the probes, drops and the steps that ignore errors) raises jet::Error
// and ends the upgrade there; what was done before stays done.
void upgradeDatabase(SqlRunner& runner, const Texts& texts, const UpgradeContext& context);

// The version check of the start-up: reads row 2 of Info (unchecked; an error
// there - missing, locked or foreign file - is raised to the caller before
// anything is written), writes `programVersion` into it when it is missing or
// different, and then runs the upgrade. Returns whether the upgrade ran.
bool checkVersionAndUpgrade(SqlRunner& runner, const Texts& texts, UpgradeContext context);

// The two clean-up statements of the start-up: timesheet rows without hours
// and comment or whose person is gone, and devices without a posting.
void cleanupOrphans(SqlRunner& runner);

// The parameters and their units seeded for a language ("Russian",
// "English"); empty for any other language.
struct SeedParameter {
    const char* name;
    std::vector<const char*> units;
};
std::vector<SeedParameter> seedParameters(const QString& languageName);

// An index the upgrade makes when it is missing: its name, its table and its Jet
// statement.
struct UpgradeIndex {
    const char* name;
    const char* table;
    const char* statement;
};
// The indexes on the object and parent keys that the object's sheets and summaries
// read by, beside `ExplicPointsElem`: without them one object's rows are found by
// reading the whole table.
const std::vector<UpgradeIndex>& upgradeIndexes();
// Makes those of upgradeIndexes() that are missing on the tables there are. The upgrade
// runs it, and so does the version check when the stored version is already current.
void makeMissingIndexes(jet::Connection& c);

}  // namespace db
