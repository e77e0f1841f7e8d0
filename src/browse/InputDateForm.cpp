/*
 * Builds the date dialog in a two-row grid, with the from and to boxes and their labels above OK
 * and Cancel. OK turns the two box texts into a filter expression through readDateBox and
 * dateFilterExpression and then accepts. Every rejection (Cancel, Escape, closing the window)
 * clears the result, so result() is empty unless OK closed the dialog. Captions come from the
 * lookup passed to setTexts.
 */
#include "browse/InputDateForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "browse/core/DateConditions.h"

namespace browse {

TInputDateForm::TInputDateForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InputDateForm"));
    auto* l = new QGridLayout(this);
    labFrom_ = new QLabel(this);
    labTo_ = new QLabel(this);
    editFromDate = new QLineEdit(this);
    editFromDate->setObjectName(QStringLiteral("editFromDate"));
    editToDate = new QLineEdit(this);
    editToDate->setObjectName(QStringLiteral("editToDate"));
    for (QLineEdit* e : {editFromDate, editToDate})
        e->setInputMask(QStringLiteral("99.99.9999"));
    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Neither button is a default, so Enter presses no button on its own.
    btnOk->setDefault(false);
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    l->addWidget(labFrom_, 0, 0);
    l->addWidget(editFromDate, 0, 1);
    l->addWidget(labTo_, 0, 2);
    l->addWidget(editToDate, 0, 3);
    l->addWidget(btnOk, 1, 2);
    l->addWidget(btnCancel, 1, 3);
    // Only the from box is filtered; Enter in the to box is not moved on.
    editFromDate->installEventFilter(this);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // displayText is read, which keeps the mask's layout with blanks where no digit was typed.
        result_ = dateFilterExpression(readDateBox(editFromDate->displayText()),
                                       readDateBox(editToDate->displayText()));
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Rejection clears the result, so an earlier OK's filter is not returned after a later cancel.
    connect(this, &QDialog::rejected, this, [this] { result_.clear(); });
}

void TInputDateForm::setTexts(const std::function<QString(const QString&)>& text) {
    setWindowTitle(text(QStringLiteral("TNS_INPUTDATE")));
    labFrom_->setText(text(QStringLiteral("TNS_DATE_BETWEEN")));
    labTo_->setText(text(QStringLiteral("TNS_DATE_AND")));
    btnOk->setText(text(QStringLiteral("TNS_BUTTON_OK")));
    btnCancel->setText(text(QStringLiteral("TNS_BUTTON_CANCEL")));
}

bool TInputDateForm::eventFilter(QObject* watched, QEvent* e) {
    // Enter in the first box moves on to the next control.
    if (watched == editFromDate && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true keeps the key from reaching the dialog as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace browse
