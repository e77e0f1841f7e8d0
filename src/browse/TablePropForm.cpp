/*
 * Builds the table properties dialog: a checkable column list at the left, and at the right a
 * grouping list over a sort table, each fed from the column list by a column of arrow buttons.
 * Every entry carries its field name under kFieldRole, and all lookups compare that name, never
 * the shown label. Each activation of the window refills the three lists and the frozen count from
 * the grid given by setTarget; Apply writes the same state back. Without a grid, or once that grid
 * is destroyed (grid_ is a QPointer), fill and apply do nothing.
 */
#include "browse/TablePropForm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "browse/TablePropParts.h"
#include "browse/ZarnDBGrid.h"

namespace browse {

namespace {

// The role holding the field name on ColumnList and FieldList items and on the first cell of each
// SortList row.
constexpr int kFieldRole = Qt::UserRole;

// Only captioned buttons get the fixed width of 44; Apply and Close are made without text and take
// theirs from setTexts. autoDefault is off, so Enter in the dialog does not press these buttons.
QPushButton* button(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!text.isEmpty())
        b->setFixedWidth(44);
    b->setAutoDefault(false);
    return b;
}

// A column of four arrows (">", "<", ">>", "<<") beside a list.
QWidget* arrowColumn(QWidget* parent, QPushButton*& right, QPushButton*& left,
                     QPushButton*& allRight, QPushButton*& allLeft, const char* prefix) {
    // The prefix names the four buttons; the out references hand them back for the connections
    // made in the constructor.
    auto* w = new ArrowColumn(parent, QByteArray(prefix));
    right = w->right;
    left = w->left;
    allRight = w->allRight;
    allLeft = w->allLeft;
    return w;
}

// Moves an item by taking it out and inserting it again, so its data and check state go with it.
// The moved item is left current and alone selected, so repeated up or down clicks keep moving the
// same entry. Any index out of range does nothing.
void moveRow(QListWidget* list, int from, int to) {
    if (from < 0 || to < 0 || from >= list->count() || to >= list->count())
        return;
    QListWidgetItem* item = list->takeItem(from);
    list->insertItem(to, item);
    list->clearSelection();
    list->setCurrentRow(to);
    item->setSelected(true);
}

}  // namespace

TTablePropForm::TTablePropForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TablePropForm"));
    auto* outer = new QVBoxLayout(this);
    auto* main = new QSplitter(Qt::Horizontal, this);
    main_ = main;
    outer->addWidget(main, 1);

    auto* left = new QWidget(main);
    left->setObjectName(QStringLiteral("ColumnListPanel"));
    auto* ll = new QHBoxLayout(left);
    ColumnList = new QListWidget(left);
    ColumnList->setObjectName(QStringLiteral("ColumnList"));
    ColumnList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ll->addWidget(ColumnList, 1);
    auto* colButtons = new QVBoxLayout;
    btnColumnUp = button(left, "btnColumnUp", QStringLiteral("\u25B2"));
    btnColumnDown = button(left, "btnColumnDown", QStringLiteral("\u25BC"));
    colButtons->addStretch();
    colButtons->addWidget(btnColumnUp);
    colButtons->addWidget(btnColumnDown);
    colButtons->addStretch();
    ll->addLayout(colButtons);

    auto* right = new QSplitter(Qt::Vertical, main);
    right->setObjectName(QStringLiteral("Panel1"));
    right_ = right;
    auto* groupArea = new QWidget(right);
    groupArea->setObjectName(QStringLiteral("Panel2"));
    auto* gl = new QGridLayout(groupArea);
    labGroup_ = new QLabel(groupArea);
    labGroup_->setObjectName(QStringLiteral("labGroup"));
    FieldList = new QListWidget(groupArea);
    FieldList->setObjectName(QStringLiteral("FieldList"));
    btnGroupUp = button(groupArea, "btnGroupUp", QStringLiteral("\u25B2"));
    btnGroupDown = button(groupArea, "btnGroupDown", QStringLiteral("\u25BC"));
    gl->addWidget(labGroup_, 0, 1);
    gl->addWidget(arrowColumn(groupArea, btnGroupRight, btnGroupLeft, btnGroupAllRight,
                              btnGroupAllLeft, "btnGroup"),
                  1, 0, 2, 1);
    gl->addWidget(FieldList, 1, 1, 2, 1);
    gl->addWidget(btnGroupUp, 1, 2);
    gl->addWidget(btnGroupDown, 2, 2);
    gl->setColumnStretch(1, 1);

    auto* sortArea = new QWidget(right);
    sortArea->setObjectName(QStringLiteral("Panel3"));
    auto* sl = new QGridLayout(sortArea);
    labSort_ = new QLabel(sortArea);
    labSort_->setObjectName(QStringLiteral("labSort"));
    SortList = new QTableWidget(0, 2, sortArea);
    SortList->setObjectName(QStringLiteral("SortList"));
    SortList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SortList->setSelectionMode(QAbstractItemView::SingleSelection);
    SortList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SortList->verticalHeader()->hide();
    SortList->setColumnWidth(0, 150);
    SortList->horizontalHeader()->setStretchLastSection(true);
    SortList->setItemDelegate(new SortListDelegate(this, SortList));
    {
        // The title row on the menu colour.
        QPalette titles = SortList->horizontalHeader()->palette();
        // Reads the palette Qt keeps for the QMenu class.
        const QColor menu = QApplication::palette("QMenu").color(QPalette::Window);
        titles.setColor(QPalette::Button, menu);
        titles.setColor(QPalette::Window, menu);
        SortList->horizontalHeader()->setPalette(titles);
    }
    btnSortUp = button(sortArea, "btnSortUp", QStringLiteral("\u25B2"));
    btnSortDown = button(sortArea, "btnSortDown", QStringLiteral("\u25BC"));
    sl->addWidget(labSort_, 0, 1);
    sl->addWidget(arrowColumn(sortArea, btnSortRight, btnSortLeft, btnSortAllRight, btnSortAllLeft,
                              "btnSort"),
                  1, 0, 2, 1);
    sl->addWidget(SortList, 1, 1, 2, 1);
    sl->addWidget(btnSortUp, 1, 2);
    sl->addWidget(btnSortDown, 2, 2);
    sl->setColumnStretch(1, 1);

    auto* bottom = new QHBoxLayout;
    labFix_ = new QLabel(this);
    labFix_->setObjectName(QStringLiteral("labFix"));
    editFix = new QSpinBox(this);
    editFix->setObjectName(QStringLiteral("editFix"));
    editFix->setRange(0, 100);
    btnApply = button(this, "btnApply");
    btnClose = button(this, "btnClose");
    bottom->addWidget(labFix_);
    bottom->addWidget(editFix);
    bottom->addStretch();
    bottom->addWidget(btnApply);
    bottom->addSpacing(20);
    bottom->addWidget(btnClose);
    bottom->addSpacing(20);
    outer->addLayout(bottom);
    main->setStretchFactor(0, 1);
    main->setStretchFactor(1, 1);
    resize(820, 500);
    // The sizes are proportions; 1 and 1 split the height evenly.
    right->setSizes({1, 1});  // the grouping area takes half the height
    // Measured here with the untranslated key texts, and again after setTexts and on each fill.
    fitDirectionColumn();

    connect(btnColumnUp, &QPushButton::clicked, this, [this] {
        const int r = ColumnList->currentRow();
        if (r > 0)
            moveRow(ColumnList, r, r - 1);
    });
    connect(btnColumnDown, &QPushButton::clicked, this, [this] {
        const int r = ColumnList->currentRow();
        if (r >= 0 && r + 1 < ColumnList->count())
            moveRow(ColumnList, r, r + 1);
    });
    // Copies a column entry into the grouping list under the same label and field; a field already
    // grouped is skipped, so the list never holds a field twice.
    auto addGroup = [this](QListWidgetItem* e) {
        const QString field = e->data(kFieldRole).toString();
        if (groupHas(field))
            return;
        auto* g = new QListWidgetItem(e->text(), FieldList);
        g->setData(kFieldRole, field);
    };
    // Only the selected columns are added, in the order of the column list.
    connect(btnGroupRight, &QPushButton::clicked, this, [this, addGroup] {
        for (int i = 0; i < ColumnList->count(); ++i)
            if (ColumnList->item(i)->isSelected())
                addGroup(ColumnList->item(i));
    });
    connect(btnGroupAllRight, &QPushButton::clicked, this, [this, addGroup] {
        for (int i = 0; i < ColumnList->count(); ++i)
            addGroup(ColumnList->item(i));
    });
    // After the removal the current row stays at the same index, or moves to the new last row;
    // removing row 2 of three leaves row 1 current.
    connect(btnGroupLeft, &QPushButton::clicked, this, [this] {
        const int r = FieldList->currentRow();
        if (r < 0)
            return;
        delete FieldList->takeItem(r);
        if (FieldList->count() > 0)
            FieldList->setCurrentRow(std::min(r, FieldList->count() - 1));
    });
    connect(btnGroupAllLeft, &QPushButton::clicked, FieldList, &QListWidget::clear);
    connect(btnGroupUp, &QPushButton::clicked, this, [this] {
        const int r = FieldList->currentRow();
        if (r > 0)
            moveRow(FieldList, r, r - 1);
    });
    connect(btnGroupDown, &QPushButton::clicked, this, [this] {
        const int r = FieldList->currentRow();
        if (r >= 0 && r + 1 < FieldList->count())
            moveRow(FieldList, r, r + 1);
    });
    connect(btnSortRight, &QPushButton::clicked, this, [this] {
        // New rows go in before the current row, or at the end when none is current, and at++
        // keeps them in column-list order. With row 1 current and two columns chosen, they become
        // rows 1 and 2 and the old row 1 moves to 3. Only columns that are selected, checked and
        // not yet in the sort list are taken.
        int at = SortList->currentRow() >= 0 ? SortList->currentRow() : SortList->rowCount();
        for (int i = 0; i < ColumnList->count(); ++i) {
            QListWidgetItem* e = ColumnList->item(i);
            const QString field = e->data(kFieldRole).toString();
            if (e->isSelected() && e->checkState() == Qt::Checked && !sortHasKey(field))
                addSortRow(at++, field, e->text(), false);
        }
        updateSortEnabled();
    });
    connect(btnSortAllRight, &QPushButton::clicked, this, [this] {
        // Unlike the single arrow, this adds every column not yet listed, visible or not, always
        // ascending and at the end.
        for (int i = 0; i < ColumnList->count(); ++i) {
            QListWidgetItem* e = ColumnList->item(i);
            const QString field = e->data(kFieldRole).toString();
            if (!sortHasKey(field))
                addSortRow(SortList->rowCount(), field, e->text(), false);
        }
        updateSortEnabled();
    });
    connect(btnSortAllLeft, &QPushButton::clicked, this, [this] {
        SortList->setRowCount(0);
        updateSortEnabled();
    });
    connect(btnSortLeft, &QPushButton::clicked, this, [this] {
        // With one row or none the list is emptied even when no row is current; with more rows
        // only the current row goes.
        if (SortList->rowCount() <= 1) {
            SortList->setRowCount(0);
        } else if (const int r = SortList->currentRow(); r >= 0) {
            SortList->removeRow(r);
        }
        updateSortEnabled();
    });
    connect(btnSortUp, &QPushButton::clicked, this, [this] {
        const int r = SortList->currentRow();
        if (r > 0)
            swapSortRows(r, r - 1);
    });
    connect(btnSortDown, &QPushButton::clicked, this, [this] {
        const int r = SortList->currentRow();
        if (r >= 0 && r + 1 < SortList->rowCount())
            swapSortRows(r, r + 1);
    });
    // Apply does not close the dialog.
    connect(btnApply, &QPushButton::clicked, this, &TTablePropForm::apply);
    // Close drops everything not applied; the next activation refills the lists from the grid.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The sort table is disabled whenever it is empty.
    updateSortEnabled();
}

// Every caption comes from the lookup function by its key. The two direction texts are kept for
// rows made later; combos already in the sort table keep their texts until fill rebuilds them.
void TTablePropForm::setTexts(const std::function<QString(const QString&)>& text) {
    setWindowTitle(text(QStringLiteral("TNS_TABLE_PROPERTIES")));
    labGroup_->setText(text(QStringLiteral("TNS_GROUPING_COLUMNS")));
    labSort_->setText(text(QStringLiteral("TNS_SORTING_COLUMNS")));
    labFix_->setText(text(QStringLiteral("TNS_FIXED")));
    SortList->setHorizontalHeaderLabels({text(QStringLiteral("TNS_SORTING_COLUMN_1")),
                                         text(QStringLiteral("TNS_SORTING_COLUMN_2"))});
    ColumnList->setToolTip(text(QStringLiteral("TNS_VISIBLE_COLUMNS")));
    btnApply->setText(text(QStringLiteral("TNS_BUTTON_OK")));
    btnClose->setText(text(QStringLiteral("TNS_BUTTON_CANCEL")));
    asc_ = text(QStringLiteral("TNS_ASC"));
    desc_ = text(QStringLiteral("TNS_DESC"));
    fitDirectionColumn();
}

// A combo box that is never shown holds both direction texts; its size hint plus 4 gives the
// direction column's width. The minimum section size is set to 0 so the header does not widen a
// narrow column. With a direction of 90 and a frame of 1 the table is at least 150 + 90 + 2 plus
// the width of a vertical scroll bar.
void TTablePropForm::fitDirectionColumn() {
    // The direction column as wide as its drop-down with the longer text, and the list
    // wide enough to show both columns whole.
    QComboBox probe;
    probe.setFont(font());
    probe.addItems({asc_, desc_});
    const int direction = probe.sizeHint().width() + 4;
    SortList->horizontalHeader()->setMinimumSectionSize(0);
    SortList->setColumnWidth(1, direction);
    SortList->setMinimumWidth(SortList->columnWidth(0) + direction + 2 * SortList->frameWidth() +
                              SortList->verticalScrollBar()->sizeHint().width());
}

// The grid and the grouping list belong to the caller. Without a grouping list the grouping area
// is left empty and is not written back; regroup runs only after apply has stored new grouping
// fields.
void TTablePropForm::setTarget(TZarnDBGrid* grid, QStringList* groupFields,
                               std::function<void()> regroup) {
    grid_ = grid;
    groupFields_ = groupFields;
    regroup_ = std::move(regroup);
}

bool TTablePropForm::event(QEvent* e) {
    // Any activation refills the lists, including a return to the dialog from another window,
    // which discards edits not yet applied.
    if (e->type() == QEvent::WindowActivate)
        fill();
    return QDialog::event(e);
}

// Both checks are linear scans comparing field names.
bool TTablePropForm::groupHas(const QString& field) const {
    for (int i = 0; i < FieldList->count(); ++i)
        if (FieldList->item(i)->data(kFieldRole).toString() == field)
            return true;
    return false;
}

bool TTablePropForm::sortHasKey(const QString& field) const {
    for (int r = 0; r < SortList->rowCount(); ++r)
        if (SortList->item(r, 0) && SortList->item(r, 0)->data(kFieldRole).toString() == field)
            return true;
    return false;
}

void TTablePropForm::addSortRow(int at, const QString& field, const QString& label,
                                bool descending) {
    // An index out of range is clamped, so any value lands at the start or the end.
    at = std::clamp(at, 0, SortList->rowCount());
    SortList->insertRow(at);
    auto* key = new QTableWidgetItem(label);
    key->setData(kFieldRole, field);
    SortList->setItem(at, 0, key);
    // The combo holds ascending at index 0 and descending at 1; sortRows reads the index back.
    auto* direction = new QComboBox(SortList);
    direction->addItems({asc_, desc_});
    direction->setCurrentIndex(descending ? 1 : 0);
    SortList->setCellWidget(at, 1, direction);
}

void TTablePropForm::swapSortRows(int a, int b) {
    // The fields and directions are read before either row changes, and labels are saved first for
    // the same reason. Both rows must exist with a first-column item; the callers check the range.
    // The current cell moves to b, so repeated up or down clicks follow the moved row.
    const QList<QPair<QString, bool>> rows = sortRows();
    const QString la = SortList->item(a, 0)->text();
    const QString lb = SortList->item(b, 0)->text();
    SortList->item(a, 0)->setText(lb);
    SortList->item(a, 0)->setData(kFieldRole, rows[b].first);
    SortList->item(b, 0)->setText(la);
    SortList->item(b, 0)->setData(kFieldRole, rows[a].first);
    static_cast<QComboBox*>(SortList->cellWidget(a, 1))->setCurrentIndex(rows[b].second ? 1 : 0);
    static_cast<QComboBox*>(SortList->cellWidget(b, 1))->setCurrentIndex(rows[a].second ? 1 : 0);
    SortList->setCurrentCell(b, 0);
}

QList<QPair<QString, bool>> TTablePropForm::sortRows() const {
    QList<QPair<QString, bool>> out;
    for (int r = 0; r < SortList->rowCount(); ++r) {
        const auto* box = static_cast<QComboBox*>(SortList->cellWidget(r, 1));
        out.append(
            {SortList->item(r, 0)->data(kFieldRole).toString(), box && box->currentIndex() == 1});
    }
    return out;
}

void TTablePropForm::updateSortEnabled() {
    SortList->setEnabled(SortList->rowCount() > 0);
}

void TTablePropForm::fill() {
    TZarnDBGrid* g = grid_;
    if (!g)
        return;
    // The sort rows are sized from the font: a 9-point font gives rows 25 pixels high.
    SortList->verticalHeader()->setDefaultSectionSize(font().pointSize() + 16);
    fitDirectionColumn();
    editFix->setValue(g->frozenCols());
    ColumnList->clear();
    for (GridColumn* c : g->columnsInOrder()) {
        // The Title column never appears in the list, whatever the case of its name.
        if (c->fieldName().compare(QStringLiteral("Title"), Qt::CaseInsensitive) == 0)
            continue;
        auto* e = new QListWidgetItem(c->displayLabel(), ColumnList);
        e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
        // The check mark mirrors the column's visibility and is what apply writes back.
        e->setCheckState(c->isVisible() ? Qt::Checked : Qt::Unchecked);
        e->setData(kFieldRole, c->fieldName());
    }
    FieldList->clear();
    if (groupFields_) {
        for (const QString& f : *groupFields_) {
            const GridColumn* c = g->columnByField(f);
            // A grouping field with no matching grid column still shows, under its field name.
            auto* e = new QListWidgetItem(c ? c->displayLabel() : f, FieldList);
            e->setData(kFieldRole, f);
        }
    }
    SortList->setRowCount(0);
    for (GridColumn* c : g->sortedColumns()) {
        // Only visible sorted columns come into the sort list, in the grid's sort order, with
        // their direction taken from the column's sort marker.
        if (c->isVisible())
            addSortRow(SortList->rowCount(), c->fieldName(), c->displayLabel(),
                       c->sortMarker() == SortMarker::Descending);
    }
    updateSortEnabled();
}

void TTablePropForm::apply() {
    TZarnDBGrid* g = grid_;
    if (!g)
        return;
    // The frozen count is written first, then the grouping, the sort marks, and last the
    // visibility and order of the columns.
    g->setFrozenCols(editFix->value());
    if (groupFields_) {
        QStringList fields;
        for (int i = 0; i < FieldList->count(); ++i)
            fields << FieldList->item(i)->data(kFieldRole).toString();
        *groupFields_ = fields;
        if (regroup_)
            regroup_();
    }
    // Old marks are cleared so only the listed fields stay sorted; fields with no column in the
    // grid are skipped, and applySort then sorts once.
    g->clearSortMarks();
    for (const auto& [field, descending] : sortRows()) {
        if (GridColumn* c = g->columnByField(field))
            g->setSortMarker(c, descending ? SortMarker::Descending : SortMarker::Ascending);
    }
    g->applySort();
    for (int p = 0; p < ColumnList->count(); ++p) {
        QListWidgetItem* e = ColumnList->item(p);
        if (GridColumn* c = g->columnByField(e->data(kFieldRole).toString())) {
            c->setVisible(e->checkState() == Qt::Checked);
            // Each listed column is moved to its position in the list, working from the first
            // entry down; entries with no matching grid column are skipped.
            g->moveColumn(c, p);
        }
    }
    g->viewport()->update();
}

}  // namespace browse
