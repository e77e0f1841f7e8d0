/*
 * Copies or moves marked records of one kind to the current object, with one transaction per key.
 * A Kind selects two matching descriptions: a KindInfo row from kinds(), giving the sheet, view,
 * target table and key, and a private Statements set from statements(), giving the SQL bound to
 * :K, :P, :R and :N. copyRecords tests the rights once. Then, for each key, it checks that the
 * source exists and, on a move, that nothing refers to it. It then runs the posting insert, record
 * insert, column copies and optional delete in that order, because each statement binds keys the
 * earlier ones produced.
 */
#include "db/CopyRecords.h"

#include "db/Helpers.h"
#include "db/Rights.h"
#include "jet/Transaction.h"

namespace db::copy {

namespace {

// The statements of one kind. Bound values: :K the source key, :P the new posting,
// :R the new record, :N the current object.
//
// The source's values are read from its table and its posting, not through the sheet's
// view: every view of a record sheet joins PostView, which SQLite builds whole for each
// statement, so a condition on the view's key would cost a pass over all postings. The
// columns are the ones the views show (the view's ID_Currency is the posting's
// ICurrency, ID_Material the supply's IMaterial, and so on).
struct Statements {
    const char* exists;       // the source is (still) there: one row
    const char* create;       // the record on the current object with posting :P
    const char* postColumns;  // the source posting's columns into :P
    // Null for incoming payments, whose create statement already sets the flag; copyRecords skips
    // this step when it is null.
    const char* ownColumns;   // the record's columns into :R (or null)
    // Null for works, assignments and consumption; a null delete turns any requested move into a
    // copy.
    const char* remove;       // the move's delete of the source (or null)
};

// Three aliases: D is the new posting (:P), S the source row of TABLE found by KEY = :K, and Src
// the posting S points to through IPost; the new posting takes Src's name, amount, unit, cost, sum
// and currency.
#define MARVOLIN_POSTING_COPY(TABLE, KEY)                                                \
    "UPDATE Posts AS D, " TABLE                                                          \
    " AS S, Posts AS Src SET D.Name_Post = Src.Name_Post, "                              \
    "D.Amount = Src.Amount, D.Unit = Src.Unit, D.Cost = Src.Cost, D.Summa = Src.Summa, " \
    "D.ICurrency = Src.ICurrency where S." KEY                                           \
    " = :K and Src.ID_Post = S.IPost and D.ID_Post "                                     \
    "= :P;"
// The payment variant copies only name, sum and currency from the source posting.
#define MARVOLIN_MONEY_COPY                                                                  \
    "UPDATE Posts AS D, Pays AS S, Posts AS Src SET D.Name_Post = Src.Name_Post, D.Summa = " \
    "Src.Summa, D.ICurrency = Src.ICurrency where S.ID_Pay = :K and Src.ID_Post = S.IPost "  \
    "and D.ID_Post = :P;"

// The sets are function-local statics built on first use, so the returned reference stays valid
// for the rest of the run.
const Statements& statements(Kind kind) {
    static const Statements works{
        "select ID_Work from Works where ID_Work = :K;",
        "insert into Works (IPost,iobject) values (:P,:N);",
        MARVOLIN_POSTING_COPY("Works", "ID_Work"),
        "UPDATE Works AS D, Works AS S SET D.PersonAmountU = S.PersonAmountU, D.PersonAmountH = "
        "S.PersonAmountH where S.ID_Work = :K and D.ID_Work = :R;",
        nullptr};
    // An assignment row gets no object column; the own-columns step ties it to the source work by
    // setting IWork to :K.
    static const Statements assignments{
        "select ID_Work from Works where ID_Work = :K;",
        "insert into PersonWork (IPost) values (:P);", MARVOLIN_POSTING_COPY("Works", "ID_Work"),
        "UPDATE PersonWork SET IWork = :K where ID_PersonWork = :R;", nullptr};
    static const Statements supplies{
        "select ID_Supply from Supply where ID_Supply = :K;",
        "insert into Supply (IPost,iobject) values (:P,:N);",
        MARVOLIN_POSTING_COPY("Supply", "ID_Supply"),
        "UPDATE Supply AS D, Supply AS S SET D.IMaterial = S.IMaterial, D.Vendor = S.Vendor "
        "where S.ID_Supply = :K and D.ID_Supply = :R;",
        "delete from Supply where ID_Supply = :K;"};
    // Consumption is read from a supply: the new RasMat row takes the supply's posting columns and
    // its material.
    static const Statements consumption{
        "select ID_Supply from Supply where ID_Supply = :K;",
        "insert into RasMat (IPost,iobject) values (:P,:N);",
        MARVOLIN_POSTING_COPY("Supply", "ID_Supply"),
        "UPDATE RasMat AS D, Supply AS S SET D.IMaterial = S.IMaterial where S.ID_Supply = :K "
        "and D.ID_RasMat = :R;",
        nullptr};
    static const Statements devices{
        "select ID_Device from Device where ID_Device = :K;",
        "insert into Device (IPost,iobject) values (:P,:N);",
        MARVOLIN_POSTING_COPY("Device", "ID_Device"),
        "UPDATE Device AS D, Device AS S SET D.Anumber = S.Anumber, D.Znumber = S.Znumber, "
        "D.Vendor = S.Vendor, D.IDevType = S.IDevType where S.ID_Device = :K and D.ID_Device = "
        ":R;",
        "delete from Device where ID_Device = :K;"};
    // Payments and incoming share Pays; the Incoming condition in each existence test makes a key
    // of the other kind count as Missing.
    static const Statements payments{
        "select ID_Pay from Pays where ID_Pay = :K and (Incoming = false or Incoming is null);",
        "insert into Pays (IPost,iobject) values (:P,:N);", MARVOLIN_MONEY_COPY,
        "UPDATE Pays AS D, Pays AS S SET D.Incoming = S.Incoming where S.ID_Pay = :K and "
        "D.ID_Pay = :R;",
        "delete from Pays where ID_Pay = :K;"};
    static const Statements incoming{
        "select ID_Pay from Pays where ID_Pay = :K and Incoming = true;",
        "insert into Pays (IPost,iobject,Incoming) values (:P,:N,true);", MARVOLIN_MONEY_COPY,
        nullptr, "delete from Pays where ID_Pay = :K;"};
    static const Statements plan{
        "select ID_ExplicElem from Explication where ID_ExplicElem = :K;",
        "insert into Explication (IPost,IObject) values (:P,:N);",
        MARVOLIN_POSTING_COPY("Explication", "ID_ExplicElem"),
        "UPDATE Explication AS D, Explication AS S SET D.Kind_ExplicElem = S.Kind_ExplicElem, "
        "D.Name_ExplicElem = S.Name_ExplicElem, D.Cycled_ExplicElem = S.Cycled_ExplicElem, "
        "D.X_ExplicElem = S.X_ExplicElem, D.Y_ExplicElem = S.Y_ExplicElem, D.ImageFile = "
        "S.ImageFile, D.BadgePicIndex = S.BadgePicIndex, D.ClassName_ExplicElem = "
        "S.ClassName_ExplicElem where S.ID_ExplicElem = :K and D.ID_ExplicElem = :R;",
        "delete from Explication where ID_ExplicElem = :K;"};
    static const Statements persons{
        "select ID_Person from Persons where ID_Person = :K;",
        "insert into Persons (IPost,IObject) values (:P,:N);",
        MARVOLIN_POSTING_COPY("Persons", "ID_Person"),
        "UPDATE Persons AS D, Persons AS S SET D.IPersonList = S.IPersonList where S.ID_Person "
        "= :K and D.ID_Person = :R;",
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
    // Reached only for a value outside the enum.
    return works;
}

#undef MARVOLIN_POSTING_COPY
#undef MARVOLIN_MONEY_COPY

// Copies each point of source element :K to new element :R with its coordinates and PointNum, so
// the outline keeps its point order.
constexpr const char* kPlanPoints =
    "insert into ExplicPoints (IExplicElem,X_ExplicPoint,Y_ExplicPoint,PointNum) select "
    ":R,X_ExplicPoint,Y_ExplicPoint,PointNum from ExplicPoints where IExplicElem = :K;";
// Copies each parameter value of the source element to the new one in the same way.
constexpr const char* kPlanParams =
    "insert into ExplicParams (IExplicElem,IParameter,IDimention,Value_ExplicParam) select "
    ":R,IParameter,IDimention,Value_ExplicParam from ExplicParams where IExplicElem = :K;";

// A refused statement: the key's transaction is undone and the action ends.
struct Refusal {};

// A negative result of a checked statement is a refusal; the throw leaves copyRecords' try block,
// so the key's transaction is undone.
void run(SqlRunner& runner, const char* statement, const jet::Params& params) {
    if (runner.execChecked(statement, params) < 0)
        throw Refusal{};
}

// No row means the source was deleted after it was marked or, for Pays, carries the other Incoming
// flag.
bool sourceExists(SqlRunner& runner, const Statements& s, std::int64_t key) {
    return !runner.query(s.exists, true, {{"K", jet::Value::integer(key)}}).rows.empty();
}

// Empty when the kind has no reference check; "Device" runs the device checks and any other
// refsTable the person checks, so only Devices and Persons are checked.
QString references(SqlRunner& runner, const Texts& texts, const KindInfo& k, std::int64_t key) {
    if (!k.refsTable)
        return {};
    RefChecks refs(runner, texts);
    return std::string_view(k.refsTable) == "Device" ? refs.RefsOfDevice(key)
                                                     : refs.RefsOfPerson(key);
}

}  // namespace

// Each sheet occurs in one row only, so kindFor matches at most one entry; kinds read from the
// same view, such as works and assignments, differ only by sheet and target table.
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

// Every Kind has a row, so the fallback to the first row only answers a value outside the enum.
const KindInfo& info(Kind kind) {
    for (const KindInfo& k : kinds())
        if (k.kind == kind)
            return k;
    return kinds().front();
}

// Exact, case-sensitive comparison with the command-line names; an unknown name gives nullopt.
std::optional<Kind> kindNamed(std::string_view name) {
    for (const KindInfo& k : kinds())
        if (name == k.name)
            return k.kind;
    return std::nullopt;
}

// Example: sheet TabSheetPersonWork, marks from WorkView, current object 5, marks made on 7. The
// assignments row matches by sheet and view but needs the same object, so the result is nullopt.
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

// A value outside the enum gives the empty string.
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

// Refused and Missing keys do not count, so a report of skipped keys only answers false.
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
    // A move needs the request, a kind with the dialog and a delete statement. A move requested
    // for works therefore runs as a copy and needs no delete right.
    const bool move = request.move && k.dialog && s.remove;
    using rights::allows;
    // Rights are tested once, before any key; a missing right returns with noAccess set and no key
    // results.
    if (!allows(accessCode, rights::kAdd) || !allows(accessCode, rights::kEdit) ||
        (move && !allows(accessCode, rights::kDelete))) {
        report.noAccess = true;
        return report;
    }
    jet::Connection& connection = runner.connection();
    for (const std::int64_t key : request.keys) {
        KeyResult r;
        r.source = key;
        // The default KeyResult is already Missing with zero keys, so it is recorded as it stands
        // and the loop goes on.
        if (!sourceExists(runner, s, key)) {
            report.keys.push_back(r);
            continue;
        }
        // The reference check runs before the transaction. A refused move skips only this key,
        // unlike a refused statement, and its lines are appended to refusedWarning.
        if (move) {
            const QString refs = references(runner, texts, k, key);
            if (!refs.isEmpty()) {
                r.outcome = Outcome::Refused;
                report.refusedWarning += refs;
                report.keys.push_back(r);
                continue;
            }
        }
        // Leaving this scope without commit undoes every statement of the key, both on a throw
        // caught below and on a database error passed to the caller.
        jet::Transaction transaction(connection);
        try {
            // The list grows as keys become known: :P after the posting insert and :R after the
            // record insert, so each statement sees every key made before it.
            jet::Params p{{"K", jet::Value::integer(key)},
                          {"N", jet::Value::integer(request.object)},
                          {"C", jet::Value::integer(request.currency)}};
            // The posting starts with the request's currency and today's date; the column copy
            // then overwrites the currency with the source's, while NDate stays the day of the
            // copy.
            run(runner, "insert into Posts (ICurrency,NDate) values (:C,Date());", p);
            // The posting just inserted is taken to be the one with the largest ID_Post.
            r.post = MaxID(runner, "Posts", "ID_Post");
            p.push_back({"P", jet::Value::integer(r.post)});
            run(runner, s.create, p);
            // The record's key is read the same way from the kind's own table, for example
            // PersonWork for assignments and RasMat for consumption.
            r.record = MaxID(runner, k.table, k.tableKey);
            p.push_back({"R", jet::Value::integer(r.record)});
            run(runner, s.postColumns, p);
            if (s.ownColumns)
                run(runner, s.ownColumns, p);
            if (request.kind == Kind::Plan) {
                run(runner, kPlanPoints, p);
                run(runner, kPlanParams, p);
            }
            // The source is deleted last, after every statement that reads it through :K has run.
            if (move)
                run(runner, s.remove, p);
            transaction.commit();
        } catch (const Refusal&) {
            report.stoppedByRights = true;
            // Record and posting keys are zeroed because the transaction that made them is undone;
            // the action stops and later keys are not reported.
            r = KeyResult{key, 0, 0, Outcome::Refused};
            report.keys.push_back(r);
            return report;
        } catch (const AccessRefused&) {
            // An AccessRefused raised inside the statements ends the action the same way as a
            // refused checked statement.
            report.stoppedByRights = true;
            r = KeyResult{key, 0, 0, Outcome::Refused};
            report.keys.push_back(r);
            return report;
        }
        r.outcome = move ? Outcome::Moved : Outcome::Copied;
        report.keys.push_back(r);
        // Runs only for plan elements, only after the commit, and receives the new element's key.
        if (request.kind == Kind::Plan && afterElement)
            afterElement(r.record);
    }
    return report;
}

}  // namespace db::copy
