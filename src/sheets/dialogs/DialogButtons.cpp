/*
 * Builds the right-aligned OK/Close bar used by the money dialogs and hands both buttons back to
 * the caller, which wires their clicks itself.
 */
#include "sheets/dialogs/DialogButtons.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace sheets {

DialogButtons addDialogButtons(QWidget* dialog, QBoxLayout* layout, const QString& okText,
                               const QString& closeText, bool autoDefault) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addStretch(1);
    DialogButtons b;
    b.ok = new QPushButton(okText, dialog);
    b.ok->setObjectName(QStringLiteral("btnOk"));
    b.close = new QPushButton(closeText, dialog);
    b.close->setObjectName(QStringLiteral("btnClose"));
    // A QPushButton in a QDialog is autoDefault by default, so turning it off keeps either button
    // from becoming the default on focus and leaves Enter to the dialog's own key handling.
    if (!autoDefault) {
        b.ok->setAutoDefault(false);
        b.close->setAutoDefault(false);
    }
    buttons->addWidget(b.ok);
    buttons->addWidget(b.close);
    layout->addLayout(buttons);
    return b;
}

}  // namespace sheets
