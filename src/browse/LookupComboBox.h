#pragma once

#include <QVariant>
#include <QWidget>
#include <vector>

class QAbstractItemModel;
class QFrame;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;

namespace browse {

// The lookup box of the record forms: it holds a key and shows the list field of the
// list row with that key. Its drop-down is a table of chosen list columns, with titles
// when asked, that sorts by a click on a title; a row picked there sets the key. The
// text may be typed when allowed: a typed text that some row shows picks that row, any
// other text leaves the key empty and is told (the form may then create the record).
// Edit buttons (the ellipsis of a catalogue jump, the price and sum choices) stand at
// the right and tell their clicks.
class LookupComboBox : public QWidget {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);
    ~LookupComboBox() override;

    // The list: any item model with one row per choice; keys are read as raw values
    // (EditRole), texts as shown (DisplayRole).
    void setList(QAbstractItemModel* list, int keyColumn, int textColumn);
    QAbstractItemModel* list() const { return list_; }
    // The list columns the drop-down shows (the text column alone when none are set).
    void setDropDownColumns(const std::vector<int>& columns, bool showTitles);

    QVariant keyValue() const { return key_; }
    // Shows the text of the row with that key (empty when no row has it).
    void setKeyValue(const QVariant& key);
    QString text() const;

    void setTextEditable(bool on);
    bool isTextEditable() const;
    // Read-only: the key shows but neither the drop-down nor typing changes it.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    // Adds a button at the right; its index is what editButtonClicked gives.
    int addEditButton(const QString& caption = QStringLiteral("..."));
    QToolButton* editButton(int index) const;

    void dropDown();
    // Closes the drop-down; accepted takes the row current in it.
    void closeUp(bool accepted);
    bool isDroppedDown() const;
    QTableView* dropDownView() const { return view_; }
    QLineEdit* lineEdit() const { return edit_; }

signals:
    // The key changed by the user's choice or typing.
    void keyValueChanged(const QVariant& key);
    void closedUp(bool accepted);
    void editButtonClicked(int index);
    // A typed text that no row of the list shows (the key is then empty).
    void notInList(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowOfKey(const QVariant& key) const;  // in the list, -1 for none
    void showText();
    void takeTypedText();
    void setKeyByUser(const QVariant& key);

    QAbstractItemModel* list_ = nullptr;
    int keyColumn_ = 0;
    int textColumn_ = 0;
    std::vector<int> dropColumns_;
    QVariant key_;
    QLineEdit* edit_;
    QToolButton* dropButton_;
    std::vector<QToolButton*> buttons_;
    QFrame* popup_;
    QTableView* view_;
    QSortFilterProxyModel* sorted_;
    bool closing_ = false;
    bool textEditable_ = false;
    bool readOnly_ = false;
};

}  // namespace browse
