/*
 * Adapts a LayoutStore to the grid layout interface and remembers the registered grids, so all
 * layouts can be restored or collected at once. Entries are held by QPointer, so a destroyed grid
 * is skipped.
 */
#include "app/GridLayouts.h"

#include "app/LayoutStore.h"
#include "browse/ZarnDBGrid.h"

namespace app {

std::optional<QString> GridLayouts::value(const QString& path) const {
    return store_.value(path);
}

void GridLayouts::setValue(const QString& path, const QString& value) {
    store_.setValue(path, value);
}

// The paths are added to the store before the first restore, so the grid's stored values can be
// read.
void GridLayouts::registerGrid(browse::TZarnDBGrid* grid, const QString& gridPath, int parts) {
    for (const QString& p : browse::TZarnDBGrid::layoutPaths(gridPath, parts)) {
        store_.addPath(p);
    }
    grids_.push_back({grid, gridPath, parts});
    grid->restoreLayout(*this, gridPath, parts);
}

void GridLayouts::restoreAll() {
    for (const Entry& e : grids_) {
        if (e.grid) {
            e.grid->restoreLayout(*this, e.path, e.parts);
        }
    }
}

void GridLayouts::storeAll() {
    for (const Entry& e : grids_) {
        if (e.grid) {
            e.grid->storeLayout(*this, e.path, e.parts);
        }
    }
}

}  // namespace app
