// The program's tables, the views delivered with its database, and the creation of every
// view and procedure in the order the schema upgrade uses.
#pragma once

#include <string>
#include <vector>

#include "ViewTexts.h"
#include "jet/Connection.h"

namespace jet::test {

// Returns a function-local static, built on the first call and handed out by reference after that,
// so every caller shares the same vector. The statements are in Jet text (counter, text(n), bit,
// IDENTITY) and go through Connection::execute as written. createSchema runs them in this order
// before any view, because the views below read these tables.
inline const std::vector<std::string>& schemaTables() {
    static const std::vector<std::string> k = {
        "create table ObjectTree ( ID counter PRIMARY KEY, OwnerID int null, Type smallint null, "
        "State smallint "
        "null, Title text(100) null, Path text(250) null, SpecCourseUSD decimal(6,2) null, "
        "SpecCourseEURO "
        "decimal(6,2) null, AdditionalExpenses decimal(6,2) null, EstimatedProfit decimal(6,2) "
        "null, "
        "IncidentalExpenses decimal(6,2) null, GeneralDiscount decimal(6,2) null )",
        "create table Posts ( ID_Post counter PRIMARY KEY, Name_Post text(250) null, Amount "
        "decimal(18,2) null, "
        "Required decimal(18,2) null, Plan decimal(18,2) null, Unit text(25) null, Cost "
        "decimal(18,6) null, "
        "Summa decimal(18,6) null, ICurrency int null, NDate datetime null, Active bit, Commited "
        "bit, Comments "
        "text(250) null, NChanged datetime null, Discount decimal(18,2) null, Markup decimal(18,2) "
        "null )",
        "create table [Currency] ( ID_Currency counter PRIMARY KEY, Name_Currency text(25) null )",
        "create table Works ( ID_Work counter PRIMARY KEY, IObject int null, IPost int null, "
        "BeginDate datetime "
        "null, EndDate datetime null, PersonAmountU decimal(6,2) null, PersonAmountH decimal(6,2) "
        "null, "
        "ImageFile varchar(250) null, Completion decimal(18,2) null )",
        "create table PersonWork ( ID_PersonWork counter PRIMARY KEY, IWork int null, IPerson int "
        "null, IPost int "
        "null, Name_PersonWork varchar(250) null )",
        "create table Materials ( ID_Material counter PRIMARY KEY, Name_Material text(250) null, "
        "Mark_Material "
        "text(150) null, IMaker int null, SrokGod text(25) null, SrokSlu text(25) null, Comments "
        "text(255) null, "
        "Consumption varchar(50) null )",
        "create table Makers ( ID_Maker counter PRIMARY KEY, Name_Maker text(50) null )",
        "create table SupplyState ( ID_SupplyState counter PRIMARY KEY, Name_SupplyState text(50) "
        "null )",
        "create table [Supply] ( ID_Supply counter PRIMARY KEY, IObject int null, IMaterial int "
        "null, IPost int "
        "null, Vendor text(50) null, IState int null, AskDate datetime null, SetDate datetime "
        "null, BuyDate "
        "datetime null, S varchar(50) null )",
        "create table RasMat ( ID_RasMat counter PRIMARY KEY, IObject int null, IMaterial int "
        "null, IPost int null )",
        "create table Defects ( ID_Defect counter PRIMARY KEY, IObject int null, NDate datetime "
        "null, Name_Defect "
        "text(240) null, BriefCase text(65) null, [Action] text(50) null )",
        "create table PersonStatus ( ID_PersonStatus counter PRIMARY KEY, Name_PersonStatus "
        "text(25) null )",
        "create table PersonList ( ID_PersonList counter PRIMARY KEY, IPersonStatus int null, FIO "
        "text(50) null, "
        "Phone text(25) null, Address text(50) null, Comments text(250) null )",
        "create table Persons ( ID_Person counter PRIMARY KEY, IPersonList int null, IObject int "
        "null, IPost int "
        "null )",
        "create table Pays ( ID_Pay counter PRIMARY KEY, IObject int null, IPerson int null, IPost "
        "int null, "
        "Incoming bit )",
        "create table Tabel ( ID_Tabel counter PRIMARY KEY, IPerson int null, NDate datetime null, "
        "Hours "
        "decimal(18,2) null, Comments text(150) null )",
        "create table DevType ( ID_DevType int IDENTITY UNIQUE PRIMARY KEY, Type varchar(50) null, "
        "Mark "
        "varchar(50) null, IMaker int null, Srok int null, Comments varchar(127) null )",
        "create table Device ( ID_Device int IDENTITY UNIQUE PRIMARY KEY, IObject int null, "
        "IDevType int null, "
        "IPost int null, ANumber varchar(80) null, ZNumber varchar(80) null, IPerson int null, "
        "SetDate datetime "
        "null, Vendor varchar(50) null )",
        "create table DeviceObject ( ID_DeviceObject int IDENTITY UNIQUE PRIMARY KEY, IObject int "
        "null, IDevice "
        "int null, IPost int null, IPerson int null, BeginDate datetime null, EndDate datetime "
        "null, Period int "
        "null, Amort decimal(18,2) null )",
        "create table Explication ( ID_ExplicElem int IDENTITY UNIQUE PRIMARY KEY, IObject int "
        "null, IPost int "
        "null, Kind_ExplicElem varchar(50) null, Name_ExplicElem varchar(50) null, "
        "Cycled_ExplicElem bit, "
        "X_ExplicElem int null, Y_ExplicElem int null, ImageFile varchar(250) null, BadgePicIndex "
        "int null, "
        "ClassName_ExplicElem varchar(50) null, Calculation varchar(250) null )",
        "create table ExplicPoints ( ID_ExplicPoint int IDENTITY UNIQUE PRIMARY KEY, IExplicElem "
        "int null, "
        "X_ExplicPoint int null, Y_ExplicPoint int null, PointNum int null )",
        "create table [Parameters] ( ID_Parameter int IDENTITY UNIQUE PRIMARY KEY, Name_Parameter "
        "varchar(50) "
        "null )",
        "create table Dimentions ( ID_Dimention int IDENTITY UNIQUE PRIMARY KEY, Name_Dimention "
        "varchar(25) null, "
        "IDimention int null, IParameter int null )",
        "create table ExplicParams ( ID_ExplicParam int IDENTITY UNIQUE PRIMARY KEY, IExplicElem "
        "int null, "
        "IParameter int null, IDimention int null, Value_ExplicParam decimal(18,6) null )",
        "create table Roles ( ID_Role int IDENTITY UNIQUE PRIMARY KEY, Name_Role varchar(25) null "
        ")",
        "create table Targets ( ID_Target int IDENTITY UNIQUE PRIMARY KEY, Name_Target "
        "varchar(100) null, "
        "CodeTarget int null )",
        "create table Oper ( ID_Oper int IDENTITY UNIQUE PRIMARY KEY, IRole int null, CodeOper "
        "varchar(4) null, "
        "CodeTarget int null )",
    };
    // The reference stays valid for the life of the program, because the vector is a static local
    // and not a temporary.
    return k;
}

// The views the database file brings with it (the program only reads them).
inline const std::vector<std::string>& deliveredViews() {
    // These views read PostView and MaterialView, which only the sequence in createAllViews makes.
    // PayView and IncomingView also read PersonView, which is why PersonView comes first here. The
    // two differ only in their WHERE on Pays.Incoming (false against true), so together they split
    // the Pays rows.
    static const std::vector<std::string> k = {
        "Create view PersonView as SELECT ObjectTree.Path AS Title, "
        "PersonStatus.Name_PersonStatus, "
        "PersonList.FIO, PostView.Name_Post, PostView.Amount, PostView.Unit, PostView.Cost, "
        "PostView.Name_Currency, PostView.Summa, PostView.Comments, PostView.NDate, "
        "PostView.Active, "
        "PostView.Commited, ObjectTree.ID AS ID_Object, Persons.ID_Person, "
        "PersonList.ID_PersonList, "
        "PersonStatus.ID_PersonStatus, PostView.ID_Post, PostView.ID_Currency FROM (((Persons LEFT "
        "JOIN "
        "PersonList ON Persons.IPersonList = PersonList.ID_PersonList) LEFT JOIN PersonStatus ON "
        "PersonList.IPersonStatus = PersonStatus.ID_PersonStatus) LEFT JOIN ObjectTree ON "
        "Persons.IObject = "
        "ObjectTree.ID) LEFT JOIN PostView ON Persons.IPost = PostView.ID_Post;",
        "Create view PayView as SELECT ObjectTree.Path AS Title, PersonView.FIO, "
        "PersonView.Name_PersonStatus, "
        "PostView.Name_Post, PostView.NDate, PostView.Summa, PostView.Name_Currency, "
        "PostView.Comments, "
        "PostView.Active, Pays.Incoming, PostView.Commited, ObjectTree.ID AS ID_Object, "
        "Pays.ID_Pay, "
        "PersonView.ID_Person, PersonView.ID_PersonStatus, PostView.ID_Post, PostView.ID_Currency "
        "FROM ((Pays "
        "LEFT JOIN PostView ON Pays.IPost = PostView.ID_Post) LEFT JOIN PersonView ON Pays.IPerson "
        "= "
        "PersonView.ID_Person) LEFT JOIN ObjectTree ON Pays.IObject = ObjectTree.ID WHERE "
        "Pays.Incoming = false;",
        "Create view IncomingView as SELECT ObjectTree.Path AS Title, PersonView.FIO, "
        "PersonView.Name_PersonStatus, PostView.Name_Post, PostView.NDate, PostView.Summa, "
        "PostView.Name_Currency, "
        "PostView.Comments, PostView.Active, Pays.Incoming, PostView.Commited, ObjectTree.ID AS "
        "ID_Object, "
        "Pays.ID_Pay, PersonView.ID_Person, PersonView.ID_PersonStatus, PostView.ID_Post, "
        "PostView.ID_Currency "
        "FROM ((Pays LEFT JOIN PostView ON Pays.IPost = PostView.ID_Post) LEFT JOIN PersonView ON "
        "Pays.IPerson = "
        "PersonView.ID_Person) LEFT JOIN ObjectTree ON Pays.IObject = ObjectTree.ID WHERE "
        "Pays.Incoming = true;",
        "Create view RasMatView as SELECT ObjectTree.Path AS Title, MaterialView.Name_Material, "
        "MaterialView.Mark_Material, MaterialView.Mat, PostView.Amount, PostView.Unit, "
        "PostView.Cost, "
        "PostView.Summa, PostView.Name_Currency, PostView.Active, PostView.Commited, "
        "PostView.Comments, "
        "PostView.NDate, RasMat.ID_RasMat, MaterialView.ID_Material, ObjectTree.ID AS ID_Object, "
        "PostView.ID_Post, "
        "PostView.ID_Currency, PostView.Name_Post FROM ((RasMat LEFT JOIN ObjectTree ON "
        "RasMat.IObject = "
        "ObjectTree.ID) LEFT JOIN MaterialView ON RasMat.IMaterial = MaterialView.ID_Material) "
        "LEFT JOIN PostView "
        "ON RasMat.IPost = PostView.ID_Post;",
    };
    // Same as above: callers get a reference to one static vector shared by all of them.
    return k;
}

// Every view and procedure, each dropped first (a failing drop is ignored), in the
// order of the schema upgrade.
inline void createAllViews(Connection& c) {
    // Held in a local so that the lambda below can search it by reference once for each name in
    // the sequence.
    auto views = viewTexts();
    // A linear search by name, where the first entry whose name matches gives its sql. A name not
    // in viewTexts() comes back as an empty string, and that empty text is what later goes to
    // execute for that entry.
    auto text = [&](const char* name) -> std::string {
        for (const auto& v : views)
            if (std::string(v.name) == name)
                return v.sql;
        return {};
    };
    // Word lists that fill receives along with one view's text, one list per view that needs them:
    // DeviceCost, WorkPost, MaterialPost, PersonPost and DebtView. Several entries appear in more
    // than one list.
    const std::vector<std::string> device = {"Прибор"}, planned = {"План", "Выполнено"},
                                   material = {"Расход", "Поставка"},
                                   person = {"Выплаты", "Выполнено", "Приборы"},
                                   debt = {"Выплаты", "Поступления", "Работы", "Приборы"};
    // The name is kept apart from the text because some texts are not looked up by that name. They
    // come from builders such as deviceViewText, clearPostsText and the tabel* functions, or from
    // fill. Every entry still needs its name for the drop. The order is that of the schema
    // upgrade: PostView comes first, and MaterialView comes before the delivered views that read
    // both of them.
    const std::vector<std::pair<std::string, std::string>> sequence = {
        {"PostView", text("PostView")},
        {"DevTypeView", text("DevTypeView")},
        {"DeviceView", deviceViewText("зав.№", "инв.№")},
        {"DeviceObjectView", text("DeviceObjectView")},
        {"DeviceCost", fill(text("DeviceCost"), device)},
        {"PivotWorkRest", text("PivotWorkRest")},
        {"PivotMaterialRest", text("PivotMaterialRest")},
        {"PivotPaysRest", text("PivotPaysRest")},
        {"PersonPost", fill(text("PersonPost"), person)},
        {"MaterialView", text("MaterialView")},
        {"SupplyView", text("SupplyView")},
        {"ExplicParamView", text("ExplicParamView")},
        {"ParamView", text("ParamView")},
        {"ExplicView", text("ExplicView")},
        {"ExplicCost", text("ExplicCost")},
        {"WorkView", text("WorkView")},
        {"PersonWorkView", text("PersonWorkView")},
        {"WorkPost", fill(text("WorkPost"), planned)},
        {"MaterialPost", fill(text("MaterialPost"), material)},
        {"PersonCost", text("PersonCost")},
        {"DebtView", fill(text("DebtView"), debt)},
        {"ClearPersonWork", text("ClearPersonWork")},
        {"ClearPosts", clearPostsText()},
        {"ClearExplicPoints", text("ClearExplicPoints")},
        {"ClearExplicParams", text("ClearExplicParams")},
        {"PivotView", text("PivotView")},
        {"TabelView", tabelViewText()},
        {"TabelView2", tabelView2Text()},
        {"TabelReport", tabelReportText()},
        {"TabelPivot", text("TabelPivot")},
    };
    // Each entry is handled in two steps in list order: drop it by name, then create it from its
    // text.
    for (const auto& [name, sql] : sequence) {
        // The drop is attempted for every name, including on a fresh file where nothing exists
        // yet. A failure there raises Error, which is swallowed. Only Error is caught, so any
        // other exception type still leaves this function.
        try {
            // The text of the drop is always "drop view " plus the name, for every entry in the
            // sequence.
            c.execute("drop view " + name + ";");
        } catch (const Error&) {
        }
        // Outside the try, so a failing create ends the loop at once. Every entry after it is left
        // uncreated, and the exception goes to the caller.
        c.execute(sql);
    }
}

// A database with every table, the delivered views and all views and procedures. The
// views are created twice, as on an upgrade over a file that already has them, so that the
// second round sees every view it refers to.
inline void createSchema(Connection& c) {
    // Tables come first. Neither round of views nor the delivered views drop or create tables, so
    // this is the only place they are made.
    for (const auto& s : schemaTables())
        c.execute(s);
    // First round. On a fresh file every drop fails and is ignored. Its purpose is to bring
    // PostView, MaterialView and the rest into existence, so that the delivered views on the next
    // line have them to read.
    createAllViews(c);
    // The delivered views are executed with no drop before them. Their names are not in the
    // sequence either, so the second round below neither drops nor recreates them; they stay
    // exactly as made here.
    for (const auto& s : deliveredViews())
        c.execute(s);
    // Second round. This time each drop finds the view made by the first round, so it succeeds.
    // Each view in the sequence is then made again while every table, every delivered view and
    // every other sequence entry already exists, including entries that come later in the list.
    createAllViews(c);
}

}  // namespace jet::test
