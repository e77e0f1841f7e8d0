// The sheet table: every sheet of the page control with its datasets, shared pieces,
// buttons, synchronisation and module.
#include "app/Sheets.h"

#include <cstring>

#include "plan/sheet/ExplicationSheet.h"
#include "plan/sheet/ParameterSheet.h"
#include "security/sheets/RolesSheet.h"
#include "security/sheets/UsersSheet.h"
#include "sheets/devices/DevTypeSheet.h"
#include "sheets/devices/DeviceObjectSheet.h"
#include "sheets/devices/DeviceSheet.h"
#include "sheets/frame/SecuritySheet.h"
#include "sheets/frame/WorkSheet.h"
#include "sheets/materials/CatalogGridSheet.h"
#include "sheets/materials/DefectSheet.h"
#include "sheets/materials/MaterialSheet.h"
#include "sheets/materials/RasMatSheet.h"
#include "sheets/materials/SupplySheet.h"
#include "sheets/money/DebtSheet.h"
#include "sheets/money/PaySheet.h"
#include "sheets/money/PersonWorkSheet.h"
#include "sheets/people/PersonListSheet.h"
#include "sheets/people/PersonObjectSheet.h"
#include "sheets/people/PersonStatusSheet.h"
#include "sheets/people/TabelSheet.h"
#include "summary/sheets/CommonReportSheet.h"
#include "summary/sheets/GanttSheet.h"
#include "summary/sheets/PivotSheet.h"
#include "summary/sheets/SpecPaySheet.h"

namespace app {

// Built once, on the first call, as a function-local static, so the rows and their string pointers
// stay valid for the rest of the program. The row order fixes the index sheetIndex returns for
// each sheet. Captions are not unique: TNS_COMMONLIST, TNS_ATOBJECT and TNS_DIAGRAM each serve two
// rows, so lookups go by name. The three rows with no view dataset (TabSheetCommonReport,
// TabSheetSecurity, TabSheetSpecPay) are exactly the three whose boolean column is false.
const std::array<SheetInfo, kSheetCount>& sheetTable() {
    // The aliases let the rows write On, Off, Keep and Park unqualified; Park occurs only in
    // TabSheetBalance's row. Each of the eight action names in kDups appears in exactly one row,
    // and the others leave that column empty. Button flags combine with |, as in kDebts |
    // kNewMonth | kLeavesReportButtons for TabSheetTabel.
    constexpr Placement On = Placement::On;
    constexpr Placement Off = Placement::Off;
    constexpr Placement Keep = Placement::Keep;
    // Several edit datasets share one string, separated by semicolons (dsTabel;dsTabelPivot), and
    // so do the locate fields (FIO;Name_PersonStatus). Rows without one give an empty string.
    constexpr Placement Park = Placement::Park;
    // clang-format off
    static const std::array<SheetInfo, kSheetCount> t = {{
        // name, caption, tag, help,
        // view dataset, its source, edit datasets, posting editor, PostViewName,
        // PersonPostViewName, Insert/Delete on, Same, navigation, other buttons,
        // follows (kind, locate fields), PanelGridTop, module
        {"TabSheetWork", "TNS_WORKS", 10, 280, "dsWorkView", "WorkView", "dsWork", On,
         {On, "WorkPost"}, {Off, ""}, "srcWork", "WorkDup", true, kPersonWork, "Work",
         "Name_Post;Unit", On, &sheets::makeWorkSheet},
        {"TabSheetSupply", "TNS_SUPPLY", 20, 320, "dsSupplyView", "SupplyView", "dsSupply", On,
         {On, "MaterialPost"}, {Keep, ""}, "srcSupply", "SupplyDup", true, 0, "Material",
         "Name_Post;Unit", On, &sheets::makeSupplySheet},
        {"TabSheetRasMat", "TNS_RASMAT", 21, 320, "dsRasMatView", "RasMatView",
         "dsRasMat;dsLookupMaterialRest", On, {On, "MaterialPost"}, {Keep, ""}, "srcRasMat",
         "RasMatDup", true, 0, "Material", "Name_Post;Unit", On, &sheets::makeRasMatSheet},
        {"TabSheetDefect", "TNS_DEFECTS", 70, 480, "dsDefectView", "DefectView", "dsDefect", Off,
         {Off, ""}, {Off, ""}, "srcDefect", "DefectDup", true, 0, "", "", On, &sheets::makeDefectSheet},
        {"TabSheetPay", "TNS_PAY", 60, 440, "dsPayView", "PayView", "dsPay", On, {Off, ""},
         {On, "PersonPost"}, "srcPay", "PayDup", true, 0, "Person", "FIO;Name_PersonStatus", On,
         &sheets::makePaySheet},
        {"TabSheetPivotMaterial", "TNS_MATPIVOT", 25, 320, "dsPivotMaterial", "PivotMaterialRest",
         "", Off, {Keep, ""}, {Keep, ""}, "", "", true, 0, "Material", "Name_Post;Unit", On,
         &summary::makePivotMaterialSheet},
        {"TabSheetMaterial", "TNS_MATERIAL_TABSHEET", 22, 320, "dsMaterialView", "MaterialView",
         "dsMaterials", Off, {On, "MaterialPost"}, {Off, ""}, "srcMaterials", "", true, 0,
         "Material", "Mat", Off, &sheets::makeMaterialSheet},
        {"TabSheetPersonWork", "TNS_GIVINGWORK", 11, 280, "dsPersonWorkView", "PersonWorkView",
         "dsPersonWork", On, {On, "WorkPost"}, {On, "PersonPost"}, "srcPersonWork",
         "PersonWorkDup", true, 0, "Work", "Name_Post;Unit", On, &sheets::makePersonWorkSheet},
        {"TabSheetPersonObject", "TNS_ATOBJECT", 30, 390, "dsPersonObjectView", "PersonView",
         "dsPersonObject", On, {On, "PersonCost"}, {On, "PersonPost"}, "srcPersonObject", "",
         true, kDebts, "Person", "FIO;Name_PersonStatus", On, &sheets::makePersonObjectSheet},
        {"TabSheetMaker", "TNS_MAKERS", 23, 320, "dsMaker", "Makers", "dsMaker", Off, {Keep, ""},
         {Keep, ""}, "srcMaker", "", true, 0, "", "", Off, &sheets::makeMakerSheet},
        {"TabSheetSupplyState", "TNS_SUPPLY_STATE", 24, 320, "dsSupplyState", "SupplyState",
         "dsSupplyState", Off, {Off, ""}, {Off, ""}, "srcSupplyState", "", true, 0, "", "", Off,
         &sheets::makeSupplyStateSheet},
        {"TabSheetCommonReport", "TNS_REPORTS", 80, 490, "", "", "", Off, {Keep, ""}, {Keep, ""},
         "", "", false, kReportPreview | kReportWord, "", "", Off,
         &summary::makeCommonReportSheet},
        {"TabSheetTabel", "TNS_TABEL", 33, 390, "dsTabelView", "TabelView", "dsTabel;dsTabelPivot",
         Off, {Off, ""}, {On, "PersonPost"}, "srcTabel", "", true,
         kDebts | kNewMonth | kLeavesReportButtons, "Person", "FIO;Name_PersonStatus", On,
         &sheets::makeTabelSheet},
        {"TabSheetPersonList", "TNS_COMMONLIST", 31, 390, "dsPersonListView", "PersonListView",
         "dsPersonList", Off, {On, "PersonCost"}, {On, "PersonPost"}, "srcPersonList", "", true,
         kDebts, "Person", "FIO;Name_PersonStatus", Off, &sheets::makePersonListSheet},
        {"TabSheetPersonStatus", "TNS_STATUS", 32, 390, "dsPersonStatus", "PersonStatus",
         "dsPersonStatus", Keep, {Keep, ""}, {Keep, ""}, "srcPersonStatus", "", true,
         kKeepsAccessCode, "", "", Keep, &sheets::makePersonStatusSheet},
        {"TabSheetSecurity", "TNS_SECURITY", 90, 500, "", "", "", Off, {Keep, ""}, {Keep, ""}, "",
         "", false, kSecurityApply, "", "", Off, &sheets::makeSecuritySheet},
        {"TabSheetPivotWork", "TNS_WORKPIVOT", 12, 280, "dsPivotWork", "PivotWorkRest", "", Off,
         {Keep, ""}, {Keep, ""}, "", "", true, 0, "Work", "Name_Post;Unit", On,
         &summary::makePivotWorkSheet},
        {"TabSheetIncoming", "TNS_INCOMING", 61, 390, "dsIncomingView", "IncomingView",
         "dsIncoming", On, {Off, ""}, {Off, ""}, "srcIncoming", "IncomingDup", true, 0, "Person",
         "FIO;Name_PersonStatus", On, &sheets::makeIncomingSheet},
        {"TabSheetBalance", "TNS_BALANCE", 62, 390, "dsBalance", "PivotPaysRest", "", Park,
         {Keep, ""}, {Keep, ""}, "", "", true, 0, "Person", "FIO;Name_PersonStatus", On,
         &summary::makeBalanceSheet},
        {"TabSheetDevice", "TNS_COMMONLIST", 51, 0, "dsDeviceView", "DeviceView", "dsDevice", On,
         {Off, ""}, {On, "PersonPost"}, "srcDevice", "DeviceDup", true, 0, "DevType", "Type;Mark",
         Off, &sheets::makeDeviceSheet},
        {"TabSheetDevType", "TNS_TYPES", 52, 0, "dsDevTypeView", "DevTypeView", "dsDevType", Off,
         {Off, ""}, {Off, ""}, "srcDevType", "", true, 0, "", "", Off, &sheets::makeDevTypeSheet},
        {"TabSheetDebt", "TNS_DEBTS", 34, 0, "dsDebtView", "DebtView", "", Off, {Keep, ""},
         {Keep, ""}, "", "", true, 0, "Person", "FIO;Name_PersonStatus", On,
         &sheets::makeDebtSheet},
        {"TabSheetExplication", "TNS_EXPLICATION", 40, 0, "dsExplicView", "ExplicView",
         "dsExplication;dsExplicParam", On, {On, "ExplicCost"}, {Keep, ""}, "srcExplication", "",
         true, 0, "", "", On, &plan::makeExplicationSheet},
        {"TabSheetParameter", "TNS_DIMENTIONS", 41, 0, "dsParameter", "Parameters", "", Off,
         {Off, ""}, {Off, ""}, "srcParameter", "", true, 0, "", "", Off, &plan::makeParameterSheet},
        {"TabSheetUser", "TNS_USERS2", 91, 0, "dsUserView", "UserView", "dsUsers", Off, {Off, ""},
         {Off, ""}, "srcUsers", "", true, 0, "", "", Off, &security::makeUsersSheet},
        {"TabSheetRoleOper", "TNS_ROLES", 92, 0, "dsRole", "Roles", "dsRoleOperView;dsOper", Off,
         {Off, ""}, {Off, ""}, "srcRole", "", true, 0, "", "", Off, &security::makeRolesSheet},
        {"TabSheetGanttWork", "TNS_DIAGRAM", 13, 0, "dsGanttWorkView", "GanttWorkView",
         "dsGanttWork", Keep, {Off, ""}, {Off, ""}, "", "", true, 0, "Work", "Name_Post;Unit", On,
         &summary::makeGanttWorkSheet},
        {"TabSheetGanttMaterial", "TNS_DIAGRAM", 26, 0, "dsGanttMaterialView", "GanttMaterialView",
         "dsGanttMaterial", Keep, {Off, ""}, {Off, ""}, "", "", true, 0, "Material",
         "Name_Post;Unit", On, &summary::makeGanttMaterialSheet},
        {"TabSheetDeviceObject", "TNS_ATOBJECT", 50, 0, "dsDeviceObjectView", "DeviceObjectView",
         "dsDeviceObject;dsDevice", On, {On, "DeviceCost"}, {On, "PersonPost"},
         "srcDeviceObject", "", true, 0, "DevType", "Type;Mark", On, &sheets::makeDeviceObjectSheet},
        {"TabSheetSpecPay", "TNS_COMMON_EXPENSES", 63, 0, "", "", "", Off, {Keep, ""}, {Keep, ""},
         "", "", false, 0, "", "", Off, &summary::makeSpecPaySheet},
    }};
    // clang-format on
    return t;
}

// A linear scan with an exact, case-sensitive strcmp. It returns the position of the first match:
// "TabSheetWork" gives 0 and "TabSheetSupply" gives 1. A null name returns -1 before the scan, as
// does any name not in the table.
int sheetIndex(const char* name) {
    if (!name)
        return -1;
    const auto& t = sheetTable();
    for (int i = 0; i < kSheetCount; ++i) {
        // i is the row's position, the same index sheetInfo uses to address the table.
        if (std::strcmp(t[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

// Returns a pointer into the static table, valid for the program's life. It is nullptr for the
// same null or unknown names for which sheetIndex gives -1.
const SheetInfo* sheetInfo(const char* name) {
    const int i = sheetIndex(name);
    return i < 0 ? nullptr : &sheetTable()[i];
}

// Ten node keys in an order of their own. A section's number is the position of its key here:
// TNS_EXPLICATION is 3 and TNS_DEVICE is 4, though sections() lists both last. Every section key
// appears here except TNS_ANALYZE.
const std::array<const char*, kSectionNodeCount>& sectionNodeKeys() {
    static const std::array<const char*, kSectionNodeCount> k = {
        "TNS_WORKS",   "TNS_MATERIALS", "TNS_PERSONAL", "TNS_EXPLICATION", "TNS_DEVICE",
        "TNS_ACCOUNT", "TNS_DEFECTS",   "TNS_REPORTS",  "TNS_SECURITY",    "TNS_MENU_HELP"};
    return k;
}

// Eleven sections, each with its text key, its node number (-1 for TNS_ANALYZE, which has no node)
// and its sheet names. Together the lists name each of the table's thirty rows exactly once, in an
// order that differs from the table's. TNS_ANALYZE and TNS_MENU_HELP hold no sheets.
const std::vector<Section>& sections() {
    static const std::vector<Section> s = {
        {"TNS_WORKS",
         0,
         {"TabSheetWork", "TabSheetPivotWork", "TabSheetPersonWork", "TabSheetGanttWork"}},
        {"TNS_MATERIALS",
         1,
         {"TabSheetSupply", "TabSheetGanttMaterial", "TabSheetRasMat", "TabSheetPivotMaterial",
          "TabSheetMaterial", "TabSheetMaker", "TabSheetSupplyState"}},
        {"TNS_PERSONAL",
         2,
         {"TabSheetPersonObject", "TabSheetPersonList", "TabSheetTabel", "TabSheetDebt",
          "TabSheetPersonStatus"}},
        {"TNS_ACCOUNT",
         5,
         {"TabSheetPay", "TabSheetIncoming", "TabSheetBalance", "TabSheetSpecPay"}},
        {"TNS_DEFECTS", 6, {"TabSheetDefect"}},
        {"TNS_ANALYZE", -1, {}},
        {"TNS_REPORTS", 7, {"TabSheetCommonReport"}},
        {"TNS_SECURITY", 8, {"TabSheetSecurity", "TabSheetUser", "TabSheetRoleOper"}},
        {"TNS_MENU_HELP", 9, {}},
        {"TNS_DEVICE", 4, {"TabSheetDeviceObject", "TabSheetDevice", "TabSheetDevType"}},
        {"TNS_EXPLICATION", 3, {"TabSheetExplication", "TabSheetParameter"}},
    };
    return s;
}

// The numbers are positions in sections(), not node numbers. 9 is the TNS_DEVICE entry, moved
// ahead of the TNS_ACCOUNT entry at 3, and 10, the TNS_EXPLICATION entry, comes last. Each of the
// eleven positions occurs once.
const std::vector<int>& sectionMatchOrder() {
    // works, materials, personal, device, account, defects, analyze, reports, security,
    // help, explication
    static const std::vector<int> order = {0, 1, 2, 9, 3, 4, 5, 6, 7, 8, 10};
    return order;
}

}  // namespace app
