/*
 * Runs the importer under a window-modal progress dialog, and wraps it in the File menu flow that
 * asks for the source and target files and may start a new program instance on the result.
 * Progress comes through the importer's callback, which updates the dialog, pumps events so Cancel
 * can be clicked, and returns false to stop; a stopped import arrives as ImportCancelled.
 */
#include "app/JetImport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>

#include "app/FileDialogs.h"
#include "app/Messages.h"
#include "app/ProgramFiles.h"
#include "app/Texts.h"
#include "legacy/Importer.h"
#include "legacy/MdbSource.h"

namespace app {

bool runJetImport(QWidget* parent, const Texts& texts, const Messages& messages,
                  legacy::TableSource& source, const QString& target,
                  const std::function<void(QWidget* dialog)>& onProgress) {
    QProgressDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("JetImportProgress"));
    dialog.setWindowTitle(texts.text(QStringLiteral("TNS_IMPORT_JET")));
    dialog.setCancelButtonText(texts.text(QStringLiteral("TNS_BUTTON_CANCEL")));
    dialog.setWindowModality(Qt::WindowModal);
    // Shown at once; with auto close and reset off, reaching the maximum leaves the dialog as it
    // is.
    dialog.setMinimumDuration(0);
    dialog.setMinimumWidth(480);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);

    legacy::ImportOptions options;
    options.texts = &texts;
    options.languageName = texts.languageName();
    options.programVersion = programVersion().toStdString();
    options.progress = [&](const legacy::ImportProgress& p) {
        // The maximum is taken from the importer's first report and updated only when the table
        // count changes.
        if (dialog.maximum() != p.tableCount) {
            dialog.setMaximum(p.tableCount);
        }
        // A report with table equal to tableCount only advances the bar. For example, with 5
        // tables and p.table 2, the label reads table 3 of 5.
        if (p.table < p.tableCount) {
            dialog.setLabelText(
                texts.format(QStringLiteral("TNS_IMPORT_JET_PROGRESS"),
                             {QString::fromStdString(p.name), QString::number(p.table + 1),
                              QString::number(p.tableCount), QString::number(p.rows)}));
        }
        dialog.setValue(p.table);
        // The import runs on this thread, so events are pumped here to let a Cancel click reach
        // the dialog.
        QApplication::processEvents();
        if (onProgress) {
            onProgress(&dialog);
        }
        return !dialog.wasCanceled();
    };
    try {
        legacy::importDatabase(source, target.toStdString(), options);
    } catch (const legacy::ImportCancelled&) {
        return false;
    } catch (const std::exception& e) {
        // The progress dialog is closed before the error box, so the box does not open over it.
        dialog.close();
        messages.error(QString::fromUtf8(e.what()));
        return false;
    }
    dialog.setValue(dialog.maximum());
    return true;
}

void importJetFile(QWidget* parent, const Texts& texts, const Messages& messages,
                   const ProgramFiles& files) {
    const QString from = askDatabaseFile(
        parent, texts.text(QStringLiteral("TNS_IMPORT_JET_SOURCE")), files.folder, false);
    if (from.isEmpty()) {
        return;
    }
    // The proposed target is in the source's folder and carries the program's database name.
    const QString proposed = QFileInfo(from).absolutePath() + QLatin1Char('/') + files.programName +
                             QStringLiteral(".mdb");
    QString to = askDatabaseFile(parent, texts.text(QStringLiteral("TNS_IMPORT_JET_TARGET")),
                                 proposed, true);
    if (to.isEmpty()) {
        return;
    }
    // A name typed without a suffix gets .mdb, so that it can match the program's database name
    // below.
    if (QFileInfo(to).suffix().isEmpty()) {
        to += QStringLiteral(".mdb");
    }
    bool made = false;
    try {
        // Errors while opening the source file are caught here and shown like import errors.
        legacy::MdbSource source(from.toStdString());
        made = runJetImport(parent, texts, messages, source, to);
    } catch (const std::exception& e) {
        messages.error(QString::fromUtf8(e.what()));
        return;
    }
    if (!made) {
        return;
    }
    const QFileInfo made_(to);
    const QString programDb = files.programName + QStringLiteral(".mdb");
    // Only a file with the program's database name is offered to open, since the new window opens
    // the database of its folder; any other name just gets a notice.
    if (made_.fileName() != programDb) {
        messages.info(texts.format(QStringLiteral("TNS_IMPORT_JET_MADE"), {to, programDb}));
        return;
    }
    if (messages.question(texts.format(QStringLiteral("TNS_IMPORT_JET_OPEN"), {to}))) {
        // The new window reads the language file of the new database's folder:
        // it gets ours when it has none.
        const QString language = made_.absolutePath() + QStringLiteral("/Lang.ini");
        // An existing language file in that folder is kept; ours is copied only when there is
        // none.
        if (!QFileInfo::exists(language)) {
            QFile::copy(files.languageFile(), language);
        }
        // Started detached, with --dir naming the new folder; this window keeps running.
        QProcess::startDetached(QApplication::applicationFilePath(),
                                {QStringLiteral("--dir"), made_.absolutePath()});
    }
}

}  // namespace app
