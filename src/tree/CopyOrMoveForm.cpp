/*
 * Builds the modal copy-or-move dialog: two radio buttons in a group box, joined in a button group
 * with ids 0 (copy) and 1 (move), and OK and Cancel buttons wired to accept and reject. itemIndex
 * reads the checked id, and showEvent focuses the radio chosen last, since the dialog keeps its
 * state between shows. An Enter key that no button takes cancels the dialog.
 */
#include "tree/CopyOrMoveForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "db/Texts.h"

namespace tree {

TCopyOrMoveForm::TCopyOrMoveForm(const db::Texts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts) {
    setObjectName(QStringLiteral("CopyOrMoveForm"));
    setWindowTitle(QString());
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    rbCopy = new QRadioButton(RadioGroup1);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    rbMove = new QRadioButton(RadioGroup1);
    rbMove->setObjectName(QStringLiteral("rbMove"));
    radios->addWidget(rbCopy);
    radios->addWidget(rbMove);
    group_ = new QButtonGroup(this);
    // These ids are what itemIndex returns and what moveChosen compares with 1.
    group_->addButton(rbCopy, 0);
    group_->addButton(rbMove, 1);
    // Copy is checked from the start, so a freshly built dialog answers 0.
    rbCopy->setChecked(true);
    outer->addWidget(RadioGroup1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // No default button: Enter on a button presses that button, Enter anywhere else
    // reaches the dialog (keyPressEvent).
    for (QPushButton* b : {btnOk, btnClose}) {
        b->setDefault(false);
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    setTexts();
}

int TCopyOrMoveForm::itemIndex() const {
    // checkedId is -1 when no button is checked, and that case reads as copy.
    return group_->checkedId() < 0 ? 0 : group_->checkedId();
}

void TCopyOrMoveForm::setItemIndex(int index) {
    (index == 1 ? rbMove : rbCopy)->setChecked(true);
}

void TCopyOrMoveForm::setTexts() {
    rbCopy->setText(texts_.text(QStringLiteral("TNS_COPY")));
    rbMove->setText(texts_.text(QStringLiteral("TNS_MOVE")));
    btnOk->setText(texts_.text(QStringLiteral("TNS_BUTTON_OK")));
    btnClose->setText(texts_.text(QStringLiteral("TNS_BUTTON_CANCEL")));
}

void TCopyOrMoveForm::showEvent(QShowEvent* event) {
    // The owner window's font is read on every show, so a font changed after construction still
    // reaches the dialog.
    if (QWidget* owner = parentWidget())
        setFont(owner->window()->font());
    (itemIndex() == 1 ? rbMove : rbCopy)->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void TCopyOrMoveForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the event keeps QDialog's own Enter handling from running after the click.
        event->accept();
        btnClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tree
