/*
 * Runs the sheet of material consumption on the current object over RasMatView and RasMat. Its
 * material box lists dsLookupMaterialRest, which holds the object's rests per material and unit.
 * reopenRestList rebuilds that list for the current object on activation, when the box's text
 * field gains focus and when the form is left; deactivation and connectionClosing close it.
 * Accepting a drop-down row makes restChosen write the row's unit and rest into the shared
 * posting. After each post of the RasMat record the posting is named from the view's Mat, and
 * restHint shows the rest over the posting editor's quantity box while the sheet is active.
 */
#include "sheets/materials/RasMatSheet.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/DatasetModel.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"
#include "db/Materials.h"
#include "sheets/frame/BoxJump.h"
#include "sheets/materials/StockForm.h"
#include "sheets/materials/SupplySheet.h"

namespace sheets {

namespace {

// Grid columns in display order, each a view field and its text key; addStockColumns hides Title.
constexpr StockColumn kColumns[] = {
    {"Title", "TNS_KIT"},
    {"Name_Material", "TNS_MATERIAL_NAME"},
    {"Mark_Material", "TNS_MATERIAL_MARK"},
    {"Amount", "TNS_AMOUNT"},
    {"Unit", "TNS_UNIT"},
    {"Cost", "TNS_PRICE"},
    {"Summa", "TNS_SUM"},
    {"Name_Currency", "TNS_CURRENCY"},
    {"NDate", "TNS_INPUTDATE"},
    {"Active", "TNS_ACTIVE"},
    {"Commited", "TNS_COMMITED"},
    {"Comments", "TNS_COMMENTS"},
};

// The view lists one object's RasMatView rows through :ID_Object, and the edit dataset reads one
// RasMat row by ID_RasMat. postingStatement inserts a Posts row whose NDate is the database's
// Date() and whose ICurrency comes from postingValues.
RecordKind rasMatKind() {
    RecordKind k;
    k.viewName = QStringLiteral("dsRasMatView");
    k.viewStatement = QStringLiteral(
        "select  *  from RasMatView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
    k.editName = QStringLiteral("dsRasMat");
    k.editStatement = QStringLiteral("select  *  from RasMat\r\nwhere ID_RasMat = :ID_RasMat;");
    k.table = QStringLiteral("RasMat");
    k.keyField = QStringLiteral("ID_RasMat");
    k.postingStatement =
        QStringLiteral("insert into Posts (ICurrency,NDate) values (:ICurrency,Date());");
    k.gridPanelName = QStringLiteral("PanelGridRasMat");
    k.gridName = QStringLiteral("GridRasMat");
    k.formName = QStringLiteral("ScrollBoxRasMatForm");
    return k;
}

}  // namespace

RasMatSheet::RasMatSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, rasMatKind()) {
    // A callback, so the session's DefaultCurrency is read each time the values are asked for, not
    // once here.
    kindToFill().postingValues = [this] {
        return jet::Params{
            {"ICurrency", jet::Value::integer(this->context().session().DefaultCurrency)}};
    };
    // Made directly rather than by makeListDataset, so it is not reopened by the context's lookup
    // refresh; reopenRestList sets its statement each time instead.
    dsLookupMaterialRest = new data::TZarnADODataSet(this);
    dsLookupMaterialRest->setObjectName(QStringLiteral("dsLookupMaterialRest"));
    dsLookupMaterialRest->setFloatDisplayFormat(QStringLiteral("0.##"));
    // dsRasMatAfterPost: the posting takes the material's name.
    afterSharedPost(*this, [this] { namePostingAfter(this->context(), *viewDataset(), "Mat"); });
    buildPage();
    restHint = new RestHintFilter(context, *viewDataset(), this);
}

// With no connection it returns without reopening. Otherwise the current row is kept across the
// reopen and clamped to the last row when the list got shorter: row 7 of a list now 5 rows long
// becomes row 4. A list that was closed before gets no row set.
void RasMatSheet::reopenRestList() {
    data::TZarnADODataSet* list = dsLookupMaterialRest;
    list->setConnection(context().connection());
    if (!context().connection())
        return;
    const int row = list->isActive() ? list->currentRow() : -1;
    list->close();
    list->setCommandText(db::materialRestStatement(currentObject()));
    list->open();
    if (row >= 0 && list->recordCount() > 0)
        list->setCurrentRow(std::min(row, list->recordCount() - 1));
}

void RasMatSheet::activate() {
    // A failure to read the rests does not stop the sheet from activating.
    try {
        reopenRestList();
    } catch (...) {
    }
    DatasetSheet::activate();
    // The posting editor has been placed in the slot by now.
    restHint->attach(postSlot());
}

void RasMatSheet::deactivate() {
    restHint->detach();
    DatasetSheet::deactivate();
    dsLookupMaterialRest->close();
}

// The list drops its connection before the base class handles the closing one.
void RasMatSheet::connectionClosing() {
    dsLookupMaterialRest->close();
    dsLookupMaterialRest->setConnection(nullptr);
    DatasetSheet::connectionClosing();
}

void RasMatSheet::addColumns(browse::TZarnDBGrid& grid) {
    addStockColumns(grid, kColumns);
    addSumFooter(grid, *viewDataset(), QStringLiteral("Summa"));
}

// The material box stores IMaterial in the RasMat record but lists dsLookupMaterialRest by
// ID_Material and Mat, with Unit and Rest also in the drop-down. Comments is bound to the posting,
// not to the RasMat record.
void RasMatSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editRasMatMat = rows.add(new browse::DBLookupComboBox(area), "editRasMatMat", "labRasMatMat");
    editRasMatMat->bind(editSource(), QStringLiteral("IMaterial"));
    jumpOnEllipsis(context(), editRasMatMat);
    editRasMatMat->setListSource(new data::DataSource(dsLookupMaterialRest, this),
                                 QStringLiteral("ID_Material"), QStringLiteral("Mat"));
    editRasMatMat->setDropDownFields(
        {QStringLiteral("Mat"), QStringLiteral("Unit"), QStringLiteral("Rest")}, true);
    editRasMatMat->setTextEditable(true);
    editRasMatMat->addEditButton();
    // editRasMatMatEnter: the rests are read again when the box is entered.
    editRasMatMat->lineEdit()->installEventFilter(this);
    connect(editRasMatMat, &browse::LookupComboBox::closedUp, this,
            [this](bool accepted) { browse::guarded([&] { restChosen(accepted); }); });
    // editRasMatMatExit: a typed unknown material is made with its name only (the list
    // is read again so that the box can show it).
    createOnTyping(
        editRasMatMat, dsLookupMaterialRest, [this](const QString& text) -> std::int64_t {
            // Without a runner nothing is made, and the 0 makes createOnTyping skip reopening and
            // choosing.
            db::SqlRunner* r = context().runner();
            return r ? db::insertNamedRow(*r, "Materials", "ID_Material", "Name_Material", text)
                     : 0;
        });
    editRasMatComments =
        rows.add(new browse::DBEdit(area), "editRasMatComments", "labRasMatComments");
    editRasMatComments->bind(postSource(), QStringLiteral("Comments"));
    rows.finish();
}

// The list is not reread while the drop-down is open, so the rows on show are not replaced. Every
// event still goes on to the base filter.
bool RasMatSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && editRasMatMat && watched == editRasMatMat->lineEdit() &&
        !editRasMatMat->isDroppedDown())
        browse::guarded([this] { reopenRestList(); });
    return DatasetSheet::eventFilter(watched, event);
}

// Acts only on an accepted row while focus is still inside the material box.
void RasMatSheet::restChosen(bool accepted) {
    QWidget* focus = QApplication::focusWidget();
    if (!accepted || !focus || !editRasMatMat->isAncestorOf(focus))
        return;
    // The chosen row of the drop-down, read before anything is reopened.
    QTableView* view = editRasMatMat->dropDownView();
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    const QAbstractItemModel* m = view->model();
    QVariant unit;
    QVariant rest;
    // Unit and Rest are found by field name, ignoring case, not by position; an absent column
    // leaves its QVariant empty.
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString f =
            m->headerData(c, Qt::Horizontal, data::DatasetModel::FieldNameRole).toString();
        if (f.compare(QLatin1String("Unit"), Qt::CaseInsensitive) == 0)
            unit = m->index(current.row(), c).data(data::DatasetModel::ValueRole);
        else if (f.compare(QLatin1String("Rest"), Qt::CaseInsensitive) == 0)
            rest = m->index(current.row(), c).data(data::DatasetModel::ValueRole);
    }
    // A pending edit of the RasMat record is posted first; if that fails the posting is not
    // touched.
    if (data::isEditing(editData()) && !editData()->post())
        return;
    data::TZarnADODataSet* post = context().dsPost();
    // The posting must show a record and be editable. A chosen row with unit kg and rest 12 leaves
    // the posting at Amount 12 and Unit kg, with Cost, Summa and ICurrency cleared.
    if (!post || !post->isActive() || post->isEmpty())
        return;
    if (post->state() == data::State::Browse && !post->edit())
        return;
    post->field("Unit").setVariant(unit);
    post->field("Amount").setVariant(rest);
    post->field("Cost").clear();
    post->field("Summa").clear();
    post->field("ICurrency").clear();
    post->post();
    // The view is reopened at its place so the grid shows the new values.
    data::ReopenKeepPosition(*viewDataset());
}

void RasMatSheet::setLabels() {
    const app::Texts& t = context().texts();
    titleStockColumns(context(), *grid_, *viewDataset(), kColumns);
    dsLookupMaterialRest->setDisplayLabel("Mat", t.text(QStringLiteral("TNS_MATERIAL_NAME")));
    dsLookupMaterialRest->setDisplayLabel("Unit", t.text(QStringLiteral("TNS_UNIT")));
    dsLookupMaterialRest->setDisplayLabel("Rest", t.text(QStringLiteral("TNS_REST")));
    setLabelText(page(), "labRasMatMat", t.text(QStringLiteral("TNS_MATERIAL_NAME")));
    setLabelText(page(), "labRasMatComments", t.text(QStringLiteral("TNS_COMMENTS")));
}

void RasMatSheet::focusFirstField() {
    editRasMatMat->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void RasMatSheet::formLeft() {
    // ScrollBoxRasMatFormExit: the rests are read again.
    reopenRestList();
}

std::unique_ptr<app::Sheet> makeRasMatSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<RasMatSheet>(context, page);
}

}  // namespace sheets
