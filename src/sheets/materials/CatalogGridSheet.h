#pragma once

#include <functional>
#include <memory>

#include "app/Sheet.h"
#include "data/Bookmark.h"

namespace browse {
class TZarnDBGrid;
}
namespace data {
class TZarnADODataSet;
}

namespace sheets {

// A catalogue of one name per row, edited in its grid (makers, supply states): the
// lists that offer it are refreshed after each post and delete; a row that others
// refer to is not deleted (the warning lists the references).
struct CatalogGrid {
    QString datasetName;  // "dsMaker"
    QString statement;
    QString table;
    QString keyField;
    QString nameField;
    QString gridPanelName;
    QString gridName;
    std::function<QString(std::int64_t key)> refs;
};

class CatalogGridSheet : public app::Sheet {
    Q_OBJECT
public:
    CatalogGridSheet(app::SheetContext& context, QWidget* page, CatalogGrid kind);
    ~CatalogGridSheet() override;

    void activate() override;
    void deactivate() override;
    data::Dataset* view() const override;
    browse::TZarnDBGrid* grid() const override { return grid_; }
    QWidget* gridPanel() const override { return gridPanel_; }
    data::Dataset* editDataset() const override;
    void Insert() override;
    QStringList layoutPaths() const override;
    void connectionClosing() override;
    void connectionReopened() override;

    data::TZarnADODataSet* dataset() const { return ds_; }

private:
    CatalogGrid kind_;
    data::TZarnADODataSet* ds_ = nullptr;
    browse::TZarnDBGrid* grid_ = nullptr;
    QWidget* gridPanel_ = nullptr;
    data::Bookmark bookmark_;
};

std::unique_ptr<app::Sheet> makeMakerSheet(app::SheetContext& context, QWidget* page);
std::unique_ptr<app::Sheet> makeSupplyStateSheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
