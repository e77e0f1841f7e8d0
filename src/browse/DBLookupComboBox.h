#pragma once

#include <QStringList>

#include "browse/LookupComboBox.h"

namespace data {
class DataSource;
class DatasetModel;
}  // namespace data

namespace browse {

class FieldDataLink;

// The lookup box of the record forms bound to a key field (editCurrency on
// ICurrency over the currencies, editSupplyMat on IMaterial over the materials):
// the list comes from the list source's dataset, its key field matched with the
// bound field and its list field shown. The box follows the current row; a row
// chosen in the drop-down (or a typed text that some row shows) puts the dataset
// into edit and writes the key at once, and a refused edit shows the field's key
// again. The drop-down columns are given by field name, titled by the fields'
// display labels.
class DBLookupComboBox : public LookupComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    void bind(data::DataSource* source, const QString& dataField);
    FieldDataLink* dataLink() const { return link_; }

    void setListSource(data::DataSource* list, const QString& keyField, const QString& listField);
    data::DataSource* listSource() const { return listSource_; }
    QString keyField() const { return keyField_; }
    QString listField() const { return listField_; }
    void setDropDownFields(const QStringList& fields, bool showTitles);

    // The box's own read-only setting (the field and the dataset add theirs).
    void setBoxReadOnly(bool readOnly);

    // Sets the key as a choice of the user would (the return from a catalogue jump):
    // the dataset goes into edit (insert when it has no rows) and the field takes the
    // key. False when the edit was refused; the box then shows the field's key.
    bool selectKey(const QVariant& key);

signals:
    void editFailed(const QString& message);

private:
    void load();
    void applyList();
    bool chosen(const QVariant& key);

    FieldDataLink* link_;
    data::DataSource* listSource_ = nullptr;
    data::DatasetModel* model_;
    QObject* listWatch_;  // context of the connections to the list model
    QString keyField_;
    QString listField_;
    QStringList dropFields_;
    bool showTitles_ = false;
};

}  // namespace browse
