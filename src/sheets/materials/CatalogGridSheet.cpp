/*
 * Implements a sheet for a catalogue table edited in a one-column grid, configured entirely by a
 * CatalogGrid. The constructor builds the dataset from that value, hooks the post and delete
 * events so that lookups refresh and referenced rows stay, and builds the grid panel on the page.
 * activate and deactivate open and close the dataset and keep the current row by bookmark between
 * them; the connection hooks detach the dataset and attach it again. The two factories differ only
 * in the CatalogGrid values they pass.
 */
#include "sheets/materials/CatalogGridSheet.h"

#include <QVBoxLayout>

#include "app/Messages.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DatasetGridSource.h"
#include "browse/ZarnDBGrid.h"
#include "data/Errors.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"

namespace sheets {

CatalogGridSheet::CatalogGridSheet(app::SheetContext& context, QWidget* page, CatalogGrid kind)
    : Sheet(context, page), kind_(std::move(kind)) {
    // Parented to the sheet, so it is deleted with the sheet.
    ds_ = new data::TZarnADODataSet(this);
    ds_->setObjectName(kind_.datasetName);
    ds_->setCommandText(kind_.statement);
    ds_->setUpdateTable(kind_.table.toStdString());
    ds_->setKeyFields(kind_.keyField.toStdString());
    context.guard(*ds_);
    auto& ev = ds_->events;
    // AfterPost: the lists that offer the catalogue read it again.
    ev.afterPost = [this](data::Dataset&) { this->context().RefreshLookups(); };
    ev.afterDelete = [this](data::Dataset&) { this->context().RefreshLookups(); };
    // BeforeDelete: refused while other rows refer to this one.
    ev.beforeDelete = [this](data::Dataset&) {
        db::SqlRunner* r = this->context().runner();
        if (!r)
            throw data::Abort{};
        // The key is read from the current row, which is the row being deleted.
        const QString refs = kind_.refs
                                 ? kind_.refs(ds_->field(kind_.keyField.toStdString()).asInteger())
                                 : QString();
        if (!refs.isEmpty()) {
            this->context().messages().warning(
                db::RefChecks(*r, this->context().texts()).warningText(refs));
            throw data::Abort{};
        }
    };

    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    gridPanel_ = new QWidget(page);
    gridPanel_->setObjectName(kind_.gridPanelName);
    auto* l = new QVBoxLayout(gridPanel_);
    l->setContentsMargins(0, 0, 0, 0);
    grid_ = new browse::TZarnDBGrid(gridPanel_);
    grid_->setObjectName(kind_.gridName);
    // Only the name field is shown, and because the grid is not read-only it is edited in place.
    grid_->addColumn(kind_.nameField);
    grid_->setTitlesVisible(false);
    grid_->setAutoFitColWidths(true);
    grid_->setReadOnly(false);
    grid_->setSource(new browse::DatasetGridSource(ds_, grid_));
    l->addWidget(grid_);
    outer->addWidget(gridPanel_);
    // The layout file keeps nothing of these grids: their one column fits its width.
}

// The panel belongs to the page, not to the sheet, so it is deleted here; the grid and its source
// are its children and go with it.
CatalogGridSheet::~CatalogGridSheet() {
    delete gridPanel_;
}

// The view and the edit dataset are the same object, so the rows edited in the grid are the rows
// shown.
data::Dataset* CatalogGridSheet::view() const {
    return ds_;
}

data::Dataset* CatalogGridSheet::editDataset() const {
    return ds_;
}

void CatalogGridSheet::activate() {
    // The connection is set even when it is null; without a connection the dataset stays closed.
    ds_->setConnection(context().connection());
    if (!context().connection())
        return;
    // A failure to open is swallowed, which leaves the grid empty.
    try {
        ds_->open();
        // The row saved by the last deactivate is restored only if a bookmark was taken and it
        // still names a row.
        if (!bookmark_.isNull() && ds_->bookmarkValid(bookmark_))
            ds_->gotoBookmark(bookmark_);
    } catch (...) {
    }
}

void CatalogGridSheet::deactivate() {
    // A closed dataset keeps the bookmark saved earlier.
    if (!ds_->isActive())
        return;
    bookmark_ = ds_->bookmark();
    // A name typed and not yet posted is kept.
    ds_->checkBrowseMode();
    ds_->close();
}

void CatalogGridSheet::Insert() {
    if (!ds_->isActive())
        return;
    // Focus moves to the grid only when append succeeds.
    if (ds_->append())
        grid_->setFocus(Qt::OtherFocusReason);
}

QStringList CatalogGridSheet::layoutPaths() const {
    return {};
}

void CatalogGridSheet::connectionClosing() {
    // The dataset is closed before its connection is removed.
    ds_->close();
    ds_->setConnection(nullptr);
}

void CatalogGridSheet::connectionReopened() {
    ds_->setConnection(context().connection());
}

std::unique_ptr<app::Sheet> makeMakerSheet(app::SheetContext& context, QWidget* page) {
    CatalogGrid k;
    k.datasetName = QStringLiteral("dsMaker");
    k.statement = QStringLiteral("select  *  from Makers\r\nwhere\r\n1=1;");
    k.table = QStringLiteral("Makers");
    k.keyField = QStringLiteral("ID_Maker");
    k.nameField = QStringLiteral("Name_Maker");
    k.gridPanelName = QStringLiteral("PanelGridMaker");
    k.gridName = QStringLiteral("GridMaker");
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfMaker(key) : QString();
    };
    return std::make_unique<CatalogGridSheet>(context, page, std::move(k));
}

std::unique_ptr<app::Sheet> makeSupplyStateSheet(app::SheetContext& context, QWidget* page) {
    CatalogGrid k;
    k.datasetName = QStringLiteral("dsSupplyState");
    // Supply states are listed by name; makers come in the query's own order.
    k.statement = QStringLiteral("select * from SupplyState\r\norder by Name_SupplyState;");
    k.table = QStringLiteral("SupplyState");
    k.keyField = QStringLiteral("ID_SupplyState");
    k.nameField = QStringLiteral("Name_SupplyState");
    k.gridPanelName = QStringLiteral("PanelGridSupplyState");
    k.gridName = QStringLiteral("GridSupplyState");
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfSupplyState(key) : QString();
    };
    return std::make_unique<CatalogGridSheet>(context, page, std::move(k));
}

}  // namespace sheets
