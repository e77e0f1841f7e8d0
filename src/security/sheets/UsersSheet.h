#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

class QLineEdit;

namespace browse {
class DBEdit;
class DBLookupComboBox;
}  // namespace browse
namespace data {
class Dataset;
}

namespace security {

// The users (TabSheetUser): the grid over UserView, which masks the password, and the
// form of the user: name, role, login and a password box. The password is never read
// back: the box starts empty, and what is typed into it is stored as a hash when the
// form is left (an untouched box keeps the stored hash).
class UsersSheet : public sheets::DatasetSheet {
    Q_OBJECT
public:
    UsersSheet(app::SheetContext& context, QWidget* page);

    void activate() override;
    void deactivate() override;

    browse::DBEdit* editUserFIO = nullptr;
    browse::DBLookupComboBox* editUserRole = nullptr;
    browse::DBEdit* editUserLogin = nullptr;
    QLineEdit* editUserPassword = nullptr;
    // The roles of the drop-down (Roles by Name_Role).
    data::Dataset* dsRoles = nullptr;

    // Stores what was typed into the password box for the current user, if anything.
    void storePassword();

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
    void formLeft() override;
};

std::unique_ptr<app::Sheet> makeUsersSheet(app::SheetContext& context, QWidget* page);

sheets::RecordKind usersKind();

}  // namespace security
