#pragma once

class QString;

namespace app {
class SheetContext;
}
namespace browse {
class DBLookupComboBox;
}

namespace sheets {

// What a box creates from a typed name that its list does not show.
enum class TypedCreation {
    PersonOnObject,  // register entry, rate posting and person on the current object
    Register,        // the register entry alone (the person box of the persons sheet)
    Status,          // a status (the status box of the register)
};

// Creation by typing for a lookup box: when the user leaves the box with a text that
// names nothing in its list (the box then holds no key), the entry is created, the
// lookup lists are refreshed (a status: only the box's own list is reopened) and the
// box takes the new key as if the user had chosen it. An empty text creates nothing; a
// listed name is simply chosen by the box. Person boxes create nothing while there is
// no current object. Errors end the action through the error boundary.
void attachPersonCreation(browse::DBLookupComboBox* box, app::SheetContext& context,
                          TypedCreation kind = TypedCreation::PersonOnObject);

// The same work without the box's signal: creates the entry for `text` and selects it
// in the box. Returns the new key, 0 when nothing was created.
long long createTypedEntry(browse::DBLookupComboBox* box, app::SheetContext& context,
                           TypedCreation kind, const QString& text);

}  // namespace sheets
