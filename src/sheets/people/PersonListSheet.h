#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBComboBox;
class DBEdit;
class DBLookupComboBox;
}  // namespace browse

namespace sheets {

class PersonDebts;

// The register of people (TabSheetPersonList): every registered person with name,
// status, address, phone and notes. A new person is named after "TNS_NEWPERSON" and the
// date and saved at once; the status box creates a status from a typed name; a person
// that persons on objects still refer to is not deleted.
class PersonListSheet : public DatasetSheet {
    Q_OBJECT
public:
    PersonListSheet(app::SheetContext& context, QWidget* page);
    ~PersonListSheet() override;

    void activate() override;
    void deactivate() override;
    // btnDebts: the current person's account lines on all objects.
    void Debts() override;
    PersonDebts* debts = nullptr;

    // The name of a new registered person: "TNS_NEWPERSON", a blank, today's short date.
    QString newPersonName() const;

    browse::DBComboBox* editPersonFIO = nullptr;
    browse::DBEdit* editPersonAddress = nullptr;
    browse::DBEdit* editPersonPhone = nullptr;
    browse::DBEdit* editPersonComments = nullptr;
    browse::DBLookupComboBox* editPersonStatus = nullptr;
    // The statuses by name, the list of editPersonStatus.
    data::TZarnADODataSet* dsPersonStatusList = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;

private:
    void fillNames();
};

RecordKind personListKind(app::SheetContext& context);
std::unique_ptr<app::Sheet> makePersonListSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
