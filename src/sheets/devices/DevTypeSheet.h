#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBEdit;
class DBLookupComboBox;
class DBNumberEdit;
}  // namespace browse

namespace sheets {

// The device types: type, mark, maker, service life and notes. A new type is named
// "TNS_TYPE_NEW"; a typed maker is made; leaving the form renames the postings of the
// type's devices (their uses keep theirs until posted); a type in use is not deleted.
class DevTypeSheet : public DatasetSheet {
    Q_OBJECT
public:
    DevTypeSheet(app::SheetContext& context, QWidget* page);

    void activate() override;
    void deactivate() override;

    browse::DBEdit* editDevTypeMark = nullptr;
    browse::DBLookupComboBox* editDevTypeMaker = nullptr;
    browse::DBNumberEdit* editDevTypeSrok = nullptr;
    browse::DBEdit* editDevTypeComments = nullptr;
    browse::DBEdit* editDevTypeType = nullptr;
    data::TZarnADODataSet* dsMaker2 = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
    void formLeft() override;
};

std::unique_ptr<app::Sheet> makeDevTypeSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
