/*
 * Builds the supply sheet for the current object, plus the helpers the materials sheets share for
 * list datasets and post-save steps. The sheet lists SupplyView rows of the object and edits one
 * Supply row. Its form fields are bound partly to the Supply record, partly to the shared posting
 * and, for Consumption, read-only to the view. The material and supply-state lists are opened on
 * activate and closed on deactivate. After each post of the Supply record the view returns to that
 * record, the posting takes its Mat as name, and all lookups are refreshed; the = button of the
 * Required box computes that quantity into the posting.
 */
#include "sheets/materials/SupplySheet.h"

#include <QLineEdit>

#include "app/Messages.h"
#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBComboBox.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"
#include "db/Materials.h"
#include "sheets/frame/BoxJump.h"
#include "sheets/materials/StockForm.h"

namespace sheets {

// Mat joins name and mark with " ," between them, each null taken as empty: name Paint with mark
// M1 gives "Paint ,M1", and with no mark just "Paint". Rows are sorted by name, then mark.
const char* const kMaterialListStatement =
    "select  ID_Material,Name_Material, Mark_Material,\r\n(iif(IsNull(Name_Material),\"\","
    "Name_Material) +  iif(IsNull(Mark_Material),\"\",\" ,\"+Mark_Material)) as Mat  from "
    "Materials\r\norder by Name_Material, Mark_Material;";

namespace {

// Required and Plan have an empty key, so titleStockColumns skips them and setLabels titles them.
constexpr StockColumn kColumns[] = {
    {"Title", "TNS_KIT"},
    {"Name_Material", "TNS_MATERIAL_NAME"},
    {"Mark_Material", "TNS_MATERIAL_MARK"},
    {"Amount", "TNS_AMOUNT"},
    {"Unit", "TNS_UNIT"},
    {"Consumption", "TNS_CONSUMPTION"},
    {"S", "TNS_AREA"},
    {"Required", ""},
    {"Plan", ""},
    {"Cost", "TNS_PRICE"},
    {"Summa", "TNS_SUM"},
    {"Name_Currency", "TNS_CURRENCY"},
    {"Vendor", "TNS_VENDOR"},
    {"Name_SupplyState", "TNS_SUPPLY_STATE"},
    {"AskDate", "TNS_SUPPLY_ASKDATE"},
    {"SetDate", "TNS_SUPPLY_SETDATE"},
    {"BuyDate", "TNS_SUPPLY_BUYDATE"},
    {"Active", "TNS_ACTIVE"},
    {"Commited", "TNS_COMMITED"},
    {"NDate", "TNS_INPUTDATE"},
    {"Comments", "TNS_COMMENTS"},
};

// Same shape as the consumption kind, over SupplyView and Supply keyed by ID_Supply.
RecordKind supplyKind() {
    RecordKind k;
    k.viewName = QStringLiteral("dsSupplyView");
    k.viewStatement = QStringLiteral(
        "select  *  from SupplyView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
    k.editName = QStringLiteral("dsSupply");
    k.editStatement = QStringLiteral("select  *  from Supply\r\nwhere ID_Supply = :ID_Supply;");
    k.table = QStringLiteral("Supply");
    k.keyField = QStringLiteral("ID_Supply");
    k.postingStatement =
        QStringLiteral("insert into Posts (ICurrency,NDate) values (:ICurrency,Date());");
    k.gridPanelName = QStringLiteral("PanelGridSupply");
    k.gridName = QStringLiteral("gridSupply");
    k.formName = QStringLiteral("ScrollBoxSupplyForm");
    return k;
}

}  // namespace

// Each list gets the context's connection, even a null one. A list is opened only when there is a
// connection and it is not open yet, and a failure to open one moves on to the next list.
void openLists(app::SheetContext& context, std::initializer_list<data::TZarnADODataSet*> lists) {
    for (data::TZarnADODataSet* l : lists) {
        l->setConnection(context.connection());
        if (!context.connection() || l->isActive())
            continue;
        try {
            l->open();
        } catch (...) {
        }
    }
}

void closeLists(std::initializer_list<data::TZarnADODataSet*> lists) {
    for (data::TZarnADODataSet* l : lists)
        l->close();
}

// Wraps the edit dataset's current afterPost handler, so that handler still runs and several calls
// chain. The posted key is read before that handler runs. After it, when the view's current row
// has another key, the view is located on the posted one, so step reads the record just posted.
// The sheet is captured by reference and must outlive the handler.
void afterSharedPost(DatasetSheet& sheet, std::function<void()> step) {
    data::TZarnADODataSet* edit = sheet.editData();
    auto& ev = edit->events;
    ev.afterPost = [&sheet, edit, shared = ev.afterPost, step = std::move(step)](data::Dataset& d) {
        const std::string key = sheet.kind().keyField.toStdString();
        const jet::Value posted = edit->field(key).value();
        shared(d);
        data::TZarnADODataSet* view = sheet.viewDataset();
        if (view->isActive() && !view->isEmpty() && view->field(key).value() != posted)
            view->locate(key, posted);
        step();
    };
}

SupplySheet::SupplySheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, supplyKind()) {
    // Read on each call, so a changed DefaultCurrency applies to the next new posting.
    kindToFill().postingValues = [this] {
        return jet::Params{
            {"ICurrency", jet::Value::integer(this->context().session().DefaultCurrency)}};
    };
    // Both lists are registered for the context's lookup refresh, which this sheet's post-save
    // step triggers.
    dsMaterial = makeListDataset(context, this, "dsMaterial", kMaterialListStatement);
    dsSupplyState2 = makeListDataset(context, this, "dsSupplyState2",
                                     "select * from SupplyState order by Name_SupplyState;");
    // dsSupplyAfterPost: the posting takes the material's name, then the lists follow.
    afterSharedPost(*this, [this] {
        namePostingAfter(this->context(), *viewDataset(), "Mat");
        this->context().RefreshLookups();
    });
    buildPage();
    restHint = new RestHintFilter(context, *viewDataset(), this);
}

// Lists are opened before the base activation; the hint attaches after it.
void SupplySheet::activate() {
    openLists(context(), {dsMaterial, dsSupplyState2});
    DatasetSheet::activate();
    // The posting editor has been placed in the slot by now.
    restHint->attach(postSlot());
}

// Undoes activate in reverse order.
void SupplySheet::deactivate() {
    restHint->detach();
    DatasetSheet::deactivate();
    closeLists({dsMaterial, dsSupplyState2});
}

void SupplySheet::addColumns(browse::TZarnDBGrid& grid) {
    addStockColumns(grid, kColumns);
    addSumFooter(grid, *viewDataset(), QStringLiteral("Summa"));
}

// Material, vendor, area, state and dates bind to the Supply record. Required, Comments and Plan
// bind to the posting, and Consumption binds read-only to the view.
void SupplySheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editSupplyMat = rows.add(new browse::DBLookupComboBox(area), "editSupplyMat", "labSupplyMat");
    editSupplyMat->bind(editSource(), QStringLiteral("IMaterial"));
    jumpOnEllipsis(context(), editSupplyMat);
    editSupplyMat->setListSource(new data::DataSource(dsMaterial, this),
                                 QStringLiteral("ID_Material"), QStringLiteral("Mat"));
    // The drop-down shows name and mark in separate columns, while the box text is Mat.
    editSupplyMat->setDropDownFields(
        {QStringLiteral("Name_Material"), QStringLiteral("Mark_Material")}, true);
    editSupplyMat->setTextEditable(true);
    editSupplyMat->addEditButton();
    // editSupplyMatExit: a typed unknown material is made with its name only.
    createOnTyping(editSupplyMat, dsMaterial, [this](const QString& text) -> std::int64_t {
        db::SqlRunner* r = context().runner();
        return r ? db::insertNamedRow(*r, "Materials", "ID_Material", "Name_Material", text) : 0;
    });

    editSupplyVendor =
        rows.add(new browse::DBComboBox(area), "editSupplyVendor", "labSupplyVendor");
    editSupplyVendor->bind(editSource(), QStringLiteral("Vendor"));
    // editSupplyVendorEnter: the vendors written so far.
    connect(editSupplyVendor, &browse::DBComboBox::entered, this, [this] {
        if (db::SqlRunner* r = context().runner())
            editSupplyVendor->setItems(db::DistinctList(*r, "Supply", "Vendor"));
    });
    editSupplyConsumption =
        rows.add(new browse::DBEdit(area), "editSupplyConsumption", "labSupplyConsumption");
    editSupplyConsumption->bind(viewSource(), QStringLiteral("Consumption"));
    editSupplyConsumption->setReadOnly(true);
    editSupplyS = rows.add(new browse::DBEdit(area), "editSupplyS", "labSupplyS");
    editSupplyS->bind(editSource(), QStringLiteral("S"));
    editSupplyRequired =
        rows.add(new browse::DBNumberEdit(area), "editSupplyRequired", "labSupplyRequired");
    editSupplyRequired->bind(postSource(), QStringLiteral("Required"));
    editSupplyRequired->addEditButton(QStringLiteral("="));
    // The = button runs countRequired; its result is dropped here.
    connect(editSupplyRequired, &browse::DBEdit::editButtonClicked, this,
            [this](int) { browse::guarded([this] { countRequired(); }); });
    editSupplyState =
        rows.add(new browse::DBLookupComboBox(area), "editSupplyState", "labSupplyState");
    editSupplyState->bind(editSource(), QStringLiteral("IState"));
    jumpOnEllipsis(context(), editSupplyState);
    editSupplyState->setListSource(new data::DataSource(dsSupplyState2, this),
                                   QStringLiteral("ID_SupplyState"),
                                   QStringLiteral("Name_SupplyState"));
    editSupplyState->addEditButton();
    editSupplyAsk = rows.add(new browse::DBDateEdit(area), "editSupplyAsk", "labSupplyAsk");
    editSupplyAsk->bind(editSource(), QStringLiteral("AskDate"));
    editSupplyBuy = rows.add(new browse::DBDateEdit(area), "editSupplyBuy", "labSupplyBuy");
    editSupplyBuy->bind(editSource(), QStringLiteral("BuyDate"));
    editSupplySet = rows.add(new browse::DBDateEdit(area), "editSupplySet", "labSupplySet");
    editSupplySet->bind(editSource(), QStringLiteral("SetDate"));
    editSupplyComments =
        rows.add(new browse::DBEdit(area), "editSupplyComments", "labSupplyComments");
    editSupplyComments->bind(postSource(), QStringLiteral("Comments"));
    editSupplyPlan = rows.add(new browse::DBNumberEdit(area), "editSupplyPlan", "labSupplyPlan");
    editSupplyPlan->bind(postSource(), QStringLiteral("Plan"));
    rows.finish();
}

void SupplySheet::setLabels() {
    const app::Texts& t = context().texts();
    auto text = [&t](const char* key) { return t.text(QString::fromLatin1(key)); };
    // Each of these titles joins two texts with a space and serves the grid column, the view's
    // label and the form label alike.
    const QString required = text("TNS_ESTIMATE_AMOUNT") + QLatin1Char(' ') + text("TNS_AMOUNT");
    const QString plan = text("TNS_PLAN_AMOUNT") + QLatin1Char(' ') + text("TNS_AMOUNT");
    titleStockColumns(context(), *grid_, *viewDataset(), kColumns);
    viewDataset()->setDisplayLabel("Required", required);
    viewDataset()->setDisplayLabel("Plan", plan);
    if (browse::GridColumn* c = grid_->columnByField(QStringLiteral("Required")))
        c->setTitle(required);
    if (browse::GridColumn* c = grid_->columnByField(QStringLiteral("Plan")))
        c->setTitle(plan);
    dsMaterial->setDisplayLabel("Name_Material", text("TNS_MATERIAL_NAME"));
    dsMaterial->setDisplayLabel("Mark_Material", text("TNS_MATERIAL_MARK"));
    setLabelText(page(), "labSupplyMat", text("TNS_MATERIAL_NAME"));
    setLabelText(page(), "labSupplyVendor", text("TNS_VENDOR"));
    setLabelText(page(), "labSupplyConsumption", text("TNS_CONSUMPTION"));
    setLabelText(page(), "labSupplyS", text("TNS_AREA"));
    setLabelText(page(), "labSupplyRequired", required);
    setLabelText(page(), "labSupplyState", text("TNS_SUPPLY_STATE"));
    setLabelText(page(), "labSupplyAsk", text("TNS_SUPPLY_ASKDATE"));
    setLabelText(page(), "labSupplyBuy", text("TNS_SUPPLY_BUYDATE"));
    setLabelText(page(), "labSupplySet", text("TNS_SUPPLY_SETDATE"));
    setLabelText(page(), "labSupplyComments", text("TNS_COMMENTS"));
    setLabelText(page(), "labSupplyPlan", plan);
}

void SupplySheet::focusFirstField() {
    editSupplyMat->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Posts a pending Supply edit, then takes S and Consumption as text from the view's current row
// and lets db::requiredQuantity derive the quantity. Returns false when the view has no row, a
// number is missing, the posting cannot be edited or the write fails.
bool SupplySheet::countRequired() {
    data::TZarnADODataSet* edit = editData();
    data::TZarnADODataSet* view = viewDataset();
    if (edit->state() != data::State::Browse)
        edit->post();
    if (!view->isActive() || view->isEmpty())
        return false;
    const db::RequiredQuantity q =
        db::requiredQuantity(view->field("S").asString(), view->field("Consumption").asString());
    if (!q.value) {
        // A failedLabelKey of TNS_AREA points the message at S, and any other key at Consumption;
        // that field's display label names it.
        const char* field = q.failedLabelKey == QLatin1String("TNS_AREA") ? "S" : "Consumption";
        context().messages().error(
            db::digitNotFoundText(context().texts(), view->field(field).displayLabel()));
        return false;
    }
    data::TZarnADODataSet* post = context().dsPost();
    // When the posting dataset shows this row's posting, Required is written through it. Otherwise
    // Posts is updated by statement, and a negative result from execChecked counts as failure.
    if (post && post->isActive() && !post->isEmpty() &&
        post->field("ID_Post").value() == view->field("ID_Post").value()) {
        if (post->state() == data::State::Browse && !post->edit())
            return false;
        post->field("Required").setAsFloat(*q.value);
        return post->post();
    }
    db::SqlRunner* r = context().runner();
    return r && r->execChecked("update Posts set Required = :Required where ID_Post = :ID_Post;",
                               {{"Required", jet::Value::real(*q.value)},
                                {"ID_Post", view->field("ID_Post").value()}}) >= 0;
}

std::unique_ptr<app::Sheet> makeSupplySheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<SupplySheet>(context, page);
}

}  // namespace sheets
