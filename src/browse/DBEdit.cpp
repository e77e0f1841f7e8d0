/*
 * Composes a line edit with a FieldDataLink, a LineEditBinding of the given input kind and a row
 * of EditButtons, and relays their signals. The number and date subclasses differ only in the kind
 * they pass. Ctrl+Enter in the edit clicks the first edit button.
 */
#include "browse/DBEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "browse/EditButtons.h"
#include "browse/FieldDataLink.h"
#include "browse/LineEditBinding.h"

namespace browse {

DBEdit::DBEdit(InputKind kind, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_ = new QLineEdit(this);
    row->addWidget(edit_);
    setFocusProxy(edit_);
    if (kind == InputKind::Number)
        edit_->setAlignment(Qt::AlignRight);
    link_ = new FieldDataLink(this);
    binding_ = new LineEditBinding(edit_, link_, kind, this);
    buttons_ = new EditButtons(this, row);
    connect(buttons_, &EditButtons::clicked, this, &DBEdit::editButtonClicked);
    connect(binding_, &LineEditBinding::textRejected, this, &DBEdit::textRejected);
    connect(link_, &FieldDataLink::editFailed, this, &DBEdit::editFailed);
    edit_->installEventFilter(this);
}

void DBEdit::bind(data::DataSource* source, const QString& fieldName) {
    link_->setFieldName(fieldName);
    link_->setDataSource(source);
}

QString DBEdit::text() const {
    return edit_->text();
}

void DBEdit::setReadOnly(bool readOnly) {
    link_->setReadOnly(readOnly);
}

bool DBEdit::isReadOnly() const {
    return edit_->isReadOnly();
}

int DBEdit::addEditButton(const QString& caption) {
    return buttons_->add(caption);
}

QToolButton* DBEdit::editButton(int index) const {
    return buttons_->button(index);
}

bool DBEdit::commit() {
    return binding_->commit();
}

bool DBEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl with Return or Enter, and only when there is at least one button, is taken.
        // Plain Enter, or Ctrl+Enter with no buttons, passes on to the line edit and its binding.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier) && buttons_->count() > 0) {
            buttons_->click(0);
            // Returning true consumes the key, so the line edit does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace browse
