/*
 * Builds the device-type sheet on the DatasetSheet frame. devTypeKind describes a grid over
 * DevTypeView, an edit dataset on one DevType row, and the reference check used before a delete.
 * The form binds Mark, the maker, Srok, Comments and Type to the edit dataset. The maker box draws
 * on a separate Makers list that opens and closes with the sheet, and a maker typed into it is
 * inserted into Makers and chosen. Leaving the form passes the view's current type key to
 * renameDevTypePostings.
 */
#include "sheets/devices/DevTypeSheet.h"

#include <QLineEdit>

#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/ZarnADODataSet.h"
#include "db/Devices.h"
#include "db/Helpers.h"
#include "db/Materials.h"
#include "sheets/frame/BoxJump.h"
#include "sheets/materials/StockForm.h"
#include "sheets/materials/SupplySheet.h"

namespace sheets {

namespace {

// Grid columns with their title keys, shared by addStockColumns and titleStockColumns so that the
// columns and their titles line up.
constexpr StockColumn kColumns[] = {
    {"Type", "TNS_TYPE"}, {"Mark", "TNS_MARK"},         {"Name_Maker", "TNS_MAKER"},
    {"Srok", "TNS_SROK"}, {"Comments", "TNS_COMMENTS"},
};

RecordKind devTypeKind(app::SheetContext& context) {
    RecordKind k;
    k.viewName = QStringLiteral("dsDevTypeView");
    k.viewStatement = QStringLiteral("select * from DevTypeView\r\nwhere\r\n1=1\r\n;");
    k.objectBound = false;
    // Guarded like every edit dataset: a role that may only read cannot change types.
    k.editName = QStringLiteral("dsDevType");
    k.editStatement = QStringLiteral("select * from DevType\r\nwhere ID_DevType = :ID_DevType;");
    k.table = QStringLiteral("DevType");
    k.keyField = QStringLiteral("ID_DevType");
    // Given a type's key, this returns the references text from RefsOfDevType, or an empty text
    // when there is no runner.
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfDevType(key) : QString();
    };
    k.servesLookups = true;
    k.gridPanelName = QStringLiteral("PanelGridDevType");
    k.gridName = QStringLiteral("GridDevType");
    k.formName = QStringLiteral("ScrollBoxDevTypeForm");
    return k;
}

}  // namespace

DevTypeSheet::DevTypeSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, devTypeKind(context)) {
    dsMaker2 =
        makeListDataset(context, this, "dsMaker2", "select * from Makers\r\norder by Name_Maker;");
    // dsDevTypeAfterInsert: the new type is named before the shared step posts it.
    auto& ev = editData()->events;
    // shared is copied into the capture before the assignment replaces ev.afterInsert, so calling
    // it runs the frame's own step rather than this lambda again.
    ev.afterInsert = [this, shared = ev.afterInsert](data::Dataset& d) {
        editData()->field("Type").setAsString(
            this->context().texts().text(QStringLiteral("TNS_TYPE_NEW")));
        shared(d);
    };
    buildPage();
}

void DevTypeSheet::activate() {
    // The makers list opens before the frame activates and closes after it deactivates, so the
    // maker box has its list while the frame's datasets are open.
    openLists(context(), {dsMaker2});
    DatasetSheet::activate();
}

void DevTypeSheet::deactivate() {
    DatasetSheet::deactivate();
    closeLists({dsMaker2});
}

void DevTypeSheet::addColumns(browse::TZarnDBGrid& grid) {
    addStockColumns(grid, kColumns);
}

void DevTypeSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editDevTypeMark = rows.add(new browse::DBEdit(area), "editDevTypeMark", "labDevTypeMark");
    editDevTypeMark->bind(editSource(), QStringLiteral("Mark"));
    editDevTypeMaker =
        rows.add(new browse::DBLookupComboBox(area), "editDevTypeMaker", "labDevTypeMaker");
    editDevTypeMaker->bind(editSource(), QStringLiteral("IMaker"));
    jumpOnEllipsis(context(), editDevTypeMaker);
    editDevTypeMaker->setListSource(new data::DataSource(dsMaker2, this),
                                    QStringLiteral("ID_Maker"), QStringLiteral("Name_Maker"));
    // Editable text and an edit button: typed names go through createOnTyping below, and the
    // button through jumpOnEllipsis above.
    editDevTypeMaker->setTextEditable(true);
    editDevTypeMaker->addEditButton();
    // editDevTypeMakerExit: a typed maker is made and chosen.
    createOnTyping(editDevTypeMaker, dsMaker2, [this](const QString& text) -> std::int64_t {
        db::SqlRunner* r = context().runner();
        // The new maker's key comes from insertNamedRow and becomes the chosen IMaker; with no
        // runner the result is 0.
        return r ? db::insertNamedRow(*r, "Makers", "ID_Maker", "Name_Maker", text) : 0;
    });
    editDevTypeSrok = rows.add(new browse::DBNumberEdit(area), "editDevTypeSrok", "labDevTypeSrok");
    editDevTypeSrok->bind(editSource(), QStringLiteral("Srok"));
    editDevTypeComments =
        rows.add(new browse::DBEdit(area), "editDevTypeComments", "labDevTypeComments");
    editDevTypeComments->bind(editSource(), QStringLiteral("Comments"));
    // Type is added as the last row, but focusFirstField gives it the focus first.
    editDevTypeType = rows.add(new browse::DBEdit(area), "editDevTypeType", "labDevTypeType");
    editDevTypeType->bind(editSource(), QStringLiteral("Type"));
    rows.finish();
}

void DevTypeSheet::setLabels() {
    const app::Texts& t = context().texts();
    titleStockColumns(context(), *grid_, *viewDataset(), kColumns);
    setLabelText(page(), "labDevTypeMark", t.text(QStringLiteral("TNS_MARK")));
    setLabelText(page(), "labDevTypeMaker", t.text(QStringLiteral("TNS_MAKER")));
    setLabelText(page(), "labDevTypeSrok", t.text(QStringLiteral("TNS_SROK")));
    setLabelText(page(), "labDevTypeComments", t.text(QStringLiteral("TNS_COMMENTS")));
    setLabelText(page(), "labDevTypeType", t.text(QStringLiteral("TNS_TYPE")));
}

void DevTypeSheet::focusFirstField() {
    editDevTypeType->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void DevTypeSheet::formLeft() {
    // ScrollBoxDevTypeFormExit: the devices of the type take its current name.
    data::Dataset* v = viewDataset();
    db::SqlRunner* r = context().runner();
    // Skipped when there is no runner or no current row; the key comes from the view, so it is the
    // type shown in the grid.
    if (!r || !v->isActive() || v->isEmpty())
        return;
    db::renameDevTypePostings(*r, v->field("ID_DevType").asInteger());
}

std::unique_ptr<app::Sheet> makeDevTypeSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<DevTypeSheet>(context, page);
}

}  // namespace sheets
