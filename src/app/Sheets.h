#pragma once

#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QWidget;

namespace app {

class Sheet;
class SheetContext;

// Makes the module that fills a sheet's page; nullptr for a sheet whose module is not
// built yet (its page stays empty and only the window's part of the activation runs).
using SheetFactory = std::unique_ptr<Sheet> (*)(SheetContext& context, QWidget* page);

// What a sheet does with a piece the window shares between sheets when it is shown.
enum class Placement {
    Keep,  // left where it was
    On,    // moved onto this sheet
    Off,   // taken off every sheet
    Park,  // (posting editor only) unlinked and moved to the works sheet, out of sight
};

// What a sheet does with one of the two posting view names.
struct PostView {
    Placement placement;  // Keep: left as it was; Off: cleared; On: set to `name`
    const char* name;
};

// The buttons of the right-hand column a sheet shows besides the record commands.
enum ExtraButton : unsigned {
    kPersonWork = 1u << 0,
    kDebts = 1u << 1,
    kNewMonth = 1u << 2,
    kSecurityApply = 1u << 3,
    kReportPreview = 1u << 4,
    kReportWord = 1u << 5,
    // Leaves btnSecurityApply, btnReportPreview and btnReportWord as they were.
    kLeavesReportButtons = 1u << 6,
    // Keeps the rights letters of the sheet shown before and places no curtain.
    kKeepsAccessCode = 1u << 7,
};

// The thirty sheets of the page control, in page order: everything the window needs to
// know of a sheet to show it, whether or not its module exists yet.
struct SheetInfo {
    const char* name;          // "TabSheetWork"
    const char* captionKey;    // "TNS_WORKS"
    int tag;                   // target code of the rights
    int helpContext;           // 0 = none
    const char* viewDataset;   // "dsWorkView" (what CurrentView becomes), "" = none
    const char* viewSource;    // "WorkView": the database view or table it reads
    const char* editDatasets;  // "dsWork" or "dsRasMat;dsLookupMaterialRest"
    // The posting editor: On = the sheet's view is the posting dataset's master and
    // the panel goes onto the sheet; Off = unlinked and taken off every sheet; Keep =
    // unlinked and left where it was; Park = unlinked and moved to the works sheet.
    Placement postingEditor;
    PostView postView;         // PostViewName
    PostView personPostView;   // PersonPostViewName
    const char* insertDelete;  // data source of Insert and Delete, "" = both hidden
    const char* same;          // action of btnSame, "" = hidden
    bool navigation;           // btnFirst..btnLast and btnPrint shown
    unsigned extraButtons;     // ExtraButton bits
    const char* syncKind;      // "Work", "Material", ... the kind it follows, "" = none
    const char* syncFields;    // locate fields for the kind ("Name_Post;Unit")
    Placement gridTop;         // the grid header PanelGridTop
    SheetFactory factory;
};

constexpr int kSheetCount = 30;
// Defined by the sheets library beside the modules its factories make.
const std::array<SheetInfo, kSheetCount>& sheetTable();
int sheetIndex(const char* name);  // -1 when unknown
// The row of a sheet; nullptr when the name is not one of the thirty.
const SheetInfo* sheetInfo(const char* name);
// The paths of the layout file a sheet keeps (its grids, panels and switches). A
// module names the same paths through Sheet::layoutPaths().
QStringList sheetLayoutPaths(const char* sheet);

// Sections of the section tree. Node order 0 to 9 and the text key of each node.
constexpr int kSectionNodeCount = 10;
const std::array<const char*, kSectionNodeCount>& sectionNodeKeys();

// A section: its text key, its node (-1 = none) and the sheets whose tabs it shows.
struct Section {
    const char* key;
    int node;
    std::vector<const char*> sheets;
};
// Indexed by section index (0 "TNS_WORKS" ... 10 "TNS_EXPLICATION").
const std::vector<Section>& sections();
// The order in which a chosen text is compared with the section keys.
const std::vector<int>& sectionMatchOrder();

}  // namespace app
