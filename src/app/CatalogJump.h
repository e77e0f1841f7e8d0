#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace app {

class Sheet;
class SheetContext;

// A lookup box (or grid column) whose list comes from a catalogue, and the catalogue
// sheet its ellipsis button jumps to.
struct CatalogJumpInfo {
    const char* box;             // "editSupplyMat"
    const char* catalogSheet;    // "TabSheetMaterial"
    const char* catalogDataset;  // "dsMaterialView"
    const char* catalogKey;      // "ID_Material"
    const char* sectionKey;      // the section shown first, "" = none
    bool alwaysLocate;           // locate even a key of 0 (else only a key > 0)
};

// The jumps of the record sheets' lookup boxes; nullptr when the box has none.
const CatalogJumpInfo* catalogJump(const char* box);
const CatalogJumpInfo* catalogJumps(int* count);

// The jump from a source control to its catalogue: ReturnEntry is filled, the section
// and the catalogue sheet are shown, the source's key located in the catalogue's view
// and the two return buttons shown. `sourceBookmark` is the grid row to write into
// (empty for a lookup box).
void startCatalogJump(SheetContext& context, const CatalogJumpInfo& jump, QWidget* sourceControl,
                      const QString& sourceKeyField, const QVariant& sourceBookmark, int key,
                      Sheet* catalog);

// btnBackToEntryClick: the catalogue's pending edit is posted; when the focus is in a
// grid the catalogue's current key is chosen; back on the source sheet the choice is
// written into the lookup box's field, or into the grid row kept; the buttons hide.
void backToEntry(SheetContext& context, QWidget* focus);
// btnBackToClick: back on the source sheet, nothing chosen.
void backTo(SheetContext& context);

}  // namespace app
