/*
 * Lists the uses of devices on the current object and edits them one at a time. The view dataset
 * is filtered by :ID_Object, and the edit dataset loads one DeviceObject row by its key. Each use
 * has its own posting, which holds the comments. Two extra lists feed the form's lookup boxes:
 * every device, and the current object's persons. Those lists are opened before the base sheet
 * activates and closed after it deactivates. Period is filled only when the "=" button is pressed,
 * and depreciation is only ever typed by hand.
 */
#include "sheets/devices/DeviceObjectSheet.h"

#include <QLineEdit>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/ZarnADODataSet.h"
#include "db/Devices.h"
#include "sheets/devices/DeviceLists.h"
#include "sheets/devices/DeviceSheet.h"
#include "sheets/frame/BoxJump.h"
#include "sheets/materials/StockForm.h"
#include "sheets/materials/SupplySheet.h"

namespace sheets {

namespace {

// Grid columns of the use view with their title keys; setLabels titles the grid from this same
// table, so a column added here is also titled.
constexpr StockColumn kColumns[] = {
    {"Title", "TNS_KIT"},
    {"ANumber", "TNS_ANUMBER"},
    {"ZNumber", "TNS_ZNUMBER"},
    {"Type", "TNS_TYPE"},
    {"Mark", "TNS_MARK"},
    {"Period", "TNS_PERIOD"},
    {"Amort", "TNS_AMORT"},
    {"Amount", "TNS_AMOUNT"},
    {"Unit", "TNS_UNIT"},
    {"Cost", "TNS_PRICE"},
    {"Name_Currency", "TNS_CURRENCY"},
    {"Summa", "TNS_SUMMA"},
    {"Comments", "TNS_COMMENTS"},
    {"Active", "TNS_ACTIVE"},
    {"Commited", "TNS_COMMITED"},
    {"NDate", "TNS_INPUTDATE"},
};

// The view shows the uses of the current object only, through :ID_Object. The edit statement
// reloads a single row by ID_DeviceObject, which is also the key used for this table.
RecordKind useKind() {
    RecordKind k;
    k.viewName = QStringLiteral("dsDeviceObjectView");
    k.viewStatement = QStringLiteral(
        "select * from DeviceObjectView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
    k.editName = QStringLiteral("dsDeviceObject");
    k.editStatement =
        QStringLiteral("select  *  from DeviceObject\r\nwhere ID_DeviceObject = :ID_DeviceObject;");
    k.table = QStringLiteral("DeviceObject");
    k.keyField = QStringLiteral("ID_DeviceObject");
    k.postingStatement =
        QStringLiteral("insert into Posts (ICurrency,NDate) values (:ICurrency,Date());");
    k.gridPanelName = QStringLiteral("PanelGridDeviceObject");
    k.gridName = QStringLiteral("GridDeviceObject");
    k.formName = QStringLiteral("ScrollBoxDeviceObjectForm");
    return k;
}

}  // namespace

DeviceObjectSheet::DeviceObjectSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, useKind()) {
    // A lambda rather than a fixed value, so the session's default currency is read each time a
    // posting is inserted, not once when the sheet is built.
    kindToFill().postingValues = [this] {
        return jet::Params{
            {"ICurrency", jet::Value::integer(this->context().session().DefaultCurrency)}};
    };
    // Both lists must exist before buildPage at the end, because buildForm binds the lookup boxes
    // to them.
    dsDeviceView2 = makeListDataset(context, this, "dsDeviceView2", "select * from DeviceView;");
    dsPerson2 = makePersonList(context, this);
    // dsDeviceObjectAfterInsert: no period and no depreciation yet.
    auto& ev = editData()->events;
    // The handler that was there before is captured by value and called last, so the shared insert
    // logic still runs after the two fields are cleared.
    ev.afterInsert = [this, shared = ev.afterInsert](data::Dataset& d) {
        editData()->field("Period").clear();
        editData()->field("Amort").clear();
        shared(d);
    };
    // dsDeviceObjectAfterPost: the posting takes the device's name, then the lists.
    afterSharedPost(*this, [this] {
        // Runs after the shared post handling, so the view row being read already holds the saved
        // device.
        namePostingAfter(this->context(), *viewDataset(), "Device");
        this->context().RefreshLookups();
    });
    // Last step of the constructor, since the form and grid callbacks depend on the fields set
    // above.
    buildPage();
}

void DeviceObjectSheet::activate() {
    // The master must be set before the list opens, so that the person list is filtered to the
    // object that is current now.
    dsPerson2->setMaster(context().dsObjectTree());
    openLists(context(), {dsDeviceView2, dsPerson2});
    DatasetSheet::activate();
}

void DeviceObjectSheet::deactivate() {
    // The reverse of activate: the base sheet goes first, then the lists it used are closed.
    DatasetSheet::deactivate();
    closeLists({dsDeviceView2, dsPerson2});
}

void DeviceObjectSheet::addColumns(browse::TZarnDBGrid& grid) {
    addStockColumns(grid, kColumns);
    // Several rows can be selected at once, for actions that work on a whole selection.
    grid.setMultiSelect(true);
}

void DeviceObjectSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editDeviceObjectName =
        rows.add(new browse::DBLookupComboBox(area), "editDeviceObjectName", "labDeviceObjectName");
    // Device, person, dates, period and depreciation are bound to the use row. Comments are bound
    // to postSource, which is the posting's row.
    editDeviceObjectName->bind(editSource(), QStringLiteral("IDevice"));
    jumpOnEllipsis(context(), editDeviceObjectName);
    // Stores ID_Device and shows the device name. Type, mark and the two numbers in the drop-down
    // tell apart devices that share a name.
    editDeviceObjectName->setListSource(new data::DataSource(dsDeviceView2, this),
                                        QStringLiteral("ID_Device"), QStringLiteral("Device"));
    editDeviceObjectName->setDropDownFields({QStringLiteral("Type"), QStringLiteral("Mark"),
                                             QStringLiteral("ANumber"), QStringLiteral("ZNumber")},
                                            true);
    // No device is made from typed text; the ellipsis jumps to the common list.
    editDeviceObjectName->addEditButton();
    editDeviceObjectComments =
        rows.add(new browse::DBEdit(area), "editDeviceObjectComments", "labDeviceObjectComments");
    editDeviceObjectComments->bind(postSource(), QStringLiteral("Comments"));
    editDeviceObjectPerson = rows.add(new browse::DBLookupComboBox(area), "editDeviceObjectPerson",
                                      "labDeviceObjectPerson");
    editDeviceObjectPerson->bind(editSource(), QStringLiteral("IPerson"));
    jumpOnEllipsis(context(), editDeviceObjectPerson);
    setUpPersonBox(context(), editDeviceObjectPerson, dsPerson2, this);
    editDeviceObjectBeginDate = rows.add(new browse::DBDateEdit(area), "editDeviceObjectBeginDate",
                                         "labDeviceObjectBeginDate");
    editDeviceObjectBeginDate->bind(editSource(), QStringLiteral("BeginDate"));
    editDeviceObjectEndDate =
        rows.add(new browse::DBDateEdit(area), "editDeviceObjectEndDate", "labDeviceObjectEndDate");
    editDeviceObjectEndDate->bind(editSource(), QStringLiteral("EndDate"));
    editDeviceObjectPeriod =
        rows.add(new browse::DBNumberEdit(area), "editDeviceObjectPeriod", "labDeviceObjectPeriod");
    editDeviceObjectPeriod->bind(editSource(), QStringLiteral("Period"));
    editDeviceObjectPeriod->addEditButton(QStringLiteral("="));
    // The click goes through browse::guarded, so a failure while computing or posting stays inside
    // that wrapper and does not leave the slot.
    connect(editDeviceObjectPeriod, &browse::DBEdit::editButtonClicked, this,
            [this](int) { browse::guarded([this] { CountDeviceObjectPeriod(); }); });
    editDeviceObjectAmort =
        rows.add(new browse::DBNumberEdit(area), "editDeviceObjectAmort", "labDeviceObjectAmort");
    editDeviceObjectAmort->bind(editSource(), QStringLiteral("Amort"));
    rows.finish();
}

bool DeviceObjectSheet::CountDeviceObjectPeriod() {
    data::TZarnADODataSet* edit = editData();
    // Returns false with nothing done when there is no current row to write into.
    if (!edit->isActive() || edit->isEmpty())
        return false;
    // What is typed in the date boxes counts.
    editDeviceObjectBeginDate->commit();
    // Both date boxes are committed before reading, so a date typed but not yet committed is used.
    editDeviceObjectEndDate->commit();
    const data::Field begin = edit->field("BeginDate");
    const data::Field end = edit->field("EndDate");
    // If either date is empty, nothing is stored, and Period keeps whatever value it had before.
    if (begin.isNull() || end.isNull())
        return false;
    const std::int64_t days = db::wholeDaysBetween(begin.value().toDate(), end.value().toDate());
    // The row is put into edit only when it is browsing. If it is already being inserted or
    // edited, Period is set directly. A refused edit returns false.
    if (edit->state() == data::State::Browse && !edit->edit())
        return false;
    edit->field("Period").setAsInteger(days);
    // The result of post is returned, so true means the period was actually saved.
    return edit->post();
}

void DeviceObjectSheet::setLabels() {
    const app::Texts& t = context().texts();
    titleStockColumns(context(), *grid_, *viewDataset(), kColumns);
    // Titles the device list with the device sheet's column titles, so the name box's drop-down
    // columns have headers.
    titleDeviceFields(context(), *dsDeviceView2);
    dsPerson2->setDisplayLabel("FIO", t.text(QStringLiteral("TNS_FIO")));
    dsPerson2->setDisplayLabel("Name_PersonStatus", t.text(QStringLiteral("TNS_STATUS")));
    setLabelText(page(), "labDeviceObjectName", t.text(QStringLiteral("TNS_TYPE")));
    setLabelText(page(), "labDeviceObjectComments", t.text(QStringLiteral("TNS_COMMENTS")));
    setLabelText(page(), "labDeviceObjectPerson", t.text(QStringLiteral("TNS_WHOM")));
    setLabelText(page(), "labDeviceObjectBeginDate",
                 t.text(QStringLiteral("TNS_DATE_BEGIN_USAGE")));
    setLabelText(page(), "labDeviceObjectEndDate", t.text(QStringLiteral("TNS_DATE_END_USAGE")));
    setLabelText(page(), "labDeviceObjectPeriod", t.text(QStringLiteral("TNS_PERIOD")));
    setLabelText(page(), "labDeviceObjectAmort", t.text(QStringLiteral("TNS_AMORT")));
}

void DeviceObjectSheet::focusFirstField() {
    // Focus goes to the combo's inner line edit so that typing starts at once.
    editDeviceObjectName->lineEdit()->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<app::Sheet> makeDeviceObjectSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<DeviceObjectSheet>(context, page);
}

}  // namespace sheets
