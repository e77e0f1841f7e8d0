/*
 * Builds a non-native file dialog for database files and sizes its detail columns from font
 * metrics; askDatabaseFile runs it modally and deletes it. The widening finds Qt's internal list
 * view by the child name "treeView" and does nothing when no such child exists.
 */
#include "app/FileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace app {

namespace {

// Widths that hold a size like "999.9 MiB" and a date with time in the dialog's font.
void widenColumns(QFileDialog* dialog) {
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) {
        return;
    }
    QHeaderView* header = view->header();
    const QFontMetrics fm(view->font());
    // Padding of two 'M' widths on each measured column.
    const int pad = fm.horizontalAdvance(QLatin1Char('M')) * 2;
    // A fixed sample date and time in the user's locale's short format gives the width of the date
    // column.
    const QString longDate =
        QLocale().toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    const int size = fm.horizontalAdvance(QStringLiteral("999.9 MiB")) + pad;
    // The wider of the sample date and column 3's header title, so neither is cut.
    const int date =
        std::max(fm.horizontalAdvance(longDate),
                 fm.horizontalAdvance(
                     header->model() ? header->model()->headerData(3, Qt::Horizontal).toString()
                                     : QString())) +
        pad;
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Columns 1 to 3 are size, type and date; they are sized only when the header has all of them,
    // while column 0, the name, takes the remaining width.
    if (header->count() > 3) {
        header->resizeSection(1, size);
        header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        header->resizeSection(3, date);
    }
}

}  // namespace

QFileDialog* makeDatabaseFileDialog(QWidget* parent, const QString& title, const QString& proposed,
                                    bool save) {
    auto* dialog = new QFileDialog(parent, title, proposed,
                                   QStringLiteral("Access database file .mdb (*.mdb)"));
    // The non-native dialog is what provides the child list view that widenColumns searches for.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("mdb"));
    dialog->setViewMode(QFileDialog::Detail);
    // Puts the proposed name in the file-name box, as well as using it for the start folder.
    dialog->selectFile(proposed);
    dialog->resize(860, 520);
    widenColumns(dialog);
    return dialog;
}

QString askDatabaseFile(QWidget* parent, const QString& title, const QString& proposed, bool save) {
    QFileDialog* dialog = makeDatabaseFileDialog(parent, title, proposed, save);
    QString chosen;
    // A cancelled dialog, or one with no selected file, leaves the result empty.
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        chosen = dialog->selectedFiles().constFirst();
    }
    delete dialog;
    return chosen;
}

}  // namespace app
