// What each sheet keeps in the layout file: its grids' columns, the heights of its
// panels and its switches, in the order the file lists them.
#include <QStringList>
#include <cstring>

#include "app/Sheets.h"
#include "browse/ZarnDBGrid.h"

namespace app {

namespace {

// The grids whose layout the store keeps: sheet, panel whose height is kept (may be
// empty), grid path below the sheet, and whether only the widths are kept.
struct GridEntry {
    const char* sheet;
    const char* panel;
    // A dotted path of object names below the sheet. Entries without a panel name the grid
    // directly, as GridBalance does. The Gantt grids lie two panels deeper.
    const char* grid;
    bool widthsOnly;
};

// Entries are matched by sheet name, so a sheet may have more than one: TabSheetTabel and
// TabSheetExplication have two each. The order here is the order of the output.
const std::vector<GridEntry>& gridEntries() {
    static const std::vector<GridEntry> g = {
        {"TabSheetWork", "PanelGridWork", "PanelGridWork.gridWork", false},
        {"TabSheetSupply", "PanelGridSupply", "PanelGridSupply.gridSupply", false},
        {"TabSheetRasMat", "PanelGridRasMat", "PanelGridRasMat.GridRasMat", false},
        {"TabSheetPersonWork", "PanelGridPersonWork", "PanelGridPersonWork.GridPersonWork", false},
        {"TabSheetDefect", "PanelGridDefect", "PanelGridDefect.GridDefect", true},
        {"TabSheetPay", "PanelGridPay", "PanelGridPay.GridPay", false},
        {"TabSheetIncoming", "PanelGridIncoming", "PanelGridIncoming.GridIncoming", false},
        {"TabSheetMaterial", "PanelGridMaterial", "PanelGridMaterial.GridMaterial", false},
        {"TabSheetDevType", "PanelGridDevType", "PanelGridDevType.GridDevType", false},
        {"TabSheetPersonObject", "PanelGridPersonObject", "PanelGridPersonObject.GridPersonObject",
         false},
        {"TabSheetPersonList", "PanelGridPersonList", "PanelGridPersonList.GridPersonList", false},
        {"TabSheetPivotMaterial", "", "GridPivotMaterial", false},
        {"TabSheetPivotWork", "", "GridPivotWork", false},
        {"TabSheetTabel", "PanelGridTabel", "PanelGridTabel.GridTabel", true},
        {"TabSheetTabel", "ScrollBoxTabelForm", "ScrollBoxTabelForm.GridTabelPivot", false},
        {"TabSheetBalance", "", "GridBalance", false},
        {"TabSheetDevice", "PanelGridDevice", "PanelGridDevice.GridDevice", false},
        {"TabSheetDeviceObject", "PanelGridDeviceObject", "PanelGridDeviceObject.GridDeviceObject",
         false},
        {"TabSheetDebt", "", "GridDebt", false},
        {"TabSheetExplication", "PanelGridExplic", "ScrollBoxExplicForm.GridExplicParam", false},
        {"TabSheetExplication", "PanelExplicGraph", "PanelGridExplic.GridExplic", false},
        {"TabSheetUser", "", "GridUser", false},
        {"TabSheetGanttWork", "", "PanelGanttWork.PanelGridGanttWorkView.GridChartGanttWork",
         false},
        {"TabSheetGanttMaterial", "",
         "PanelGanttMaterial.PanelGridGanttMaterialView.GridChartGanttMaterial", false},
    };
    return g;
}

// Further paths of a sheet: panels and switches beside its grids.
struct ExtraPath {
    const char* sheet;
    const char* path;  // below "FormPanel.<sheet>."
};

// Each path already ends in its property after the <P> marker. Sheets with no grid entry, such as
// TabSheetParameter, TabSheetRoleOper and TabSheetSpecPay, get their paths only from here.
const std::vector<ExtraPath>& extraPaths() {
    static const std::vector<ExtraPath> e = {
        {"TabSheetWork", "PanelPost.ScrollBoxPostForm.cbAutoSumma.<P>.State"},
        {"TabSheetExplication",
         "PanelExplicGraph.PanelImage.PanelImageTop.cbShowImage.<P>.Checked"},
        {"TabSheetExplication", "PanelExplicGraph.PanelImage.<P>.Width"},
        {"TabSheetParameter", "PanelGridParameter.<P>.Height"},
        {"TabSheetParameter", "PanelGridDimention.<P>.Height"},
        {"TabSheetRoleOper", "PanelGridRole.<P>.Height"},
        {"TabSheetRoleOper", "PanelGridOper.<P>.Height"},
        {"TabSheetSpecPay",
         "ScrollBoxSpecPay.PanelAdditionalExpenses.GroupBoxAdditionalExpenses."
         "rgAdditionalExpenses.<P>.ItemIndex"},
        {"TabSheetSpecPay",
         "ScrollBoxSpecPay.PanelEstimatedProfit.GroupBoxEstimatedProfit.rgEstimatedProfit.<P>."
         "ItemIndex"},
        {"TabSheetSpecPay",
         "ScrollBoxSpecPay.PanelIncidentalExpenses.GroupBoxIncidentalExpenses."
         "rgIncidentalExpenses.<P>.ItemIndex"},
        {"TabSheetSpecPay",
         "ScrollBoxSpecPay.PanelIncidentalExpenses.GroupBoxIncidentalExpenses.rgGeneralDiscount."
         "<P>.ItemIndex"},
    };
    return e;
}

}  // namespace

// Builds the list for one sheet name. First come its grid entries in table order, each giving its
// panel's height path and then the grid's paths. After those come its extra paths. An unknown name
// gives an empty list. sheet must not be null, since it goes to strcmp and QLatin1String.
QStringList sheetLayoutPaths(const char* sheet) {
    QStringList out;
    // For example, "TabSheetWork" gives the prefix "FormPanel.TabSheetWork.".
    const QString sheetPath =
        QStringLiteral("FormPanel.") + QLatin1String(sheet) + QLatin1Char('.');
    for (const GridEntry& g : gridEntries()) {
        if (std::strcmp(g.sheet, sheet) != 0)
            continue;
        // An empty panel string adds no height path, so only the grid's paths follow.
        if (*g.panel)
            out << sheetPath + QLatin1String(g.panel) + QStringLiteral(".<P>.Height");
        // Widths-only entries ask for the column widths alone; the others take every part in
        // LayoutAll. For TabSheetGanttWork and TabSheetGanttMaterial, the frozen-columns bit is
        // cleared from that mask.
        int parts = browse::LayoutWidths;
        if (!g.widthsOnly) {
            parts = browse::LayoutAll;
            // The charts' grids keep no frozen columns.
            if (QLatin1String(sheet).startsWith(QLatin1String("TabSheetGantt")))
                parts &= ~browse::LayoutFrozen;
        }
        // TZarnDBGrid::layoutPaths expands the full grid path into one path per chosen part. For
        // example, the TabSheetWork grid path is FormPanel.TabSheetWork.PanelGridWork.gridWork.
        out << browse::TZarnDBGrid::layoutPaths(sheetPath + QLatin1String(g.grid), parts);
    }
    // Extra paths always follow all grid paths. TabSheetWork's list therefore ends with its
    // cbAutoSumma State path.
    for (const ExtraPath& e : extraPaths())
        if (std::strcmp(e.sheet, sheet) == 0)
            out << sheetPath + QLatin1String(e.path);
    return out;
}

}  // namespace app
