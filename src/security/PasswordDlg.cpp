/*
 * Builds the modal login dialog: a panel with a labelled name box and a labelled password box
 * above a right-aligned row holding the OK and Close buttons, which accept and reject the dialog.
 * The captions start as fixed texts. setTexts replaces them and the window title through the
 * lookup function given to the constructor, and it does nothing when no function was given. Each
 * time the dialog is shown, it takes its parent's font and puts the focus in the password box.
 */
#include "security/PasswordDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace security {

TPasswordDlg::TPasswordDlg(std::function<QString(const QString&)> text, QWidget* parent)
    : QDialog(parent), text_(std::move(text)) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setModal(true);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelMain"));
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(16, 16, 16, 8);
    labName_ = new QLabel(QStringLiteral("Введите имя"), panel);
    labName_->setObjectName(QStringLiteral("labName"));
    editName_ = new QLineEdit(panel);
    editName_->setObjectName(QStringLiteral("editName"));
    labPassword_ = new QLabel(QStringLiteral("Введите пароль"), panel);
    labPassword_->setObjectName(QStringLiteral("labPassword"));
    editPassword_ = new QLineEdit(panel);
    editPassword_->setObjectName(QStringLiteral("editPassword"));
    // Password echo mode hides the typed characters.
    editPassword_->setEchoMode(QLineEdit::Password);
    // With buddies, each label's mnemonic moves the focus to its box.
    labName_->setBuddy(editName_);
    labPassword_->setBuddy(editPassword_);
    box->addWidget(labName_);
    box->addWidget(editName_);
    box->addSpacing(6);
    box->addWidget(labPassword_);
    box->addWidget(editPassword_);

    btnOk_ = new QPushButton(QStringLiteral("Применить"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    // OK is the default button, so Enter in either box triggers it; Close never becomes the
    // default, even when it has the focus.
    btnOk_->setDefault(true);
    btnOk_->setAutoDefault(true);
    btnClose_ = new QPushButton(QStringLiteral("Закрыть"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setAutoDefault(false);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 16);
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnClose_);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(panel);
    main->addLayout(buttons);
    setMinimumWidth(320);
}

void TPasswordDlg::setTexts() {
    if (!text_) {
        return;
    }
    labName_->setText(text_(QStringLiteral("TNS_LOGIN")));
    labPassword_->setText(text_(QStringLiteral("TNS_PASSWORD")));
    btnOk_->setText(text_(QStringLiteral("TNS_BUTTON_OK")));
    btnClose_->setText(text_(QStringLiteral("TNS_BUTTON_CLOSE")));
    setWindowTitle(text_(QStringLiteral("TNS_LOGIN")));
}

void TPasswordDlg::showEvent(QShowEvent* e) {
    if (parentWidget()) {
        // The font is copied at every show, not once in the constructor, so a parent font changed
        // since then is still picked up.
        setFont(parentWidget()->font());
    }
    QDialog::showEvent(e);
    // Placed after the base showEvent, so the focus is set once the dialog is being shown; the
    // name box is left for the user to reach.
    editPassword_->setFocus();
}

}  // namespace security
