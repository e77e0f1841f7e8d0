/*
 * Builds the users sheet on the shared DatasetSheet frame. usersKind describes the grid over
 * UserView and the single-row edit dataset on Users. The class adds a role drop-down fed by its
 * own Roles dataset, which is opened with the sheet and reloaded through the context's lookup
 * hook. The password box is bound to no field. storePassword writes a typed password for the
 * view's current user when the form is left or the sheet is deactivated, then clears the box;
 * moving to another user clears the box too, unless it has the focus.
 */
#include "security/sheets/UsersSheet.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/Security.h"

namespace security {

namespace {

struct Column {
    const char* field;
    const char* titleKey;
    int width;
};
// Grid columns, their title keys and widths; setLabels uses the same list to title both the view's
// fields and the grid's columns.
constexpr Column kColumns[] = {{"FIO", "TNS_FIO", 240},
                               {"Name_Role", "TNS_ROLE", 180},
                               {"Login", "TNS_LOGIN", 120},
                               {"Password", "TNS_PASSWORD", 120}};

}  // namespace

sheets::RecordKind usersKind() {
    sheets::RecordKind k;
    k.viewName = QStringLiteral("dsUserView");
    k.viewStatement = QStringLiteral("select * from UserView\r\nwhere 1=1\r\n;");
    k.objectBound = false;
    k.editName = QStringLiteral("dsUsers");
    // The stored hash is not among the fields: the form never shows nor writes it.
    k.editStatement =
        QStringLiteral("select ID_User, FIO, IRole, Login from Users\r\nwhere ID_User = :ID_User;");
    k.table = QStringLiteral("Users");
    k.keyField = QStringLiteral("ID_User");
    k.servesLookups = true;
    k.gridPanelName = QStringLiteral("PanelGridUser");
    k.gridName = QStringLiteral("GridUser");
    k.formName = QStringLiteral("ScrollBoxUserForm");
    k.gridLayoutPath = QStringLiteral("GridUser");  // the layout file keeps no panel height
    return k;
}

UsersSheet::UsersSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, usersKind()) {
    dsRoles = new data::Dataset(this);
    dsRoles->setObjectName(QStringLiteral("dsRoles"));
    dsRoles->setCommandText("select ID_Role, Name_Role from Roles order by Name_Role;");
    // A new user starts with the translated default name in FIO.
    editData()->events.onNewRecord = [this](data::Dataset& d) {
        d.field("FIO").setAsString(this->context().texts().text(QStringLiteral("TNS_NEW_USER")));
    };
    // Another user: the box starts empty again.
    connect(viewDataset(), &data::Dataset::currentChanged, this, [this](int) {
        // A box that has the focus is kept, so text being typed is not wiped by a cursor move.
        if (editUserPassword && !editUserPassword->hasFocus()) {
            editUserPassword->clear();
            // Resetting the modified flag makes storePassword find nothing to store.
            editUserPassword->setModified(false);
        }
    });
    // Registered as a lookup with the context; when it runs, it reloads the roles only if they are
    // open and keeps their position.
    context.addLookup([this] {
        if (dsRoles->isActive())
            data::ReopenKeepPosition(*dsRoles);
    });
    buildPage();
    // No posting here: the form takes the whole width.
    postSlot_->hide();
}

void UsersSheet::activate() {
    // The roles open before the frame activates, so the drop-down has its list when the form shows
    // its first user.
    dsRoles->setConnection(context().connection());
    if (context().connection())
        dsRoles->open();
    DatasetSheet::activate();
}

void UsersSheet::deactivate() {
    // Stored before the frame's deactivate: storePassword returns without storing once the view is
    // no longer active.
    storePassword();
    DatasetSheet::deactivate();
    dsRoles->close();
}

void UsersSheet::addColumns(browse::TZarnDBGrid& grid) {
    for (const Column& c : kColumns)
        grid.addColumn(QString::fromLatin1(c.field), QString(), c.width);
}

void UsersSheet::buildForm(QWidget* area) {
    auto* l = new QGridLayout(area);
    int row = 0;
    auto add = [&](QWidget* box, const char* boxName, const char* labelName) {
        box->setObjectName(QString::fromLatin1(boxName));
        auto* lab = new QLabel(area);
        lab->setObjectName(QString::fromLatin1(labelName));
        lab->setBuddy(box);
        l->addWidget(lab, row, 0);
        l->addWidget(box, row, 1);
        ++row;
    };
    editUserFIO = new browse::DBEdit(area);
    editUserFIO->bind(editSource(), QStringLiteral("FIO"));
    add(editUserFIO, "editUserFIO", "labUserFIO");
    editUserRole = new browse::DBLookupComboBox(area);
    editUserRole->bind(editSource(), QStringLiteral("IRole"));
    editUserRole->setListSource(new data::DataSource(dsRoles, this), QStringLiteral("ID_Role"),
                                QStringLiteral("Name_Role"));
    add(editUserRole, "editUserRole", "labUserRole");
    editUserLogin = new browse::DBEdit(area);
    editUserLogin->bind(editSource(), QStringLiteral("Login"));
    // Logins are limited to 8 characters in the box, passwords to 64.
    editUserLogin->lineEdit()->setMaxLength(8);
    add(editUserLogin, "editUserLogin", "labUserLogin");
    editUserPassword = new QLineEdit(area);
    editUserPassword->setEchoMode(QLineEdit::Password);
    editUserPassword->setMaxLength(64);
    add(editUserPassword, "editUserPassword", "labUserPassword");
    // The stretch row under the last field keeps the fields at the top, and column 1 takes the
    // extra width.
    l->setRowStretch(row, 1);
    l->setColumnStretch(1, 1);
}

void UsersSheet::setLabels() {
    const app::Texts& t = context().texts();
    for (const Column& c : kColumns) {
        const QString title = t.text(QString::fromLatin1(c.titleKey));
        // Each title goes both to the view's display label for the field and to the grid column,
        // if the grid has that column.
        viewDataset()->setDisplayLabel(c.field, title);
        if (browse::GridColumn* col = grid_->columnByField(QString::fromLatin1(c.field)))
            col->setTitle(title);
    }
    auto label = [&](const char* name, const char* key) {
        if (auto* l = page()->findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(t.text(QString::fromLatin1(key)));
    };
    label("labUserFIO", "TNS_FIO");
    label("labUserRole", "TNS_ROLE");
    label("labUserLogin", "TNS_LOGIN");
    label("labUserPassword", "TNS_PASSWORD");
}

void UsersSheet::focusFirstField() {
    editUserFIO->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void UsersSheet::formLeft() {
    storePassword();
}

void UsersSheet::storePassword() {
    // Only an edited box is stored; once it is edited, its text is passed on even if it has been
    // emptied.
    if (!editUserPassword || !editUserPassword->isModified())
        return;
    data::Dataset* v = viewDataset();
    db::SqlRunner* r = context().runner();
    const QString typed = editUserPassword->text();
    // The box is cleared before the checks, so a typed password is dropped when there is no runner
    // or no current user.
    editUserPassword->clear();
    editUserPassword->setModified(false);
    if (!r || !v->isActive() || v->isEmpty())
        return;
    // Keyed by the view's current ID_User, so the cursor must still be on the user the password
    // was typed for.
    db::security::setUserPassword(*r, v->field("ID_User").asInteger(), typed.toStdString());
    // The view reloads, keeping its position, so that its rows reflect the changed password.
    data::ReopenKeepPosition(*v);
}

std::unique_ptr<app::Sheet> makeUsersSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<UsersSheet>(context, page);
}

}  // namespace security
