// The window's browsing of the shown grid: the grid header (show-all, mark boxes,
// state label), the group box, the grids' context menu, the date filter, the status
// line and the capture of selected rows.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "app/MainForm.h"
#include "app/ProgramDatabase.h"
#include "app/Sheet.h"
#include "browse/ErrorBoundary.h"
#include "browse/GridExport.h"
#include "browse/GridTopPanel.h"
#include "browse/GroupBox.h"
#include "browse/InputDateForm.h"
#include "browse/TablePropForm.h"
#include "browse/ZarnDBGrid.h"
#include "browse/core/BrowseTexts.h"
#include "browse/core/StatementParts.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/ZarnADODataSet.h"

namespace app {

namespace {

// Wires the main window's browsing of the current grid. buildBrowsing creates named actions, each
// run inside browse::guarded, fills the context menu with them and routes sort, group, filter,
// find and property commands to state_.CurrentGrid and state_.CurrentView. Grouping keeps field
// names in groupBox_->fields, and each change rebuilds the group tree from the parts that
// parseActiveStatement splits out of the view's command text. ShowAllClick swaps the view between
// all records and the current object's records by closing it, changing master and command text,
// and reopening it. attachGrid hooks each grid once, and updateBrowseState refreshes the status
// line, action enabling and the state label.
constexpr const char* kMasterField = "ID_Object";

}  // namespace

// Creates the header panel on parked_ and ties its three check boxes to handlers run inside
// browse::guarded; the Active and Commited boxes each filter the grid column of that exact name.
void TMainForm::makeGridTop() {
    gridTop_ = new browse::GridTopPanel(parked_);
    PanelGridTop = gridTop_;
    connect(gridTop_->cbShowAll, &QCheckBox::clicked, this,
            [this](bool on) { browse::guarded([&] { ShowAllClick(on); }); });
    connect(gridTop_->cbShowActive, &QCheckBox::clicked, this,
            [this](bool on) { browse::guarded([&] { OnlyMark(QStringLiteral("Active"), on); }); });
    connect(gridTop_->cbShowConfirmed, &QCheckBox::clicked, this, [this](bool on) {
        browse::guarded([&] { OnlyMark(QStringLiteral("Commited"), on); });
    });
}

void TMainForm::buildBrowsing() {
    groupBox_ = new browse::GroupBox(GroupTree, this);
    // Caption keys resolve through texts_, the same lookup that setBrowseTexts hands to the header
    // and the two forms.
    groupBox_->textLookup = [this](const QString& k) { return texts_->text(k); };
    InputDateForm = new browse::TInputDateForm(this);
    // Shows the date form modally in the window's font and returns its result, which CustFilter
    // puts in as the column's filter expression.
    askDateFilter = [this] {
        InputDateForm->setFont(font());
        InputDateForm->exec();
        return InputDateForm->result();
    };

    // Each action gets its caption key in the captionKey property and is registered in actions
    // under its name, so later lookups with actions.at must use that exact name.
    auto add = [this](const char* name, const char* key, std::function<void()> run) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("captionKey", QString::fromLatin1(key));
        connect(a, &QAction::triggered, this, [run = std::move(run)] { browse::guarded(run); });
        actions[QString::fromLatin1(name)] = a;
        return a;
    };
    // The grid is fetched on each trigger, so the actions act on whichever grid is current at that
    // moment, not the one current when they were built.
    auto current = [this] { return state_.CurrentGrid.data(); };
    auto mark = [current](browse::SortMarker m) {
        browse::TZarnDBGrid* g = current();
        browse::GridColumn* c = g ? g->currentColumn() : nullptr;
        if (!c)
            return;
        // Without multi-sort, a new ascending or descending mark replaces every other mark;
        // SortNone removes only the current column's mark and leaves the rest.
        if (!g->multiSort() && m != browse::SortMarker::None)
            g->clearSortMarks();
        g->setSortMarker(c, m);
        g->applySort();
    };
    add("SortAsc", "TNS_SORTASC", [mark] { mark(browse::SortMarker::Ascending); });
    add("SortDesc", "TNS_SORTDESC", [mark] { mark(browse::SortMarker::Descending); });
    add("SortNone", "TNS_SORTNONE", [mark] { mark(browse::SortMarker::None); });
    add("GroupCol", "TNS_GROUPBY", [this] { GroupCol(); });
    add("UngroupCol", "TNS_UNGROUPBY", [this] { UngroupCol(); });
    add("ClearGroupBox", "TNS_CLEARGROUP", [this] { ClearGroupBox(); });
    add("HideColumn", "TNS_HIDECOLUMN", [current] {
        if (browse::TZarnDBGrid* g = current(); g && g->currentColumn())
            g->currentColumn()->setVisible(false);
    });
    add("CustFilter", "TNS_CUSTFILTER", [this] { CustFilter(); });
    add("SelectAll", "TNS_SELECTALL", [current] {
        if (browse::TZarnDBGrid* g = current())
            g->selectAll();
    });
    add("Save", "TNS_SAVEAS", [current] {
        if (browse::TZarnDBGrid* g = current())
            browse::saveGridWithDialog(*g);
    });
    TablePropForm = new browse::TTablePropForm(this);
    showPropForm = [](QDialog& d) { d.exec(); };
    // OpenPropForm and Find are not created by add here, so they must already be in actions before
    // this runs.
    QAction* props = actions.at(QStringLiteral("OpenPropForm"));
    props->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    ToolBar->insertAction(actions.at(QStringLiteral("Find")), props);
    // With no current grid nothing opens; otherwise the form gets the grid, the live group field
    // list and a callback that rebuilds the group tree, so grouping changed in the form shows at
    // once.
    connect(props, &QAction::triggered, this, [this] {
        browse::guarded([this] {
            if (!state_.CurrentGrid)
                return;
            TablePropForm->setTarget(state_.CurrentGrid, &groupBox_->fields,
                                     [this] { buildGroupTree(); });
            TablePropForm->setFont(font());
            TablePropForm->fill();
            showPropForm(*TablePropForm);
        });
    });
    connect(actions.at(QStringLiteral("Find")), &QAction::triggered, this, [current] {
        if (browse::TZarnDBGrid* g = current())
            browse::guarded([g] { g->showFindDialog(); });
    });

    // The menu holds the same action objects as the toolbar, so the enabling set in
    // updateBrowseState applies to both.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto a = [this](const char* n) { return actions.at(QString::fromLatin1(n)); };
    PopupMenu1->addAction(a("SortAsc"));
    PopupMenu1->addAction(a("SortDesc"));
    PopupMenu1->addAction(a("SortNone"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(a("GroupCol"));
    PopupMenu1->addAction(a("UngroupCol"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(a("HideColumn"));
    PopupMenu1->addAction(a("Find"));
    PopupMenu1->addAction(a("CustFilter"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(a("EditCut1"));
    PopupMenu1->addAction(a("EditCopy1"));
    PopupMenu1->addAction(a("EditPaste1"));
    PopupMenu1->addAction(a("SelectAll"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(a("Save"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(a("Preview"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(a("OpenPropForm"));
}

// Dereferences the header and both forms, so makeGridTop and buildBrowsing must have run first.
void TMainForm::setBrowseTexts() {
    auto t = [this](const QString& k) { return texts_->text(k); };
    gridTop_->setTexts(t);
    InputDateForm->setTexts(t);
    TablePropForm->setTexts(t);
}

// Splits the current view's command text into its parts; with a master, parseStatement gets
// ID_Object and the object tree's current ID as text (ID 42 gives "42"), and with a closed or
// empty tree the value stays empty. A missing table name is reported but the parts are still
// returned.
browse::StatementParts TMainForm::parseActiveStatement() {
    data::Dataset* v = state_.CurrentView;
    browse::TZarnDBGrid* g = state_.CurrentGrid;
    // Each call on an open view drops every column filter of the grid, so each group-tree rebuild
    // does the same.
    if (v && g && v->isActive()) {
        g->clearFilters();
        g->applyFilter();
    }
    if (!v)
        return {};
    QString value;
    if (dsObjectTree_ && dsObjectTree_->isActive() && !dsObjectTree_->isEmpty())
        value = QString::number(dsObjectTree_->field("ID").asInteger());
    const browse::StatementParts parts =
        browse::parseStatement(QString::fromStdString(v->commandText()), v->master() != nullptr,
                               QString::fromLatin1(kMasterField), value);
    if (!parts.nameFound)
        messages_->error(QStringLiteral("Table name not defined."));
    return parts;
}

// Empties the tree when there is no visible grid; otherwise builds the groups with the database
// connection, null without a database, and then clears any dataset filter the view still carries.
void TMainForm::buildGroupTree() {
    browse::TZarnDBGrid* g = state_.CurrentGrid;
    if (!g || !g->isVisible()) {
        GroupTree->clear();
        return;
    }
    const browse::StatementParts parts = parseActiveStatement();
    jet::Connection* c = database_ ? database_->connection() : nullptr;
    groupBox_->build(g, c, parts);
    if (data::Dataset* v = state_.CurrentView; v && !v->filter().empty())
        v->setFilter(std::string());
}

void TMainForm::GroupCol() {
    browse::TZarnDBGrid* g = state_.CurrentGrid;
    browse::GridColumn* c = g ? g->currentColumn() : nullptr;
    // Field names compare case-insensitively here, so grouping a column already listed under
    // another case does nothing; before the first group the hidden panel is shown and the left
    // column laid out again.
    if (!c || groupBox_->fields.contains(c->fieldName(), Qt::CaseInsensitive))
        return;
    if (PanelGroupTree->isHidden()) {
        PanelGroupTree->show();
        LayoutLeftColumn();
    }
    groupBox_->fields << c->fieldName();
    buildGroupTree();
}

void TMainForm::UngroupCol() {
    browse::TZarnDBGrid* g = state_.CurrentGrid;
    browse::GridColumn* c = g ? g->currentColumn() : nullptr;
    if (!c)
        return;
    // Removes every entry equal to the column's field name, then rebuilds the tree.
    groupBox_->fields.removeAll(c->fieldName());
    buildGroupTree();
}

void TMainForm::ClearGroupBox() {
    groupBox_->fields.clear();
    buildGroupTree();
}

// A sheet that takes the switch itself only gets its path label updated: the object's path when
// turning show-all off with a non-empty tree, else empty. Otherwise grouping and sort marks are
// cleared first, and the view stays closed while master and command text change.
void TMainForm::ShowAllClick(bool on) {
    if (Sheet* s = activeSheet(); s && s->showAllChanged(on)) {
        QString path;
        if (!on && dsObjectTree_ && dsObjectTree_->isActive() && !dsObjectTree_->isEmpty())
            path = dsObjectTree_->field("Path").asString();
        gridTop_->showPath(path, on);
        return;
    }
    data::Dataset* v = state_.CurrentView;
    browse::TZarnDBGrid* g = state_.CurrentGrid;
    if (!v)
        return;
    groupBox_->fields.clear();
    buildGroupTree();
    if (g) {
        g->clearSortMarks();
        g->applySort();
    }
    v->close();
    browse::StatementParts parts;
    if (on) {
        gridTop_->showPath(QString(), true);
        // The master is dropped before parsing, so the statement is parsed without the object
        // condition value.
        v->setMaster(nullptr);
        parts = parseActiveStatement();
        v->setCommandText(browse::showAllStatement(parts.viewName, parts.baseCondition));
    } else {
        QString path;
        if (dsObjectTree_ && dsObjectTree_->isActive() && !dsObjectTree_->isEmpty())
            path = dsObjectTree_->field("Path").asString();
        gridTop_->showPath(path, false);
        // The master is set before parsing, so parseActiveStatement passes the current object's
        // ID.
        v->setMaster(dsObjectTree_.get());
        parts = parseActiveStatement();
        v->setCommandText(browse::objectStatement(parts.viewName, parts.baseCondition));
    }
    if (g) {
        // The Title column is shown only in show-all mode; browseSheetShown reads its visibility
        // back to set the check box.
        if (browse::GridColumn* title = g->columnByField(QStringLiteral("Title")))
            title->setVisible(on);
    }
    v->open();
}

// Checking filters the column to the expression '+', unchecking clears it; a grid without that
// column is left alone.
void TMainForm::OnlyMark(const QString& field, bool on) {
    browse::TZarnDBGrid* g = state_.CurrentGrid;
    browse::GridColumn* c = g ? g->columnByField(field) : nullptr;
    if (!c)
        return;
    g->setFilterExpression(c, on ? QStringLiteral("'+'") : QString());
    g->applyFilter();
}

void TMainForm::CustFilter() {
    browse::TZarnDBGrid* g = state_.CurrentGrid;
    browse::GridColumn* c = g ? g->currentColumn() : nullptr;
    if (!c || !askDateFilter)
        return;
    // The form's result replaces the current column's filter as it is.
    const QString expression = askDateFilter();
    g->setFilterExpression(c, expression);
    g->applyFilter();
}

void TMainForm::attachGrid(browse::TZarnDBGrid* grid) {
    // The browsingAttached property marks a grid as hooked, so a second call adds no duplicate
    // connections.
    if (!grid || grid->property("browsingAttached").toBool())
        return;
    grid->setProperty("browsingAttached", true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        // Only the current grid gets the menu, and action states are refreshed just before it pops
        // up.
        if (grid != state_.CurrentGrid)
            return;
        updateBrowseState();
        PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
    });
    connect(grid, &browse::TZarnDBGrid::cellMouseUp, this,
            [this, grid](int, int, Qt::MouseButton, Qt::KeyboardModifiers) {
                browse::guarded([&] { captureSelection(grid); });
                // The copy button follows the marks at once.
                scheduleIdle();
            });
    // GridWorkExit: leaving a record grid clears its marks.
    connect(grid, &browse::TZarnDBGrid::gridExited, this, [grid] { grid->clearSelectedRows(); });
    // Row, filter and sort changes schedule an idle pass rather than refreshing the state at once.
    connect(grid, &browse::TZarnDBGrid::currentRowChanged, this, [this] { scheduleIdle(); });
    connect(grid, &browse::TZarnDBGrid::filterApplied, this, [this] { scheduleIdle(); });
    connect(grid, &browse::TZarnDBGrid::sortMarkingChanged, this, [this] { scheduleIdle(); });
}

// Runs only for the current grid with a source. With no marked rows, personWorkMarked gets the
// view name and an empty list; with marks but not exactly one key field nothing changes. Otherwise
// the marked rows' key values replace SelectedKeys, e.g. rows 2 and 5 holding keys 17 and 40 give
// {17, 40}.
void TMainForm::captureSelection(browse::TZarnDBGrid* grid) {
    data::Dataset* v = state_.CurrentView;
    if (!grid || grid != state_.CurrentGrid || !v || !grid->source())
        return;
    const std::vector<int> rows = grid->selectedRowNumbers();
    const std::vector<int> keys = v->keyFieldIndexes();
    if (rows.empty() || keys.size() != 1) {
        if (rows.empty())
            personWorkMarked(
                browse::parseStatement(QString::fromStdString(v->commandText())).viewName, {});
        return;
    }
    const QString keyField = QString::fromStdString(v->fieldDef(keys.front()).name);
    const int field = grid->source()->fieldIndex(keyField);
    // The key field is not among the source's columns, so the stored marks stay as they were.
    if (field < 0)
        return;
    state_.SelectedKeys.clear();
    for (int row : rows)
        state_.SelectedKeys.push_back(grid->source()->value(row, field).toInt());
    // The view's name only: the column filters stay as they are.
    state_.SelectedTable =
        browse::parseStatement(QString::fromStdString(v->commandText())).viewName;
    // A closed or empty object tree gives object 0.
    state_.SelectedObject = dsObjectTree_ && dsObjectTree_->isActive() && !dsObjectTree_->isEmpty()
                                ? int(dsObjectTree_->field("ID").asInteger())
                                : 0;
    personWorkMarked(state_.SelectedTable, state_.SelectedKeys);
}

// Hooks the grid, resets grouping, then checks show-all when the Title column is visible or the
// sheet reports showing all, and shows the object path under that state.
void TMainForm::browseSheetShown() {
    browse::TZarnDBGrid* g = state_.CurrentGrid;
    attachGrid(g);
    groupBox_->fields.clear();
    buildGroupTree();
    if (!g) {
        GroupTree->clear();
        return;
    }
    const browse::GridColumn* title = g->columnByField(QStringLiteral("Title"));
    const Sheet* s = activeSheet();
    const bool all = (title && title->isVisible()) || (s && s->showingAll());
    gridTop_->cbShowAll->setChecked(all);
    QString path;
    if (dsObjectTree_ && dsObjectTree_->isActive() && !dsObjectTree_->isEmpty())
        path = dsObjectTree_->field("Path").asString();
    gridTop_->showPath(path, all);
}

// The status line comes from srcMain's dataset, with record count and number only when it is open;
// the message and the state label are set only when their text differs.
void TMainForm::updateBrowseState() {
    auto t = [this](const QString& k) { return texts_->text(k); };
    data::Dataset* v = srcMain ? srcMain->dataset() : nullptr;
    const bool open = v && v->isActive();
    const QString status =
        browse::statusLineText(open, open ? v->recordCount() : 0, open ? v->recNo() : 0, t);
    if (statusBar()->currentMessage() != status)
        statusBar()->showMessage(status);

    browse::TZarnDBGrid* g = state_.CurrentGrid;
    const bool hasGrid = g != nullptr;
    actions.at(QStringLiteral("Find"))->setEnabled(hasGrid);
    actions.at(QStringLiteral("OpenPropForm"))->setEnabled(hasGrid);
    browse::GridColumn* col = hasGrid ? g->currentColumn() : nullptr;
    // Group and ungroup follow the same case-insensitive check as GroupCol, so only one of them is
    // enabled for a column.
    const bool grouped = col && groupBox_->fields.contains(col->fieldName(), Qt::CaseInsensitive);
    actions.at(QStringLiteral("GroupCol"))->setEnabled(col && !grouped);
    actions.at(QStringLiteral("UngroupCol"))->setEnabled(grouped);
    actions.at(QStringLiteral("ClearGroupBox"))->setEnabled(!groupBox_->fields.isEmpty());
    for (const char* n : {"SortAsc", "SortDesc", "SortNone", "HideColumn", "SelectAll", "Save"})
        actions.at(QString::fromLatin1(n))->setEnabled(col != nullptr);
    // The date filter is offered only for a column bound to a valid source field of date kind.
    const bool dateColumn = col && g->source() && col->field() >= 0 &&
                            g->source()->fieldKind(col->field()) == browse::FieldKind::Date;
    actions.at(QStringLiteral("CustFilter"))->setEnabled(dateColumn);
    gridTop_->cbShowActive->setEnabled(hasGrid && g->columnByField(QStringLiteral("Active")));
    gridTop_->cbShowConfirmed->setEnabled(hasGrid && g->columnByField(QStringLiteral("Commited")));
    if (!hasGrid)
        return;
    browse::GridStateFlags f;
    for (int i = 0; i < g->columnCount(); ++i) {
        const browse::GridColumn* c = g->column(i);
        // compare returns non-zero when the names differ, so a hidden Title column does not count
        // as a hidden column, since show-all mode hides it.
        if (!c->isVisible() && c->fieldName().compare(QStringLiteral("Title"), Qt::CaseInsensitive))
            f.hiddenColumns = true;
        if (!c->filterExpression().isEmpty())
            f.filtered = true;
        if (c->sortMarker() != browse::SortMarker::None)
            f.sorted = true;
    }
    f.grouped = !groupBox_->fields.isEmpty();
    const QString label = browse::gridStateText(f, t);
    if (gridTop_->labGridState->text() != label)
        gridTop_->labGridState->setText(label);
}

}  // namespace app
