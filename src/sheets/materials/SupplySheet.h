#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBNumberEdit;
}  // namespace browse

namespace sheets {

class RestHintFilter;

// The supplies of the current object: material, vendor, state, the dates of order,
// payment and receipt, the area, and the posting named after the material. A typed
// unknown material is made (name only); the glyph of the required quantity computes
// area times the material's rate.
class SupplySheet : public DatasetSheet {
    Q_OBJECT
public:
    SupplySheet(app::SheetContext& context, QWidget* page);

    void activate() override;
    void deactivate() override;

    // editSupplyRequiredEditButtons0Click: the recommended quantity into the posting's
    // Required; false when the area or the rate holds no number (the error box told).
    bool countRequired();

    browse::DBLookupComboBox* editSupplyMat = nullptr;
    browse::DBComboBox* editSupplyVendor = nullptr;
    browse::DBEdit* editSupplyConsumption = nullptr;
    browse::DBEdit* editSupplyS = nullptr;
    browse::DBNumberEdit* editSupplyRequired = nullptr;
    browse::DBLookupComboBox* editSupplyState = nullptr;
    browse::DBDateEdit* editSupplyAsk = nullptr;
    browse::DBDateEdit* editSupplyBuy = nullptr;
    browse::DBDateEdit* editSupplySet = nullptr;
    browse::DBEdit* editSupplyComments = nullptr;
    browse::DBNumberEdit* editSupplyPlan = nullptr;
    data::TZarnADODataSet* dsMaterial = nullptr;
    RestHintFilter* restHint = nullptr;
    data::TZarnADODataSet* dsSupplyState2 = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
};

std::unique_ptr<app::Sheet> makeSupplySheet(app::SheetContext& context, QWidget* page);

// The list of the material boxes of supplies and consumption (dsMaterial).
extern const char* const kMaterialListStatement;

// Opens the lists of a sheet with the connection of its context (errors leave a list
// closed), and closes them.
void openLists(app::SheetContext& context, std::initializer_list<data::TZarnADODataSet*> lists);
void closeLists(std::initializer_list<data::TZarnADODataSet*> lists);

// Chains a step after the shared after-post handler of a record sheet: the view is put
// back on the posted record first (a new one may not be the current row).
void afterSharedPost(DatasetSheet& sheet, std::function<void()> step);

}  // namespace sheets
