/*
 * Shows the roles and, for the current role, its rights on each area; the user can add, rename and
 * delete roles and flip single rights. Three datasets form a chain: dsRole lists the roles,
 * dsRoleOperView has dsRole as its master and takes its :ID_Role, and dsOper has the view as its
 * master and loads the one Oper record that a double click changes. Posting a role seeds rights
 * rows for roles that have none. Deleting a role is refused while users hold it, and after a
 * deletion the orphaned rights are cleared; posting and deleting both refresh the program's
 * lookups. keptArea remembers the area row, so that choosing another role returns to the same
 * area.
 */
#include "security/sheets/RolesSheet.h"

#include <QApplication>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/Messages.h"
#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DatasetGridSource.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Errors.h"
#include "data/Helpers.h"
#include "db/Helpers.h"
#include "db/Rights.h"

namespace security {

namespace {

// One "READ" row per area for every role that has no rights rows yet.
constexpr const char* kSeedRights =
    "INSERT INTO Oper SELECT \"READ\" AS CodeOper, Targets.CodeTarget AS CodeTarget, "
    "Roles.ID_Role AS IRole FROM Targets, Roles WHERE Roles.ID_Role not in (select IRole from "
    "Oper group by IRole);";
// Removes the rights rows whose role no longer exists; it runs after a role is deleted.
constexpr const char* kClearRights =
    "delete from Oper where IRole not in (select ID_Role from Roles);";

// One right column of the rights grid: its field in RoleOperView, the text key of its title, and
// the letter that toggleLetter sets or clears in CodeOper.
struct Right {
    const char* field;
    const char* titleKey;
    char letter;
    int position;  // where the letter goes in the code
};
constexpr Right kRights[] = {{"Read", "TNS_READING", db::rights::kRead, 1},
                             {"Edit", "TNS_EDITING", db::rights::kEdit, 2},
                             {"Add", "TNS_ADDING", db::rights::kAdd, 3},
                             {"Delete", "TNS_DELETING", db::rights::kDelete, 4}};

}  // namespace

RolesSheet::RolesSheet(app::SheetContext& context, QWidget* page) : Sheet(context, page) {
    dsRole = new data::Dataset(this);
    dsRole->setObjectName(QStringLiteral("dsRole"));
    dsRole->setCommandText("select * from Roles\r\norder by Name_Role;");
    dsRole->setUpdateTable("Roles");
    dsRole->setKeyFields("ID_Role");
    dsRoleOperView = new data::Dataset(this);
    dsRoleOperView->setObjectName(QStringLiteral("dsRoleOperView"));
    dsRoleOperView->setCommandText(
        "select * from RoleOperView\r\nwhere ID_Role = :ID_Role and\r\n1=1\r\norder by CodeTarget "
        ";");
    dsRoleOperView->setKeyFields("ID_Oper");
    dsRoleOperView->setMaster(dsRole);
    dsOper = new data::Dataset(this);
    dsOper->setObjectName(QStringLiteral("dsOper"));
    dsOper->setCommandText("select * from Oper where ID_Oper = :ID_Oper;");
    dsOper->setUpdateTable("Oper");
    dsOper->setMaster(dsRoleOperView);

    auto& ev = dsRole->events;
    // A new role gets the translated default name. afterInsert then posts it at once, so afterPost
    // runs rolePosted and the new role receives its READ rows straight away.
    ev.onNewRecord = [this](data::Dataset& d) {
        d.field("Name_Role")
            .setAsString(this->context().texts().text(QStringLiteral("TNS_NEW_ROLE")));
    };
    ev.afterInsert = [](data::Dataset& d) { d.post(); };
    ev.afterPost = [this](data::Dataset&) { rolePosted(); };
    ev.beforeDelete = [this](data::Dataset&) { roleDeleting(); };
    ev.afterDelete = [this](data::Dataset&) { roleDeleted(); };
    // Back to the same area after another role was chosen.
    connect(dsRoleOperView, &data::Dataset::rowsReset, this, [this] {
        // The view reloads its rows when another role is chosen; locate then tries to put the
        // cursor back on the remembered area by name.
        if (!keptArea.isEmpty() && dsRoleOperView->isActive())
            dsRoleOperView->locate("Name_Target", jet::Value::text(keptArea.toStdString()));
    });
    connect(dsRoleOperView, &data::Dataset::currentChanged, this, [this](int) {
        // Only moves made while the rights grid has the focus update keptArea; cursor moves from
        // reloads, made while the focus is elsewhere, leave it unchanged.
        if (operFocused() && !dsRoleOperView->isEmpty())
            keptArea = dsRoleOperView->field("Name_Target").asString();
    });
    buildPage();
}

RolesSheet::~RolesSheet() {
    disconnect(qApp, nullptr, this, nullptr);
    delete GridOper;
    delete GridRole;
}

void RolesSheet::buildPage() {
    auto* outer = new QVBoxLayout(page());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, page());
    splitter->setObjectName(QStringLiteral("SplitterRoleOper"));
    outer->addWidget(splitter);
    gridPanel_ = new QWidget(splitter);
    gridPanel_->setObjectName(QStringLiteral("PanelGridRole"));
    auto* gl = new QVBoxLayout(gridPanel_);
    gl->setContentsMargins(0, 0, 0, 0);
    GridRole = new browse::TZarnDBGrid(gridPanel_);
    GridRole->setObjectName(QStringLiteral("GridRole"));
    GridRole->addColumn(QStringLiteral("Name_Role"), QString(), 260);
    GridRole->setSource(new browse::DatasetGridSource(dsRole, GridRole));
    gl->addWidget(GridRole);

    auto* operPanel = new QWidget(splitter);
    operPanel->setObjectName(QStringLiteral("PanelGridOper"));
    auto* ol = new QVBoxLayout(operPanel);
    ol->setContentsMargins(0, 0, 0, 0);
    GridOper = new browse::TZarnDBGrid(operPanel);
    GridOper->setObjectName(QStringLiteral("GridOper"));
    ol->addWidget(GridOper);
    // Read-only, so rights change only through the double click, never by typing in a cell.
    GridOper->setReadOnly(true);
    GridOper->addColumn(QStringLiteral("Name_Target"), QString(), 320);
    // The right columns follow kRights, so GridOperDblClick can map a clicked column back to its
    // right by field name.
    for (const Right& r : kRights)
        GridOper->addColumn(QString::fromLatin1(r.field), QString(), 110);
    GridOper->setSource(new browse::DatasetGridSource(dsRoleOperView, GridOper));
    // The rights panel gets three times the role panel's share of the extra height.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    connect(GridOper, &browse::TZarnDBGrid::cellDoubleClicked, this, [this](int, int column) {
        browse::GridColumn* c = GridOper->column(column);
        if (!c)
            return;
        const QString field = c->fieldName();
        // The field name is read first; a double click on the Name_Target column matches no right
        // and does nothing.
        browse::guarded([&] { GridOperDblClick(field); });
    });
    connect(GridOper, &browse::TZarnDBGrid::gridEntered, this, [this] {
        // Entering the grid records the current area at once, because the currentChanged handler
        // records only moves made while the grid already has the focus.
        if (dsRoleOperView->isActive() && !dsRoleOperView->isEmpty())
            keptArea = dsRoleOperView->field("Name_Target").asString();
    });
    // Leaving the role grid posts the role being edited.
    connect(GridRole, &browse::TZarnDBGrid::gridExited, this, [this] {
        // Posting when the role grid is left keeps a renamed role from staying unposted while the
        // user works in the rights grid.
        browse::guarded([this] {
            if (dsRole->isEditing())
                dsRole->post();
        });
    });
    setLabels();
}

QStringList RolesSheet::layoutPaths() const {
    // The heights of the two panels; the grids' columns are not kept.
    const QString sheet = QStringLiteral("FormPanel.") + name() + QLatin1Char('.');
    return {sheet + QStringLiteral("PanelGridRole.<P>.Height"),
            sheet + QStringLiteral("PanelGridOper.<P>.Height")};
}

void RolesSheet::setLabels() {
    const app::Texts& t = context().texts();
    if (browse::GridColumn* c = GridRole->columnByField(QStringLiteral("Name_Role")))
        c->setTitle(t.text(QStringLiteral("TNS_ROLE")));
    if (browse::GridColumn* c = GridOper->columnByField(QStringLiteral("Name_Target")))
        c->setTitle(t.text(QStringLiteral("TNS_ITEM")));
    for (const Right& r : kRights)
        if (browse::GridColumn* c = GridOper->columnByField(QString::fromLatin1(r.field)))
            c->setTitle(t.text(QString::fromLatin1(r.titleKey)));
    GridOper->setToolTip(t.text(QStringLiteral("TNS_DBL_CLICK_TO_CHANGE")));
}

bool RolesSheet::operFocused() const {
    // Compares the grid that owns the focused widget, so the focus inside one of the grid's cells
    // still counts as the grid's.
    return GridOper && browse::TZarnDBGrid::gridOf(QApplication::focusWidget()) == GridOper;
}

data::Dataset* RolesSheet::editDataset() const {
    return operFocused() ? nullptr : dsRole;
}

void RolesSheet::activate() {
    jet::Connection* c = context().connection();
    // The connection is handed to all three datasets even when they stay closed, so a later open
    // uses the current connection.
    for (data::Dataset* d : {dsRole, dsRoleOperView, dsOper})
        d->setConnection(c);
    // Nothing here asks the rights handler: without every right nothing is opened.
    if (!c || context().session().AccessCode != QLatin1String(db::rights::kAll.data()))
        return;
    dsRole->open();
    // dsOper is not opened here; GridOperDblClick opens and closes it for each change.
    dsRoleOperView->open();
}

void RolesSheet::deactivate() {
    // A pending role edit is posted first, then the datasets close from the last detail back to
    // the master dsRole.
    if (dsRole->isEditing())
        browse::guarded([this] { dsRole->post(); });
    dsOper->close();
    dsRoleOperView->close();
    dsRole->close();
}

void RolesSheet::connectionClosing() {
    // Each dataset is closed before its connection is detached, detail first, so none keeps a
    // connection that is closing.
    for (data::Dataset* d : {dsOper, dsRoleOperView, dsRole}) {
        d->close();
        d->setConnection(nullptr);
    }
}

// Only the connection is restored here; the datasets stay closed until activate opens them.
void RolesSheet::connectionReopened() {
    for (data::Dataset* d : {dsRole, dsRoleOperView, dsOper})
        d->setConnection(context().connection());
}

void RolesSheet::rolePosted() {
    db::SqlRunner* r = context().runner();
    // Without a runner, the seeding, the reload and the lookup refresh are all skipped.
    if (!r)
        return;
    // The seed covers only roles with no rights rows, so a newly posted role gets one READ row per
    // area, and a renamed role, which already has rows, gets nothing.
    r->execChecked(kSeedRights);
    if (dsRoleOperView->isActive())
        data::ReopenKeepPosition(*dsRoleOperView);
    context().RefreshLookups();
}

void RolesSheet::roleDeleting() {
    db::SqlRunner* r = context().runner();
    // Throwing Abort cancels the deletion; without a runner the references cannot be checked, so
    // nothing is deleted.
    if (!r)
        throw data::Abort{};
    const db::RefChecks refs(*r, context().texts());
    // Any non-empty text from RefsOfRole means users still hold the role; the warning shows that
    // text.
    const QString users = refs.RefsOfRole(dsRole->field("ID_Role").asInteger());
    if (!users.isEmpty()) {
        context().messages().warning(refs.warningText(users));
        throw data::Abort{};
    }
}

void RolesSheet::roleDeleted() {
    if (db::SqlRunner* r = context().runner())
        r->execChecked(kClearRights);
    context().RefreshLookups();
}

void RolesSheet::GridOperDblClick(const QString& fieldName) {
    const Right* right = nullptr;
    // Finds the right whose field is the clicked one; if none matches, or the view is closed or
    // empty, the click is ignored.
    for (const Right& r : kRights)
        if (fieldName == QLatin1String(r.field))
            right = &r;
    if (!right || !dsRoleOperView->isActive() || dsRoleOperView->isEmpty())
        return;
    // dsOper's :ID_Oper comes from the current rights row, so it loads just that Oper record; an
    // empty result is closed and ignored.
    dsOper->open();
    if (dsOper->isEmpty()) {
        dsOper->close();
        return;
    }
    const std::string code = dsOper->field("CodeOper").asString().toStdString();
    dsOper->edit();
    // toggleLetter sets or clears right->letter at right->position of the current code; the Edit
    // right, for instance, works on position 2.
    dsOper->field("CodeOper")
        .setAsString(
            QString::fromStdString(db::rights::toggleLetter(code, right->letter, right->position)));
    dsOper->post();
    dsOper->close();
    // Reloading the view on the same row makes the grid show the changed letter.
    data::ReopenKeepPosition(*dsRoleOperView);
}

std::unique_ptr<app::Sheet> makeRolesSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<RolesSheet>(context, page);
}

}  // namespace security
