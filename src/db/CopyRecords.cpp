#include "db/CopyRecords.h"

#include "db/Helpers.h"
#include "db/Rights.h"
#include "jet/Transaction.h"

namespace db::copy {

namespace {

// The statements of one kind. Bound values: :K the source key, :P the new posting,
// :R the new record, :N the current object.
struct Statements {
    const char* create;       // the record on the current object with posting :P
    const char* postColumns;  // the posting's columns from the view into :P
    const char* ownColumns;   // the record's columns from the view into :R (or null)
    const char* remove;       // the move's delete of the source (or null)
};

constexpr const char* kWorkPost =
    "UPDATE Posts, WorkView SET Posts.Name_Post = WorkView.Name_Post, Posts.Amount = "
    "WorkView.Amount, Posts.Unit = WorkView.Unit, Posts.Cost = WorkView.Cost, Posts.Summa = "
    "WorkView.Summa, Posts.ICurrency = WorkView.ID_Currency where WorkView.ID_Work = :K and "
    "Posts.ID_Post = :P;";
constexpr const char* kSupplyPost =
    "UPDATE Posts, SupplyView SET Posts.Name_Post = SupplyView.Name_Post, Posts.Amount = "
    "SupplyView.Amount, Posts.Unit = SupplyView.Unit, Posts.Cost = SupplyView.Cost, "
    "Posts.Summa = SupplyView.Summa, Posts.ICurrency = SupplyView.ID_Currency where "
    "SupplyView.ID_Supply = :K and Posts.ID_Post = :P;";

const Statements& statements(Kind kind) {
    static const Statements works{
        "insert into Works (IPost,iobject) values (:P,:N);", kWorkPost,
        "UPDATE Works, WorkView SET Works.PersonAmountU = WorkView.PersonAmountU, "
        "Works.PersonAmountH = WorkView.PersonAmountH where WorkView.ID_Work = :K and "
        "Works.ID_Work = :R;",
        nullptr};
    static const Statements assignments{
        "insert into PersonWork (IPost) values (:P);", kWorkPost,
        "UPDATE PersonWork, WorkView SET PersonWork.IWork = WorkView.ID_Work where "
        "WorkView.ID_Work = :K and PersonWork.ID_PersonWork = :R;",
        nullptr};
    static const Statements supplies{
        "insert into Supply (IPost,iobject) values (:P,:N);", kSupplyPost,
        "UPDATE Supply, SupplyView SET Supply.IMaterial = SupplyView.ID_Material, Supply.Vendor "
        "= SupplyView.Vendor where SupplyView.ID_Supply = :K and Supply.ID_Supply = :R;",
        "delete from Supply where ID_Supply = :K;"};
    static const Statements consumption{
        "insert into RasMat (IPost,iobject) values (:P,:N);", kSupplyPost,
        "UPDATE RasMat, SupplyView SET RasMat.IMaterial = SupplyView.ID_Material where "
        "SupplyView.ID_Supply = :K and RasMat.ID_RasMat = :R;",
        nullptr};
    static const Statements devices{
        "insert into Device (IPost,iobject) values (:P,:N);",
        "UPDATE Posts, DeviceView SET Posts.Name_Post = DeviceView.Name_Post, Posts.Amount = "
        "DeviceView.Amount, Posts.Unit = DeviceView.Unit, Posts.Cost = DeviceView.Cost, "
        "Posts.Summa = DeviceView.Summa, Posts.ICurrency = DeviceView.ID_Currency where "
        "DeviceView.ID_Device = :K and Posts.ID_Post = :P;",
        "UPDATE Device, DeviceView SET Device.Anumber = DeviceView.Anumber, Device.Znumber = "
        "DeviceView.Znumber, Device.Vendor = DeviceView.Vendor, Device.IDevType = "
        "DeviceView.ID_DevType where DeviceView.ID_Device = :K and Device.ID_Device = :R;",
        "delete from Device where ID_Device = :K;"};
    static const Statements payments{
        "insert into Pays (IPost,iobject) values (:P,:N);",
        "UPDATE Posts, PayView SET Posts.Name_Post = PayView.Name_Post, Posts.Summa = "
        "PayView.Summa, Posts.ICurrency = PayView.ID_Currency where PayView.ID_Pay = :K and "
        "Posts.ID_Post = :P;",
        "UPDATE Pays, PayView SET Pays.Incoming = PayView.Incoming where PayView.ID_Pay = :K and "
        "Pays.ID_Pay = :R;",
        "delete from Pays where ID_Pay = :K;"};
    static const Statements incoming{
        "insert into Pays (IPost,iobject,Incoming) values (:P,:N,true);",
        "UPDATE Posts, IncomingView SET Posts.Name_Post = IncomingView.Name_Post, Posts.Summa = "
        "IncomingView.Summa, Posts.ICurrency = IncomingView.ID_Currency where "
        "IncomingView.ID_Pay = :K and Posts.ID_Post = :P;",
        nullptr, "delete from Pays where ID_Pay = :K;"};
    static const Statements plan{
        "insert into Explication (IPost,IObject) values (:P,:N);",
        "UPDATE Posts, ExplicView SET Posts.Name_Post = ExplicView.Name_Post, Posts.Amount = "
        "ExplicView.Amount, Posts.Unit = ExplicView.Unit, Posts.Cost = ExplicView.Cost, "
        "Posts.Summa = ExplicView.Summa, Posts.ICurrency = ExplicView.ID_Currency where "
        "ExplicView.ID_ExplicElem = :K and Posts.ID_Post = :P;",
        "UPDATE Explication, ExplicView SET Explication.Kind_ExplicElem = "
        "ExplicView.Kind_ExplicElem, Explication.Name_ExplicElem = ExplicView.Name_ExplicElem, "
        "Explication.Cycled_ExplicElem = ExplicView.Cycled_ExplicElem, Explication.X_ExplicElem "
        "= ExplicView.X_ExplicElem, Explication.Y_ExplicElem = ExplicView.Y_ExplicElem, "
        "Explication.ImageFile = ExplicView.ImageFile, Explication.BadgePicIndex = "
        "ExplicView.BadgePicIndex, Explication.ClassName_ExplicElem = "
        "ExplicView.ClassName_ExplicElem where ExplicView.ID_ExplicElem = :K and "
        "Explication.ID_ExplicElem = :R;",
        "delete from Explication where ID_ExplicElem = :K;"};
    static const Statements persons{
        "insert into Persons (IPost,IObject) values (:P,:N);",
        "UPDATE Posts, PersonView SET Posts.Name_Post = PersonView.Name_Post, Posts.Amount = "
        "PersonView.Amount, Posts.Unit = PersonView.Unit, Posts.Cost = PersonView.Cost, "
        "Posts.Summa = PersonView.Summa, Posts.ICurrency = PersonView.ID_Currency where "
        "PersonView.ID_Person = :K and Posts.ID_Post = :P;",
        "UPDATE Persons, PersonView SET Persons.IPersonList = PersonView.ID_PersonList where "
        "PersonView.ID_Person = :K and Persons.ID_Person = :R;",
        "delete from Persons where ID_Person = :K;"};
    switch (kind) {
        case Kind::Works:
            return works;
        case Kind::Assignments:
            return assignments;
        case Kind::Supplies:
            return supplies;
        case Kind::Consumption:
            return consumption;
        case Kind::Devices:
            return devices;
        case Kind::Payments:
            return payments;
        case Kind::Incoming:
            return incoming;
        case Kind::Plan:
            return plan;
        case Kind::Persons:
            return persons;
    }
    return works;
}

constexpr const char* kPlanPoints =
    "insert into ExplicPoints (IExplicElem,X_ExplicPoint,Y_ExplicPoint,PointNum) select "
    ":R,X_ExplicPoint,Y_ExplicPoint,PointNum from ExplicPoints where IExplicElem = :K;";
constexpr const char* kPlanParams =
    "insert into ExplicParams (IExplicElem,IParameter,IDimention,Value_ExplicParam) select "
    ":R,IParameter,IDimention,Value_ExplicParam from ExplicParams where IExplicElem = :K;";

// A refused statement: the key's transaction is undone and the action ends.
struct Refusal {};

void run(SqlRunner& runner, const char* statement, const jet::Params& params) {
    if (runner.execChecked(statement, params) < 0)
        throw Refusal{};
}

bool sourceExists(SqlRunner& runner, const KindInfo& k, std::int64_t key) {
    const std::string sql =
        std::string("select ") + k.viewKey + " from " + k.view + " where " + k.viewKey + " = :K;";
    return !runner.field(sql, k.viewKey, true, {{"K", jet::Value::integer(key)}}).isNull();
}

QString references(SqlRunner& runner, const Texts& texts, const KindInfo& k, std::int64_t key) {
    if (!k.refsTable)
        return {};
    RefChecks refs(runner, texts);
    return std::string_view(k.refsTable) == "Device" ? refs.RefsOfDevice(key)
                                                     : refs.RefsOfPerson(key);
}

}  // namespace

const std::vector<KindInfo>& kinds() {
    // clang-format off
    static const std::vector<KindInfo> list = {
        {Kind::Works, "works", "TabSheetWork", "WorkView", "ID_Work", "Works", "ID_Work", false, false, nullptr},
        {Kind::Assignments, "assignments", "TabSheetPersonWork", "WorkView", "ID_Work", "PersonWork", "ID_PersonWork", false, true, nullptr},
        {Kind::Supplies, "supplies", "TabSheetSupply", "SupplyView", "ID_Supply", "Supply", "ID_Supply", true, false, nullptr},
        {Kind::Consumption, "consumption", "TabSheetRasMat", "SupplyView", "ID_Supply", "RasMat", "ID_RasMat", false, false, nullptr},
        {Kind::Devices, "devices", "TabSheetDevice", "DeviceView", "ID_Device", "Device", "ID_Device", true, false, "Device"},
        {Kind::Payments, "payments", "TabSheetPay", "PayView", "ID_Pay", "Pays", "ID_Pay", true, false, nullptr},
        {Kind::Incoming, "incoming", "TabSheetIncoming", "IncomingView", "ID_Pay", "Pays", "ID_Pay", true, false, nullptr},
        {Kind::Plan, "plan", "TabSheetExplication", "ExplicView", "ID_ExplicElem", "Explication", "ID_ExplicElem", true, false, nullptr},
        {Kind::Persons, "persons", "TabSheetPersonObject", "PersonView", "ID_Person", "Persons", "ID_Person", true, false, "Person"},
    };
    // clang-format on
    return list;
}

const KindInfo& info(Kind kind) {
    for (const KindInfo& k : kinds())
        if (k.kind == kind)
            return k;
    return kinds().front();
}

std::optional<Kind> kindNamed(std::string_view name) {
    for (const KindInfo& k : kinds())
        if (name == k.name)
            return k.kind;
    return std::nullopt;
}

std::optional<Kind> kindFor(std::string_view shownSheet, std::string_view selectedTable,
                            std::int64_t currentObject, std::int64_t selectedObject) {
    for (const KindInfo& k : kinds()) {
        if (shownSheet != k.sheet || selectedTable != k.view)
            continue;
        if (k.sameObject && currentObject != selectedObject)
            continue;
        return k.kind;
    }
    return std::nullopt;
}

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Copied:
            return "copied";
        case Outcome::Moved:
            return "moved";
        case Outcome::Refused:
            return "refused";
        case Outcome::Missing:
            return "missing";
    }
    return "";
}

bool Report::anyDone() const {
    for (const KeyResult& r : keys)
        if (r.outcome == Outcome::Copied || r.outcome == Outcome::Moved)
            return true;
    return false;
}

Report copyRecords(SqlRunner& runner, const Texts& texts, const Request& request,
                   std::string_view accessCode,
                   const std::function<void(std::int64_t record)>& afterElement) {
    Report report;
    const KindInfo& k = info(request.kind);
    const Statements& s = statements(request.kind);
    const bool move = request.move && k.dialog && s.remove;
    using rights::allows;
    if (!allows(accessCode, rights::kAdd) || !allows(accessCode, rights::kEdit) ||
        (move && !allows(accessCode, rights::kDelete))) {
        report.noAccess = true;
        return report;
    }
    jet::Connection& connection = runner.connection();
    for (const std::int64_t key : request.keys) {
        KeyResult r;
        r.source = key;
        if (!sourceExists(runner, k, key)) {
            report.keys.push_back(r);
            continue;
        }
        if (move) {
            const QString refs = references(runner, texts, k, key);
            if (!refs.isEmpty()) {
                r.outcome = Outcome::Refused;
                report.refusedWarning += refs;
                report.keys.push_back(r);
                continue;
            }
        }
        jet::Transaction transaction(connection);
        try {
            jet::Params p{{"K", jet::Value::integer(key)},
                          {"N", jet::Value::integer(request.object)},
                          {"C", jet::Value::integer(request.currency)}};
            run(runner, "insert into Posts (ICurrency,NDate) values (:C,Date());", p);
            r.post = MaxID(runner, "Posts", "ID_Post");
            p.push_back({"P", jet::Value::integer(r.post)});
            run(runner, s.create, p);
            r.record = MaxID(runner, k.table, k.tableKey);
            p.push_back({"R", jet::Value::integer(r.record)});
            run(runner, s.postColumns, p);
            if (s.ownColumns)
                run(runner, s.ownColumns, p);
            if (request.kind == Kind::Plan) {
                run(runner, kPlanPoints, p);
                run(runner, kPlanParams, p);
            }
            if (move)
                run(runner, s.remove, p);
            transaction.commit();
        } catch (const Refusal&) {
            report.stoppedByRights = true;
            r = KeyResult{key, 0, 0, Outcome::Refused};
            report.keys.push_back(r);
            return report;
        } catch (const AccessRefused&) {
            report.stoppedByRights = true;
            r = KeyResult{key, 0, 0, Outcome::Refused};
            report.keys.push_back(r);
            return report;
        }
        r.outcome = move ? Outcome::Moved : Outcome::Copied;
        report.keys.push_back(r);
        if (request.kind == Kind::Plan && afterElement)
            afterElement(r.record);
    }
    return report;
}

}  // namespace db::copy
