#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QToolButton;

namespace data {
class DataSource;
}

namespace browse {

class EditButtons;
class FieldDataLink;
class LineEditBinding;

// The combo box of the record forms bound to a text field, with a list of items to
// choose from (editUnit with its units): the text may be typed like in an edit box
// (written when left or Enter is pressed, Escape puts the field's value back), and
// an item chosen from the list is written at once. Edit buttons stand at the right.
class DBComboBox : public QWidget {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void bind(data::DataSource* source, const QString& fieldName);
    FieldDataLink* dataLink() const { return link_; }
    QComboBox* comboBox() const { return combo_; }
    QString text() const;

    void setItems(const QStringList& items);
    QStringList items() const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    int addEditButton(const QString& caption = QStringLiteral("..."));
    QToolButton* editButton(int index) const;

    bool commit();

signals:
    // The box got the focus (the form may fill its list then).
    void entered();
    void editButtonClicked(int index);
    void editFailed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* combo_;
    FieldDataLink* link_;
    LineEditBinding* binding_;
    EditButtons* buttons_;
};

}  // namespace browse
