/*
 * Builds the set of program file paths under one folder, and derives a backup file name by
 * inserting "_backup" in front of the first dot of a file name.
 */
#include "app/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace app {

ProgramFiles ProgramFiles::forFolder(const QString& folder, const QString& programName) {
    ProgramFiles f;
    // cleanPath resolves "." and ".." and drops a trailing slash, which is then added back below;
    // a root such as "/" keeps its single slash.
    f.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!f.folder.endsWith(QLatin1Char('/'))) {
        f.folder += QLatin1Char('/');
    }
    f.programName = programName;
    return f;
}

QString ProgramFiles::defaultBackupName() const {
    return backupNameFor(QFileInfo(database()).fileName());
}

QString backupNameFor(const QString& fileName) {
    // The first dot is used, not the last, so "a.b.mdb" gives "a_backup.b.mdb"; a name with no dot
    // gets "_backup" at its end.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        return fileName + QStringLiteral("_backup");
    }
    return fileName.left(dot) + QStringLiteral("_backup") + fileName.mid(dot);
}

}  // namespace app
