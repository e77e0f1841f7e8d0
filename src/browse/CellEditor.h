#pragma once

#include <QByteArray>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QToolButton;

namespace browse {

class GridColumn;

// The in-place editor of a cell whose column has a lookup list or an ellipsis button:
// the drop-down of the lookup's texts (or the usual editor of the cell's value type),
// with the button at its right when the column asks for one.
class CellEditor : public QWidget {
    Q_OBJECT
public:
    CellEditor(const GridColumn& column, int valueType, QWidget* parent);

    // The drop-down of a lookup column, else null.
    QComboBox* list() const { return list_; }
    // The editor of a column without a lookup, else null.
    QWidget* plainEditor() const { return plain_; }
    // The ellipsis button, or null.
    QToolButton* button() const { return button_; }

    // Lookup: the key of the list row shown, or its text when the column holds texts
    // (null for none); else the edited value.
    QVariant value() const;
    // Lookup: the key of the list row shown (null for none).
    QVariant chosenKey() const;
    void setValue(const QVariant& value);

signals:
    void buttonClicked();
    void aboutToDropDown();
    // The user chose a row of the drop-down.
    void chosen();

private:
    QComboBox* list_ = nullptr;
    QWidget* plain_ = nullptr;
    QByteArray plainProperty_;
    QToolButton* button_ = nullptr;
    int keyColumn_ = 0;
    int textColumn_ = 1;
    bool showsText_ = false;
};

}  // namespace browse
