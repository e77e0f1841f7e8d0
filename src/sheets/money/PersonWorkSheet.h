#pragma once

#include <cstdint>
#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBEdit;
class DBNumberEdit;
class DBLookupComboBox;
}  // namespace browse

namespace sheets {

class PersonList;

// Parts of works given out to performers: the assignments of the current object, each
// with a posting of its own named after its work. A new assignment takes the object's
// first work; choosing another work sets the quantity to what is left of it and clears
// the sum; a work given from the works sheet passes on its quantities and price.
class PersonWorkSheet : public DatasetSheet {
    Q_OBJECT
public:
    PersonWorkSheet(app::SheetContext& context, QWidget* page);

    browse::DBLookupComboBox* editPersonWorkWork = nullptr;
    browse::DBLookupComboBox* editPersonWorkPerson = nullptr;
    browse::DBNumberEdit* editPersonWorkRequired = nullptr;
    browse::DBEdit* editPersonWorkComments = nullptr;
    browse::DBEdit* editPersonWorkName_PersonWork = nullptr;
    browse::DBNumberEdit* editPersonWorkPlan = nullptr;

    // The works of the assignment's object by name (the work box's list).
    data::TZarnADODataSet* dsWorkView2() const { return works_; }
    PersonList* personList() const { return persons_; }

    void activate() override;
    void deactivate() override;
    void connectionClosing() override;
    void Insert() override;

    // A new assignment of a work: its posting takes the work's amount, unit, price, plan,
    // estimate, currency, discount and mark-up (not its sum); the focus goes to the
    // performer.
    void giveWork(std::int64_t workId, std::int64_t workPostId);
    // editPersonWorkWorkChange: another work chosen in the box while the row is edited.
    void workChosen();

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;

private:
    // The work list follows the object of the current assignment (the current object
    // when the assignment names no work).
    void followWorkList(bool reopen = false);
    void nameAfterWork(data::Dataset& assignment);

    data::TZarnADODataSet* works_ = nullptr;
    data::DataSource* srcWorks_ = nullptr;
    PersonList* persons_ = nullptr;
    bool worksDetached_ = false;
    std::int64_t worksObject_ = -1;
};

std::unique_ptr<app::Sheet> makePersonWorkSheet(app::SheetContext& context, QWidget* page);

// GiveWork of the works sheet: the assignments sheet is shown with a new assignment of
// the work.
void giveWork(app::SheetContext& context, std::int64_t workId, std::int64_t workPostId);

}  // namespace sheets
