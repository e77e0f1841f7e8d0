/*
 * Shows each tree message as a modal Qt box over parent_: warnings and errors use the stored
 * titles with OK only, questions an untitled Yes/No box.
 */
#include "tree/TreeMessages.h"

#include <QMessageBox>

namespace tree {

void BoxTreeMessages::warning(const QString& text) {
    QMessageBox::warning(parent_, warningTitle_, text, QMessageBox::Ok);
}

void BoxTreeMessages::error(const QString& text) {
    QMessageBox::critical(parent_, errorTitle_, text, QMessageBox::Ok);
}

bool BoxTreeMessages::question(const QString& text) {
    return QMessageBox::warning(parent_, QString(), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace tree
