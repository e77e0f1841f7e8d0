/*
 * Builds the read-only summary sheets from a PivotDef chosen by kind. pivotKind turns the
 * definition into a record kind with only view, grid and form names. The constructor builds the
 * page and hides the lower pane of the splitter. addColumns and setLabels walk the definition's
 * columns in order. Footer texts come from pivotFooterText over the open view and are redrawn
 * whenever the view's rows are reset.
 */
#include "summary/sheets/PivotSheet.h"

#include <QSplitter>

#include "app/SheetContext.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"

namespace summary {

namespace {

sheets::RecordKind pivotKind(const PivotDef& def) {
    sheets::RecordKind k;
    k.viewName = QString::fromLatin1(def.datasetName);
    k.viewStatement = pivotStatement(def);
    // Read only: no edit dataset, no table, no posting.
    k.gridPanelName = QStringLiteral("Panel") + QString::fromLatin1(def.gridName);
    k.gridName = QString::fromLatin1(def.gridName);
    k.formName = QStringLiteral("ScrollBox") + QString::fromLatin1(def.gridName);
    // The layout store keeps the grid straight under the sheet.
    k.gridLayoutPath = QString::fromLatin1(def.gridName);
    return k;
}

}  // namespace

// def_ is a reference, so it refers to the definition that pivotDef returns for this kind.
PivotSheet::PivotSheet(app::SheetContext& context, QWidget* page, PivotKind kind)
    : DatasetSheet(context, page, pivotKind(pivotDef(kind))), def_(pivotDef(kind)) {
    buildPage();
    // Nothing below the grid: the splitter keeps only the grid panel.
    if (splitter_ && splitter_->count() > 1)
        splitter_->widget(1)->hide();
}

void PivotSheet::addColumns(browse::TZarnDBGrid& grid) {
    // Columns are added in the definition's order, each by its field, and hidden when the
    // definition says so.
    for (const PivotColumn& c : def_.columns) {
        browse::GridColumn* col = grid.addColumn(QString::fromLatin1(c.field));
        col->setVisible(!c.hidden);
    }
    // Without row marks the cell-draw hook is cleared, leaving plain cells.
    if (!def_.rowMarks)
        grid.drawColumnCell = nullptr;
    grid.setFooterRowCount(kPivotFooterRows);
    // The footer callback reads the view each time the grid asks, for each column and footer row.
    grid.footerText = [this](const browse::GridColumn& column, int row) -> std::optional<QString> {
        return pivotFooterText(def_, *viewDataset(), column.fieldName().toStdString(), row,
                               context().texts());
    };
    // The grid is the receiver, so this connection ends with the grid.
    connect(viewDataset(), &data::Dataset::rowsReset, &grid, [g = &grid] { g->updateFooter(); });
}

void PivotSheet::buildForm(QWidget*) {}

QStringList PivotSheet::layoutPaths() const {
    return app::sheetLayoutPaths(name().toLatin1().constData());
}

void PivotSheet::setLabels() {
    const app::Texts& t = context().texts();
    // Each column's title goes both to the view's display label and to the grid column found by
    // its field.
    for (const PivotColumn& c : def_.columns) {
        const QString title = pivotColumnTitle(c, t);
        viewDataset()->setDisplayLabel(c.field, title);
        if (browse::GridColumn* col = grid_->columnByField(QString::fromLatin1(c.field)))
            col->setTitle(title);
    }
}

std::unique_ptr<app::Sheet> makePivotWorkSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PivotSheet>(context, page, PivotKind::Work);
}

std::unique_ptr<app::Sheet> makePivotMaterialSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PivotSheet>(context, page, PivotKind::Material);
}

std::unique_ptr<app::Sheet> makeBalanceSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PivotSheet>(context, page, PivotKind::Balance);
}

}  // namespace summary
