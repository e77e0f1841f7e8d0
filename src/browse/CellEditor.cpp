/*
 * Builds a cell's in-place editor: a drop-down over the column's lookup model when it has one,
 * otherwise the default item-editor factory's widget for the value type, plus an optional "..."
 * button. value, chosenKey and setValue translate between the cell's value and the chosen list row
 * through the lookup's key and text columns. Without a lookup they go through the factory editor's
 * value property.
 */
#include "browse/CellEditor.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemEditorFactory>
#include <QToolButton>
#include <functional>

#include "browse/GridColumn.h"

namespace browse {

namespace {

// A drop-down that tells before its list opens.
class DropDown : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs before the base class opens the list, so whatever a listener of aboutToDropDown changes
    // is already in place when the list shows.
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

}  // namespace

CellEditor::CellEditor(const GridColumn& column, int valueType, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget* main = nullptr;
    if (const auto& lookup = column.lookup(); lookup && lookup->list) {
        auto* box = new DropDown(this);
        box->beforePopup = [this] { emit aboutToDropDown(); };
        box->setModel(lookup->list);
        box->setModelColumn(lookup->textColumn);
        // With -1, no row is chosen until setValue finds a match.
        box->setCurrentIndex(-1);
        keyColumn_ = lookup->keyColumn;
        textColumn_ = lookup->textColumn;
        showsText_ = lookup->showsText;
        connect(box, &QComboBox::activated, this, [this](int) { emit chosen(); });
        list_ = box;
        main = box;
    } else {
        const QItemEditorFactory* factory = QItemEditorFactory::defaultFactory();
        // UnknownType is edited as a string; main must not stay null, because its size policy and
        // focus proxy are set below.
        if (valueType == QMetaType::UnknownType)
            valueType = QMetaType::QString;
        plain_ = factory->createEditor(valueType, this);
        plainProperty_ = factory->valuePropertyName(valueType);
        main = plain_;
    }
    main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(main);
    // Focus given to the cell editor goes to the list or plain editor; the button takes no focus,
    // so tabbing never lands on it.
    setFocusProxy(main);
    if (column.hasEditButton()) {
        button_ = new QToolButton(this);
        button_->setText(QStringLiteral("..."));
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(button_, &QToolButton::clicked, this, &CellEditor::buttonClicked);
        row->addWidget(button_);
    }
}

QVariant CellEditor::chosenKey() const {
    // With no list, r is -1, and the early return keeps list_ from being dereferenced.
    const int r = list_ ? list_->currentIndex() : -1;
    if (r < 0 || !list_->model())
        return {};
    return list_->model()->index(r, keyColumn_).data(Qt::EditRole);
}

QVariant CellEditor::value() const {
    if (list_) {
        const int r = list_->currentIndex();
        if (r < 0 || !list_->model())
            return {};
        // A column that holds texts gets the row's displayed text; otherwise the key column's edit
        // value, through chosenKey.
        if (showsText_)
            return list_->model()->index(r, textColumn_).data(Qt::DisplayRole);
        return chosenKey();
    }
    return plain_ ? plain_->property(plainProperty_.constData()) : QVariant();
}

void CellEditor::setValue(const QVariant& value) {
    if (list_) {
        int found = -1;
        const QAbstractItemModel* m = list_->model();
        // The loop stops at the first match. A null value matches nothing and leaves the list with
        // no row chosen (-1).
        for (int r = 0, n = m ? m->rowCount() : 0; r < n && found < 0 && !value.isNull(); ++r) {
            if (showsText_) {
                if (m->index(r, textColumn_).data(Qt::DisplayRole).toString() == value.toString())
                    found = r;
                continue;
            }
            const QVariant key = m->index(r, keyColumn_).data(Qt::EditRole);
            // Keys are compared as variants and then as strings, so an integer key 5 matches the
            // value "5"; a null key never matches by string.
            if (key == value || (!key.isNull() && key.toString() == value.toString()))
                found = r;
        }
        list_->setCurrentIndex(found);
        return;
    }
    // Uses the factory's value property name, the same one value() reads.
    if (plain_)
        plain_->setProperty(plainProperty_.constData(), value);
}

}  // namespace browse
