#include "db/Upgrade.h"

#include <chrono>
#include <thread>

#include "db/Format.h"
#include "db/Helpers.h"
#include "db/Quote.h"
#include "db/Security.h"
#include "db/Views.h"
#include "jet/Error.h"

namespace db {

namespace {

struct Probe {
    const char* probe;
    const char* statement;
};

// Tables and columns that older files lack, first group.
const Probe kTables[] = {
    {"select top 1 Mat from WayBillTemp;",
     "create table WayBillTemp ( Mat varchar(255) null, Unit varchar(25) null, Amount "
     "decimal(18,2) null, Cost decimal(18,6) null, Summa decimal(18,6) null, NDate datetime null "
     ");"},
    {"select top 1 ID_Oper from Oper;",
     "create table Oper ( ID_Oper int IDENTITY UNIQUE PRIMARY KEY, IRole int null, CodeOper "
     "varchar(4) null, CodeTarget int null );"},
    {"select top 1 ID_Role from Roles;",
     "create table Roles ( ID_Role int IDENTITY UNIQUE PRIMARY KEY, Name_Role varchar(25) null );"},
    // The password column holds a salted hash, not the password.
    {"select top 1 ID_User from Users;",
     "create table Users ( ID_User int IDENTITY UNIQUE PRIMARY KEY, FIO varchar(50) null, IRole "
     "int null, Login varchar(8) null, Password varchar(255) null );"},
    {"select top 1 ID_Target from Targets;",
     "create table Targets ( ID_Target int IDENTITY UNIQUE PRIMARY KEY, Name_Target varchar(100) "
     "null, CodeTarget int null );"},
    {"select top 1 SpecCourseUSD from ObjectTree;",
     "alter table ObjectTree add column SpecCourseUSD decimal(6,2) null, SpecCourseEURO "
     "decimal(6,2) null;"},
    {"select top 1 AdditionalExpenses from ObjectTree;",
     "alter table ObjectTree add column AdditionalExpenses decimal(6,2) null, EstimatedProfit "
     "decimal(6,2) null, IncidentalExpenses decimal(6,2) null, GeneralDiscount decimal(6,2) null;"},
    {"select top 1 Name_PersonWork from PersonWork;",
     "alter table PersonWork add column Name_PersonWork varchar(250) null;"},
};

// Second group; the DeviceObject probe is handled apart (device migration).
const Probe kColumns[] = {
    {"select top 1 ImageFile from Works;",
     "alter table Works add column ImageFile varchar(250) null;"},
    {"select top 1 Completion from Works;",
     "alter table Works add column Completion decimal(18,2) null;"},
    {"select top 1 IObject from Device;",
     "create table Device ( ID_Device int IDENTITY UNIQUE PRIMARY KEY, IObject int null, IDevType "
     "int null, IPost int null, ANumber varchar(80) null, ZNumber varchar(80) null, IPerson int "
     "null, SetDate datetime null, Vendor varchar(50) null );"},
    {nullptr, nullptr},  // DeviceObject: the device migration
    {"select top 1 Type from DevType;",
     "create table DevType ( ID_DevType int IDENTITY UNIQUE PRIMARY KEY, Type varchar(50) null, "
     "Mark varchar(50) null, IMaker int null, Srok int null, Comments varchar(127) null );"},
    {"select top 1 S from [Supply];", "alter table [Supply] add column S varchar(50) null;"},
    {"select top 1 Required from Posts;",
     "alter table Posts add column Required decimal(18,2) null;"},
    {"select top 1 Plan from Posts;", "alter table Posts add column Plan decimal(18,2) null;"},
    {"select top 1 Discount from Posts;",
     "alter table Posts add column Discount decimal(18,2) null, Markup decimal(18,2) null;"},
    {"select top 1 NChanged from Posts;", "alter table Posts add column NChanged datetime null;"},
    {"select top 1 Consumption from Materials;",
     "alter table Materials add column Consumption varchar(50) null;"},
    {"select top 1 Name_Parameter from [Parameters];",
     "create table [Parameters] ( ID_Parameter int IDENTITY UNIQUE PRIMARY KEY, Name_Parameter "
     "varchar(50) null );"},
    {"select top 1 Name_Dimention from Dimentions;",
     "create table Dimentions ( ID_Dimention int IDENTITY UNIQUE PRIMARY KEY, Name_Dimention "
     "varchar(25) null, IDimention int null, IParameter int null );"},
    {"select top 1 IDimention from ExplicParams;",
     "create table ExplicParams ( ID_ExplicParam int IDENTITY UNIQUE PRIMARY KEY, IExplicElem int "
     "null, IParameter int null, IDimention int null, Value_ExplicParam decimal(18,6) null );"},
    {"select top 1 IObject from Explication;",
     "create table Explication ( ID_ExplicElem int IDENTITY UNIQUE PRIMARY KEY, IObject int null, "
     "IPost int null, Kind_ExplicElem varchar(50) null, Name_ExplicElem varchar(50) null, "
     "Cycled_ExplicElem bit, X_ExplicElem int null, Y_ExplicElem int null, ImageFile varchar(250) "
     "null, BadgePicIndex int null, ClassName_ExplicElem varchar(50) null, Calculation "
     "varchar(250) null );"},
    {"select top 1 Calculation from Explication;",
     "alter table Explication add column Calculation varchar(250) null;"},
    {"select top 1 IExplicElem from ExplicPoints;",
     "create table ExplicPoints ( ID_ExplicPoint int IDENTITY UNIQUE PRIMARY KEY, IExplicElem int "
     "null, X_ExplicPoint int null, Y_ExplicPoint int null, PointNum int null );"},
};

struct Target {
    int code;
    const char* first;
    const char* second;  // nullptr: the first text alone
};

const Target kTargets[] = {
    {10, "TNS_WORKS", "TNS_WORKS"},
    {11, "TNS_WORKS", "TNS_GIVINGWORK"},
    {12, "TNS_WORKS", "TNS_WORKPIVOT"},
    {13, "TNS_WORKS", "TNS_DIAGRAM"},
    {20, "TNS_MATERIALS", "TNS_SUPPLY"},
    {21, "TNS_MATERIALS", "TNS_RASMAT"},
    {22, "TNS_MATERIALS", "TNS_MATERIAL_TABSHEET"},
    {23, "TNS_MATERIALS", "TNS_MAKERS"},
    {24, "TNS_MATERIALS", "TNS_SUPPLY_STATE"},
    {25, "TNS_MATERIALS", "TNS_MATPIVOT"},
    {26, "TNS_MATERIALS", "TNS_DIAGRAM"},
    {30, "TNS_PERSONAL", "TNS_ATOBJECT"},
    {31, "TNS_PERSONAL", "TNS_COMMONLIST"},
    {32, "TNS_PERSONAL", "TNS_STATUS"},
    {33, "TNS_PERSONAL", "TNS_TABEL"},
    {34, "TNS_PERSONAL", "TNS_DEBTS"},
    {40, "TNS_EXPLICATION", "TNS_EXPLICATION"},
    {41, "TNS_EXPLICATION", "TNS_DIMENTIONS"},
    {50, "TNS_DEVICE", "TNS_ATOBJECT"},
    {51, "TNS_DEVICE", "TNS_COMMONLIST"},
    {52, "TNS_DEVICE", "TNS_TYPES"},
    {60, "TNS_ACCOUNT", "TNS_PAY"},
    {61, "TNS_ACCOUNT", "TNS_INCOMING"},
    {62, "TNS_ACCOUNT", "TNS_BALANCE"},
    {63, "TNS_ACCOUNT", "TNS_COMMON_EXPENSES"},
    {70, "TNS_DEFECTS", nullptr},
    {80, "TNS_REPORTS", nullptr},
};

bool indexExists(jet::Connection& c, const char* name) {
    return !c.query("select name from sqlite_master where type = \"index\" and name = :N;",
                    {{"N", jet::Value::text(name)}})
                .rows.empty();
}

// A statement in its own error trap: true when it ran.
bool tryRun(jet::Connection& c, const std::string& statement) {
    try {
        c.query(statement);
        return true;
    } catch (const jet::Error&) {
        return false;
    }
}

void probeAndRun(jet::Connection& c, const Probe& p) {
    if (!tryRun(c, p.probe)) {
        c.execute(p.statement);
    }
}

void migrateDevices(SqlRunner& runner, const UpgradeContext& context) {
    jet::Connection& c = runner.connection();
    c.execute(
        "create table DeviceObject ( ID_DeviceObject int IDENTITY UNIQUE PRIMARY KEY, IObject int "
        "null, IDevice int null, IPost int null, IPerson int null, BeginDate datetime null, "
        "EndDate "
        "datetime null, Period int null, Amort decimal(18,2) null );");
    c.execute("insert into DeviceObject (IObject,IDevice) select IObject,ID_Device from Device;");
    const std::size_t n = c.query("select * from DeviceObject;").rows.size();
    for (std::size_t i = 0; i < n; ++i) {
        c.execute("insert into Posts (ICurrency,NDate) values (" +
                  std::to_string(context.defaultCurrency) + ",Date());");
        const std::int64_t post = MaxID(runner, "Posts", "ID_Post");
        c.execute("update DeviceObject set IPost = " + std::to_string(post) +
                  " where ID_DeviceObject = ( select top 1 ID_DeviceObject from DeviceObject where "
                  "IPost is null);");
    }
}

void dropView(jet::Connection& c, const std::string& name) {
    try {
        c.execute("drop view " + name + ";");
    } catch (const jet::Error&) {
        // Not there yet (or a procedure the engine drops otherwise): ignored.
    }
}

void recreate(jet::Connection& c, const ViewText& v) {
    dropView(c, v.name);
    c.execute(v.statement);
}

void seed(SqlRunner& runner, const QString& languageName) {
    jet::Connection& c = runner.connection();
    try {
        for (const SeedParameter& p : seedParameters(languageName)) {
            c.execute("insert into [Parameters] (Name_Parameter) values( " + jetQuote(p.name) +
                      " );");
            const std::int64_t key = MaxID(runner, "[Parameters]", "ID_Parameter");
            for (const char* unit : p.units) {
                c.execute("insert into [Dimentions] (Name_Dimention,IParameter) values( " +
                          jetQuote(unit) + ", " + std::to_string(key) + " );");
            }
        }
    } catch (const jet::Error&) {
        // The seeding stops silently; what was inserted stays.
    }
}

}  // namespace

const std::vector<UpgradeIndex>& upgradeIndexes() {
    static const std::vector<UpgradeIndex> indexes{
        {"WorksObject", "Works", "create index WorksObject on Works (IObject);"},
        {"SupplyObject", "Supply", "create index SupplyObject on [Supply] (IObject);"},
        {"RasMatObject", "RasMat", "create index RasMatObject on RasMat (IObject);"},
        {"PaysObject", "Pays", "create index PaysObject on Pays (IObject);"},
        {"PersonsObject", "Persons", "create index PersonsObject on Persons (IObject);"},
        // An object's work assignments are found through its works.
        {"PersonWorkWork", "PersonWork", "create index PersonWorkWork on PersonWork (IWork);"},
        {"DeviceObjectObject", "DeviceObject",
         "create index DeviceObjectObject on DeviceObject (IObject);"},
        // The timesheet shows one month at a time.
        {"TabelNDate", "Tabel", "create index TabelNDate on Tabel (NDate);"},
        // The element rows' view sums each element's measurements per dimension in
        // one sub-select per element and dimension column.
        {"ExplicParamsElem", "ExplicParams",
         "create index ExplicParamsElem on ExplicParams (IExplicElem);"},
    };
    return indexes;
}

void makeMissingIndexes(jet::Connection& c) {
    for (const UpgradeIndex& index : upgradeIndexes()) {
        if (c.tableExists(index.table) && !indexExists(c, index.name)) {
            c.execute(index.statement);
        }
    }
}

std::vector<SeedParameter> seedParameters(const QString& languageName) {
    if (languageName == QLatin1String("Russian")) {
        return {{"Длина", {"м.", "пог.м.", "см.", "мм."}},
                {"Ширина", {"м.", "пог.м.", "см.", "мм."}},
                {"Высота", {"м.", "см.", "мм."}},
                {"Площадь", {"м.кв."}},
                {"Объем", {"м.куб.", "л."}},
                {"Вес", {"кг.", "т.", "г."}}};
    }
    if (languageName == QLatin1String("English")) {
        return {{"Length", {"f.", "in.", "m.", "mm."}}, {"Width", {"f.", "in.", "m.", "mm."}},
                {"Height", {"f.", "in.", "m.", "mm."}}, {"Area", {"sqf.", "sqm."}},
                {"Volume", {"cubf.", "cubm.", "l."}},   {"Weight", {"p.", "kg.", "t.", "g."}}};
    }
    return {};
}

QString upgradeNotice(const Texts& texts, const UpgradeContext& context) {
    // A file that never held a version (a new one, made by the build or by the
    // command-line tool) is prepared for its first use, not upgraded from "".
    if (context.storedVersion.value_or(std::string()).empty()) {
        return formatText(texts.text(QStringLiteral("TNS_PREPAREBASE")),
                          {QString::fromStdString(context.programVersion)});
    }
    return formatText(texts.text(QStringLiteral("TNS_UPDATEBASE")),
                      {QString::fromStdString(context.storedVersion.value_or(std::string())),
                       QString::fromStdString(context.programVersion)});
}

namespace {

void upgradeSteps(SqlRunner& runner, const Texts& texts, const UpgradeContext& context);

}  // namespace

void upgradeDatabase(SqlRunner& runner, const Texts& texts, const UpgradeContext& context) {
    // The steps run in one transaction, which makes them many times faster
    // (one write of the file instead of one per statement). A failing step
    // still keeps what was done before it: the transaction is committed up to
    // that point and the error passed on.
    jet::Connection& c = runner.connection();
    bool own = true;
    try {
        c.begin();
    } catch (const jet::Error&) {
        own = false;  // the caller's transaction is already open
    }
    try {
        upgradeSteps(runner, texts, context);
    } catch (...) {
        if (own) {
            try {
                c.commit();
            } catch (const jet::Error&) {
            }
        }
        throw;
    }
    if (own) {
        c.commit();
    }
}

namespace {

void upgradeSteps(SqlRunner& runner, const Texts& texts, const UpgradeContext& context) {
    jet::Connection& c = runner.connection();

    // 1. The notice, shown even when nothing needs creating.
    if (context.notice) {
        context.notice(upgradeNotice(texts, context));
    }

    // 2. Tables and columns of the first group.
    for (const Probe& p : kTables) {
        probeAndRun(c, p);
    }
    // Files of older versions kept users' passwords in a column of 8
    // characters; a password hash needs more room. Passwords stored as typed
    // are replaced by their hash.
    c.execute("alter table Users alter column Password Text(255);");
    security::hashStoredPasswords(runner);

    // 3. Wider timesheet comments; an error is ignored.
    try {
        c.execute("alter table Tabel alter column Comments Text(150);");
    } catch (const jet::Error&) {
    }

    // 4. The timesheet's one empty row (an error of the probe is ignored).
    bool emptyRowMissing = false;
    try {
        emptyRowMissing =
            c.query("select iperson as a from Tabel where iperson is null and ndate is null;")
                .rows.empty();
    } catch (const jet::Error&) {
    }
    if (emptyRowMissing) {
        c.execute("insert into Tabel (hours) values (0);");
    }

    // 5. Rights areas, rewritten.
    c.execute("delete * from Targets;");
    for (const Target& t : kTargets) {
        QString name = texts.text(QLatin1String(t.first));
        if (t.second) {
            name += QStringLiteral(": ") + texts.text(QLatin1String(t.second));
        }
        c.execute("insert into Targets (Name_Target,CodeTarget) values (" +
                  jetQuote(name.toStdString()) + "," + std::to_string(t.code) + ");");
    }

    // 6. Every role gets every right in every area.
    c.execute("delete * from Oper;");
    c.execute(
        "INSERT INTO Oper SELECT \"READ\" AS CodeOper, Targets.CodeTarget AS CodeTarget, "
        "Roles.ID_Role AS IRole FROM Targets, Roles WHERE Roles.ID_Role not in (select IRole from "
        "Oper group by IRole);");

    // 7. and 8. The second group, with the device migration.
    for (const Probe& p : kColumns) {
        if (p.probe == nullptr) {
            if (!tryRun(c, "select top 1 IDevice from DeviceObject;")) {
                migrateDevices(runner, context);
            }
            continue;
        }
        probeAndRun(c, p);
    }

    // The plan's points are read per element in vertex order: without this
    // index loading one object's plan reads the whole table once per
    // element. It is there already on a second run; that error is ignored.
    try {
        c.execute("create index ExplicPointsElem on ExplicPoints (IExplicElem, PointNum);");
    } catch (const jet::Error&) {
    }
    makeMissingIndexes(c);

    // 9. Views and procedures, with the texts of the language of the moment.
    for (const ViewText& v : upgradeViews(texts)) {
        recreate(c, v);
    }

    // 10. Wait, within a bound, for TabelView2 to answer.
    std::string lastError;
    bool readable = false;
    for (int attempt = 0; attempt < std::max(1, context.tabelView2Attempts); ++attempt) {
        try {
            c.query("select mon from TabelView2;");
            readable = true;
            break;
        } catch (const jet::Error& e) {
            lastError = e.what();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (!readable) {
        throw jet::Error(jet::Error::Kind::Engine,
                         "The view TabelView2 did not become readable: " + lastError);
    }

    // 11. The views built on it.
    for (const ViewText& v : timesheetReportViews()) {
        recreate(c, v);
    }

    // 12. Parameters of the language, when there are none.
    if (c.query("select Name_Parameter from [Parameters]").rows.empty()) {
        seed(runner, context.languageName);
    }
}

}  // namespace

bool checkVersionAndUpgrade(SqlRunner& runner, const Texts& texts, UpgradeContext context) {
    jet::Result stored = runner.query("select Info_name from info where id_info = 2;", false);
    if (stored.rows.empty()) {
        context.storedVersion.reset();
        runner.execUnchecked("insert into info ( Id_info, Info_name ) values ( 2, " +
                             jetQuote(context.programVersion) + " );");
    } else {
        context.storedVersion = stored.rows.front().front().toText();
        if (*context.storedVersion == context.programVersion) {
            // A file of this version made before an index was added gains it here.
            makeMissingIndexes(runner.connection());
            return false;
        }
        runner.execUnchecked("update info set Info_name = " + jetQuote(context.programVersion) +
                             " where ID_Info = 2;");
    }
    upgradeDatabase(runner, texts, context);
    return true;
}

void cleanupOrphans(SqlRunner& runner) {
    runner.execUnchecked(
        "delete from Tabel where ( Hours is null and Comments is null ) or IPerson not in (select "
        "ID_Person from Persons);");
    runner.execUnchecked(
        "delete from device where ipost is null or ipost not in (select id_post from posts);");
}

}  // namespace db
