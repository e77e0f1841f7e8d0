/*
 * A line edit with a drop button and optional extra buttons that picks a key from a list model.
 * The key in key_ is the state; outside typing, the shown text is looked up from the list's text
 * column for that key, and showText runs again whenever the list changes. The list drops down in a
 * popup frame holding a sortable table over a QSortFilterProxyModel, so view rows are mapped back
 * to list rows before a key is read. A click, Enter or typed text chooses through setKeyByUser,
 * which emits keyValueChanged only on a real change; typed text found in no row clears the key and
 * emits notInList.
 */
#include "browse/LookupComboBox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>

namespace browse {

namespace {

// A null key matches nothing, not even another null, so rowOfKey never finds a row for it.
bool sameKey(const QVariant& a, const QVariant& b) {
    return !a.isNull() && !b.isNull() && a == b;
}

}  // namespace

LookupComboBox::LookupComboBox(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setReadOnly(true);
    row->addWidget(edit_);
    dropButton_ = new QToolButton(this);
    dropButton_->setArrowType(Qt::DownArrow);
    // The button takes no focus, so clicking it leaves the focus in the line edit.
    dropButton_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(dropButton_);
    setFocusProxy(edit_);
    connect(dropButton_, &QToolButton::clicked, this, [this] {
        if (isDroppedDown())
            closeUp(false);
        else
            dropDown();
    });
    // editingFinished comes on Enter and on leaving the box, and both try the typed text.
    connect(edit_, &QLineEdit::editingFinished, this, &LookupComboBox::takeTypedText);
    edit_->installEventFilter(this);

    // Qt::Popup hides the frame on a click outside it; eventFilter reports that as a close without
    // a choice.
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::Box);
    auto* pl = new QHBoxLayout(popup_);
    pl->setContentsMargins(1, 1, 1, 1);
    view_ = new QTableView(popup_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->setSortingEnabled(true);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    // Column -1 means no sort at first: the list shows in the model's own order.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    pl->addWidget(view_);
    sorted_ = new QSortFilterProxyModel(this);
    // Sorting by EditRole orders the raw values, so numbers and dates sort by value and not by
    // their text.
    sorted_->setSortRole(Qt::EditRole);
    view_->setModel(sorted_);
    view_->installEventFilter(this);
    popup_->installEventFilter(this);
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex&) { closeUp(true); });
}

LookupComboBox::~LookupComboBox() {
    // The child widgets outlive this part of the object (QWidget deletes them later):
    // the line edit that loses its focus then must not call back into a box that is
    // already half destroyed.
    edit_->disconnect(this);
    dropButton_->disconnect(this);
    view_->disconnect(this);
    edit_->removeEventFilter(this);
    view_->removeEventFilter(this);
    popup_->removeEventFilter(this);
    if (list_)
        disconnect(list_, nullptr, this, nullptr);
}

void LookupComboBox::setList(QAbstractItemModel* list, int keyColumn, int textColumn) {
    if (list_)
        disconnect(list_, nullptr, this, nullptr);
    list_ = list;
    keyColumn_ = keyColumn;
    textColumn_ = textColumn;
    sorted_->setSourceModel(list);
    if (list_) {
        // The shown text follows the list's rows (a list reopened after a change).
        connect(list_, &QAbstractItemModel::modelReset, this, &LookupComboBox::showText);
        connect(list_, &QAbstractItemModel::layoutChanged, this, &LookupComboBox::showText);
        connect(list_, &QAbstractItemModel::dataChanged, this, &LookupComboBox::showText);
        connect(list_, &QAbstractItemModel::rowsInserted, this, &LookupComboBox::showText);
        connect(list_, &QAbstractItemModel::rowsRemoved, this, &LookupComboBox::showText);
    }
    // The stored column choice and the header's visibility are applied again to the new list's
    // columns.
    setDropDownColumns(dropColumns_, view_->horizontalHeader()->isVisible());
    showText();
}

void LookupComboBox::setDropDownColumns(const std::vector<int>& columns, bool showTitles) {
    dropColumns_ = columns;
    // An empty choice shows the text column alone; with {2, 0} column 2 comes first, then column
    // 0.
    std::vector<int> shown = columns.empty() ? std::vector<int>{textColumn_} : columns;
    const int n = list_ ? list_->columnCount() : 0;
    for (int c = 0; c < n; ++c)
        view_->setColumnHidden(c, std::find(shown.begin(), shown.end(), c) == shown.end());
    // In the order given.
    QHeaderView* h = view_->horizontalHeader();
    for (int i = 0; i < int(shown.size()); ++i)
        if (shown[i] < n)
            h->moveSection(h->visualIndex(shown[i]), i);
    h->setVisible(showTitles);
}

int LookupComboBox::rowOfKey(const QVariant& key) const {
    if (!list_ || key.isNull())
        return -1;
    // A linear search over the unsorted list model; the first matching row wins.
    for (int r = 0, n = list_->rowCount(); r < n; ++r)
        if (sameKey(list_->index(r, keyColumn_).data(Qt::EditRole), key))
            return r;
    return -1;
}

void LookupComboBox::setKeyValue(const QVariant& key) {
    key_ = key;
    showText();
}

void LookupComboBox::showText() {
    // Unwritten typing is left alone, so a list that changes meanwhile does not overwrite it.
    if (edit_->hasFocus() && !edit_->isReadOnly() && edit_->isModified())
        return;  // the user is typing
    const int r = rowOfKey(key_);
    // A key found in no row shows an empty text.
    edit_->setText(r < 0 ? QString() : list_->index(r, textColumn_).data().toString());
    edit_->setModified(false);
}

QString LookupComboBox::text() const {
    return edit_->text();
}

void LookupComboBox::setTextEditable(bool on) {
    textEditable_ = on;
    // Both flags are kept so either can change alone; the edit is writable only when the box is
    // not read-only and its text is editable.
    edit_->setReadOnly(readOnly_ || !textEditable_);
}

bool LookupComboBox::isTextEditable() const {
    // This reports the edit's real state: false while read-only even when the text is set
    // editable.
    return !edit_->isReadOnly();
}

void LookupComboBox::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // Going read-only closes an open list without a choice.
    if (readOnly_)
        closeUp(false);
    edit_->setReadOnly(readOnly_ || !textEditable_);
}

int LookupComboBox::addEditButton(const QString& caption) {
    auto* b = new QToolButton(this);
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    // The index is the button's place in order and goes out with editButtonClicked; Ctrl+Enter
    // presses index 0.
    const int index = int(buttons_.size());
    connect(b, &QToolButton::clicked, this, [this, index] { emit editButtonClicked(index); });
    // Each button joins the row after the drop button and any earlier buttons.
    layout()->addWidget(b);
    buttons_.push_back(b);
    return index;
}

QToolButton* LookupComboBox::editButton(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[index] : nullptr;
}

void LookupComboBox::setKeyByUser(const QVariant& key) {
    // No change when both keys are null or both equal the same non-null value: 5 to 5 and null to
    // null emit nothing, 5 to null emits.
    const bool changed = !(key.isNull() && key_.isNull()) && !sameKey(key, key_);
    key_ = key;
    // Clearing the modified flag first lets showText replace whatever was typed.
    edit_->setModified(false);
    showText();
    if (changed)
        emit keyValueChanged(key_);
}

void LookupComboBox::takeTypedText() {
    // Only text typed into a writable box with a list is looked up.
    if (edit_->isReadOnly() || !edit_->isModified() || !list_)
        return;
    const QString typed = edit_->text();
    edit_->setModified(false);
    for (int r = 0, n = list_->rowCount(); r < n; ++r) {
        // The text column is compared without case, so "abc" picks a row showing "ABC"; the first
        // match wins.
        if (list_->index(r, textColumn_).data().toString().compare(typed, Qt::CaseInsensitive) ==
            0) {
            setKeyByUser(list_->index(r, keyColumn_).data(Qt::EditRole));
            return;
        }
    }
    // No row matched: the key is cleared, with a signal only when it had been set.
    const bool changed = !key_.isNull();
    key_ = QVariant();
    if (changed)
        emit keyValueChanged(key_);
    // An empty text clears the key without notInList.
    if (!typed.isEmpty())
        emit notInList(typed);
}

void LookupComboBox::dropDown() {
    if (!list_ || isDroppedDown() || readOnly_)
        return;
    // Columns are sized to their contents first, since the popup's width is summed from them.
    view_->resizeColumnsToContents();
    // The popup's own frame and its layout's margins surround the list.
    const QMargins margins = popup_->layout()->contentsMargins();
    const int chromeWidth = popup_->frameWidth() * 2 + margins.left() + margins.right();
    const int chromeHeight = popup_->frameWidth() * 2 + margins.top() + margins.bottom();
    int w = chromeWidth + view_->frameWidth() * 2;
    for (int c = 0; c < list_->columnCount(); ++c)
        if (!view_->isColumnHidden(c))
            w += view_->columnWidth(c);
    // The popup shows at most 12 rows: a list of 30 gets 12 row heights plus a scroll bar's width,
    // a list of 5 gets 5 and no bar.
    const int rows = std::min(list_->rowCount(), 12);
    // A longer list scrolls: its scroll bar stands beside the columns, not over them.
    if (list_->rowCount() > rows)
        w += view_->verticalScrollBar()->sizeHint().width();
    int h = chromeHeight + view_->frameWidth() * 2 +
            (view_->horizontalHeader()->isVisible() ? view_->horizontalHeader()->sizeHint().height()
                                                    : 0);
    for (int r = 0; r < rows; ++r)
        h += view_->rowHeight(r);
    // The popup is at least as wide as the box and 24 pixels high, and opens just below the box in
    // screen coordinates.
    popup_->resize(std::max(w, width()), std::max(h, 24));
    popup_->move(mapToGlobal(QPoint(0, height())));
    // The row of the current key is the current one in the list.
    const int r = rowOfKey(key_);
    if (r >= 0) {
        // The key's row is found in the list model and mapped to its place in the sorted view.
        QModelIndex i = sorted_->mapFromSource(list_->index(r, textColumn_));
        view_->setCurrentIndex(i);
        view_->scrollTo(i);
    } else {
        // Without a key no row is current, so Enter closes the list without a choice.
        view_->clearSelection();
        view_->setCurrentIndex(QModelIndex());
    }
    popup_->show();
    // The view takes the focus so its keys reach eventFilter.
    view_->setFocus();
}

void LookupComboBox::closeUp(bool accepted) {
    if (!isDroppedDown())
        return;
    // The current row is read before hiding, and closing_ marks this hide so eventFilter does not
    // emit closedUp a second time.
    const QModelIndex current = view_->currentIndex();
    closing_ = true;
    popup_->hide();
    closing_ = false;
    edit_->setFocus();
    if (accepted && current.isValid()) {
        QModelIndex src = sorted_->mapToSource(current);
        setKeyByUser(list_->index(src.row(), keyColumn_).data(Qt::EditRole));
    }
    // closedUp carries true only when a row was taken.
    emit closedUp(accepted && current.isValid());
}

bool LookupComboBox::isDroppedDown() const {
    return popup_->isVisible();
}

bool LookupComboBox::eventFilter(QObject* watched, QEvent* event) {
    // A click outside closes the list without a choice.
    if (watched == popup_ && event->type() == QEvent::Hide && !closing_)
        emit closedUp(false);
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (watched == edit_) {
            // Alt+Down or F4 opens the list; Ctrl+Enter presses the first edit button.
            if ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) ||
                e->key() == Qt::Key_F4) {
                dropDown();
                return true;
            }
            if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                (e->modifiers() & Qt::ControlModifier) && !buttons_.empty()) {
                emit editButtonClicked(0);
                return true;
            }
        } else if (watched == view_) {
            // In the list, Enter takes the current row and Escape closes without a choice; both
            // keys stop here.
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                closeUp(true);
                return true;
            }
            if (e->key() == Qt::Key_Escape) {
                closeUp(false);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace browse
