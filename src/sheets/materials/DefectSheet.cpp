/*
 * Implements the defect log sheet on DatasetSheet. defectKind sets the statements and names,
 * kColumns feeds the shared stock helpers for the grid's columns and titles, and the form has four
 * boxes bound to the edit row. The constructor puts its own handler in front of the existing
 * afterInsert so that a new row is dated first.
 */
#include "sheets/materials/DefectSheet.h"

#include <QDateTime>
#include <QLineEdit>

#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "sheets/materials/StockForm.h"

namespace sheets {

namespace {

// Grid column order and title keys, used by both addColumns and setLabels.
constexpr StockColumn kColumns[] = {
    {"Title", "TNS_KIT"},
    {"NDate", "TNS_DEFECT_DATE"},
    {"Name_Defect", "TNS_DEFECT_NAME"},
    {"BriefCase", "TNS_DEFECT_CASE"},
    {"Action", "TNS_DEFECT_ACTION"},
};

// No reference check, posting statement or lookup role is set here.
RecordKind defectKind() {
    RecordKind k;
    k.viewName = QStringLiteral("dsDefectView");
    k.viewStatement = QStringLiteral(
        "select  *  from DefectView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
    k.editName = QStringLiteral("dsDefect");
    k.editStatement = QStringLiteral("select  *  from Defects\r\nwhere ID_Defect = :ID_Defect;");
    k.table = QStringLiteral("Defects");
    k.keyField = QStringLiteral("ID_Defect");
    k.gridPanelName = QStringLiteral("PanelGridDefect");
    k.gridName = QStringLiteral("GridDefect");
    k.formName = QStringLiteral("ScrollBoxDefectForm");
    // The log keeps only its columns' widths.
    k.gridLayoutParts = browse::LayoutWidths;
    return k;
}

}  // namespace

DefectSheet::DefectSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, defectKind()) {
    // dsDefectAfterInsert: dated now, to the second, before the shared step posts it.
    auto& ev = editData()->events;
    // The handler already in afterInsert is captured by value and called after NDate is set, so
    // that step sees the filled date. Milliseconds are dropped: a time of 10:04:07.583 is stored
    // as 10:04:07.
    ev.afterInsert = [this, shared = ev.afterInsert](data::Dataset& d) {
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        editData()->field("NDate").setAsDateTime(now);
        shared(d);
    };
    // Called after the event has been chained.
    buildPage();
}

void DefectSheet::addColumns(browse::TZarnDBGrid& grid) {
    addStockColumns(grid, kColumns);
}

void DefectSheet::buildForm(QWidget* area) {
    // Every box is bound to editSource; the label names passed to add are the names that setLabels
    // looks up.
    FormRows rows(area);
    editDefectDate = rows.add(new browse::DBDateEdit(area), "editDefectDate", "labDefectDate");
    editDefectDate->bind(editSource(), QStringLiteral("NDate"));
    editDefectName = rows.add(new browse::DBEdit(area), "editDefectName", "labDefectName");
    editDefectName->bind(editSource(), QStringLiteral("Name_Defect"));
    editDefectCase = rows.add(new browse::DBEdit(area), "editDefectCase", "labDefectCase");
    editDefectCase->bind(editSource(), QStringLiteral("BriefCase"));
    editDefectAction = rows.add(new browse::DBEdit(area), "editDefectAction", "labDefectAction");
    editDefectAction->bind(editSource(), QStringLiteral("Action"));
    rows.finish();
}

void DefectSheet::setLabels() {
    const app::Texts& t = context().texts();
    // The grid and view titles come from kColumns; the form labels are then set by object name.
    titleStockColumns(context(), *grid_, *viewDataset(), kColumns);
    setLabelText(page(), "labDefectDate", t.text(QStringLiteral("TNS_DEFECT_DATE")));
    setLabelText(page(), "labDefectName", t.text(QStringLiteral("TNS_DEFECT_NAME")));
    setLabelText(page(), "labDefectCase", t.text(QStringLiteral("TNS_DEFECT_CASE")));
    setLabelText(page(), "labDefectAction", t.text(QStringLiteral("TNS_DEFECT_ACTION")));
}

void DefectSheet::focusFirstField() {
    // The name box takes the focus rather than the date box, because afterInsert has already
    // filled in a new row's date.
    editDefectName->lineEdit()->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<app::Sheet> makeDefectSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<DefectSheet>(context, page);
}

}  // namespace sheets
