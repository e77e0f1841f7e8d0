// tabel_screenshot OUT.png [ROWS]: the timesheet sheet in a window on a month of 20
// people (the benchmark's database of ROWS rows, 10 000 by default), with the pivot,
// the footers and the focused day cell, grabbed into a picture. Run it on a display
// (Xvfb) or offscreen.
#include <QApplication>
#include <QDateEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "TabelBenchDb.h"
#include "app/Sheets.h"
#include "browse/ZarnDBGrid.h"
#include "sheets/people/TabelSheet.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tabel_screenshot OUT.png [ROWS]\n");
        return 1;
    }
    const int rows = argc > 2 ? std::atoi(argv[2]) : 10000;
    tabelbench::Bench b(rows, QStringLiteral(TABEL_BENCH_LANG_FILE));
    QWidget window;
    window.resize(1300, 900);
    auto* l = new QVBoxLayout(&window);
    auto* page = new QWidget(&window);
    page->setObjectName(QStringLiteral("TabSheetTabel"));
    l->addWidget(page);
    auto sheet = app::sheetInfo("TabSheetTabel")->factory(b, page);
    auto* tabel = static_cast<sheets::TabelSheet*>(sheet.get());
    tabel->editTabelDate->setDate(QDate(2026, 11, 5));
    window.show();
    tabel->activate();
    tabel->viewDataset()->setRecNo(3);
    tabel->grid()->setCurrentColumn(tabel->grid()->columnByField(QStringLiteral("ext5")));
    window.activateWindow();
    tabel->grid()->setFocus();
    tabel->followCursor();
    QTimer::singleShot(400, [&] {
        window.activateWindow();
        tabel->grid()->setFocus();
    });
    QTimer::singleShot(1200, [&] {
        const bool ok = window.grab().save(QString::fromLocal8Bit(argv[1]));
        tabel->deactivate();
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
