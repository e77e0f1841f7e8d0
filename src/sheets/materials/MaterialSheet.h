#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBEdit;
class DBLookupComboBox;
}  // namespace browse

namespace sheets {

// The materials catalogue, shared by all objects: name, mark, consumption rate,
// maker, shelf and service life. A new material is named "TNS_MATERIAL_NEW"; a maker
// typed in its box is made; leaving the form renames every supply and consumption
// posting of the material; a material that postings refer to is not deleted.
class MaterialSheet : public DatasetSheet {
    Q_OBJECT
public:
    MaterialSheet(app::SheetContext& context, QWidget* page);

    void activate() override;
    void deactivate() override;

    browse::DBEdit* editMaterialName = nullptr;
    browse::DBEdit* editMaterialMark = nullptr;
    browse::DBEdit* editMaterialConsumption = nullptr;
    browse::DBLookupComboBox* editMaterialMaker = nullptr;
    browse::DBEdit* editMaterialSrokGod = nullptr;
    browse::DBEdit* editMaterialSrokSlu = nullptr;
    browse::DBEdit* editMaterialComments = nullptr;
    data::TZarnADODataSet* dsMaker2 = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
    void formLeft() override;
};

std::unique_ptr<app::Sheet> makeMaterialSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
