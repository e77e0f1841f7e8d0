#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBEdit;
class DBLookupComboBox;
}  // namespace browse

namespace sheets {

class RestHintFilter;

// The consumption of materials on the current object. The material box lists, per
// material and unit, what is left on the object (supplied minus consumed); choosing a
// row there fills the posting with that unit and the rest as quantity.
class RasMatSheet : public DatasetSheet {
    Q_OBJECT
public:
    RasMatSheet(app::SheetContext& context, QWidget* page);

    void activate() override;
    void deactivate() override;
    void connectionClosing() override;

    // dsLookupMaterialRestBeforeOpen and the reopen keeping its place: the statement is
    // set anew for the current object each time.
    void reopenRestList();
    // editRasMatMatCloseUp: the chosen row's unit and rest into the posting.
    void restChosen(bool accepted);

    browse::DBLookupComboBox* editRasMatMat = nullptr;
    browse::DBEdit* editRasMatComments = nullptr;
    data::TZarnADODataSet* dsLookupMaterialRest = nullptr;
    RestHintFilter* restHint = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
    void formLeft() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

std::unique_ptr<app::Sheet> makeRasMatSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
