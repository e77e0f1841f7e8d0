/*
 * Builds the record kind and the sheet for people's statuses. The view lists PersonStatus ordered
 * by name, and the edit query reads one row by ID_PersonStatus. A reference check reports what
 * still refers to a status before it is deleted. The sheet edits names directly in its grid, hides
 * the form area, and refreshes every lookup list through the context after each post to the view.
 */
#include "sheets/people/PersonStatusSheet.h"

#include <QScrollArea>

#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/ZarnDBGrid.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"

namespace sheets {

RecordKind personStatusKind(app::SheetContext& context) {
    RecordKind k;
    k.viewName = QStringLiteral("dsPersonStatus");
    k.viewStatement = QStringLiteral("select * from PersonStatus\r\norder by Name_PersonStatus;");
    k.objectBound = false;
    k.editName = QStringLiteral("dsPersonStatusEdit");
    k.editStatement = QStringLiteral(
        "select  *  from [PersonStatus]\r\nwhere ID_PersonStatus = :ID_PersonStatus;");
    k.table = QStringLiteral("PersonStatus");
    k.keyField = QStringLiteral("ID_PersonStatus");
    // The lambda holds context by reference, so the kind must not outlive the context. Without a
    // runner it returns an empty string instead of running the check.
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfPersonStatus(key) : QString();
    };
    k.servesLookups = true;
    k.gridPanelName = QStringLiteral("PanelGridPersonStatus");
    k.gridName = QStringLiteral("GridPersonStatus");
    k.formName = QStringLiteral("ScrollBoxPersonStatusForm");
    return k;
}

PersonStatusSheet::PersonStatusSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, personStatusKind(context)) {
    // The grid writes the names into the table the view reads; each saved name
    // refreshes the lists that show statuses.
    viewDataset()->setUpdateTable("PersonStatus");
    // The view is the grid's own dataset here, so its posts are the saved names.
    viewDataset()->events.afterPost = [this](data::Dataset&) { this->context().RefreshLookups(); };
    buildPage();
    grid_->setReadOnly(false);
    grid_->setTitlesVisible(false);
    grid_->setAutoFitColWidths(true);
    formArea_->hide();
}

void PersonStatusSheet::Insert() {
    // A new status is a row of the grid, named there.
    data::TZarnADODataSet* v = viewDataset();
    // Nothing happens on a closed view, and focus moves to the grid only when the insert
    // succeeded, so the new row can be named in place.
    if (!v->isActive())
        return;
    if (v->insert())
        grid_->setFocus(Qt::OtherFocusReason);
}

void PersonStatusSheet::addColumns(browse::TZarnDBGrid& grid) {
    grid.addColumn(QStringLiteral("Name_PersonStatus"));
}

// Empty because statuses have no form fields; the constructor keeps the form area hidden.
void PersonStatusSheet::buildForm(QWidget*) {}

void PersonStatusSheet::setLabels() {
    // One text labels both the dataset field and the grid column, and the column is looked up in
    // case the grid lacks it.
    const QString status = context().texts().text(QStringLiteral("TNS_STATUS"));
    viewDataset()->setDisplayLabel("Name_PersonStatus", status);
    if (browse::GridColumn* col = grid_->columnByField(QStringLiteral("Name_PersonStatus")))
        col->setTitle(status);
}

std::unique_ptr<app::Sheet> makePersonStatusSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PersonStatusSheet>(context, page);
}

}  // namespace sheets
