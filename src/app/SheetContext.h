#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace jet {
class Connection;
}
namespace db {
class SqlRunner;
}
namespace data {
class Dataset;
class TZarnADODataSet;
}  // namespace data
namespace browse {
class TZarnDBGrid;
}
namespace security {
class AccessStore;
}

namespace app {

class Messages;
class Texts;
struct Session;
struct SheetState;
class Sheet;

// What a sheet may use of the window, and nothing more: the connection and its
// statement executor, texts and boxes, the session, the rights, the object tree, the
// shared posting dataset, the grid layouts, the shared sheet state and the few window
// commands a sheet starts (showing a section or another sheet, refreshing the lookups).
// The window implements it; tests implement it over a database of their own.
class SheetContext {
public:
    virtual ~SheetContext() = default;

    // Both nullptr while the database is closed (around a backup or restore).
    virtual jet::Connection* connection() const = 0;
    virtual db::SqlRunner* runner() const = 0;
    virtual const Texts& texts() const = 0;
    virtual const Messages& messages() const = 0;
    virtual Session& session() = 0;
    virtual SheetState& state() = 0;
    // Attaches the rights handler of the shown sheet to a dataset of a sheet.
    virtual void guard(data::TZarnADODataSet& dataset) = 0;
    // The object tree's dataset: the master of every object-bound view (ID_Object).
    virtual data::TZarnADODataSet* dsObjectTree() const = 0;
    // The posting of the current record ("select * from Posts where ID_Post = :ID_Post"),
    // a detail of the view of the sheet that carries the posting editor.
    virtual data::TZarnADODataSet* dsPost() const = 0;
    // Keeps the column layout of a grid under its path in the layout file.
    virtual void registerGrid(browse::TZarnDBGrid* grid, const QString& path, int parts) = 0;
    // The users and roles behind the security sheet; nullptr without a database.
    virtual security::AccessStore* accessStore() const = 0;

    // The text of the selected section node.
    virtual QString sectionText() const = 0;
    virtual void showSection(const QString& text) = 0;
    // Shows or hides the two return buttons of a catalogue jump (btnBackToEntry,
    // btnBackTo); the button column is laid out again.
    virtual void setReturnButtons(bool visible) = 0;
    virtual void showSheet(Sheet* sheet) = 0;
    virtual Sheet* activeSheet() const = 0;
    // Reopens the lookup lists after a change of a record that serves as a lookup.
    virtual void RefreshLookups() = 0;
    // A lookup list that RefreshLookups reopens; lists are kept in the order added.
    virtual void addLookup(std::function<void()> refresh) = 0;
    // A value the layout file keeps for one of the sheet's own paths (listed in its
    // layoutPaths), and setting it for the next write of the file. A context without a
    // layout store keeps nothing.
    virtual std::optional<QString> layoutValue(const QString&) const { return std::nullopt; }
    virtual void setLayoutValue(const QString&, const QString&) {}
    // The module of another sheet by its name ("TabSheetPersonObject"); nullptr when it
    // has none.
    virtual Sheet* sheetObject(const char* name) const {
        (void)name;
        return nullptr;
    }
};

}  // namespace app
