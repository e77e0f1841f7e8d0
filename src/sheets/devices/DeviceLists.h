#pragma once

namespace app {
class SheetContext;
}
namespace browse {
class DBLookupComboBox;
}
namespace data {
class TZarnADODataSet;
}
class QObject;

namespace sheets {

// The persons of the current object (dsPerson2): the list of the person boxes of the
// device sheets, a detail of the object tree.
data::TZarnADODataSet* makePersonList(app::SheetContext& context, QObject* owner);

// A person box: the object's persons by FIO with their status in the drop-down; a
// typed new name makes the person on the current object.
void setUpPersonBox(app::SheetContext& context, browse::DBLookupComboBox* box,
                    data::TZarnADODataSet* persons, QObject* owner);

}  // namespace sheets
