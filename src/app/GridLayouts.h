#pragma once

#include <QPointer>
#include <QString>
#include <vector>

#include "browse/GridLayoutStore.h"

namespace browse {
class TZarnDBGrid;
}

namespace app {

class LayoutStore;

// The grids' column layouts kept in the window's layout file. A sheet registers its
// grid under its path ("FormPanel.TabSheetPay.PanelGridPay.GridPay"); the layout is
// restored whenever the store loads and collected just before it writes.
class GridLayouts : public browse::GridLayoutStore {
public:
    explicit GridLayouts(LayoutStore& store) : store_(store) {}

    std::optional<QString> value(const QString& path) const override;
    void setValue(const QString& path, const QString& value) override;

    // `parts` are browse::LayoutPart bits.
    void registerGrid(browse::TZarnDBGrid* grid, const QString& gridPath, int parts);
    void restoreAll();
    void storeAll();

private:
    struct Entry {
        QPointer<browse::TZarnDBGrid> grid;
        QString path;
        int parts;
    };
    LayoutStore& store_;
    std::vector<Entry> grids_;
};

}  // namespace app
