/*
 * Chooses the file the restore command proposes and builds its confirmation text. Relative names
 * are taken from the program folder, and sameFile keeps the live database from being proposed.
 */
#include "app/RestoreChoice.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "app/Texts.h"

namespace app {

namespace {

QString absoluteIn(const ProgramFiles& files, const QString& name) {
    return QFileInfo(name).isAbsolute() ? name : files.folder + name;
}

}  // namespace

// When both files exist they are compared by canonical path, which resolves links. Otherwise they
// are compared by cleaned absolute path, so "x/../db.mdb" matches "db.mdb" even when neither file
// exists.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists()) {
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    }
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QString restoreProposal(const ProgramFiles& files, const QString& lastBackup,
                        const QString& lastRestore) {
    const QString database = files.database();
    if (!lastBackup.isEmpty()) {
        const QString made = absoluteIn(files, lastBackup);
        // The last backup must still exist as a file; the last restore source is proposed without
        // checking that it exists.
        if (QFileInfo(made).isFile() && !sameFile(made, database)) {
            return made;
        }
    }
    if (!lastRestore.isEmpty()) {
        const QString restored = absoluteIn(files, lastRestore);
        if (!sameFile(restored, database)) {
            return restored;
        }
    }
    return files.folder + files.defaultBackupName();
}

QString restoreQuestion(const Texts& texts, const QString& copy) {
    const QFileInfo fi(copy);
    // The date is formatted in the language file's locale, not in the default locale, which the
    // numeric guard may have switched to C.
    const QLocale locale(texts.text(QStringLiteral("TNS_LANGUAGE_CODE")));
    const QString when = locale.toString(fi.lastModified(), QLocale::ShortFormat);
    return texts.format(QStringLiteral("TNS_RESTORE_CONFIRM"),
                        {QDir::toNativeSeparators(fi.absoluteFilePath()), when});
}

}  // namespace app
