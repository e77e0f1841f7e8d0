/*
 * Binds a check box to one field through a FieldDataLink. load mirrors the field whenever the link
 * reports a change, and a click writes the inverted state through the link instead of letting the
 * box toggle itself.
 */
#include "browse/DBCheckBox.h"

#include "browse/FieldDataLink.h"

namespace browse {

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    link_ = new FieldDataLink(this);
    connect(link_, &FieldDataLink::dataChanged, this, &DBCheckBox::load);
    connect(link_, &FieldDataLink::editFailed, this, &DBCheckBox::editFailed);
    load();
}

void DBCheckBox::bind(data::DataSource* source, const QString& fieldName) {
    link_->setFieldName(fieldName);
    link_->setDataSource(source);
}

void DBCheckBox::setReadOnly(bool readOnly) {
    link_->setReadOnly(readOnly);
}

bool DBCheckBox::isReadOnly() const {
    return !link_->canModify();
}

void DBCheckBox::load() {
    std::optional<data::Field> f = link_->field();
    setEnabled(f.has_value());
    // With no field the box is disabled; a null field shows unchecked.
    setChecked(f && !f->isNull() && f->asBoolean());
}

void DBCheckBox::nextCheckState() {
    const bool want = !isChecked();
    link_->write([want](data::Field& f) { f.setAsBoolean(want); });
    // Written or refused, the box shows the field.
    load();
}

}  // namespace browse
