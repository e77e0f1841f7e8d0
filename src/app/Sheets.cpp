/*
 * Holds the fixed descriptions of the page control: one row per sheet in page order, the ten
 * section-tree node keys, the sections with the sheets each one shows, and the order in which a
 * chosen text is matched against the sections. Each table is a function-local static, built on the
 * first call and returned by reference afterwards, so callers may keep the reference. sheetIndex
 * searches the sheet table by name, and a section's node number indexes the node keys.
 */
#include "app/Sheets.h"

#include <cstring>

namespace app {

// Row order is page order: sheetIndex("TabSheetSupply") returns 1 because it is the second row.
// Caption keys repeat (TNS_COMMONLIST, TNS_DIAGRAM and TNS_ATOBJECT each appear twice), so only
// the name identifies a row.
const std::array<SheetInfo, kSheetCount>& sheetTable() {
    // name, caption, tag, help, insert/delete, same, navigation, other buttons
    static const std::array<SheetInfo, kSheetCount> t = {{
        {"TabSheetWork", "TNS_WORKS", 10, 280, true, true, true, kPersonWork},
        {"TabSheetSupply", "TNS_SUPPLY", 20, 320, true, true, true, 0},
        {"TabSheetRasMat", "TNS_RASMAT", 21, 320, true, true, true, 0},
        {"TabSheetDefect", "TNS_DEFECTS", 70, 480, true, true, true, 0},
        {"TabSheetPay", "TNS_PAY", 60, 440, true, true, true, 0},
        {"TabSheetPivotMaterial", "TNS_MATPIVOT", 25, 320, false, false, true, 0},
        {"TabSheetMaterial", "TNS_MATERIAL_TABSHEET", 22, 320, true, false, true, 0},
        {"TabSheetPersonWork", "TNS_GIVINGWORK", 11, 280, true, true, true, 0},
        {"TabSheetPersonObject", "TNS_ATOBJECT", 30, 390, true, false, true, kDebts},
        {"TabSheetMaker", "TNS_MAKERS", 23, 320, true, false, true, 0},
        {"TabSheetSupplyState", "TNS_SUPPLY_STATE", 24, 320, true, false, true, 0},
        {"TabSheetCommonReport", "TNS_REPORTS", 80, 490, false, false, false,
         kReportPreview | kReportWord},
        {"TabSheetTabel", "TNS_TABEL", 33, 390, true, false, true, kDebts | kNewMonth},
        {"TabSheetPersonList", "TNS_COMMONLIST", 31, 390, true, false, true, kDebts},
        {"TabSheetPersonStatus", "TNS_STATUS", 32, 390, true, false, true, 0},
        {"TabSheetSecurity", "TNS_SECURITY", 90, 500, false, false, false, kSecurityApply},
        {"TabSheetPivotWork", "TNS_WORKPIVOT", 12, 280, false, false, true, 0},
        {"TabSheetIncoming", "TNS_INCOMING", 61, 390, true, true, true, 0},
        {"TabSheetBalance", "TNS_BALANCE", 62, 390, false, false, true, 0},
        {"TabSheetDevice", "TNS_COMMONLIST", 51, 0, true, true, true, 0},
        {"TabSheetDevType", "TNS_TYPES", 52, 0, true, false, true, 0},
        {"TabSheetDebt", "TNS_DEBTS", 34, 0, false, false, true, 0},
        {"TabSheetExplication", "TNS_EXPLICATION", 40, 0, true, false, true, 0},
        {"TabSheetParameter", "TNS_DIMENTIONS", 41, 0, true, false, true, 0},
        {"TabSheetUser", "TNS_USERS2", 91, 0, true, false, true, 0},
        {"TabSheetRoleOper", "TNS_ROLES", 92, 0, true, false, true, 0},
        {"TabSheetGanttWork", "TNS_DIAGRAM", 13, 0, false, false, true, 0},
        {"TabSheetGanttMaterial", "TNS_DIAGRAM", 26, 0, false, false, true, 0},
        {"TabSheetDeviceObject", "TNS_ATOBJECT", 50, 0, true, false, true, 0},
        {"TabSheetSpecPay", "TNS_COMMON_EXPENSES", 63, 0, false, false, false, 0},
    }};
    return t;
}

int sheetIndex(const char* name) {
    const auto& t = sheetTable();
    // A linear scan that compares C strings; an unknown name falls through to -1.
    for (int i = 0; i < kSheetCount; ++i) {
        if (std::strcmp(t[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

const std::array<const char*, kSectionNodeCount>& sectionNodeKeys() {
    // The position of each key is its node number: sections() gives TNS_DEVICE node 4, which is
    // k[4] here.
    static const std::array<const char*, kSectionNodeCount> k = {
        "TNS_WORKS",   "TNS_MATERIALS", "TNS_PERSONAL", "TNS_EXPLICATION", "TNS_DEVICE",
        "TNS_ACCOUNT", "TNS_DEFECTS",   "TNS_REPORTS",  "TNS_SECURITY",    "TNS_MENU_HELP"};
    return k;
}

const std::vector<Section>& sections() {
    // The vector index is the section index, not the node: TNS_DEVICE sits at index 9 but names
    // node 4, and TNS_ANALYZE has node -1 and no sheets, so it shows no tabs.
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

const std::vector<int>& sectionMatchOrder() {
    // works, materials, personal, device, account, defects, analyze, reports, security,
    // help, explication
    static const std::vector<int> order = {0, 1, 2, 9, 3, 4, 5, 6, 7, 8, 10};
    return order;
}

}  // namespace app
