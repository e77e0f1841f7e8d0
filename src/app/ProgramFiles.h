#pragma once

#include <QString>

namespace app {

// The files the program keeps in its folder. The folder is the executable's own
// unless the command line names another one ("--dir PATH").
struct ProgramFiles {
    QString folder;       // with a trailing "/"
    QString programName;  // "Marvolin3"

    static ProgramFiles forFolder(const QString& folder, const QString& programName);

    QString database() const { return folder + programName + QStringLiteral(".mdb"); }
    QString languageFile() const { return folder + QStringLiteral("Lang.ini"); }
    QString layoutFile() const { return folder + programName + QStringLiteral(".ini"); }
    QString skinsFolder() const { return folder + QStringLiteral("Skins/"); }
    QString notesFile() const { return folder + QStringLiteral("notepad.rtf"); }
    QString amountInWordsFile() const { return folder + QStringLiteral("Ruble.lng"); }
    // The database file name with "_backup" in front of its first "." ("Marvolin3_backup.mdb").
    QString defaultBackupName() const;
};

// Inserts "_backup" in front of the first "." of a file name (no folder).
QString backupNameFor(const QString& fileName);

}  // namespace app
