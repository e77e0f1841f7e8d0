#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"

namespace sheets {

// The statuses of people (TabSheetPersonStatus): one column of names edited in the grid
// itself, no title row, no form. A saved status refreshes the lookup lists; a status
// that registered persons still have is not deleted.
class PersonStatusSheet : public DatasetSheet {
    Q_OBJECT
public:
    PersonStatusSheet(app::SheetContext& context, QWidget* page);

    void Insert() override;
    // The statuses' grid fits its one column to the width: nothing of it is kept.
    QStringList layoutPaths() const override { return {}; }

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;
};

RecordKind personStatusKind(app::SheetContext& context);
std::unique_ptr<app::Sheet> makePersonStatusSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
