/*
 * Binds a lookup combo box to one key field through a FieldDataLink and fills its drop-down from a
 * second data source through a DatasetModel. Any change the link reports calls load(), which
 * enables the editor only while the field exists, takes read-only from the link and shows the
 * field's key. A key the user picks reaches chosen(), which writes it through the link and calls
 * load() again when the write is refused. applyList() turns the key, list and drop-down field
 * names into model columns and runs again on every reset of the list model.
 */
#include "browse/DBLookupComboBox.h"

#include <QLineEdit>

#include "browse/FieldDataLink.h"
#include "data/DataSource.h"
#include "data/DatasetModel.h"

namespace browse {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : LookupComboBox(parent) {
    link_ = new FieldDataLink(this);
    model_ = new data::DatasetModel(this);
    // Connections on the list side use this object as their context, so setListSource can cut the
    // old source's connections without touching the link's.
    listWatch_ = new QObject(this);
    connect(link_, &FieldDataLink::dataChanged, this, &DBLookupComboBox::load);
    connect(link_, &FieldDataLink::editFailed, this, &DBLookupComboBox::editFailed);
    connect(this, &LookupComboBox::keyValueChanged, this, &DBLookupComboBox::chosen);
    // The list's columns are known once its dataset is open.
    connect(model_, &QAbstractItemModel::modelReset, listWatch_, [this] { applyList(); });
    // Before anything is bound, the link has no field, so the editor starts disabled with a null
    // key.
    load();
}

DBLookupComboBox::~DBLookupComboBox() = default;

void DBLookupComboBox::bind(data::DataSource* source, const QString& dataField) {
    link_->setFieldName(dataField);
    link_->setDataSource(source);
}

void DBLookupComboBox::setListSource(data::DataSource* list, const QString& keyField,
                                     const QString& listField) {
    // Only the old source's connections to listWatch_ are cut; the modelReset connection made in
    // the constructor stays.
    if (listSource_)
        disconnect(listSource_, nullptr, listWatch_, nullptr);
    listSource_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (listSource_)
        connect(listSource_, &data::DataSource::datasetChanged, listWatch_,
                [this](data::Dataset* ds) { model_->setDataset(ds); });
    // A null list source leaves the model with no dataset, so applyList finds no columns.
    model_->setDataset(listSource_ ? listSource_->dataset() : nullptr);
    applyList();
}

void DBLookupComboBox::setDropDownFields(const QStringList& fields, bool showTitles) {
    dropFields_ = fields;
    showTitles_ = showTitles;
    applyList();
}

void DBLookupComboBox::applyList() {
    const int key = model_->fieldColumn(keyField_.toStdString());
    const int text = model_->fieldColumn(listField_.toStdString());
    // With either column missing (no list source, a closed dataset or an unknown name), the box
    // gets no list; load() still shows the bound key.
    if (key < 0 || text < 0) {
        setList(nullptr, 0, 0);
        load();
        return;
    }
    setList(model_, key, text);  // again after a reopen: the columns may have moved
    std::vector<int> columns;
    // Names the model does not know are skipped: fields {"Code", "Nope", "Name"} give two
    // drop-down columns.
    for (const QString& f : dropFields_) {
        const int c = model_->fieldColumn(f.toStdString());
        if (c >= 0)
            columns.push_back(c);
    }
    setDropDownColumns(columns, showTitles_);
    load();
}

void DBLookupComboBox::setBoxReadOnly(bool readOnly) {
    link_->setReadOnly(readOnly);
}

void DBLookupComboBox::load() {
    std::optional<data::Field> f = link_->field();
    lineEdit()->setEnabled(f.has_value());
    setReadOnly(!link_->canModify());
    // A missing field shows a null key.
    setKeyValue(f ? f->variant() : QVariant());
}

bool DBLookupComboBox::selectKey(const QVariant& key) {
    setKeyValue(key);
    return chosen(key);
}

bool DBLookupComboBox::chosen(const QVariant& key) {
    const bool ok = link_->write([&key](data::Field& f) {
        // A null key clears the field rather than storing an empty variant.
        if (key.isNull())
            f.clear();
        else
            f.setVariant(key);
    });
    if (!ok)
        load();  // refused: the field's key again
    return ok;
}

}  // namespace browse
