#pragma once

#include <QWidget>

#include "browse/FieldInput.h"

class QLineEdit;
class QToolButton;

namespace data {
class DataSource;
}

namespace browse {

class EditButtons;
class FieldDataLink;
class LineEditBinding;

// The edit box of the record forms bound to a field of a data source (editWorkName,
// editAmount, editCost, ...): it shows the current row's value and writes what the
// user types when it is left or Enter is pressed; Escape puts the field's value
// back. DBNumberEdit takes only numbers ("." or "," as the decimal point) and shows
// them by the field's display format when not focused; DBDateEdit takes only dates
// and shows the short date. Edit buttons stand at the right.
class DBEdit : public QWidget {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr) : DBEdit(InputKind::Text, parent) {}

    void bind(data::DataSource* source, const QString& fieldName);
    FieldDataLink* dataLink() const { return link_; }
    QLineEdit* lineEdit() const { return edit_; }
    QString text() const;

    // The box's own read-only setting (the field and the dataset add theirs).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    int addEditButton(const QString& caption = QStringLiteral("..."));
    QToolButton* editButton(int index) const;
    EditButtons* editButtons() const { return buttons_; }

    // Writes what was typed and not written yet; false when it is no value for the field.
    bool commit();

signals:
    void editButtonClicked(int index);
    // A typed text that is no value for the field (not a number, not a date).
    void textRejected(const QString& text);
    // Putting the dataset into edit or writing the value failed with an error.
    void editFailed(const QString& message);

protected:
    DBEdit(InputKind kind, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    FieldDataLink* link_;
    LineEditBinding* binding_;
    EditButtons* buttons_;
};

class DBNumberEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBNumberEdit(QWidget* parent = nullptr) : DBEdit(InputKind::Number, parent) {}
};

class DBDateEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr) : DBEdit(InputKind::Date, parent) {}
};

}  // namespace browse
