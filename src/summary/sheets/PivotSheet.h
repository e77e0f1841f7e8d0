#pragma once

#include <memory>

#include "sheets/frame/DatasetSheet.h"
#include "summary/PivotDefs.h"

namespace summary {

// A read-only summary of the current object (works pivot, materials pivot, balance):
// the grid over its view with two-level titles and three footer rows per currency;
// no form area, no posting editor, no insert, copy or delete.
class PivotSheet : public sheets::DatasetSheet {
    Q_OBJECT
public:
    PivotSheet(app::SheetContext& context, QWidget* page, PivotKind kind);

    const PivotDef& def() const { return def_; }

    void Insert() override {}
    void Delete() override {}
    void Same() override {}
    bool canSame() const override { return false; }
    QStringList layoutPaths() const override;

protected:
    void addColumns(browse::TZarnDBGrid& grid) override;
    void buildForm(QWidget* area) override;
    void setLabels() override;

private:
    const PivotDef& def_;
};

std::unique_ptr<app::Sheet> makePivotWorkSheet(app::SheetContext& context, QWidget* page);
std::unique_ptr<app::Sheet> makePivotMaterialSheet(app::SheetContext& context, QWidget* page);
std::unique_ptr<app::Sheet> makeBalanceSheet(app::SheetContext& context, QWidget* page);

}  // namespace summary
