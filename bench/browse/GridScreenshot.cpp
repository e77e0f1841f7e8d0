// Paints a works grid of 100 000 made-up rows (two title levels, a footer sum, two
// frozen columns, the filter row, the row colours) scrolled sideways and down, and
// saves it as a PNG: grid_screenshot out.png
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <cstdlib>

#include "GeneratedRows.h"
#include "browse/GridSource.h"
#include "browse/RowMarks.h"
#include "browse/ZarnDBGrid.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("grid.png");
    GeneratedRows rows(100000);
    browse::ModelGridSource source(&rows);
    browse::TZarnDBGrid grid;
    defineWorkColumns(grid);
    grid.drawColumnCell = browse::paintRowMarks;
    grid.setFilterRowVisible(true);
    grid.setFooterColor(browse::kMoneyGreen);
    grid.setSource(&source);
    grid.resize(760, 420);
    grid.show();
    app.processEvents();
    grid.activateWindow();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.setSortMarker(grid.columnByField("NDate"), browse::SortMarker::Descending);
    grid.applySort();
    grid.setCurrentRow(49995);
    grid.setCurrentColumn(grid.columnByField("Summa"));
    grid.verticalScrollBar()->setValue(49990);
    grid.horizontalScrollBar()->setValue(60);
    app.processEvents();
    QImage image = grid.grab().toImage();
    return image.save(out) ? 0 : 1;
}
