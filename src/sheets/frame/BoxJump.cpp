/*
 * Connects a lookup box's ellipsis button to a jump into its catalogue sheet. jumpFromBox finds
 * the jump entry by the box's object name and the target sheet through the context, then starts
 * the jump with the box's current key. jumpOnEllipsis wires the box's edit-button signal to that
 * jump and runs it inside the browse error boundary.
 */
#include "sheets/frame/BoxJump.h"

#include <QVariant>

#include "app/CatalogJump.h"
#include "app/Sheet.h"
#include "app/SheetContext.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"

namespace sheets {

void jumpFromBox(app::SheetContext& context, browse::DBLookupComboBox& box) {
    // The jump table is keyed by the box's object name, so a box renamed in code no longer jumps.
    const app::CatalogJumpInfo* jump = app::catalogJump(box.objectName().toLatin1().constData());
    app::Sheet* catalog = jump ? context.sheetObject(jump->catalogSheet) : nullptr;
    if (!jump || !catalog)
        return;
    // A box with no chosen key jumps with key 0.
    const QVariant key = box.keyValue();
    app::startCatalogJump(context, *jump, &box, box.keyField(), QVariant(),
                          key.isValid() ? key.toInt() : 0, catalog);
}

void jumpOnEllipsis(app::SheetContext& context, browse::DBLookupComboBox* box) {
    if (!box)
        return;
    // The box is the connection's context object, so the connection ends with the box. The context
    // is captured by reference and must outlive the box. The button index is ignored, so every
    // edit button of the box jumps.
    QObject::connect(box, &browse::LookupComboBox::editButtonClicked, box, [&context, box](int) {
        browse::guarded([&] { jumpFromBox(context, *box); });
    });
}

}  // namespace sheets
