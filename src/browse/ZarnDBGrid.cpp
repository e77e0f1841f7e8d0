/*
 * A table view over a GridSource's model. It keeps its own list of GridColumn objects, bound to
 * fields by name, and mirrors the leading visible columns in a second, frozen view laid over its
 * left edge. bindColumns resolves each column's field and pushes order, widths and visibility into
 * the main header. syncFrozen copies the first frozenCols_ visible columns into the frozen header,
 * and updateGeometries reserves a footer strip below the rows. The syncing_ flag marks these
 * header writes so the section signals they raise do not flow back into the columns. Sort marks,
 * filters and the selection are kept by column and by bookmark across reorderings, and footer sums
 * are cached until the model changes.
 */
#include "browse/ZarnDBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <set>

#include "browse/DisplayFormat.h"
#include "browse/ErrorBoundary.h"
#include "browse/FindDialog.h"
#include "browse/GridDelegate.h"
#include "browse/GridFooter.h"
#include "browse/GridHeader.h"
#include "browse/GridLayoutStore.h"
#include "browse/SortExpression.h"
#include "browse/ValueList.h"

namespace browse {

// ---------------------------------------------------------------------------------------
// GridColumn

void GridColumn::setTitle(const QString& title) {
    title_ = title;
    // The title's level count can change the header's height, so the whole header layout is
    // redone.
    grid_->headerLayoutChanged();
}

QStringList GridColumn::titleLevels() const {
    // The title is split on '|' into stacked levels, with the field name used when the title is
    // empty: "Sales | Net" gives the levels "Sales" and "Net".
    QStringList parts = (title_.isEmpty() ? fieldName_ : title_).split('|');
    for (QString& p : parts)
        p = p.trimmed();
    return parts;
}

int GridColumn::width() const {
    return width_;
}

void GridColumn::setWidth(int width) {
    // Widths below 8 are raised to 8. The header section is resized only for a bound column, and
    // that resize comes back through onSectionResized.
    width_ = std::max(width, 8);
    if (field_ >= 0)
        grid_->mainHeader()->resizeSection(field_, width_);
}

bool GridColumn::isVisible() const {
    // A column whose field was not found counts as hidden whatever visible_ holds.
    return visible_ && field_ >= 0;
}

void GridColumn::setVisible(bool visible) {
    visible_ = visible;
    // The header's section hiding is rewritten by bindColumns, not here.
    grid_->bindColumns();
}

void GridColumn::setAlignment(Qt::Alignment a) {
    alignment_ = a;
    grid_->viewport()->update();
}

void GridColumn::setDisplayFormat(const QString& pattern) {
    displayFormat_ = pattern;
    grid_->viewport()->update();
    grid_->updateFooter();
}

int GridColumn::sortIndex() const {
    const auto& order = grid_->sortOrder_;
    auto it = std::find(order.begin(), order.end(), this);
    // Gives the 1-based place in the sort order, or 0 when the column is unmarked: the second
    // column marked reports 2.
    return it == order.end() ? 0 : int(it - order.begin()) + 1;
}

const FooterCell& GridColumn::footer(int row) const {
    static const FooterCell none;
    // Rows out of range give one shared default cell, so reading never grows the list.
    return row >= 0 && row < int(footers_.size()) ? footers_[row] : none;
}

void GridColumn::setFooter(int row, FooterKind kind, const QString& text) {
    if (row < 0)
        return;
    if (int(footers_.size()) <= row)
        footers_.resize(row + 1);
    footers_[row] = FooterCell{kind, text};
    grid_->updateFooter();
}

// ---------------------------------------------------------------------------------------
// CellDrawInfo

QVariant CellDrawInfo::value(const QString& fieldName) const {
    if (!grid || !grid->source())
        return {};
    int field = grid->source()->fieldIndex(fieldName);
    // Gives a null QVariant when there is no grid or source, or when the name matches no field.
    return field < 0 ? QVariant() : grid->source()->value(row, field);
}

// ---------------------------------------------------------------------------------------
// TZarnDBGrid

TZarnDBGrid::TZarnDBGrid(QWidget* parent) : QTableView(parent) {
    mainHeader_ = new GridHeader(this, false, this);
    setHorizontalHeader(mainHeader_);
    mainHeader_->setSectionsMovable(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's height plus 6; the frozen view copies it below so
    // both views' rows line up.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    delegate_ = new GridDelegate(this);
    setItemDelegate(delegate_);

    // The frozen view is a child laid over this view's left side. It shares the model, the
    // selection model and the delegate, so its rows, marks and cell drawing match.
    frozenView_ = new QTableView(this);
    frozenView_->setObjectName(QStringLiteral("frozenColumns"));
    frozenHeader_ = new GridHeader(this, true, frozenView_);
    frozenView_->setHorizontalHeader(frozenHeader_);
    frozenView_->verticalHeader()->hide();
    frozenView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozenView_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozenView_->setFrameShape(QFrame::NoFrame);
    frozenView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozenView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    frozenView_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    frozenView_->setWordWrap(false);
    frozenView_->setItemDelegate(delegate_);
    // The frozen view's mouse and key events are routed through eventFilter into the grid's own
    // signals and key handling.
    frozenView_->viewport()->installEventFilter(this);
    frozenView_->installEventFilter(this);
    frozenView_->hide();

    footer_ = new GridFooter(this);
    footer_->hide();

    // The two vertical scroll bars drive each other. The echo stops because setting a scroll bar
    // to the value it already holds emits nothing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozenView_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(frozenView_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    // The footer repaints on horizontal scrolling so its cells follow the columns.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            qOverload<>(&QWidget::update));
    connect(mainHeader_, &QHeaderView::sectionResized, this, &TZarnDBGrid::onSectionResized);
    // A width dragged in the frozen header is passed to the main header, where onSectionResized
    // records it in the column. It is skipped while syncing_ is set or for a zero size.
    connect(frozenHeader_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!syncing_ && size > 0)
            mainHeader_->resizeSection(logical, size);
    });
    connect(mainHeader_, &QHeaderView::sectionMoved, this, &TZarnDBGrid::onSectionMoved);
    connect(mainHeader_, &QHeaderView::sectionClicked, this,
            [this](int logical) { clickTitle(columnAt(logical)); });
    connect(frozenHeader_, &QHeaderView::sectionClicked, this,
            [this](int logical) { clickTitle(columnAt(logical)); });
    updateEditTriggers();
    connect(qApp, &QApplication::focusChanged, this, &TZarnDBGrid::onFocusChanged);
}

TZarnDBGrid::~TZarnDBGrid() {
    // Disconnecting from qApp first keeps a focus change during teardown from reaching
    // onFocusChanged.
    disconnect(qApp, nullptr, this, nullptr);
    // The header, footer and delegate outlive this part of the grid while the widget
    // is taken down: they stop asking it anything from here on.
    *alive_ = false;
    for (QObject* sender : std::initializer_list<QObject*>{
             mainHeader_, frozenHeader_, verticalScrollBar(), horizontalScrollBar(),
             frozenView_->verticalScrollBar(), selectionModel(), model(), source_})
        if (sender)
            disconnect(sender, nullptr, this, nullptr);
}

void TZarnDBGrid::setSource(GridSource* source) {
    // The old model's and old source's signals are cut before the source is replaced, so they no
    // longer reach this grid.
    if (source_ && source_->model())
        disconnect(source_->model(), nullptr, this, nullptr);
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &GridSource::currentRowMoved, this, [this](int row) {
            // The check stops the echo: onCurrentChanged passes the grid's row back to the source,
            // and the source would announce the move again.
            if (row != currentRow() && row >= 0)
                setCurrentRow(row);
        });
    QAbstractItemModel* m = source ? source->model() : nullptr;
    setModel(m);
    frozenView_->setModel(m);
    // The frozen view takes this view's selection model, so the selection and the current cell are
    // a single state shared by both views.
    frozenView_->setSelectionModel(selectionModel());
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TZarnDBGrid::onCurrentChanged);
    if (m) {
        connect(m, &QAbstractItemModel::modelReset, this, [this] {
            // Rows that arrive with their fields (a dataset opened after the grid was
            // given it) bind the columns now: the header keeps no state for them yet.
            if (model() && model()->columnCount() != boundColumnCount_)
                bindColumns();
            onModelChanged();
        });
        connect(m, &QAbstractItemModel::rowsInserted, this, &TZarnDBGrid::onModelChanged);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &TZarnDBGrid::onModelChanged);
        connect(m, &QAbstractItemModel::dataChanged, this, &TZarnDBGrid::onModelChanged);
        // Inserted or removed fields shift the field indexes, so every column is bound again.
        connect(m, &QAbstractItemModel::columnsInserted, this, &TZarnDBGrid::bindColumns);
        connect(m, &QAbstractItemModel::columnsRemoved, this, &TZarnDBGrid::bindColumns);
    }
    // A grid without columns gets one per field of the source.
    if (columns_.empty())
        addDefaultColumns();
    // Sort marks are dropped on every change of source, so the sort order starts empty.
    sortOrder_.clear();
    for (auto& c : columns_)
        c->sortMarker_ = SortMarker::None;
    bindColumns();
    onModelChanged();
}

GridColumn* TZarnDBGrid::addColumn(const QString& fieldName, const QString& title, int width) {
    // The grid owns its columns. The pointers it hands out stay valid until removeColumn or
    // clearColumns destroys them.
    columns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(this, fieldName)));
    GridColumn* c = columns_.back().get();
    c->title_ = title;
    // A width of 0 or less keeps the column's default width.
    if (width > 0)
        c->width_ = width;
    bindColumns();
    return c;
}

void TZarnDBGrid::addDefaultColumns() {
    if (!source_)
        return;
    for (int f = 0; f < source_->fieldCount(); ++f) {
        columns_.push_back(
            std::unique_ptr<GridColumn>(new GridColumn(this, source_->fieldName(f))));
    }
    bindColumns();
}

void TZarnDBGrid::clearColumns() {
    columns_.clear();
    sortOrder_.clear();
    pendingOrder_.clear();
    bindColumns();
}

void TZarnDBGrid::removeColumn(GridColumn* column) {
    auto it = std::find_if(columns_.begin(), columns_.end(),
                           [column](const auto& c) { return c.get() == column; });
    if (it == columns_.end())
        return;
    // The pointer is purged from both order lists before erase destroys the object, so neither
    // list keeps a dangling entry. Sums are indexed by column position, which shifts, so they are
    // cleared.
    std::erase(sortOrder_, column);
    std::erase(pendingOrder_, column);
    sums_.clear();
    columns_.erase(it);
    bindColumns();
}

GridColumn* TZarnDBGrid::column(int index) const {
    return index >= 0 && index < int(columns_.size()) ? columns_[index].get() : nullptr;
}

GridColumn* TZarnDBGrid::columnByField(const QString& fieldName) const {
    // Names match without regard to case, and the first matching column wins.
    for (const auto& c : columns_)
        if (c->fieldName_.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

int TZarnDBGrid::indexOf(const GridColumn* column) const {
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[i].get() == column)
            return i;
    return -1;
}

GridColumn* TZarnDBGrid::columnAt(int field) const {
    if (field < 0)
        return nullptr;
    for (const auto& c : columns_)
        if (c->field_ == field)
            return c.get();
    return nullptr;
}

std::vector<GridColumn*> TZarnDBGrid::columnsInOrder() const {
    // Before there is a model, a pending order stands as the order.
    if (!model() && !pendingOrder_.empty())
        return pendingOrder_;
    std::vector<GridColumn*> out;
    std::set<const GridColumn*> seen;
    if (model()) {
        // Bound columns come in the header's visual order, then every other column in list order.
        // Header visual A, C with B unbound gives A, C, B.
        for (int v = 0; v < mainHeader_->count(); ++v) {
            GridColumn* c = columnAt(mainHeader_->logicalIndex(v));
            if (c && seen.insert(c).second)
                out.push_back(c);
        }
    }
    for (const auto& c : columns_)
        if (!seen.count(c.get()))
            out.push_back(c.get());
    return out;
}

void TZarnDBGrid::moveColumn(GridColumn* column, int position) {
    if (!column || column->field_ < 0)
        return;
    std::vector<GridColumn*> order = columnsInOrder();
    // The column moves to the visual place held by the column currently at that position.
    position = std::clamp(position, 0, int(order.size()) - 1);
    GridColumn* target = order[position];
    if (target->field_ < 0)
        return;
    mainHeader_->moveSection(mainHeader_->visualIndex(column->field_),
                             mainHeader_->visualIndex(target->field_));
}

void TZarnDBGrid::setTitleLines(int n) {
    titleLines_ = std::max(1, n);
    headerLayoutChanged();
}

void TZarnDBGrid::setTitlesVisible(bool on) {
    titlesVisible_ = on;
    // The header stays shown while either titles or the filter row are on, since the filter cells
    // live in the header.
    mainHeader_->setVisible(titlesVisible_ || filterRow_);
    frozenHeader_->setVisible(titlesVisible_ || filterRow_);
    headerLayoutChanged();
}

int TZarnDBGrid::titleLevelCount() const {
    // The level count is the deepest title among visible columns, and never less than 1.
    int levels = 1;
    for (const auto& c : columns_)
        if (c->isVisible())
            levels = std::max(levels, int(c->titleLevels().size()));
    return levels;
}

// Binds every column to its field and brings the header in line: the columns' order
// (as far as the header already knows it), widths and visibility; fields without a
// column are hidden.
void TZarnDBGrid::bindColumns() {
    // A re-entry from header signals raised during a sync returns at once.
    if (syncing_)
        return;
    // The order is captured before the field indexes are rewritten, because columnsInOrder reads
    // the header through the old bindings.
    std::vector<GridColumn*> order = pendingOrder_.empty() ? columnsInOrder() : pendingOrder_;
    for (auto& c : columns_)
        c->field_ = source_ ? source_->fieldIndex(c->fieldName_) : -1;
    // Two columns on one field: the later one stays unbound.
    std::set<int> used;
    for (auto& c : columns_) {
        if (c->field_ < 0)
            continue;
        // With two columns on field 3, the first in the list keeps 3 and the second gets -1.
        if (!used.insert(c->field_).second)
            c->field_ = -1;
    }
    // Without a model, only the field indexes are set. The pending order is kept for a later bind.
    if (!model())
        return;
    boundColumnCount_ = model()->columnCount();
    pendingOrder_.clear();
    syncing_ = true;
    QHeaderView* h = mainHeader_;
    int pos = 0;
    // pos counts only bound columns, so unbound ones leave no gap: order X (unbound), B, C puts B
    // at 0 and C at 1.
    for (GridColumn* c : order) {
        if (c->field_ < 0)
            continue;
        int from = h->visualIndex(c->field_);
        if (from != pos)
            h->moveSection(from, pos);
        ++pos;
    }
    // The header's signals fire while syncing_ is set, so onSectionMoved returns early and
    // onSectionResized skips its frozen copy and its row fitting.
    for (int f = 0; f < h->count(); ++f) {
        GridColumn* c = columnAt(f);
        h->setSectionHidden(f, !c || !c->visible_);
        if (c && c->visible_ && h->sectionSize(f) != c->width_)
            h->resizeSection(f, c->width_);
    }
    syncing_ = false;
    // Row heights are refitted after the widths change.
    if (autoRowHeight_)
        fitRowHeights();
    syncFrozen();
    headerLayoutChanged();
    updateEditTriggers();
}

// Runs after any change to titles, columns or the frozen count. It re-lays out both headers and
// the grid's geometry, repositions the header editors and repaints the footer.
void TZarnDBGrid::headerLayoutChanged() {
    mainHeader_->updateGeometry();
    frozenHeader_->updateGeometry();
    updateGeometries();
    frozenView_->updateGeometry();
    mainHeader_->viewport()->update();
    frozenHeader_->viewport()->update();
    mainHeader_->syncEditors();
    frozenHeader_->syncEditors();
    footer_->update();
}

// ---------------------------------------------------------------------------------------
// Frozen columns

void TZarnDBGrid::setFrozenCols(int n) {
    frozenCols_ = std::max(0, n);
    syncFrozen();
    headerLayoutChanged();
}

bool TZarnDBGrid::isFrozen(const GridColumn* column) const {
    // Only visible columns are counted, in order. With frozenCols_ = 2 and visible order A, B, C,
    // columns A and B are frozen and C is not.
    if (!column || frozenCols_ <= 0 || !column->isVisible())
        return false;
    int k = 0;
    for (GridColumn* c : columnsInOrder()) {
        if (!c->isVisible())
            continue;
        if (k++ >= frozenCols_)
            return false;
        if (c == column)
            return true;
    }
    return false;
}

// The width of the first frozenCols_ visible columns: widths 80 and 120 give 200.
int TZarnDBGrid::frozenWidth() const {
    if (frozenCols_ <= 0)
        return 0;
    int w = 0, k = 0;
    for (GridColumn* c : columnsInOrder()) {
        if (!c->isVisible())
            continue;
        if (k++ >= frozenCols_)
            break;
        w += c->width();
    }
    return w;
}

// The frozen header takes the places and widths of the first frozenCols_ visible columns and hides
// every other section. The frozen view shows only while at least one column is frozen, and it is
// raised over the main viewport.
void TZarnDBGrid::syncFrozen() {
    if (!model())
        return;
    syncing_ = true;
    QHeaderView* fh = frozenHeader_;
    int k = 0;
    std::set<int> frozenFields;
    for (GridColumn* c : columnsInOrder()) {
        if (!c->isVisible())
            continue;
        if (k >= frozenCols_)
            break;
        frozenFields.insert(c->field_);
        int from = fh->visualIndex(c->field_);
        if (from != k)
            fh->moveSection(from, k);
        fh->resizeSection(c->field_, c->width());
        ++k;
    }
    for (int f = 0; f < fh->count(); ++f)
        fh->setSectionHidden(f, !frozenFields.count(f));
    syncing_ = false;
    frozenView_->setVisible(!frozenFields.empty());
    if (!frozenFields.empty())
        frozenView_->raise();
    updateFrozenGeometry();
}

void TZarnDBGrid::updateFrozenGeometry() {
    if (!frozenView_)
        return;
    // Nothing is placed while the view is hidden and there is nothing to freeze.
    if (!frozenView_->isVisible() && frozenCols_ <= 0)
        return;
    int fw = frameWidth();
    QRect vg = viewport()->geometry();
    // The view starts at the inside of the frame and reaches down to the viewport's bottom edge,
    // so it covers both the header and the rows.
    frozenView_->setGeometry(fw, fw, frozenWidth(), vg.bottom() + 1 - fw);
}

int TZarnDBGrid::sectionLeft(int field) const {
    GridColumn* c = columnAt(field);
    // Frozen columns are positioned by the frozen header, since the main header scrolls its copies
    // of them.
    if (c && isFrozen(c))
        return frozenHeader_->sectionViewportPosition(field);
    return mainHeader_->sectionViewportPosition(field);
}

void TZarnDBGrid::onSectionResized(int logical, int, int newSize) {
    // The header's width is adopted as the column's width. A zero size, as hidden sections report,
    // is ignored so a hidden column keeps its width.
    if (GridColumn* c = columnAt(logical); c && newSize > 0)
        c->width_ = newSize;
    // The width is mirrored into the frozen header under syncing_, so the frozen header's resize
    // signal does not come back through its lambda.
    if (!syncing_ && isFrozen(columnAt(logical))) {
        syncing_ = true;
        frozenHeader_->resizeSection(logical, newSize);
        syncing_ = false;
    }
    updateFrozenGeometry();
    if (autoRowHeight_ && !syncing_)
        fitRowHeights();
    mainHeader_->viewport()->update();
    frozenHeader_->viewport()->update();
    mainHeader_->syncEditors();
    frozenHeader_->syncEditors();
    footer_->update();
}

void TZarnDBGrid::onSectionMoved() {
    if (syncing_)
        return;
    syncFrozen();
    headerLayoutChanged();
}

void TZarnDBGrid::updateGeometries() {
    // The base layout alone runs until the constructor has made the footer and frozen parts.
    if (!footer_ || !frozenView_ || !frozenHeader_) {  // still being built
        QTableView::updateGeometries();
        return;
    }
    // inGeometry_ stops the recursion that setViewportMargins and fitColumns would cause by asking
    // for geometry updates again.
    if (inGeometry_)
        return;
    inGeometry_ = true;
    QTableView::updateGeometries();
    if (autoFit_)
        fitColumns();
    // The footer takes the bottom of the area under the rows.
    const int fh = footerRows_ > 0 ? footer_->footerHeight() : 0;
    QMargins m = viewportMargins();
    if (m.bottom() != fh)
        setViewportMargins(m.left(), m.top(), m.right(), fh);
    if (fh > 0) {
        // The row range of the scroll bar for the area left above the footer.
        const int rowH = verticalHeader()->defaultSectionSize();
        const int rows = model() ? model()->rowCount() : 0;
        // Example: a viewport 200 high with rows 20 high fits 10 rows; 35 rows then give a range
        // of 0 to 25 with a page step of 10.
        const int fit = std::max(1, viewport()->height() / std::max(1, rowH));
        verticalScrollBar()->setPageStep(fit);
        verticalScrollBar()->setRange(0, std::max(0, rows - fit));
    }
    QRect vg = viewport()->geometry();
    // The footer sits directly below the viewport, across its full width, inside the margin
    // reserved above.
    footer_->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), fh);
    footer_->setVisible(fh > 0);
    updateFrozenGeometry();
    if (frozenView_->isVisible()) {
        // The frozen scroll bar copies the main one's range and value, so the rows of both views
        // stay on the same first row.
        frozenView_->verticalScrollBar()->setRange(verticalScrollBar()->minimum(),
                                                   verticalScrollBar()->maximum());
        frozenView_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    mainHeader_->syncEditors();
    frozenHeader_->syncEditors();
    inGeometry_ = false;
}

void TZarnDBGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    if (!frozenView_)
        return;
    updateFrozenGeometry();
}

void TZarnDBGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    // A scrolled column must not stay hidden under the frozen ones.
    GridColumn* c = columnAt(index.column());
    // Frozen columns never scroll, so they need no correction.
    if (!c || isFrozen(c))
        return;
    int left = mainHeader_->sectionViewportPosition(index.column());
    int fw = frozenWidth();
    // With a frozen width of 150 and a column starting at 100, the view scrolls back 50 pixels so
    // the column starts at 150.
    if (left < fw)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fw - left));
}

// ---------------------------------------------------------------------------------------
// Footer

void TZarnDBGrid::setFooterRowCount(int n) {
    footerRows_ = std::max(0, n);
    updateGeometries();
    footer_->update();
}

void TZarnDBGrid::setFooterColor(const QColor& c) {
    footerColor_ = c;
    footer_->update();
}

double TZarnDBGrid::columnSum(int columnIndex) const {
    GridColumn* c = column(columnIndex);
    if (!c || c->field_ < 0 || !source_)
        return 0;
    // The cache is sized lazily to the column count. An empty entry means the sum has not been
    // computed yet.
    if (int(sums_.size()) <= columnIndex)
        sums_.resize(columns_.size());
    if (sums_[columnIndex])
        return *sums_[columnIndex];
    QAbstractItemModel* m = source_->model();
    double sum = 0;
    for (int r = 0, n = m->rowCount(); r < n; ++r) {
        QVariant v = m->data(m->index(r, c->field_), Qt::EditRole);
        // Only values that isNumeric accepts are added, so text and null cells contribute nothing.
        if (isNumeric(v))
            sum += v.toDouble();
    }
    sums_[columnIndex] = sum;
    return sum;
}

QString TZarnDBGrid::footerCellText(int columnIndex, int footerRow) const {
    GridColumn* c = column(columnIndex);
    if (!c)
        return {};
    // The footerText hook wins when it returns a value. nullopt falls back to the cell's kind.
    if (footerText) {
        if (std::optional<QString> t = footerText(*c, footerRow))
            return *t;
    }
    const FooterCell& cell = c->footer(footerRow);
    switch (cell.kind) {
        case FooterKind::Sum:
            // A column without a display format uses "0.##".
            return formatNumber(columnSum(columnIndex), c->displayFormat().isEmpty()
                                                            ? QStringLiteral("0.##")
                                                            : c->displayFormat());
        case FooterKind::Text:
            return cell.text;
        case FooterKind::None:
            break;
    }
    return {};
}

void TZarnDBGrid::updateFooter() {
    sums_.clear();
    footer_->update();
}

void TZarnDBGrid::onModelChanged() {
    // Any change to the rows invalidates the cached sums.
    sums_.clear();
    if (autoRowHeight_)
        fitRowHeights();
    footer_->update();
    // The row count sets the scroll range that the frozen view copies in updateGeometries.
    if (frozenView_->isVisible())
        updateGeometries();
}

// ---------------------------------------------------------------------------------------
// Sorting

void TZarnDBGrid::setSortMarker(GridColumn* column, SortMarker marker) {
    if (!column)
        return;
    column->sortMarker_ = marker;
    // A newly marked column is appended; changing its direction keeps its place; None removes it.
    // The order thus records when each column was first marked.
    auto it = std::find(sortOrder_.begin(), sortOrder_.end(), column);
    if (marker == SortMarker::None) {
        if (it != sortOrder_.end())
            sortOrder_.erase(it);
    } else if (it == sortOrder_.end()) {
        sortOrder_.push_back(column);
    }
    mainHeader_->viewport()->update();
    frozenHeader_->viewport()->update();
}

void TZarnDBGrid::clearSortMarks() {
    for (auto& c : columns_)
        c->sortMarker_ = SortMarker::None;
    sortOrder_.clear();
    mainHeader_->viewport()->update();
    frozenHeader_->viewport()->update();
}

std::vector<GridColumn*> TZarnDBGrid::sortedColumns() const {
    return sortOrder_;
}

QString TZarnDBGrid::sortExpression() const {
    std::vector<SortMark> marks;
    for (GridColumn* c : sortOrder_)
        marks.push_back(SortMark{c->fieldName(), c->sortMarker() == SortMarker::Descending});
    return browse::sortExpression(marks);
}

void TZarnDBGrid::applySort() {
    if (!source_)
        return;
    std::vector<SortKey> keys;
    // Unbound columns are left out of the sort keys.
    for (GridColumn* c : sortOrder_)
        if (c->field_ >= 0)
            keys.push_back(SortKey{c->field_, c->sortMarker() == SortMarker::Descending});
    // The current row, the current column and the selected rows are saved as bookmarks and found
    // again after sorting, since row numbers change.
    Bookmark current = source_->bookmark(currentRow());
    int col = currentIndex().column();
    std::vector<Bookmark> marks = selectedBookmarks();
    {
        WaitCursor wait;
        // A refused or failing sort leaves the rows in their old order.
        guarded([&] { source_->setSort(keys); });
    }
    if (current.isValid()) {
        int row = source_->rowOf(current);
        // NoUpdate moves the current cell without touching the selection, which selectBookmarks
        // then restores.
        if (row >= 0)
            selectionModel()->setCurrentIndex(model()->index(row, col < 0 ? 0 : col),
                                              QItemSelectionModel::NoUpdate);
    }
    selectBookmarks(marks);
}

void TZarnDBGrid::clickTitle(GridColumn* column) {
    if (!column)
        return;
    emit titleClicked(indexOf(column));
    SortMarker next = SortMarker::None;
    // Each click steps None, Ascending, Descending, then back to None.
    switch (column->sortMarker()) {
        case SortMarker::None:
            next = SortMarker::Ascending;
            break;
        case SortMarker::Ascending:
            next = SortMarker::Descending;
            break;
        case SortMarker::Descending:
            next = SortMarker::None;
            break;
    }
    // Without multiSort_, every other column loses its mark, so only one column sorts.
    if (!multiSort_) {
        for (auto& c : columns_)
            if (c.get() != column)
                setSortMarker(c.get(), SortMarker::None);
    }
    setSortMarker(column, next);
    // The sort is applied before the signal, so receivers see the new order.
    applySort();
    emit sortMarkingChanged();
}

// ---------------------------------------------------------------------------------------
// Filtering

void TZarnDBGrid::setFilterRowVisible(bool on) {
    filterRow_ = on;
    mainHeader_->setVisible(titlesVisible_ || filterRow_);
    frozenHeader_->setVisible(titlesVisible_ || filterRow_);
    headerLayoutChanged();
    if (on)
        buildValueList(currentColumn());
}

void TZarnDBGrid::setFilterExpression(GridColumn* column, const QString& expression) {
    if (!column)
        return;
    column->filter_ = expression;
    // Both headers get the text, since the column may be shown in either one.
    if (column->field_ >= 0) {
        mainHeader_->setEditorText(column->field_, expression);
        frozenHeader_->setEditorText(column->field_, expression);
    }
}

void TZarnDBGrid::clearFilters() {
    for (auto& c : columns_)
        setFilterExpression(c.get(), QString());
}

void TZarnDBGrid::applyFilter() {
    if (!source_)
        return;
    std::vector<ColumnFilter> filters;
    for (auto& c : columns_) {
        // Blank and whitespace-only filters are skipped, as are unbound columns.
        if (c->field_ < 0 || c->filter_.trimmed().isEmpty())
            continue;
        filters.push_back(ColumnFilter{c->field_, FilterExpression::parse(c->filter_)});
    }
    Bookmark current = source_->bookmark(currentRow());
    int col = currentIndex().column();
    std::vector<Bookmark> marks = selectedBookmarks();
    {
        WaitCursor wait;
        guarded([&] { source_->setFilters(filters); });
    }
    int row = current.isValid() ? source_->rowOf(current) : -1;
    // When the old current row is filtered out, the first row becomes current. When no rows are
    // left, no current cell is set.
    if (row < 0 && model()->rowCount() > 0)
        row = 0;
    if (row >= 0)
        selectionModel()->setCurrentIndex(model()->index(row, col < 0 ? 0 : col),
                                          QItemSelectionModel::NoUpdate);
    // The marked rows that are still shown stay marked.
    selectBookmarks(marks);
    emit filterApplied();
}

QStringList TZarnDBGrid::valueList(const GridColumn* column) const {
    // The list is given only for the column it was built for.
    if (!column || column->field_ < 0 || column->field_ != valueListColumn_)
        return {};
    return valueList_;
}

void TZarnDBGrid::buildValueList(GridColumn* column) {
    // The list is reset first, so every early return leaves no list.
    valueListColumn_ = -1;
    valueList_.clear();
    if (!column || !filterRow_ || !source_ || column->field_ < 0)
        return;
    // Lists are built for text fields only.
    if (source_->fieldKind(column->field_) != FieldKind::Text)
        return;
    std::optional<ValueListSource> vs = source_->valueListSource();
    if (!vs || !vs->connection)
        return;
#ifdef MARVOLIN_BROWSE_VALUE_LISTS
    try {
        QString stmt = valueListStatement(vs->statement, column->fieldName());
        valueList_ = readValueList(*vs->connection, stmt, vs->params);
        valueListColumn_ = column->field_;
    } catch (const std::exception&) {
        // A statement the list cannot be built over leaves the cell without a list.
        valueList_.clear();
    }
#endif
    GridHeader* h = isFrozen(column) ? frozenHeader_ : mainHeader_;
    // Whichever header shows the column receives the list, which is empty when nothing was read.
    h->setValueList(column->field_, valueList_);
}

// ---------------------------------------------------------------------------------------
// Selection and the current row

void TZarnDBGrid::setMultiSelect(bool on) {
    multiSelect_ = on;
    // Off means single selection, in both views alike.
    auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    setSelectionMode(mode);
    frozenView_->setSelectionMode(mode);
}

std::vector<int> TZarnDBGrid::selectedRowNumbers() const {
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    // Rows are gathered from the selection ranges, then sorted and made unique, because several
    // ranges can cover the same row.
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<Bookmark> TZarnDBGrid::selectedBookmarks() const {
    std::vector<Bookmark> out;
    if (!source_)
        return out;
    for (int row : selectedRowNumbers())
        out.push_back(source_->bookmark(row));
    return out;
}

void TZarnDBGrid::selectBookmarks(const std::vector<Bookmark>& bookmarks) {
    if (!source_ || !model())
        return;
    // Bookmarks no longer found give negative rows, which are skipped.
    std::vector<int> rows = source_->rowsOf(bookmarks);
    std::sort(rows.begin(), rows.end());
    QItemSelection sel;
    const int last = model()->columnCount() - 1;
    // Neighbouring rows go in one range.
    for (size_t i = 0; i < rows.size();) {
        if (rows[i] < 0) {
            ++i;
            continue;
        }
        size_t j = i;
        // Rows 3, 4, 5, 8 give the ranges 3 to 5 and 8 to 8. The <= also joins duplicate rows.
        while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1)
            ++j;
        sel.select(model()->index(rows[i], 0), model()->index(rows[j], last));
        i = j + 1;
    }
    // The restored set replaces the whole previous selection.
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void TZarnDBGrid::clearSelectedRows() {
    if (selectionModel())
        selectionModel()->clearSelection();
}

bool TZarnDBGrid::locate(const Bookmark& bookmark) {
    if (!source_)
        return false;
    int row = source_->rowOf(bookmark);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

int TZarnDBGrid::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TZarnDBGrid::setCurrentRow(int row) {
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // The current column is kept. With none, the first visible column in order is used, and field
    // 0 if none is visible.
    int col = currentIndex().isValid() ? currentIndex().column() : -1;
    if (col < 0) {
        std::vector<GridColumn*> order = columnsInOrder();
        for (GridColumn* c : order)
            if (c->isVisible()) {
                col = c->field_;
                break;
            }
    }
    setCurrentIndex(model()->index(row, std::max(col, 0)));
}

GridColumn* TZarnDBGrid::currentColumn() const {
    QModelIndex i = currentIndex();
    return i.isValid() ? columnAt(i.column()) : nullptr;
}

void TZarnDBGrid::setCurrentColumn(GridColumn* column) {
    if (!column || column->field_ < 0 || !model() || model()->rowCount() == 0)
        return;
    // With no current row, row 0 is used.
    int row = std::max(currentRow(), 0);
    selectionModel()->setCurrentIndex(model()->index(row, column->field_),
                                      QItemSelectionModel::NoUpdate);
}

void TZarnDBGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The column work also runs for the first current cell, when the previous index is invalid.
    if (current.column() != previous.column() || !previous.isValid()) {
        if (GridColumn* old = columnAt(previous.column())) {
            if (previous.isValid()) {
                // Leaving a column closes its drop-down list.
                if (valueListColumn_ == old->field_) {
                    GridHeader* h = isFrozen(old) ? frozenHeader_ : mainHeader_;
                    h->setValueList(old->field_, {});
                    valueListColumn_ = -1;
                    valueList_.clear();
                }
                // The exited index is the column's place in the column list, not its field.
                emit columnExited(indexOf(old));
            }
        }
        if (GridColumn* now = columnAt(current.column())) {
            buildValueList(now);
            emit columnEntered(indexOf(now));
        }
    }
    if (current.row() != previous.row()) {
        if (source_) {
            guarded([&] { source_->setCurrentRow(current.row()); });
            // A move the rows refused (a pending row that could not be posted) or that
            // failed leaves their cursor where it was: the grid goes back to it.
            const int held = source_->sourceRow();
            // Going back re-enters this method with the held row, which the source already holds.
            // The return skips currentRowChanged for the refused row.
            if (held >= 0 && held != current.row() && model() && held < model()->rowCount()) {
                selectionModel()->setCurrentIndex(model()->index(held, current.column()),
                                                  QItemSelectionModel::NoUpdate);
                return;
            }
        }
        emit currentRowChanged(current.row());
        viewport()->update();
        frozenView_->viewport()->update();
    }
}

// ---------------------------------------------------------------------------------------
// Editing

void TZarnDBGrid::setReadOnly(bool on) {
    readOnly_ = on;
    updateEditTriggers();
}

bool TZarnDBGrid::deleteCurrentRow() {
    const int row = currentRow();
    // Nothing is deleted when the grid is read-only, has no source or has no current row.
    if (readOnly_ || !source_ || row < 0)
        return false;
    if (confirmDelete_) {
        const QString key = QStringLiteral("TNS_DELETE_RECORD_QUESTION");
        QString question = text(key);
        // text returns the key itself when no translation exists, so equality means the built-in
        // question is used.
        if (question == key)
            question = QString::fromUtf8("Удалить запись?");
        // An askDelete hook replaces the message box. The box's default answer is No.
        const bool yes = askDelete ? askDelete(question)
                                   : QMessageBox::question(this, QString(), question,
                                                           QMessageBox::Yes | QMessageBox::No,
                                                           QMessageBox::No) == QMessageBox::Yes;
        if (!yes)
            return false;
    }
    QString reason;
    if (!source_->deleteRow(row, &reason)) {
        // A refusal without a reason is silent.
        if (!reason.isEmpty())
            emit deleteFailed(reason);
        return false;
    }
    if (model() && model()->rowCount() > 0)
        setCurrentRow(std::min(row, model()->rowCount() - 1));
    return true;
}

void TZarnDBGrid::updateEditTriggers() {
    // Read-only turns off editing in both views.
    auto triggers = readOnly_
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed;
    setEditTriggers(triggers);
    frozenView_->setEditTriggers(triggers);
}

// ---------------------------------------------------------------------------------------
// Cell text

QString TZarnDBGrid::cellText(int row, const GridColumn* column) const {
    if (!column || column->field_ < 0 || !source_)
        return {};
    const QVariant value = source_->value(row, column->field_);
    // A lookup column whose lookup does not show text displays the lookup text of the value; every
    // other column formats the value with its display format.
    if (column->lookup() && !column->lookup()->showsText)
        return column->lookupText(value);
    return displayText(value, column->displayFormat());
}

QString TZarnDBGrid::text(const QString& key) const {
    if (textLookup) {
        QString t = textLookup(key);
        // A translation counts only when it is non-empty and differs from the key.
        if (!t.isEmpty() && t != key)
            return t;
    }
    return key;
}

void TZarnDBGrid::showFindDialog() {
    auto* dialog = new FindDialog(this, this);
    // The dialog deletes itself when closed; the grid keeps no pointer to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// ---------------------------------------------------------------------------------------
// Mouse and focus

void TZarnDBGrid::mouseUpAt(QAbstractItemView* view, QMouseEvent* e) {
    QModelIndex i = view->indexAt(e->position().toPoint());
    // Outside any cell, both row and column are -1. The column is reported as its index in the
    // column list, not its field.
    emit cellMouseUp(i.isValid() ? i.row() : -1, i.isValid() ? indexOf(columnAt(i.column())) : -1,
                     e->button(), e->modifiers());
}

void TZarnDBGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    mouseUpAt(this, e);
}

void TZarnDBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid())
        emit cellDoubleClicked(i.row(), indexOf(columnAt(i.column())));
}

bool TZarnDBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frozenView_->viewport()) {
        // Mouse events on the frozen rows become the grid's own signals, and then pass on to the
        // frozen view.
        if (event->type() == QEvent::MouseButtonRelease) {
            mouseUpAt(frozenView_, static_cast<QMouseEvent*>(event));
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto* e = static_cast<QMouseEvent*>(event);
            QModelIndex i = frozenView_->indexAt(e->position().toPoint());
            if (i.isValid())
                emit cellDoubleClicked(i.row(), indexOf(columnAt(i.column())));
        }
    }
    // Keys the grid handles are consumed; all others reach the frozen view.
    if (watched == frozenView_ && event->type() == QEvent::KeyPress &&
        handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == frozenView_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        viewport()->update();
        frozenView_->viewport()->update();
    }
    return QTableView::eventFilter(watched, event);
}

// Focus moving between the rows, the frozen part, a cell editor and a filter cell stays
// in the grid; the grid is entered and left only from and to other widgets.
bool TZarnDBGrid::ownsWidget(const QWidget* w) const {
    return w && (w == this || isAncestorOf(w));
}

bool TZarnDBGrid::containsFocus() const {
    return ownsWidget(QApplication::focusWidget());
}

TZarnDBGrid* TZarnDBGrid::gridOf(QWidget* widget) {
    // Up to the window the widget is in: a dialog the grid opened is not the grid.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto* grid = qobject_cast<TZarnDBGrid*>(w))
            return grid;
    return nullptr;
}

void TZarnDBGrid::onFocusChanged(QWidget* old, QWidget* now) {
    // Once destruction has begun, focus changes are ignored.
    if (!*alive_)
        return;
    // Focus moving from the rows to a filter cell is owned on both sides, so no signal is emitted.
    const bool was = ownsWidget(old), is = ownsWidget(now);
    if (is && !was)
        emit gridEntered();
    else if (was && !is)
        emit gridExited();
}

void TZarnDBGrid::keyPressEvent(QKeyEvent* e) {
    if (handleKey(e))
        return;
    QTableView::keyPressEvent(e);
}

// The keys the grid handles itself in its rows and frozen part: Ctrl+C copies the
// selection, Ctrl+Enter presses the current column's ellipsis button.
bool TZarnDBGrid::handleKey(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy)) {
        copySelection();
        e->accept();
        return true;
    }
    // Ctrl+Delete deletes the current row, asking first when confirmation is on.
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) {
        deleteCurrentRow();
        e->accept();
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        GridColumn* c = currentColumn();
        // Without an edit button, Ctrl+Enter falls through to the view's default handling.
        if (c && c->hasEditButton()) {
            emit editButtonClicked(indexOf(c));
            e->accept();
            return true;
        }
    }
    return false;
}

void TZarnDBGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // The frozen part repaints together with the rows whenever the grid's focus changes.
    frozenView_->viewport()->update();
}

void TZarnDBGrid::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    frozenView_->viewport()->update();
}

}  // namespace browse
