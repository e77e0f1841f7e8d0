#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace app {

// The backup and restore file dialogs: Qt's own dialog (the same on every desktop and
// skinned with the window), large enough that the size and date columns show whole.
// `save` makes a save dialog that asks before overwriting; otherwise an open dialog
// for an existing file. The default suffix is "mdb".
QFileDialog* makeDatabaseFileDialog(QWidget* parent, const QString& title, const QString& proposed,
                                    bool save);

// Shows the dialog made as above; the chosen file, or empty when cancelled.
QString askDatabaseFile(QWidget* parent, const QString& title, const QString& proposed, bool save);

}  // namespace app
