/*
 * The common list of devices, not tied to the current object, with a form to edit one Device row.
 * Each device has its own posting, which holds the comments. A type lookup creates a new type from
 * unknown typed text. A person lookup lists the current object's persons. A supplier box offers
 * the suppliers already used. Deleting a device is checked through refs, and the sheet opens its
 * lists before the base activates and closes them after it deactivates.
 */
#include "sheets/devices/DeviceSheet.h"

#include <QLineEdit>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBComboBox.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"
#include "db/Materials.h"
#include "sheets/devices/DeviceLists.h"
#include "sheets/frame/BoxJump.h"
#include "sheets/materials/StockForm.h"
#include "sheets/materials/SupplySheet.h"

namespace sheets {

namespace {

// Grid columns with their title keys. titleDeviceFields also applies this table to other datasets
// that show device fields.
constexpr StockColumn kColumns[] = {
    {"ANumber", "TNS_ANUMBER"},
    {"ZNumber", "TNS_ZNUMBER"},
    {"Type", "TNS_TYPE"},
    {"Mark", "TNS_MARK"},
    {"Amount", "TNS_AMOUNT"},
    {"Unit", "TNS_UNIT"},
    {"Cost", "TNS_PRICE"},
    {"Summa", "TNS_SUMMA"},
    {"Name_Currency", "TNS_CURRENCY"},
    {"Name_PersonStatus", "TNS_STATUS"},
    {"FIO", "TNS_FIO"},
    {"Name_Maker", "TNS_MAKER"},
    {"Srok", "TNS_SROK"},
    {"SetDate", "TNS_SETDATE"},
    {"Comments", "TNS_COMMENTS"},
    {"NDate", "TNS_INPUTDATE"},
    {"Active", "TNS_ACTIVE"},
    {"Commited", "TNS_COMMITED"},
};

RecordKind deviceKind(app::SheetContext& context) {
    RecordKind k;
    k.viewName = QStringLiteral("dsDeviceView");
    k.viewStatement = QStringLiteral("select * from DeviceView\r\nwhere\r\n1=1\r\n;");
    // With this flag false, the view is not filtered by the current object; the statement has no
    // :ID_Object.
    k.objectBound = false;  // every device, whatever object is current
    k.editName = QStringLiteral("dsDevice");
    k.editStatement = QStringLiteral("select  *  from Device\r\nwhere ID_Device = :ID_Device;");
    k.table = QStringLiteral("Device");
    k.keyField = QStringLiteral("ID_Device");
    k.postingStatement =
        QStringLiteral("insert into Posts (ICurrency,NDate) values (:ICurrency,Date());");
    // Gives the text of the device's references, which is used when deciding whether the device
    // may be deleted. With no runner the text is empty. The reference to context is kept inside
    // the lambda, so context must outlive the kind.
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfDevice(key) : QString();
    };
    k.gridPanelName = QStringLiteral("PanelGridDevice");
    k.gridName = QStringLiteral("GridDevice");
    k.formName = QStringLiteral("ScrollBoxDeviceForm");
    return k;
}

}  // namespace

// Any dataset with device columns can be titled through this function. Fields it lacks are handed
// to setDisplayLabel just the same.
void titleDeviceFields(app::SheetContext& context, data::Dataset& dataset) {
    const app::Texts& t = context.texts();
    for (const StockColumn& c : kColumns)
        dataset.setDisplayLabel(c.field, t.text(QString::fromLatin1(c.labelKey)));
}

DeviceSheet::DeviceSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, deviceKind(context)) {
    // Read on each posting insert, so a change of default currency in the session takes effect
    // without rebuilding the sheet.
    kindToFill().postingValues = [this] {
        return jet::Params{
            {"ICurrency", jet::Value::integer(this->context().session().DefaultCurrency)}};
    };
    // Both lists must exist before buildPage, because buildForm binds the type and person boxes to
    // them.
    dsDevTypeView2 =
        makeListDataset(context, this, "dsDevTypeView2", "select  *  from DevTypeView;");
    dsPerson2 = makePersonList(context, this);
    // dsDeviceAfterPost: the posting takes the type's name, then the lists follow.
    afterSharedPost(*this, [this] {
        // The device's posting is named from the DevType column of the view row, and then the
        // lookups that list devices are refreshed.
        namePostingAfter(this->context(), *viewDataset(), "DevType");
        this->context().RefreshLookups();
    });
    buildPage();
}

void DeviceSheet::activate() {
    // The person list is pointed at the object tree before opening, so the person box lists only
    // the current object's persons.
    dsPerson2->setMaster(context().dsObjectTree());
    openLists(context(), {dsDevTypeView2, dsPerson2});
    DatasetSheet::activate();
}

void DeviceSheet::deactivate() {
    DatasetSheet::deactivate();
    closeLists({dsDevTypeView2, dsPerson2});
}

void DeviceSheet::addColumns(browse::TZarnDBGrid& grid) {
    addStockColumns(grid, kColumns);
    grid.setMultiSelect(true);
    // Shows the total of Summa over the rows of the view.
    addSumFooter(grid, *viewDataset(), QStringLiteral("Summa"));
}

void DeviceSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editDeviceDevType =
        rows.add(new browse::DBLookupComboBox(area), "editDeviceDevType", "labDeviceDevType");
    editDeviceDevType->bind(editSource(), QStringLiteral("IDevType"));
    jumpOnEllipsis(context(), editDeviceDevType);
    editDeviceDevType->setListSource(new data::DataSource(dsDevTypeView2, this),
                                     QStringLiteral("ID_DevType"), QStringLiteral("Type"));
    editDeviceDevType->setDropDownFields({QStringLiteral("Type"), QStringLiteral("Mark")}, true);
    editDeviceDevType->setTextEditable(true);
    editDeviceDevType->addEditButton();
    // editDeviceDevTypeExit: a typed unknown type is made with its name only.
    createOnTyping(editDeviceDevType, dsDevTypeView2, [this](const QString& text) -> std::int64_t {
        db::SqlRunner* r = context().runner();
        return r ? db::insertNamedRow(*r, "DevType", "ID_DevType", "Type", text) : 0;
    });
    editDeviceComments =
        rows.add(new browse::DBEdit(area), "editDeviceComments", "labDeviceComments");
    // Comments belong to the device's posting, so they are bound to postSource and not to the
    // device row.
    editDeviceComments->bind(postSource(), QStringLiteral("Comments"));
    editDevicePerson =
        rows.add(new browse::DBLookupComboBox(area), "editDevicePerson", "labDevicePerson");
    editDevicePerson->bind(editSource(), QStringLiteral("IPerson"));
    jumpOnEllipsis(context(), editDevicePerson);
    setUpPersonBox(context(), editDevicePerson, dsPerson2, this);
    editDeviceSetDate =
        rows.add(new browse::DBDateEdit(area), "editDeviceSetDate", "labDeviceSetDate");
    editDeviceSetDate->bind(editSource(), QStringLiteral("SetDate"));
    editDeviceAnumber = rows.add(new browse::DBEdit(area), "editDeviceAnumber", "labDeviceAnumber");
    editDeviceAnumber->bind(editSource(), QStringLiteral("ANumber"));
    editDeviceZnumber = rows.add(new browse::DBEdit(area), "editDeviceZnumber", "labDeviceZnumber");
    editDeviceZnumber->bind(editSource(), QStringLiteral("ZNumber"));
    editDeviceVendor =
        rows.add(new browse::DBComboBox(area), "editDeviceVendor", "labDeviceVendor");
    editDeviceVendor->bind(editSource(), QStringLiteral("Vendor"));
    // editDeviceVendorEnter: the suppliers written so far.
    connect(editDeviceVendor, &browse::DBComboBox::entered, this, [this] {
        if (db::SqlRunner* r = context().runner())
            editDeviceVendor->setItems(db::DistinctList(*r, "Device", "Vendor"));
    });
    rows.finish();
}

void DeviceSheet::setLabels() {
    const app::Texts& t = context().texts();
    titleStockColumns(context(), *grid_, *viewDataset(), kColumns);
    // Titles for the type box's drop-down columns.
    dsDevTypeView2->setDisplayLabel("Type", t.text(QStringLiteral("TNS_TYPE")));
    dsDevTypeView2->setDisplayLabel("Mark", t.text(QStringLiteral("TNS_MARK")));
    dsPerson2->setDisplayLabel("FIO", t.text(QStringLiteral("TNS_FIO")));
    dsPerson2->setDisplayLabel("Name_PersonStatus", t.text(QStringLiteral("TNS_STATUS")));
    setLabelText(page(), "labDeviceDevType", t.text(QStringLiteral("TNS_TYPE")));
    setLabelText(page(), "labDeviceComments", t.text(QStringLiteral("TNS_COMMENTS")));
    setLabelText(page(), "labDevicePerson", t.text(QStringLiteral("TNS_WHOM")));
    setLabelText(page(), "labDeviceSetDate", t.text(QStringLiteral("TNS_SETDATE")));
    setLabelText(page(), "labDeviceAnumber", t.text(QStringLiteral("TNS_ANUMBER")));
    setLabelText(page(), "labDeviceZnumber", t.text(QStringLiteral("TNS_ZNUMBER")));
    setLabelText(page(), "labDeviceVendor", t.text(QStringLiteral("TNS_VENDOR")));
}

void DeviceSheet::focusFirstField() {
    // Focus goes to the type combo's line edit, so a new device starts with its type.
    editDeviceDevType->lineEdit()->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<app::Sheet> makeDeviceSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<DeviceSheet>(context, page);
}

}  // namespace sheets
