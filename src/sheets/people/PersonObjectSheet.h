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

// The persons on the current object (TabSheetPersonObject): a registered person with
// the rate on the object held as a posting. A new person gets a confirmed, active rate
// posting named after "TNS_NEWPAY" and the date and the person registered last, and is
// saved at once; the person box creates a register entry from a typed name; a person
// that payments, assignments, timesheet days or devices refer to is not deleted, else
// its rate posting goes with it.
class PersonObjectSheet : public DatasetSheet {
    Q_OBJECT
public:
    PersonObjectSheet(app::SheetContext& context, QWidget* page);
    ~PersonObjectSheet() override;

    void activate() override;
    void deactivate() override;
    // btnDebts: the current person's account lines on all objects.
    void Debts() override;
    PersonDebts* debts = nullptr;

    browse::DBLookupComboBox* editPersonObjectFIO = nullptr;
    browse::DBEdit* editPersonObjectPersonStatus = nullptr;
    browse::DBComboBox* editPersonObjectName_Post = nullptr;
    browse::DBEdit* editPersonObjectComments = nullptr;
    // The register with names and statuses, the list of editPersonObjectFIO.
    data::TZarnADODataSet* dsPersonListLookup = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;

private:
    void fillPayKinds();
    // Mouse release over the grid: the marked rows' ID_Person into SelectedKeys.
    void captureSelection();
};

RecordKind personObjectKind(app::SheetContext& context);
std::unique_ptr<app::Sheet> makePersonObjectSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
