/*
 * Keeps the table of lookup boxes whose ellipsis buttons jump to catalogue sheets, and drives the
 * jump and both ways back. startCatalogJump records the origin in the shared state's single
 * ReturnEntry, shows the catalogue and locates the current key. backToEntry, or backTo, then
 * returns to the recorded section, sheet and control; only backToEntry may write the catalogue's
 * chosen key into the source box or grid row. Both end by clearing ReturnEntry and hiding the
 * return buttons, so only one jump can be pending at a time.
 */
#include "app/CatalogJump.h"

#include <QWidget>
#include <cstring>
#include <iterator>

#include "app/Sheet.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "browse/DBLookupComboBox.h"
#include "browse/DatasetGridSource.h"
#include "browse/FieldDataLink.h"
#include "browse/ZarnDBGrid.h"
#include "data/Dataset.h"

namespace app {

namespace {

// Searched linearly by box name, so with a duplicate name the first entry wins. An empty
// sectionKey leaves the section unchanged; any other value is a text key resolved through
// context.texts().
const CatalogJumpInfo kJumps[] = {
    {"editSupplyMat", "TabSheetMaterial", "dsMaterialView", "ID_Material", "TNS_MATERIALS", false},
    {"editRasMatMat", "TabSheetMaterial", "dsMaterialView", "ID_Material", "", true},
    {"editSupplyState", "TabSheetSupplyState", "dsSupplyState", "ID_SupplyState", "", true},
    {"editMaterialMaker", "TabSheetMaker", "dsMaker", "ID_Maker", "", false},
    {"editDevTypeMaker", "TabSheetMaker", "dsMaker", "ID_Maker", "TNS_MATERIALS", false},
    {"editDeviceDevType", "TabSheetDevType", "dsDevTypeView", "ID_DevType", "", true},
    {"editPersonWorkWork", "TabSheetWork", "dsWorkView", "ID_Work", "", false},
    {"editPersonWorkPerson", "TabSheetPersonObject", "dsPersonObjectView", "ID_Person",
     "TNS_PERSONAL", false},
    {"editPayFIO", "TabSheetPersonObject", "dsPersonObjectView", "ID_Person", "TNS_PERSONAL",
     false},
    {"editIncomingFIO", "TabSheetPersonObject", "dsPersonObjectView", "ID_Person", "TNS_PERSONAL",
     false},
    {"editDevicePerson", "TabSheetPersonObject", "dsPersonObjectView", "ID_Person", "TNS_PERSONAL",
     false},
    // The use's device and person boxes jump like their siblings on the common list.
    {"editDeviceObjectName", "TabSheetDevice", "dsDeviceView", "ID_Device", "", false},
    {"editDeviceObjectPerson", "TabSheetPersonObject", "dsPersonObjectView", "ID_Person",
     "TNS_PERSONAL", false},
    {"editTabelPerson", "TabSheetPersonObject", "dsPersonObjectView", "ID_Person", "", false},
    {"editPersonObjectFIO", "TabSheetPersonList", "dsPersonListView", "ID_PersonList", "", false},
    {"editPersonStatus", "TabSheetPersonStatus", "dsPersonStatus", "ID_PersonStatus", "", false},
};

// The section is switched only when it differs from the current one. A null source sheet, or a
// source control that no longer exists, skips that step.
void returnToSource(SheetContext& context) {
    TEllipsButtonEntry& e = context.state().ReturnEntry;
    if (context.sectionText() != e.SourceSection)
        context.showSection(e.SourceSection);
    if (e.SourceSheet)
        context.showSheet(e.SourceSheet);
    if (e.SourceControl)
        e.SourceControl->setFocus(Qt::OtherFocusReason);
}

void endJump(SheetContext& context) {
    context.state().ReturnEntry.clear();
    context.setReturnButtons(false);
}

}  // namespace

// count may be null when only the table is wanted.
const CatalogJumpInfo* catalogJumps(int* count) {
    if (count)
        *count = int(std::size(kJumps));
    return kJumps;
}

// box must not be null, since it goes to strcmp. The pointer returned points into the static table
// and stays valid for the program's life.
const CatalogJumpInfo* catalogJump(const char* box) {
    for (const CatalogJumpInfo& j : kJumps)
        if (std::strcmp(j.box, box) == 0)
            return &j;
    return nullptr;
}

void startCatalogJump(SheetContext& context, const CatalogJumpInfo& jump, QWidget* sourceControl,
                      const QString& sourceKeyField, const QVariant& sourceBookmark, int key,
                      Sheet* catalog) {
    // A missing catalogue sheet ends the call before any state or view changes.
    if (!catalog)
        return;
    // Section and sheet are captured before showing the catalogue, because showing it changes
    // both.
    const QString section = context.sectionText();
    Sheet* source = context.activeSheet();
    // Tests the first character, so an empty key skips the section switch.
    if (*jump.sectionKey)
        context.showSection(context.texts().text(QString::fromLatin1(jump.sectionKey)));
    context.showSheet(catalog);
    // Filled once the catalogue shows: showing another sheet ends a pending jump.
    TEllipsButtonEntry& e = context.state().ReturnEntry;
    // Cleared first, so no field of an earlier jump, such as a chosen key, carries over.
    e.clear();
    e.SourceBookmark = sourceBookmark;
    e.SourceControl = sourceControl;
    e.SourceSection = section;
    e.SourceSheet = source;
    e.CatalogSheet = catalog;
    e.SourceKeyField = sourceKeyField;
    e.CatalogKeyField = QString::fromLatin1(jump.catalogKey);
    e.CatalogDataSet = catalog->view();
    // For example, with a key of 0, editSupplyMat (alwaysLocate false) leaves the catalogue row as
    // it is, while editRasMatMat (alwaysLocate true) still locates 0. Nothing is located in an
    // inactive view.
    if (e.CatalogDataSet && e.CatalogDataSet->isActive() && (key > 0 || jump.alwaysLocate))
        e.CatalogDataSet->locate(jump.catalogKey, QVariantList{key});
    context.setReturnButtons(true);
}

void backToEntry(SheetContext& context, QWidget* focus) {
    TEllipsButtonEntry& e = context.state().ReturnEntry;
    if (!e.pending())
        return;
    // The current view's pending edit is posted before leaving, so a change made in the catalogue
    // is kept.
    if (data::Dataset* v = context.state().CurrentView; data::isEditing(v))
        v->post();
    // A key is chosen only when the focus is inside a grid and the catalogue view has rows;
    // nothing is written back below unless ChosenID ends up above 0.
    if (browse::TZarnDBGrid::gridOf(focus) && e.CatalogDataSet && e.CatalogDataSet->isActive() &&
        !e.CatalogDataSet->isEmpty())
        e.ChosenID = int(e.CatalogDataSet->field(e.CatalogKeyField.toStdString()).asInteger());
    context.state().clearSyncKeys();
    // A copy is taken because showing the source sheet ends the pending jump, and the values are
    // still needed for the write-back.
    const TEllipsButtonEntry entry = e;
    returnToSource(context);
    if (entry.ChosenID > 0) {
        // Lookup box: the key is selected, then the box's dataset is posted if that left it
        // editing.
        if (auto* box = qobject_cast<browse::DBLookupComboBox*>(entry.SourceControl.data())) {
            box->selectKey(entry.ChosenID);
            if (data::Dataset* d = box->dataLink()->dataset(); data::isEditing(d))
                d->post();
        } else if (auto* grid = browse::TZarnDBGrid::gridOf(entry.SourceControl.data())) {
            auto* source = qobject_cast<browse::DatasetGridSource*>(grid->source());
            data::Dataset* d = source ? source->dataset() : nullptr;
            if (d && d->isActive()) {
                if (entry.SourceBookmark.isValid())
                    grid->locate(entry.SourceBookmark);
                if (d->isEmpty())
                    d->insert();
                if (!data::isEditing(d))
                    d->edit();
                d->field(entry.SourceKeyField.toStdString()).setAsInteger(entry.ChosenID);
                if (data::isEditing(d))
                    d->post();
            }
        }
    }
    endJump(context);
}

// Unlike backToEntry, nothing is posted or chosen; the user simply returns to the recorded place.
void backTo(SheetContext& context) {
    if (!context.state().ReturnEntry.pending())
        return;
    returnToSource(context);
    context.state().clearSyncKeys();
    endJump(context);
}

}  // namespace app
