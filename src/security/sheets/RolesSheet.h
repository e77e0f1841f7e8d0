#pragma once

#include <memory>

#include "app/Sheet.h"

namespace data {
class DataSource;
class Dataset;
}  // namespace data
namespace browse {
class DatasetGridSource;
class TZarnDBGrid;
}  // namespace browse

namespace security {

// The roles and their rights (TabSheetRoleOper): the roles edited in place in GridRole,
// and under it the rights of the role per area in GridOper, where a double click on a
// letter column gives or takes that right. Its datasets are not checked by the rights
// handler, so they are opened only when the sheet's code grants everything.
class RolesSheet : public app::Sheet {
    Q_OBJECT
public:
    RolesSheet(app::SheetContext& context, QWidget* page);
    ~RolesSheet() override;

    void activate() override;
    void deactivate() override;
    data::Dataset* view() const override { return dsRole; }
    browse::TZarnDBGrid* grid() const override { return GridRole; }
    QWidget* gridPanel() const override { return gridPanel_; }
    // Insert and Delete work on the roles, and not while the rights grid has the focus.
    data::Dataset* editDataset() const override;
    QStringList layoutPaths() const override;
    void connectionClosing() override;
    void connectionReopened() override;

    // The double click on a cell of the rights grid (the column of that field).
    void GridOperDblClick(const QString& fieldName);

    data::Dataset* dsRole = nullptr;
    data::Dataset* dsRoleOperView = nullptr;
    data::Dataset* dsOper = nullptr;
    browse::TZarnDBGrid* GridRole = nullptr;
    browse::TZarnDBGrid* GridOper = nullptr;
    // The area name of the rights grid's row while it had the focus.
    QString keptArea;

private:
    void buildPage();
    void setLabels();
    void rolePosted();
    void roleDeleting();
    void roleDeleted();
    bool operFocused() const;

    QWidget* gridPanel_ = nullptr;
    data::DataSource* srcRole_ = nullptr;
    data::DataSource* srcRoleOperView_ = nullptr;
};

std::unique_ptr<app::Sheet> makeRolesSheet(app::SheetContext& context, QWidget* page);

}  // namespace security
