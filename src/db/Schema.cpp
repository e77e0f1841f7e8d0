/*
 * Holds the create-table text and column list of each of the program's 30 tables, built once in a
 * function-local static and returned by reference. currentTable finds one entry by name without
 * regard to ASCII case. It returns a pointer into that same static vector, which stays valid for
 * the rest of the program, or nullptr when no name matches.
 */
#include "db/Schema.h"

#include <cctype>

namespace db {

// The tables of the database. Keys are auto-increment counters named ID_ +
// entity (ObjectTree: ID; Info: ID_Info given by the program; WayBillTemp has
// none); references are plain int columns named I + entity. Every column but
// the key accepts null. Users.Password holds a salted password hash (see
// Security.h), hence its width.
const std::vector<TableText>& currentSchema() {
    // Each entry has three parts: the plain table name, the statement that creates it, and its
    // columns in statement order. Names that the statement writes in brackets (Currency, Supply,
    // Parameters, and the column Action) are stored without brackets in the name and column
    // fields. Nothing here checks that the column list matches the statement, so a change to a
    // table must edit both together. The bit columns are the only ones written without "null".
    // Table names are distinct even ignoring case.
    static const std::vector<TableText> tables = {
        {"ObjectTree",
         "create table ObjectTree ( ID counter PRIMARY KEY, OwnerID int null, Type smallint null, "
         "State smallint null, Title text(100) null, Path text(250) null, SpecCourseUSD "
         "decimal(6,2) null, SpecCourseEURO decimal(6,2) null, AdditionalExpenses decimal(6,2) "
         "null, EstimatedProfit decimal(6,2) null, IncidentalExpenses decimal(6,2) null, "
         "GeneralDiscount decimal(6,2) null );",
         {"ID", "OwnerID", "Type", "State", "Title", "Path", "SpecCourseUSD", "SpecCourseEURO",
          "AdditionalExpenses", "EstimatedProfit", "IncidentalExpenses", "GeneralDiscount"}},
        {"Posts",
         "create table Posts ( ID_Post counter PRIMARY KEY, Name_Post text(250) null, Amount "
         "decimal(18,2) null, Required decimal(18,2) null, Plan decimal(18,2) null, Unit text(25) "
         "null, Cost decimal(18,6) null, Summa decimal(18,6) null, ICurrency int null, NDate "
         "datetime null, Active bit, Commited bit, Comments text(250) null, NChanged datetime "
         "null, Discount decimal(18,2) null, Markup decimal(18,2) null );",
         {"ID_Post", "Name_Post", "Amount", "Required", "Plan", "Unit", "Cost", "Summa",
          "ICurrency", "NDate", "Active", "Commited", "Comments", "NChanged", "Discount",
          "Markup"}},
        {"Currency",
         "create table [Currency] ( ID_Currency counter PRIMARY KEY, Name_Currency text(25) null "
         ");",
         {"ID_Currency", "Name_Currency"}},
        {"Works",
         "create table Works ( ID_Work counter PRIMARY KEY, IObject int null, IPost int null, "
         "BeginDate datetime null, EndDate datetime null, PersonAmountU decimal(6,2) null, "
         "PersonAmountH decimal(6,2) null, ImageFile text(250) null, Completion decimal(18,2) null "
         ");",
         {"ID_Work", "IObject", "IPost", "BeginDate", "EndDate", "PersonAmountU", "PersonAmountH",
          "ImageFile", "Completion"}},
        {"PersonWork",
         "create table PersonWork ( ID_PersonWork counter PRIMARY KEY, IWork int null, IPerson int "
         "null, IPost int null, Name_PersonWork text(250) null );",
         {"ID_PersonWork", "IWork", "IPerson", "IPost", "Name_PersonWork"}},
        {"Materials",
         "create table Materials ( ID_Material counter PRIMARY KEY, Name_Material text(250) null, "
         "Mark_Material text(150) null, IMaker int null, SrokGod text(25) null, SrokSlu text(25) "
         "null, Comments text(255) null, Consumption text(50) null );",
         {"ID_Material", "Name_Material", "Mark_Material", "IMaker", "SrokGod", "SrokSlu",
          "Comments", "Consumption"}},
        {"Makers",
         "create table Makers ( ID_Maker counter PRIMARY KEY, Name_Maker text(50) null );",
         {"ID_Maker", "Name_Maker"}},
        {"SupplyState",
         "create table SupplyState ( ID_SupplyState counter PRIMARY KEY, Name_SupplyState text(50) "
         "null );",
         {"ID_SupplyState", "Name_SupplyState"}},
        {"Supply",
         "create table [Supply] ( ID_Supply counter PRIMARY KEY, IObject int null, IMaterial int "
         "null, IPost int null, Vendor text(50) null, IState int null, AskDate datetime null, "
         "SetDate datetime null, BuyDate datetime null, S text(50) null );",
         {"ID_Supply", "IObject", "IMaterial", "IPost", "Vendor", "IState", "AskDate", "SetDate",
          "BuyDate", "S"}},
        {"RasMat",
         "create table RasMat ( ID_RasMat counter PRIMARY KEY, IObject int null, IMaterial int "
         "null, IPost int null );",
         {"ID_RasMat", "IObject", "IMaterial", "IPost"}},
        {"Defects",
         "create table Defects ( ID_Defect counter PRIMARY KEY, IObject int null, NDate datetime "
         "null, Name_Defect text(240) null, BriefCase text(65) null, [Action] text(50) null );",
         {"ID_Defect", "IObject", "NDate", "Name_Defect", "BriefCase", "Action"}},
        {"PersonStatus",
         "create table PersonStatus ( ID_PersonStatus counter PRIMARY KEY, Name_PersonStatus "
         "text(25) null );",
         {"ID_PersonStatus", "Name_PersonStatus"}},
        {"PersonList",
         "create table PersonList ( ID_PersonList counter PRIMARY KEY, IPersonStatus int null, FIO "
         "text(50) null, Phone text(25) null, Address text(50) null, Comments text(250) null );",
         {"ID_PersonList", "IPersonStatus", "FIO", "Phone", "Address", "Comments"}},
        {"Persons",
         "create table Persons ( ID_Person counter PRIMARY KEY, IPersonList int null, IObject int "
         "null, IPost int null );",
         {"ID_Person", "IPersonList", "IObject", "IPost"}},
        {"Pays",
         "create table Pays ( ID_Pay counter PRIMARY KEY, IObject int null, IPerson int null, "
         "IPost int null, Incoming bit );",
         {"ID_Pay", "IObject", "IPerson", "IPost", "Incoming"}},
        {"Tabel",
         "create table Tabel ( ID_Tabel counter PRIMARY KEY, IPerson int null, NDate datetime "
         "null, Hours decimal(18,2) null, Comments text(150) null );",
         {"ID_Tabel", "IPerson", "NDate", "Hours", "Comments"}},
        {"DevType",
         "create table DevType ( ID_DevType counter PRIMARY KEY, Type text(50) null, Mark text(50) "
         "null, IMaker int null, Srok int null, Comments text(127) null );",
         {"ID_DevType", "Type", "Mark", "IMaker", "Srok", "Comments"}},
        {"Device",
         "create table Device ( ID_Device counter PRIMARY KEY, IObject int null, IDevType int "
         "null, IPost int null, ANumber text(80) null, ZNumber text(80) null, IPerson int null, "
         "SetDate datetime null, Vendor text(50) null );",
         {"ID_Device", "IObject", "IDevType", "IPost", "ANumber", "ZNumber", "IPerson", "SetDate",
          "Vendor"}},
        {"DeviceObject",
         "create table DeviceObject ( ID_DeviceObject counter PRIMARY KEY, IObject int null, "
         "IDevice int null, IPost int null, IPerson int null, BeginDate datetime null, EndDate "
         "datetime null, Period int null, Amort decimal(18,2) null );",
         {"ID_DeviceObject", "IObject", "IDevice", "IPost", "IPerson", "BeginDate", "EndDate",
          "Period", "Amort"}},
        {"Explication",
         "create table Explication ( ID_ExplicElem counter PRIMARY KEY, IObject int null, IPost "
         "int null, Kind_ExplicElem text(50) null, Name_ExplicElem text(50) null, "
         "Cycled_ExplicElem bit, X_ExplicElem int null, Y_ExplicElem int null, ImageFile text(250) "
         "null, BadgePicIndex int null, ClassName_ExplicElem text(50) null, Calculation text(250) "
         "null );",
         {"ID_ExplicElem", "IObject", "IPost", "Kind_ExplicElem", "Name_ExplicElem",
          "Cycled_ExplicElem", "X_ExplicElem", "Y_ExplicElem", "ImageFile", "BadgePicIndex",
          "ClassName_ExplicElem", "Calculation"}},
        {"ExplicPoints",
         "create table ExplicPoints ( ID_ExplicPoint counter PRIMARY KEY, IExplicElem int null, "
         "X_ExplicPoint int null, Y_ExplicPoint int null, PointNum int null );",
         {"ID_ExplicPoint", "IExplicElem", "X_ExplicPoint", "Y_ExplicPoint", "PointNum"}},
        {"Parameters",
         "create table [Parameters] ( ID_Parameter counter PRIMARY KEY, Name_Parameter text(50) "
         "null );",
         {"ID_Parameter", "Name_Parameter"}},
        {"Dimentions",
         "create table Dimentions ( ID_Dimention counter PRIMARY KEY, Name_Dimention text(25) "
         "null, IDimention int null, IParameter int null );",
         {"ID_Dimention", "Name_Dimention", "IDimention", "IParameter"}},
        {"ExplicParams",
         "create table ExplicParams ( ID_ExplicParam counter PRIMARY KEY, IExplicElem int null, "
         "IParameter int null, IDimention int null, Value_ExplicParam decimal(18,6) null );",
         {"ID_ExplicParam", "IExplicElem", "IParameter", "IDimention", "Value_ExplicParam"}},
        {"WayBillTemp",
         "create table WayBillTemp ( Mat text(255) null, Unit text(25) null, Amount decimal(18,2) "
         "null, Cost decimal(18,6) null, Summa decimal(18,6) null, NDate datetime null );",
         {"Mat", "Unit", "Amount", "Cost", "Summa", "NDate"}},
        {"Users",
         "create table Users ( ID_User counter PRIMARY KEY, FIO text(50) null, IRole int null, "
         "Login text(8) null, Password text(255) null );",
         {"ID_User", "FIO", "IRole", "Login", "Password"}},
        {"Roles",
         "create table Roles ( ID_Role counter PRIMARY KEY, Name_Role text(25) null );",
         {"ID_Role", "Name_Role"}},
        {"Targets",
         "create table Targets ( ID_Target counter PRIMARY KEY, Name_Target text(100) null, "
         "CodeTarget int null );",
         {"ID_Target", "Name_Target", "CodeTarget"}},
        {"Oper",
         "create table Oper ( ID_Oper counter PRIMARY KEY, IRole int null, CodeOper text(4) null, "
         "CodeTarget int null );",
         {"ID_Oper", "IRole", "CodeOper", "CodeTarget"}},
        {"Info",
         "create table Info ( ID_Info int PRIMARY KEY, Info_Name text(255) null );",
         {"ID_Info", "Info_Name"}},
    };
    // A function-local static is built on the first call, and C++ makes that first construction
    // thread-safe. Every later call returns the same vector without copying it.
    return tables;
}

// A linear scan over the 30 entries is enough here. "posts" and "POSTS" both find Posts, but
// "[Supply]" finds nothing, because the stored names carry no brackets.
const TableText* currentTable(const std::string& name) {
    for (const auto& t : currentSchema()) {
        // Names of different lengths cannot match, so the per-character comparison runs only for
        // equal lengths.
        if (t.name.size() == name.size()) {
            bool same = true;
            for (std::size_t i = 0; i < name.size(); ++i) {
                // Casting to unsigned char keeps std::tolower defined for bytes above 0x7F. Those
                // bytes are compared as they are, since only ASCII letters change case under the
                // default locale.
                if (std::tolower(static_cast<unsigned char>(t.name[i])) !=
                    std::tolower(static_cast<unsigned char>(name[i]))) {
                    same = false;
                    break;
                }
            }
            if (same) {
                // Since the names are distinct even ignoring case, the first match is the only
                // one, and its address stays valid because the vector is never changed after it is
                // built.
                return &t;
            }
        }
    }
    // nullptr also covers an empty name, since no table name is empty.
    return nullptr;
}

}  // namespace db
