#pragma once

#include <QCheckBox>

namespace data {
class DataSource;
}

namespace browse {

class FieldDataLink;

// The check box of the record forms bound to a yes/no field (editCommited,
// editActive): checked when the current row's field is true, unchecked for false
// and null. A click puts the dataset into edit and writes the field at once; a
// refused edit leaves the box as it was. Disabled while the dataset is closed.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr) : DBCheckBox(QString(), parent) {}
    DBCheckBox(const QString& text, QWidget* parent);

    void bind(data::DataSource* source, const QString& fieldName);
    FieldDataLink* dataLink() const { return link_; }

    // The box's own read-only setting (the field and the dataset add theirs).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

signals:
    void editFailed(const QString& message);

protected:
    void nextCheckState() override;

private:
    void load();

    FieldDataLink* link_;
};

}  // namespace browse
