// The device types, the common list of devices and the uses on the object: new rows and
// their postings' names, typed names making rows, the renames on leaving the type's
// form, refused deletes, "Same" on a device and the period of a use.
#include <QLineEdit>

#include <ostream>

#include "StockFixture.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "data/ZarnADODataSet.h"
#include "sheets/devices/DevTypeSheet.h"
#include "sheets/devices/DeviceObjectSheet.h"
#include "sheets/devices/DeviceSheet.h"

namespace frametest {
namespace {

class DeviceSheetsTest : public StockFixture {
protected:
    // Each helper inserts straight through the connection and returns the newest key by
    // max(ID_...). An empty mark is stored as NULL, so type("Дрель") has no mark.
    std::int64_t type(const std::string& name, const std::string& mark = "") {
        connection->execute("insert into DevType (Type, Mark) values (:T, :M);",
                            {{"T", jet::Value::text(name)},
                             {"M", mark.empty() ? jet::Value::null() : jet::Value::text(mark)}});
        return scalar("select max(ID_DevType) from DevType;");
    }
    // Every posting gets the same amount 2, cost 100, summa 200, currency 3, active and committed
    // flags and comment; only the name varies.
    std::int64_t posting(const std::string& name) {
        connection->execute(
            "insert into Posts (Name_Post, Amount, Cost, Summa, Unit, ICurrency, NDate, Active, "
            "Commited, Comments) values (:N, 2, 100, 200, 'шт', 3, #1/15/2020#, true, true, "
            "'заметка');",
            {{"N", jet::Value::text(name)}});
        return scalar("select max(ID_Post) from Posts;");
    }
    // Each device gets a new posting of its own, fixed numbers A-1/Z-9, a vendor, a set date and
    // object 2.
    std::int64_t device(std::int64_t typeId, const std::string& name = "old") {
        const auto p = posting(name);
        connection->execute(
            "insert into Device (IDevType, IPost, ANumber, ZNumber, Vendor, SetDate, IObject) "
            "values (:T, :P, 'A-1', 'Z-9', 'Поставщик', #2/1/2021#, 2);",
            {{"T", jet::Value::integer(typeId)}, {"P", jet::Value::integer(p)}});
        return scalar("select max(ID_Device) from Device;");
    }
    // A use also gets a posting of its own, separate from its device's posting, so a rename of one
    // can be checked against the other.
    std::int64_t use(int object, std::int64_t deviceId, const std::string& name = "old") {
        const auto p = posting(name);
        connection->execute(
            "insert into DeviceObject (IObject, IDevice, IPost) values (:O, :D, :P);",
            {{"O", jet::Value::integer(object)},
             {"D", jet::Value::integer(deviceId)},
             {"P", jet::Value::integer(p)}});
        return scalar("select max(ID_DeviceObject) from DeviceObject;");
    }
    std::string postOf(const char* table, const char* key, std::int64_t id) {
        const auto r =
            rows(std::string("select Posts.Name_Post from ") + table + " inner join Posts on " +
                     table + ".IPost = Posts.ID_Post where " + key + " = :K;",
                 {{"K", jet::Value::integer(id)}});
        return r.empty() ? "<none>" : r[0];
    }
    // Acts as a user typing: focus, text, then the modified flag set again, because
    // QLineEdit::setText clears it, and editingFinished emitted, which the sheet's boxes react to.
    void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->setText(text);
        edit->setModified(true);
        emit edit->editingFinished();
    }
};

TEST_F(DeviceSheetsTest, ANewTypeIsNamedAndOfferedToTheDevicesTypeBox) {
    // An existing type first, so the inserted row is not the only one in the view.
    type("Перфоратор");
    auto* s = make<sheets::DevTypeSheet>("TabSheetDevType");
    showActive();
    s->activate();
    s->Insert();
    const auto id = scalar("select max(ID_DevType) from DevType;");
    EXPECT_EQ(view().field("ID_DevType").asInteger(), id);
    // The new row is named by the TNS_TYPE_NEW text, and the next check makes sure that text
    // exists rather than falling back to the key.
    EXPECT_EQ(view().field("Type").asString(), texts->text("TNS_TYPE_NEW"));
    EXPECT_NE(texts->text("TNS_TYPE_NEW"), "TNS_TYPE_NEW");
    EXPECT_EQ(window->focusWidget(), s->editDevTypeType->lineEdit());

    // The device sheet's type list (a lookup list) offers it after the refresh.
    QWidget devicePage;
    devicePage.setObjectName("TabSheetDevice");
    auto devices = app::sheetInfo("TabSheetDevice")->factory(context, &devicePage);
    auto* d = static_cast<sheets::DeviceSheet*>(devices.get());
    d->activate();
    ASSERT_TRUE(d->dsDevTypeView2->isActive());
    EXPECT_TRUE(d->dsDevTypeView2->locate("ID_DevType", jet::Value::integer(id)));
    d->deactivate();
}

TEST_F(DeviceSheetsTest, LeavingTheTypeFormRenamesItsDevicesPostingsButNotTheirUses) {
    // Two drill devices, one saw device and one use of the first drill: only the drill devices'
    // postings may change.
    const auto drill = type("Дрель");
    const auto saw = type("Пила");
    const auto d1 = device(drill);
    const auto d2 = device(drill);
    const auto other = device(saw);
    const auto u1 = use(1, d1);
    auto* s = make<sheets::DevTypeSheet>("TabSheetDevType");
    showActive();
    s->activate();
    ASSERT_TRUE(view().locate("ID_DevType", jet::Value::integer(drill)));
    ASSERT_TRUE(s->editDataset()->edit());
    s->editDataset()->field("Mark").setAsString("Bosch \"GSB\"");

    // Leaving the form names each posting of the type's devices as type, " ," and mark, keeping
    // the quotes. The saw's device and the use keep "old".
    s->formExit();

    EXPECT_EQ(postOf("Device", "ID_Device", d1), "Дрель ,Bosch \"GSB\"");
    EXPECT_EQ(postOf("Device", "ID_Device", d2), "Дрель ,Bosch \"GSB\"");
    EXPECT_EQ(postOf("Device", "ID_Device", other), "old");
    EXPECT_EQ(postOf("DeviceObject", "ID_DeviceObject", u1), "old");
}

TEST_F(DeviceSheetsTest, ATypeInUseIsNotDeletedAndAReadOnlyRoleCannotChangeTypes) {
    const auto drill = type("Дрель");
    device(drill);
    device(drill);
    auto* s = make<sheets::DevTypeSheet>("TabSheetDevType");
    showActive();
    s->activate();
    ASSERT_TRUE(view().locate("ID_DevType", jet::Value::integer(drill)));
    // The type has two devices, so the delete is refused. Its one box holds TNS_DEVICE_DEVTYPE_DEL
    // with %d set to 2 (the count of devices) and ends with TNS_MESSAGE_CANCEL.
    s->Delete();
    EXPECT_EQ(count("DevType"), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(
        boxes.boxes[0].text.contains(texts->text("TNS_DEVICE_DEVTYPE_DEL").replace("%d", "2")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes[0].text.endsWith(texts->text("TNS_MESSAGE_CANCEL")));

    // With rights "R", edit is refused, the dataset stays in Browse and the table is unchanged.
    context.datasetRights = "R";
    EXPECT_FALSE(s->editDataset()->edit());
    EXPECT_EQ(s->editDataset()->state(), data::State::Browse);
    EXPECT_EQ(rows("select Type from DevType;"), std::vector<std::string>{"Дрель"});
}

TEST_F(DeviceSheetsTest, ANewDeviceHasNoObjectAndATypedTypeNamesItsPosting) {
    type("Дрель");
    context.session_.DefaultCurrency = 2;
    auto* s = make<sheets::DeviceSheet>("TabSheetDevice");
    showActive();
    post->setMaster(sheet->view());
    s->activate();
    const auto posts = count("Posts");
    // Insert adds one device and one posting. The device has a null object ("~"), and its posting
    // takes the session's default currency 2.
    s->Insert();
    const auto id = scalar("select max(ID_Device) from Device;");
    EXPECT_EQ(view().field("ID_Device").asInteger(), id);
    EXPECT_EQ(count("Posts"), posts + 1);
    EXPECT_EQ(rows("select Device.IObject, Posts.ICurrency from Device inner join Posts on "
                   "Device.IPost = Posts.ID_Post where ID_Device = :I;",
                   {{"I", jet::Value::integer(id)}}),
              std::vector<std::string>{"~|2"});
    EXPECT_EQ(window->focusWidget(), s->editDeviceDevType->lineEdit());

    // A typed name that matches no type makes a new DevType row: the whole text becomes Type and
    // Mark stays null, so the count goes from 1 to 2. On exit the device points to that row, and
    // its posting carries the bare type with no " ," because there is no mark.
    type(s->editDeviceDevType->lineEdit(), "Нивелир \"Leica\"");
    const auto made = scalar("select max(ID_DevType) from DevType;");
    EXPECT_EQ(count("DevType"), 2);
    EXPECT_EQ(rows("select Type, Mark from DevType where ID_DevType = :T;",
                   {{"T", jet::Value::integer(made)}}),
              std::vector<std::string>{"Нивелир \"Leica\"|~"});
    s->formExit();
    EXPECT_EQ(scalar("select IDevType from Device where ID_Device = " + std::to_string(id) + ";"),
              made);
    EXPECT_EQ(postOf("Device", "ID_Device", id), "Нивелир \"Leica\"");
}

TEST_F(DeviceSheetsTest, ThePersonTypedInTheDevicesBoxIsMadeOnTheCurrentObject) {
    const auto drill = type("Дрель");
    const auto d = device(drill);
    auto* s = make<sheets::DeviceSheet>("TabSheetDevice");
    showActive();
    post->setMaster(sheet->view());
    s->activate();
    ASSERT_TRUE(view().locate("ID_Device", jet::Value::integer(d)));
    const auto persons = count("Persons");
    // The new person is put on object 1, the current one, not on the device's object 2, and
    // formExit links it to the device.
    type(s->editDevicePerson->lineEdit(), "Петров П.П.");
    EXPECT_EQ(count("Persons"), persons + 1);
    const auto person = scalar("select max(ID_Person) from Persons;");
    EXPECT_EQ(
        scalar("select IObject from Persons where ID_Person = " + std::to_string(person) + ";"), 1);
    s->formExit();
    EXPECT_EQ(scalar("select IPerson from Device where ID_Device = " + std::to_string(d) + ";"),
              person);
}

TEST_F(DeviceSheetsTest, SameCopiesTypePersonAndObjectButNoNumbersSupplierOrDate) {
    const auto drill = type("Дрель");
    const auto d = device(drill, "Дрель");
    auto* s = make<sheets::DeviceSheet>("TabSheetDevice");
    showActive();
    s->activate();
    ASSERT_TRUE(view().locate("ID_Device", jet::Value::integer(d)));
    ASSERT_TRUE(s->canSame());
    // Same keeps object 2, the type and the posting name, and the cost of 100. The numbers, vendor
    // and set date become null, as do amount and summa. Commited becomes 0, and the posting date
    // is today (DateDiff 0).
    s->Same();
    const auto copy = scalar("select max(ID_Device) from Device;");
    ASSERT_NE(copy, d);
    EXPECT_EQ(view().field("ID_Device").asInteger(), copy);
    EXPECT_EQ(
        rows("select IObject, IDevType, ANumber, ZNumber, Vendor, SetDate, Name_Post, "
             "Amount, Summa, Cost, Commited, DateDiff('d', NDate, Date()) from Device inner "
             "join Posts on Device.IPost = Posts.ID_Post where ID_Device = :I;",
             {{"I", jet::Value::integer(copy)}}),
        std::vector<std::string>{"2|" + std::to_string(drill) + "|~|~|~|~|Дрель|~|~|100|0|0"});
}

TEST_F(DeviceSheetsTest, ADeviceInUseIsNotDeletedAFreeOneGoesWithItsPosting) {
    const auto drill = type("Дрель");
    const auto used = device(drill);
    const auto free = device(drill);
    use(2, used);
    auto* s = make<sheets::DeviceSheet>("TabSheetDevice");
    showActive();
    s->activate();
    ASSERT_TRUE(view().locate("ID_Device", jet::Value::integer(used)));
    // The device has one use, so the delete is refused with TNS_DEVICEOBJECT_DEVICE_DEL and %d set
    // to 1.
    s->Delete();
    EXPECT_EQ(count("Device"), 2);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(
        boxes.boxes[0].text.contains(texts->text("TNS_DEVICEOBJECT_DEVICE_DEL").replace("%d", "1")))
        << boxes.boxes[0].text.toStdString();

    const auto posts = count("Posts");
    ASSERT_TRUE(view().locate("ID_Device", jet::Value::integer(free)));
    // A device with no use is deleted together with its posting, so Posts drops by one.
    s->Delete();
    EXPECT_EQ(count("Device"), 1);
    EXPECT_EQ(count("Posts"), posts - 1);
}

TEST_F(DeviceSheetsTest, TheCommonListIsTheSameOnEveryObject) {
    const auto drill = type("Дрель");
    device(drill);
    device(drill);
    auto* s = make<sheets::DeviceSheet>("TabSheetDevice");
    s->activate();
    EXPECT_EQ(view().recordCount(), 2);
    // The device list does not follow the selected object: the count stays 2 after the switch and
    // after a fresh activation.
    selectObject(2);
    EXPECT_EQ(view().recordCount(), 2);
    s->deactivate();
    s->activate();
    EXPECT_EQ(view().recordCount(), 2);
}

TEST_F(DeviceSheetsTest, ANewUseHasNoPeriodNorDepreciationAndIsNamedAfterItsDevice) {
    const auto drill = type("Дрель", "X");
    const auto d = device(drill);
    use(2, d);
    auto* s = make<sheets::DeviceObjectSheet>("TabSheetDeviceObject");
    showActive();
    post->setMaster(sheet->view());
    s->activate();
    // The use on object 2 is not listed here, so uses follow the current object, unlike devices.
    EXPECT_EQ(view().recordCount(), 0);
    s->Insert();
    const auto id = scalar("select max(ID_DeviceObject) from DeviceObject;");
    EXPECT_EQ(view().field("ID_DeviceObject").asInteger(), id);
    // The new use is on object 1, with a null period and depreciation.
    EXPECT_EQ(rows("select IObject, Period, Amort from DeviceObject where ID_DeviceObject = :I;",
                   {{"I", jet::Value::integer(id)}}),
              std::vector<std::string>{"1|~|~"});
    EXPECT_EQ(window->focusWidget(), s->editDeviceObjectName->lineEdit());

    // The device box makes nothing from typed text.
    const auto devices = count("Device");
    type(s->editDeviceObjectName->lineEdit(), "Неизвестный прибор");
    EXPECT_EQ(count("Device"), devices);

    // The device's posting is named after DeviceView's Device column, which for a type with mark
    // "X" begins with "Дрель ,X".
    ASSERT_TRUE(s->editDeviceObjectName->selectKey(QVariant::fromValue<qlonglong>(d)));
    s->formExit();
    const std::string expected =
        rows("select Device from DeviceView where ID_Device = :D;", {{"D", jet::Value::integer(d)}})
            .at(0);
    EXPECT_EQ(expected.rfind("Дрель ,X", 0), 0u) << expected;
    EXPECT_EQ(postOf("DeviceObject", "ID_DeviceObject", id), expected);
}

// Begin and end are SQL literals pasted into the update, "null" included. The period is the
// expected stored text.
struct PeriodCase {
    const char* begin;
    const char* end;
    const char* period;
};

// Shown in the test names and failures as the case reads.
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.begin << " .. " << c.end;
}

// Each case starts from a period of 5, so a 5 that is still there shows the count left the row
// alone.
class UsePeriodTest : public DeviceSheetsTest, public ::testing::WithParamInterface<PeriodCase> {};

// The glyph stores the count of whole days between the dates, whichever date comes first, and
// returns the dataset to Browse. The first to the thirty-first of a month gives 30 either way
// round. 20:00 to 8:00 the next day is 12 hours and gives 0. A null on either side leaves the 5.
TEST_P(UsePeriodTest, TheGlyphStoresTheWholeDaysOnlyWhenBothDatesAreSet) {
    const PeriodCase c = GetParam();
    const auto d = device(type("Дрель"));
    const auto u = use(1, d);
    connection->execute(std::string("update DeviceObject set Period = 5, BeginDate = ") + c.begin +
                            ", EndDate = " + c.end + " where ID_DeviceObject = :U;",
                        {{"U", jet::Value::integer(u)}});
    auto* s = make<sheets::DeviceObjectSheet>("TabSheetDeviceObject");
    showActive();
    s->activate();
    ASSERT_TRUE(view().locate("ID_DeviceObject", jet::Value::integer(u)));
    s->CountDeviceObjectPeriod();
    EXPECT_EQ(rows("select Period from DeviceObject where ID_DeviceObject = :U;",
                   {{"U", jet::Value::integer(u)}}),
              std::vector<std::string>{c.period});
    EXPECT_EQ(s->editDataset()->state(), data::State::Browse);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsePeriodTest,
                         ::testing::Values(PeriodCase{"#3/1/2021#", "#3/31/2021#", "30"},
                                           PeriodCase{"#3/31/2021#", "#3/1/2021#", "30"},
                                           PeriodCase{"#3/1/2021 20:00:00#", "#3/2/2021 8:00:00#",
                                                      "0"},
                                           PeriodCase{"null", "#3/31/2021#", "5"},
                                           PeriodCase{"#3/1/2021#", "null", "5"}));

}  // namespace
}  // namespace frametest
