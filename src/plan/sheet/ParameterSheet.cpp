/*
 * Shows the parameters and their dimensions as two editable grids in a vertical splitter. Both
 * grids run on one ParameterData that build makes on first use. The grid the user last entered
 * decides which dataset Insert and Delete work on. While the sheet is shown, the dimension list is
 * a detail of the current parameter. Hiding the sheet stores the panel heights and the parameter
 * bookmark, closes the data and brings back the full list. Posting either kind of row, or deleting
 * a dimension, refreshes the lookup lists that offer them.
 */
#include "plan/sheet/ParameterSheet.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "app/Messages.h"
#include "app/SheetContext.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "browse/DatasetGridSource.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "plan/Parameters.h"

namespace plan {

ParameterSheet::ParameterSheet(app::SheetContext& context, QWidget* page)
    : app::Sheet(context, page) {}

ParameterSheet::~ParameterSheet() {
    // The splitter, with its grids and their dataset sources, is deleted here, before data_ is
    // destroyed with the members. The QPointer is null if the page has already deleted it.
    delete splitter_.data();
}

void ParameterSheet::build() {
    // Built once. Without a runner nothing is made, and the getters return null.
    if (data_ || !context().runner()) {
        return;
    }
    data_ = std::make_unique<ParameterData>(*context().runner(), context().texts());
    context().guard(data_->dsParameter);
    context().guard(data_->dsDimention);
    // A parameter or dimension renamed, added or removed: the lists that offer them.
    auto refresh = [this](data::Dataset&) { this->context().RefreshLookups(); };
    data_->dsParameter.events.afterPost = refresh;
    data_->dsDimention.events.afterPost = refresh;
    data_->dsDimention.events.afterDelete = refresh;

    auto* layout = page()->layout() ? page()->layout() : new QVBoxLayout(page());
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Vertical, page());
    splitter_->setObjectName(QStringLiteral("SplitterParameter"));
    // Makes one panel holding a grid bound to ds, with a single column under its translated title.
    // It returns both widgets so each can be kept in its member.
    auto panel = [&](const char* panelName, const char* gridName, data::Dataset& ds,
                     const char* field, const char* titleKey) {
        auto* p = new QWidget(splitter_);
        p->setObjectName(QString::fromLatin1(panelName));
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        auto* g = new browse::TZarnDBGrid(p);
        g->setObjectName(QString::fromLatin1(gridName));
        g->addColumn(QString::fromLatin1(field),
                     context().texts().text(QString::fromLatin1(titleKey)));
        g->setAutoFitColWidths(true);
        g->setReadOnly(false);
        g->setConfirmDelete(true);
        g->setSource(new browse::DatasetGridSource(&ds, g));
        l->addWidget(g);
        splitter_->addWidget(p);
        // Entering a grid records which dataset Insert and Delete work on.
        connect(g, &browse::TZarnDBGrid::gridEntered, this, [this, g] { focusGrid(g); });
        return std::pair{p, g};
    };
    std::tie(PanelGridParameter, GridParameter) =
        panel("PanelGridParameter", "GridParameter", data_->dsParameter, "Name_Parameter",
              "TNS_PARAMETER");
    std::tie(PanelGridDimention, GridDimention) =
        panel("PanelGridDimention", "GridDimention", data_->dsDimention, "Name_Dimention",
              "TNS_DIMENTION");
    for (browse::TZarnDBGrid* g : {GridParameter, GridDimention}) {
        const bool parameter = g == GridParameter;
        // The grid's own Ctrl+Delete asks the same question as the Delete
        // command and deletes the same way; the grid itself deletes nothing.
        g->askDelete = [this, parameter](const QString& question) {
            if (this->context().messages().question(question)) {
                browse::guarded([&] { removeCurrent(parameter); });
            }
            return false;
        };
    }
    // With equal stretch, the two panels share any extra height evenly.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_);
}

QString ParameterSheet::heightPath(const QWidget* panel) const {
    // For example, FormPanel.TabSheetParameter.PanelGridParameter.<P>.Height.
    return QStringLiteral("FormPanel.TabSheetParameter.") + panel->objectName() +
           QStringLiteral(".<P>.Height");
}

void ParameterSheet::activate() {
    build();
    if (!data_) {
        return;
    }
    // The dimensions of the current parameter only, while this sheet is shown.
    data_->setDimentionDetail(true);
    data_->open();
    // The bookmark is used only while it still names a row.
    if (!bookmark_.isNull() && data_->dsParameter.bookmarkValid(bookmark_)) {
        data_->dsParameter.gotoBookmark(bookmark_);
    }
    // Each activation starts with the parameter grid as the target of Insert and Delete.
    dimentionsCurrent_ = false;
    const auto top = context().layoutValue(heightPath(PanelGridParameter));
    const auto bottom = context().layoutValue(heightPath(PanelGridDimention));
    // Saved heights are applied only when both exist and are positive. Otherwise the splitter
    // keeps its even split.
    if (top && bottom && top->toInt() > 0 && bottom->toInt() > 0) {
        splitter_->setSizes({top->toInt(), bottom->toInt()});
    }
    shown_ = true;
}

void ParameterSheet::deactivate() {
    if (!data_ || !shown_) {
        return;
    }
    shown_ = false;
    context().setLayoutValue(heightPath(PanelGridParameter),
                             QString::number(PanelGridParameter->height()));
    context().setLayoutValue(heightPath(PanelGridDimention),
                             QString::number(PanelGridDimention->height()));
    if (data_->dsParameter.isActive()) {
        // Pending edits are settled, dimensions first, before the parameter bookmark is taken.
        data_->dsDimention.checkBrowseMode();
        data_->dsParameter.checkBrowseMode();
        bookmark_ = data_->dsParameter.bookmark();
    }
    data_->close();
    // The full list of dimensions again once the sheet is hidden.
    data_->setDimentionDetail(false);
}

// The window asks for the sheet's view before the first activation: the
// datasets and grids are made then, once the database is open.
void ParameterSheet::ensureBuilt() const {
    // The const_cast lets const getters build on demand.
    const_cast<ParameterSheet*>(this)->build();
}

browse::TZarnDBGrid* ParameterSheet::grid() const {
    ensureBuilt();
    return GridParameter;
}

data::Dataset* ParameterSheet::view() const {
    ensureBuilt();
    return data_ ? &data_->dsParameter : nullptr;
}

data::Dataset* ParameterSheet::editDataset() const {
    ensureBuilt();
    if (!data_) {
        return nullptr;
    }
    // The static_cast gives both branches of the conditional one type.
    return dimentionsCurrent_ ? static_cast<data::Dataset*>(&data_->dsDimention)
                              : &data_->dsParameter;
}

void ParameterSheet::focusGrid(browse::TZarnDBGrid* grid) {
    dimentionsCurrent_ = grid == GridDimention;
}

void ParameterSheet::Insert() {
    // Works on the dataset of the grid last entered, and the focus then moves to that grid.
    data::Dataset* d = editDataset();
    if (!d || !d->isActive()) {
        return;
    }
    // Named and posted at once (a new dimension takes the current parameter).
    d->insert();
    (dimentionsCurrent_ ? GridDimention : GridParameter)->setFocus(Qt::OtherFocusReason);
}

void ParameterSheet::Delete() {
    data::Dataset* d = editDataset();
    if (!d || !d->isActive() || d->isEmpty()) {
        return;
    }
    const QString key = QStringLiteral("TNS_DELETE_RECORD_QUESTION");
    // The question is asked here, so removeCurrent itself never asks.
    if (!context().messages().question(context().texts().text(key))) {
        return;
    }
    // parameter is true unless the dimension grid is the current one.
    removeCurrent(!dimentionsCurrent_);
}

// Parameters are removed through deleteParameter, and dimensions by deleting the current row.
// Returns false with no data, or with a closed or empty dimension list.
bool ParameterSheet::removeCurrent(bool parameter) {
    if (!data_) {
        return false;
    }
    if (parameter) {
        return data_->deleteParameter();
    }
    data::Dataset& d = data_->dsDimention;
    return d.isActive() && !d.isEmpty() && d.deleteRecord();
}

QStringList ParameterSheet::layoutPaths() const {
    return app::sheetLayoutPaths("TabSheetParameter");
}

void ParameterSheet::connectionClosing() {
    deactivate();
    delete splitter_.data();
    splitter_ = nullptr;
    // The grids and panels went with the splitter, so their pointers are cleared. build can then
    // make everything again.
    GridParameter = GridDimention = nullptr;
    PanelGridParameter = PanelGridDimention = nullptr;
    data_.reset();
}

std::unique_ptr<app::Sheet> makeParameterSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<ParameterSheet>(context, page);
}

}  // namespace plan
