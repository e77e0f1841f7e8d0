/*
 * Implements the materials sheet, a catalogue shared by all objects: objectBound is false and the
 * view statement takes no object. Besides the DatasetSheet datasets it keeps dsMaker2, the maker
 * list behind the maker combo box, which activate opens before the base sheet and deactivate
 * closes after it. A new material is named by a handler placed in front of the existing
 * afterInsert. A maker typed into the combo is inserted into Makers and chosen, and leaving the
 * form renames the material's postings through db::renameMaterialPostings.
 */
#include "sheets/materials/MaterialSheet.h"

#include <QLineEdit>

#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"
#include "db/Materials.h"
#include "sheets/frame/BoxJump.h"
#include "sheets/materials/StockForm.h"

namespace sheets {

namespace {

// Grid column order and title keys, used by addColumns and setLabels.
constexpr StockColumn kColumns[] = {
    {"Name_Material", "TNS_MATERIAL_NAME"}, {"Mark_Material", "TNS_MATERIAL_MARK"},
    {"Name_Maker", "TNS_MATERIAL_MAKER"},   {"SrokGod", "TNS_MATERIAL_SROKGOD"},
    {"SrokSlu", "TNS_MATERIAL_SROKSLU"},    {"Comments", "TNS_MATERIAL_COMMENTS"},
};

RecordKind materialKind(app::SheetContext& context) {
    RecordKind k;
    k.viewName = QStringLiteral("dsMaterialView");
    k.viewStatement = QStringLiteral("select * from MaterialView\r\nwhere\r\n1=1\r\n;");
    // The view is not filtered by the current object.
    k.objectBound = false;
    k.editName = QStringLiteral("dsMaterials");
    k.editStatement =
        QStringLiteral("select * from Materials\r\nwhere Materials.ID_Material = :ID_Material;");
    k.table = QStringLiteral("Materials");
    k.keyField = QStringLiteral("ID_Material");
    // Keeps a reference to context, which must outlive the kind; without a runner it returns an
    // empty string.
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfMaterial(key) : QString();
    };
    k.servesLookups = true;
    k.gridPanelName = QStringLiteral("PanelGridMaterial");
    k.gridName = QStringLiteral("GridMaterial");
    k.formName = QStringLiteral("ScrollBoxMaterialForm");
    return k;
}

}  // namespace

MaterialSheet::MaterialSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, materialKind(context)) {
    // Makers ordered by name, which the maker combo box offers as its list.
    dsMaker2 =
        makeListDataset(context, this, "dsMaker2", "select * from Makers\r\norder by Name_Maker;");
    // dsMaterialsAfterInsert: the new material is named before the shared step posts it.
    auto& ev = editData()->events;
    // The existing handler is captured and called after Name_Material has been given the
    // TNS_MATERIAL_NEW text.
    ev.afterInsert = [this, shared = ev.afterInsert](data::Dataset& d) {
        editData()
            ->field("Name_Material")
            .setAsString(this->context().texts().text(QStringLiteral("TNS_MATERIAL_NEW")));
        shared(d);
    };
    buildPage();
}

void MaterialSheet::activate() {
    // The connection is set even when it is null. The list is opened only when there is a
    // connection and it is not already open, and a failure to open is swallowed.
    dsMaker2->setConnection(context().connection());
    if (context().connection() && !dsMaker2->isActive()) {
        try {
            dsMaker2->open();
        } catch (...) {
        }
    }
    DatasetSheet::activate();
}

void MaterialSheet::deactivate() {
    // The base sheet is deactivated first, and the maker list is closed after it.
    DatasetSheet::deactivate();
    dsMaker2->close();
}

void MaterialSheet::addColumns(browse::TZarnDBGrid& grid) {
    addStockColumns(grid, kColumns);
}

void MaterialSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editMaterialName = rows.add(new browse::DBEdit(area), "editMaterialName", "labMaterialName");
    editMaterialName->bind(editSource(), QStringLiteral("Name_Material"));
    editMaterialMark = rows.add(new browse::DBEdit(area), "editMaterialMark", "labMaterialMark");
    editMaterialMark->bind(editSource(), QStringLiteral("Mark_Material"));
    editMaterialConsumption =
        rows.add(new browse::DBEdit(area), "editMaterialConsumption", "labMaterialConsumption");
    editMaterialConsumption->bind(editSource(), QStringLiteral("Consumption"));
    editMaterialMaker =
        rows.add(new browse::DBLookupComboBox(area), "editMaterialMaker", "labMaterialMaker");
    // Stores ID_Maker in IMaker while the list shows Name_Maker.
    editMaterialMaker->bind(editSource(), QStringLiteral("IMaker"));
    jumpOnEllipsis(context(), editMaterialMaker);
    editMaterialMaker->setListSource(new data::DataSource(dsMaker2, this),
                                     QStringLiteral("ID_Maker"), QStringLiteral("Name_Maker"));
    // Editable text lets the user type a name that is not yet in the list, which createOnTyping
    // below turns into a new maker.
    editMaterialMaker->setTextEditable(true);
    editMaterialMaker->addEditButton();
    // editMaterialMakerExit: a typed maker is made and chosen.
    createOnTyping(editMaterialMaker, dsMaker2, [this](const QString& text) -> std::int64_t {
        db::SqlRunner* r = context().runner();
        return r ? db::insertNamedRow(*r, "Makers", "ID_Maker", "Name_Maker", text) : 0;
    });
    editMaterialSrokGod =
        rows.add(new browse::DBEdit(area), "editMaterialSrokGod", "labMaterialSrokGod");
    editMaterialSrokGod->bind(editSource(), QStringLiteral("SrokGod"));
    editMaterialSrokSlu =
        rows.add(new browse::DBEdit(area), "editMaterialSrokSlu", "labMaterialSrokSlu");
    editMaterialSrokSlu->bind(editSource(), QStringLiteral("SrokSlu"));
    editMaterialComments =
        rows.add(new browse::DBEdit(area), "editMaterialComments", "labMaterialComments");
    editMaterialComments->bind(editSource(), QStringLiteral("Comments"));
    rows.finish();
}

void MaterialSheet::setLabels() {
    const app::Texts& t = context().texts();
    titleStockColumns(context(), *grid_, *viewDataset(), kColumns);
    setLabelText(page(), "labMaterialName", t.text(QStringLiteral("TNS_MATERIAL_NAME")));
    setLabelText(page(), "labMaterialMark", t.text(QStringLiteral("TNS_MATERIAL_MARK")));
    setLabelText(page(), "labMaterialConsumption", t.text(QStringLiteral("TNS_CONSUMPTION")));
    setLabelText(page(), "labMaterialMaker", t.text(QStringLiteral("TNS_MATERIAL_MAKER")));
    setLabelText(page(), "labMaterialSrokGod", t.text(QStringLiteral("TNS_MATERIAL_SROKGOD")));
    setLabelText(page(), "labMaterialSrokSlu", t.text(QStringLiteral("TNS_MATERIAL_SROKSLU")));
    setLabelText(page(), "labMaterialComments", t.text(QStringLiteral("TNS_MATERIAL_COMMENTS")));
}

void MaterialSheet::focusFirstField() {
    editMaterialName->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void MaterialSheet::formLeft() {
    // ScrollBoxMaterialFormExit: every supply and consumption of the material, on every
    // object, takes the material's current name.
    data::Dataset* v = viewDataset();
    db::SqlRunner* r = context().runner();
    if (!r || !v->isActive() || v->isEmpty())
        return;
    // Runs only when there is a runner and the view has a current row; the key passed is the
    // view's ID_Material.
    db::renameMaterialPostings(*r, v->field("ID_Material").asInteger());
}

std::unique_ptr<app::Sheet> makeMaterialSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<MaterialSheet>(context, page);
}

}  // namespace sheets
