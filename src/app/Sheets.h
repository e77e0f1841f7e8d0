#pragma once

#include <array>
#include <vector>

namespace app {

// The thirty sheets of the page control, in page order, with what the window needs to
// know of each before its own content exists: the caption key, the target code of the
// rights (the sheet's tag), the help context, and which buttons of the right-hand
// column it shows.
struct SheetInfo {
    const char* name;        // "TabSheetWork"
    const char* captionKey;  // "TNS_WORKS"
    int tag;                 // target code
    int helpContext;         // 0 = none
    bool insertDelete;       // btnInsert and btnDelete shown
    bool same;               // btnSame shown
    bool navigation;         // btnFirst..btnLast and btnPrint shown
    unsigned extraButtons;   // ExtraButton bits
};

enum ExtraButton : unsigned {
    kPersonWork = 1u << 0,
    kDebts = 1u << 1,
    kNewMonth = 1u << 2,
    kSecurityApply = 1u << 3,
    kReportPreview = 1u << 4,
    kReportWord = 1u << 5,
};

constexpr int kSheetCount = 30;
const std::array<SheetInfo, kSheetCount>& sheetTable();
int sheetIndex(const char* name);  // -1 when unknown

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
