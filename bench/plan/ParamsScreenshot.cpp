// params_screenshot PREFIX: the explication sheet on a small plan with two
// dimension columns and their sums, a badge selected with its measurements in
// the parameter grid (PREFIX-explication.png), and the parameters sheet on the
// area's units (PREFIX-parameters.png), in English.
#include <QApplication>
#include <QSplitter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <iostream>

#include "../sheets/BenchSheetContext.h"
#include "app/Texts.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "plan/PlanEditor.h"
#include "plan/sheet/ExplicationSheet.h"
#include "plan/sheet/ParameterSheet.h"
#include "plan/widgets/ExplicationPanel.h"
#include "plan/widgets/PlanView.h"
#include "tree/ObjectTree.h"

namespace {

// A press and release at one point with no move in between, so the editor gets a plain click.
void click(plan::PlanEditor& ed, int x, int y) {
    ed.ImageExplicMouseDown(x, y);
    ed.ImageExplicMouseUp();
}

// Always presses at (58, 58) and moves to (x, y) with the third argument true. Each Insert in main
// is followed by one such drag from that fixed point.
void drag(plan::PlanEditor& ed, int x, int y) {
    ed.ImageExplicMouseDown(58, 58);
    ed.ImageExplicMouseMove(x, y, true);
    ed.ImageExplicMouseUp();
}

// A measurement of the current element, through its grid's dataset.
void measure(plan::PlanEditor& ed, int parameter, int dimention, double value) {
    // The new row belongs to whichever element row is current in dsExplicView, so the caller
    // locates the element first.
    ed.dsExplicParam.append();
    ed.dsExplicParam.field("IParameter").setAsInteger(parameter);
    ed.dsExplicParam.field("IDimention").setAsInteger(dimention);
    ed.dsExplicParam.field("Value_ExplicParam").setAsFloat(value);
    ed.dsExplicParam.post();
}

bool save(QWidget& w, const QString& file) {
    // Lets pending layout and paint events run, so the grab shows the widget's current state.
    QApplication::processEvents();
    if (!w.grab().save(file)) {
        std::cerr << "cannot write " << file.toStdString() << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: params_screenshot PREFIX\n";
        return 1;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    benchsheets::BenchSheetContext ctx;
    // A new database inside the temporary folder, which is removed when dir goes out of scope at
    // the end of main.
    const std::string path = (dir.path() + "/plan.mdb").toStdString();
    db::createSuppliedDatabase(path);
    ctx.db = jet::Connection::open(path);
    ctx.sql = std::make_unique<db::SqlRunner>(*ctx.db);
    auto language = std::make_unique<app::LanguageFile>();
    if (!language->load(QStringLiteral(PARAMS_SHOT_LANG_FILE))) {
        std::cerr << "cannot read the language file\n";
        return 1;
    }
    ctx.text = std::make_unique<app::Texts>(std::move(language));
    ctx.boxes = std::make_unique<app::Messages>(*ctx.text);
    app::Messages::setSink(&ctx.sink);
    db::UpgradeContext upgrade;
    upgrade.languageName = ctx.text->languageName();
    // Runs the upgrade with the language name of the loaded texts before the tree dataset is
    // opened on the database.
    db::checkVersionAndUpgrade(*ctx.sql, *ctx.text, upgrade);
    ctx.tree = std::make_unique<data::TZarnADODataSet>();
    tree::ObjectTree::configureDataset(*ctx.tree, ctx.db.get());
    ctx.tree->open();
    // Makes the tree row with ID 2 current before the sheet is built and activated.
    ctx.tree->locate("ID", jet::Value::integer(2));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new QWidget(&window);
    page->setObjectName(QStringLiteral("TabSheetExplication"));
    layout->addWidget(page);
    window.resize(1560, 860);
    plan::ExplicationSheet sheet(ctx, page);
    window.show();
    sheet.activate();
    QApplication::processEvents();
    plan::ExplicationPanel* panel = sheet.panel();
    // Gives the splitter's first pane 230 and its second 600 before the plan is sized from the
    // image widget.
    panel->splitMain->setSizes({230, 600});
    QApplication::processEvents();
    plan::PlanEditor& ed = *sheet.editor();
    // Sizes the plan to the widget it is drawn in, so the pixel positions clicked below fall on
    // the visible plan.
    ed.resizePlan(panel->ImageExplic->size());

    // A room closed on its first vertex, a kitchen, badges dragged into place.
    click(ed, 41, 41);
    click(ed, 321, 41);
    click(ed, 321, 241);
    click(ed, 41, 241);
    // One pixel from the first vertex at (41, 41), so this click lands on it and closes the 280 by
    // 200 contour.
    click(ed, 42, 42);
    // Read right after closing, while the new contour is still the editor's current element.
    const int room = ed.CurElem->ID;
    ed.Insert(0);
    click(ed, 361, 41);
    click(ed, 561, 41);
    click(ed, 561, 241);
    click(ed, 361, 241);
    click(ed, 362, 42);
    const int kitchen = ed.CurElem->ID;
    ed.Insert(2);
    drag(ed, 148, 38);
    const int window1 = ed.CurElem->ID;
    ed.Insert(3);
    drag(ed, 318, 148);
    ed.Insert(9);
    drag(ed, 98, 218);

    // Measurements in square metres (14) and running metres (3) of the English
    // seeding: each element row is made current first, as the grid does.
    auto on = [&](int id) { ed.dsExplicView.locate("ID_ExplicElem", jet::Value::integer(id)); };
    on(room);
    measure(ed, 4, 14, 16.8);
    measure(ed, 1, 3, 16.4);
    on(kitchen);
    measure(ed, 4, 14, 10.5);
    measure(ed, 4, 14, 1.2);
    measure(ed, 1, 3, 13.0);
    on(window1);
    measure(ed, 4, 14, 1.44);
    // Makes the window row current again after its measurement and tells the editor the grid row
    // changed. Then the parameter grid and the plan selection both follow that element.
    on(window1);
    ed.GridRowChanged();
    ed.SelectElemByID(window1);
    // Binds the grid's lookups, recomputes the sums and repaints the plan before the first grab.
    panel->bindParamLookups();
    panel->updateCalculation();
    panel->ImageExplic->update();
    if (!save(window, prefix + "-explication.png")) {
        return 1;
    }

    // The explication sheet is deactivated and its page hidden, so the second grab shows only the
    // parameters page.
    sheet.deactivate();
    page->hide();
    auto* refPage = new QWidget(&window);
    refPage->setObjectName(QStringLiteral("TabSheetParameter"));
    layout->addWidget(refPage);
    plan::ParameterSheet reference(ctx, refPage);
    reference.activate();
    // Parameter 4 is the one measured in square metres (dimension 14) above, so the sheet opens on
    // its units.
    reference.data()->dsParameter.locate("ID_Parameter", jet::Value::integer(4));
    if (!save(window, prefix + "-parameters.png")) {
        return 1;
    }
    reference.deactivate();
    return 0;
}
