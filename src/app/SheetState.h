#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace data {
class Dataset;
}
namespace browse {
class TZarnDBGrid;
}

namespace app {

class Sheet;

// A jump from a lookup box (or a grid column) to its catalogue sheet, kept until one
// of the return buttons is pressed or another sheet is shown.
struct TEllipsButtonEntry {
    QString SourceKeyField;           // the field that receives the chosen key
    QString CatalogKeyField;          // the key field of the catalogue's view
    QPointer<QWidget> SourceControl;  // the box or grid that started the jump
    QVariant SourceBookmark;          // for a grid: the row to write into; empty for a box
    QPointer<data::Dataset> CatalogDataSet;
    QPointer<Sheet> SourceSheet;
    QString SourceSection;  // the section node's text when the jump started
    QPointer<Sheet> CatalogSheet;
    int ChosenID = 0;  // the key chosen in the catalogue, 0 = none
    bool pending() const { return !CatalogSheet.isNull(); }
    void clear() { *this = TEllipsButtonEntry{}; }
};

// The window's state that the sheets share: what is shown, the posting views, the
// synchronisation keys, the pending catalogue jump and the marked rows.
struct SheetState {
    QPointer<data::Dataset> CurrentView;
    QPointer<browse::TZarnDBGrid> CurrentGrid;
    QString PostViewName;
    QString PersonPostViewName;
    // Synchronisation: the kind and the two key values the last synchronising grid
    // recorded while the tool bar's sync button was down.
    bool syncOn = false;
    QString SyncKind;
    QVariantList SyncKeys{QVariant(), QVariant()};
    bool syncKeysEmpty() const {
        return SyncKeys.size() < 2 || (SyncKeys[0].isNull() && SyncKeys[1].isNull());
    }
    void clearSyncKeys() { SyncKeys = QVariantList{QVariant(), QVariant()}; }
    TEllipsButtonEntry ReturnEntry;
    std::vector<int> SelectedKeys;
    QString SelectedTable;
    int SelectedObject = 0;
};

}  // namespace app
