/*
 * Composes an editable combo box, a FieldDataLink, a LineEditBinding on the combo's line edit and
 * a row of EditButtons. Typed text is handled by the binding. A chosen item is handed to the
 * binding as user text and committed, and focus entering the combo is reported through entered.
 */
#include "browse/DBComboBox.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>

#include "browse/EditButtons.h"
#include "browse/FieldDataLink.h"
#include "browse/LineEditBinding.h"

namespace browse {

DBComboBox::DBComboBox(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    combo_ = new QComboBox(this);
    combo_->setEditable(true);
    // NoInsert and no completer keep typed text out of the item list and stop it from being
    // completed from the items.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    row->addWidget(combo_, 1);
    setFocusProxy(combo_);
    link_ = new FieldDataLink(this);
    binding_ = new LineEditBinding(combo_->lineEdit(), link_, InputKind::Text, this);
    binding_->watch(combo_);
    buttons_ = new EditButtons(this, row);
    connect(buttons_, &EditButtons::clicked, this, &DBComboBox::editButtonClicked);
    connect(link_, &FieldDataLink::editFailed, this, &DBComboBox::editFailed);
    // A chosen item is written at once (or the field's text comes back when refused).
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        binding_->setUserText(combo_->itemText(index));
        binding_->commit();
    });
    combo_->installEventFilter(this);
}

void DBComboBox::bind(data::DataSource* source, const QString& fieldName) {
    link_->setFieldName(fieldName);
    link_->setDataSource(source);
}

QString DBComboBox::text() const {
    return combo_->lineEdit()->text();
}

void DBComboBox::setItems(const QStringList& items) {
    // Filling the list must not change the shown text.
    const QString shown = text();
    // The modified flag is read before clear and setText can disturb it. An unedited box is reset
    // after its text is restored, so the refill does not count as a user edit, while typed text
    // stays modified.
    const bool modified = binding_->isModified();
    combo_->clear();
    combo_->addItems(items);
    combo_->lineEdit()->setText(shown);
    if (!modified)
        binding_->reset();
}

QStringList DBComboBox::items() const {
    QStringList out;
    for (int i = 0; i < combo_->count(); ++i)
        out << combo_->itemText(i);
    return out;
}

void DBComboBox::setReadOnly(bool readOnly) {
    link_->setReadOnly(readOnly);
}

bool DBComboBox::isReadOnly() const {
    return combo_->lineEdit()->isReadOnly();
}

int DBComboBox::addEditButton(const QString& caption) {
    return buttons_->add(caption);
}

QToolButton* DBComboBox::editButton(int index) const {
    return buttons_->button(index);
}

bool DBComboBox::commit() {
    return binding_->commit();
}

bool DBComboBox::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed, so the combo still takes the focus.
    if (watched == combo_ && event->type() == QEvent::FocusIn)
        emit entered();
    return QWidget::eventFilter(watched, event);
}

}  // namespace browse
