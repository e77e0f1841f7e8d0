#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace browse {
class DBEdit;
class DBDateEdit;
class DBNumberEdit;
}  // namespace browse

namespace sheets {

// The works of the current object: the grid over WorkView, the form area of the work
// (its posting's name, comment and amounts, its dates and crew figures), a new work
// with its posting, the copy of a work, the delete refused while assignments refer to
// the work, and the assignments renamed after the work when its form area is left.
class WorkSheet : public DatasetSheet {
    Q_OBJECT
public:
    WorkSheet(app::SheetContext& context, QWidget* page);

    browse::DBEdit* editWorkName = nullptr;
    browse::DBDateEdit* editWorkBegin = nullptr;
    browse::DBDateEdit* editWorkEnd = nullptr;
    browse::DBNumberEdit* editWorkPlan = nullptr;
    browse::DBNumberEdit* editWorkPersonH = nullptr;
    browse::DBNumberEdit* editWorkPersonU = nullptr;
    browse::DBEdit* editWorkComments = nullptr;
    browse::DBNumberEdit* editWorkRequired = nullptr;

    // The name of a new work: the text of "TNS_WORK_NEW", a blank, and the date and
    // time now in the user's short date and long time format.
    QString newWorkName() const;

    QStringList layoutPaths() const override;
    // btnPersonWork: the current work given out on the assignments sheet.
    void GiveWork() override;
    bool canGiveWork() const override;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
    void focusFirstField() override;
    void formLeft() override;
};

std::unique_ptr<app::Sheet> makeWorkSheet(app::SheetContext& context, QWidget* page);

// The kind's statements and names.
RecordKind workKind(app::SheetContext& context);

}  // namespace sheets
