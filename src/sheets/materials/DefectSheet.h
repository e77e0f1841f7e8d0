#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBDateEdit;
class DBEdit;
}  // namespace browse

namespace sheets {

// The defect log of the current object: when a defect appeared, what it is, its cause
// and what was done. No posting. A new defect is dated now (date and time); the copy
// ("Same", only while nothing is being edited) is dated today without a time.
class DefectSheet : public DatasetSheet {
    Q_OBJECT
public:
    DefectSheet(app::SheetContext& context, QWidget* page);

    browse::DBDateEdit* editDefectDate = nullptr;
    browse::DBEdit* editDefectName = nullptr;
    browse::DBEdit* editDefectCase = nullptr;
    browse::DBEdit* editDefectAction = nullptr;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
};

std::unique_ptr<app::Sheet> makeDefectSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
