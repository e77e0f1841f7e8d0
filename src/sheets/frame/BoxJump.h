#pragma once

namespace app {
class SheetContext;
}
namespace browse {
class DBLookupComboBox;
}

namespace sheets {

// The ellipsis of a lookup box: the jump to its catalogue sheet as the jump table
// names it for the box's object name, the box's key located there. Nothing happens
// for a box the table does not list or when the catalogue sheet is not made.
void jumpFromBox(app::SheetContext& context, browse::DBLookupComboBox& box);

// Connects the box's ellipsis buttons to jumpFromBox, inside the error boundary.
void jumpOnEllipsis(app::SheetContext& context, browse::DBLookupComboBox* box);

}  // namespace sheets
