/*
 * Answers the sheets' SheetContext calls by forwarding each one to the window's own members: the
 * database, texts, session, state, layout store, lookups and commands. The connection and runner
 * are checked against an open database on every call, so a sheet gets nullptr around a close. The
 * other accessors reach the window's members without any such check.
 */
#include "app/SheetHost.h"

#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/GridLayouts.h"
#include "app/MainForm.h"
#include "app/ProgramDatabase.h"
#include "app/Sheet.h"
#include "data/ZarnADODataSet.h"

namespace app {

jet::Connection* SheetHost::connection() const {
    return form_.database_ && form_.database_->isOpen() ? form_.database_->connection() : nullptr;
}

db::SqlRunner* SheetHost::runner() const {
    return form_.database_ && form_.database_->isOpen() ? form_.database_->runner() : nullptr;
}

const Texts& SheetHost::texts() const {
    return *form_.texts_;
}

const Messages& SheetHost::messages() const {
    return *form_.messages_;
}

Session& SheetHost::session() {
    return form_.session_;
}

SheetState& SheetHost::state() {
    return form_.state_;
}

void SheetHost::guard(data::TZarnADODataSet& dataset) {
    TMainForm* f = &form_;
    // The handler keeps a pointer to the window, not to the host. An empty state string is always
    // allowed; otherwise only its first character, taken as Latin-1, goes to the window's
    // decision.
    dataset.OnCheckAccess = [f](data::Dataset*, const QString& state, bool& allow) {
        allow = state.isEmpty() || f->decideAccess(state.at(0).toLatin1());
    };
}

data::TZarnADODataSet* SheetHost::dsObjectTree() const {
    return form_.dsObjectTree();
}

data::TZarnADODataSet* SheetHost::dsPost() const {
    return form_.dsPost();
}

void SheetHost::registerGrid(browse::TZarnDBGrid* grid, const QString& path, int parts) {
    form_.gridLayouts().registerGrid(grid, path, parts);
}

std::optional<QString> SheetHost::layoutValue(const QString& path) const {
    return form_.store_.value(path);
}

void SheetHost::setLayoutValue(const QString& path, const QString& value) {
    form_.store_.setValue(path, value);
}

// Unlike connection(), this does not check whether the database is open; it is nullptr only when
// there is no database object.
security::AccessStore* SheetHost::accessStore() const {
    return form_.database_.get();
}

QString SheetHost::sectionText() const {
    QTreeWidgetItem* node = form_.TreeViewTab->currentItem();
    return node ? node->text(0) : QString();
}

void SheetHost::setReturnButtons(bool visible) {
    form_.buttons.at(QStringLiteral("btnBackToEntry"))->setVisible(visible);
    form_.buttons.at(QStringLiteral("btnBackTo"))->setVisible(visible);
    // This only marks the column for layout. The idle pass scheduled next lays it out again.
    form_.ButtonsLaidOut = false;
    form_.scheduleIdle();
}

void SheetHost::showSection(const QString& text) {
    form_.ShowSection(text);
}

void SheetHost::showSheet(Sheet* sheet) {
    if (sheet)
        form_.showPage(form_.FormPanel->indexOf(sheet->page()));
}

Sheet* SheetHost::sheetObject(const char* name) const {
    return form_.sheetObject(name);
}

Sheet* SheetHost::activeSheet() const {
    return form_.activeSheet();
}

void SheetHost::RefreshLookups() {
    form_.RefreshLookups();
}

void SheetHost::addLookup(std::function<void()> refresh) {
    form_.lookups_.push_back(std::move(refresh));
}

}  // namespace app
