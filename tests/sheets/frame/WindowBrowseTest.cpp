// Browsing the works sheet in the window: the group tree by two columns and its node
// filters, the grid state label, the show-all switch, the mark boxes, the date filter
// and the capture of selected rows; the date dialog and the report period panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ProgramFolder.h"
#include "app/ProgramDatabase.h"
#include "app/Sheet.h"
#include "app/SheetState.h"
#include "browse/GridTopPanel.h"
#include "browse/GroupBox.h"
#include "browse/InputDateForm.h"
#include "browse/PanelDate.h"
#include "browse/TablePropForm.h"
#include "browse/ZarnDBGrid.h"
#include "data/Dataset.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "jet/Connection.h"
#include "tree/CopyToNode.h"

namespace {

// Reads the English language file from the source tree. A file that cannot be opened gives an
// empty array.
QByteArray englishLanguage() {
    QFile f(QStringLiteral(FRAME_TEST_SOURCE_DIR "/data/Lang.English.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window on the supplied database with six works of the current object and one
// of another object.
struct BrowseWindow {
    // The folder is declared before form, so it is built first and destroyed after the form.
    ProgramFolder folder{ProgramFolder::Database::Supplied, englishLanguage()};
    BoxRecorder boxes;
    std::unique_ptr<app::TMainForm> form;
    std::int64_t object = 0;
    BrowseWindow() {
        form = folder.makeForm();
        EXPECT_TRUE(form->startUp());
        EXPECT_TRUE(form->Login());
        form->show();
        jet::Connection& c = *form->database()->connection();
        // object is the tree's current object after login, and other is the largest ID among the
        // remaining objects.
        object = form->dsObjectTree()->field("ID").asInteger();
        const std::int64_t other = c.scalar("select max(ID) from ObjectTree where ID <> :O",
                                            {{"O", jet::Value::integer(object)}})
                                       .toInt();
        // Six works on the current object and one Roof on the other. The six are: three Plaster
        // (m2, m2, no unit; one of them inactive), O'Neil wall in m, and two without a name, in m
        // and in pc. The tests count on these: 6 rows, 5 active, and 4 dated in March 2006 (1, 10,
        // 15 and 31 March).
        struct W {
            std::int64_t obj;
            const char* name;
            const char* unit;
            bool active;
            const char* date;
        } works[] = {
            {object, "Plaster", "m2", true, "#3/1/2006#"},
            {object, "Plaster", "m2", false, "#3/15/2006#"},
            {object, "Plaster", nullptr, true, "#4/2/2006#"},
            {object, "O'Neil wall", "m", true, "#3/31/2006#"},
            {object, nullptr, "m", true, "#2/28/2006#"},
            {object, nullptr, "pc", true, "#3/10/2006#"},
            {other, "Roof", "m2", true, "#3/5/2006#"},
        };
        for (const W& w : works) {
            jet::Params p{{"N", w.name ? jet::Value::text(w.name) : jet::Value::null()},
                          {"U", w.unit ? jet::Value::text(w.unit) : jet::Value::null()},
                          {"A", jet::Value::boolean(w.active)}};
            // The date literal is pasted into the statement text rather than bound as a parameter.
            c.execute(std::string("insert into Posts (Name_Post, Unit, Active, Commited, "
                                  "ICurrency, Summa, NDate) values (:N, :U, :A, true, 2, 10, ") +
                          w.date + ")",
                      p);
            // Each work points at the posting just inserted, taken as the largest ID_Post.
            c.execute("insert into Works (IObject, IPost) select :O, max(ID_Post) from Posts",
                      {{"O", jet::Value::integer(w.obj)}});
        }
        form->ShowSection(form->texts().text("TNS_WORKS"));
        form->FormPanel->setCurrentIndex(form->pageIndexOf("TabSheetWork"));
        QCoreApplication::processEvents();
        // The works sheet was shown at start, before the works were written.
        view()->close();
        view()->open();
        boxes.sink.boxes.clear();
    }
    ~BrowseWindow() { form->close(); }
    browse::TZarnDBGrid* grid() const { return form->sheetState().CurrentGrid; }
    data::Dataset* view() const { return form->sheetState().CurrentView; }
    // Grouping acts on the grid's current column, so the column is made current first.
    void groupBy(const char* field) {
        grid()->setCurrentColumn(grid()->columnByField(field));
        form->GroupCol();
    }
    // The shown rows' values of a field.
    QStringList shown(const char* field) const {
        QStringList out;
        const int f = grid()->source()->fieldIndex(field);
        for (int r = 0; r < grid()->source()->model()->rowCount(); ++r)
            out << grid()->source()->value(r, f).toString();
        return out;
    }
};

// Looks among the top-level items when parent is null, otherwise among parent's children, for an
// exact match on column 0. Returns null when nothing matches.
QTreeWidgetItem* childNamed(QTreeWidgetItem* parent, QTreeWidget* tree, const QString& text) {
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* it = parent ? parent->child(i) : tree->topLevelItem(i);
        if (it->text(0) == text)
            return it;
    }
    return nullptr;
}

TEST(WindowBrowse, GroupTreeByTwoColumnsFiltersByTheNodeAndItsParent) {
    BrowseWindow w;
    ASSERT_NE(w.grid(), nullptr);
    ASSERT_EQ(w.grid()->source()->model()->rowCount(), 6);
    w.groupBy("Name_Post");
    w.groupBy("Unit");
    // A second request for a column already grouped adds nothing, and the title suffix is not
    // doubled either, as checked below.
    w.groupBy("Unit");  // already a grouping column: no repeat
    QTreeWidget* tree = w.form->GroupTree;
    const QString name = w.grid()->columnByField("Name_Post")->displayLabel();
    const QString unit = w.grid()->columnByField("Unit")->displayLabel();
    EXPECT_EQ(w.form->groupBox()->fields, QStringList({"Name_Post", "Unit"}));
    // Three name nodes: not set (2 works), Plaster (3) and O'Neil wall (1). Under Plaster are m2
    // (2) and not set (1).
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* nullNode = childNamed(nullptr, tree, name + ": (not set) (Quantity=2)");
    ASSERT_NE(nullNode, nullptr);
    // A null parent has its children.
    EXPECT_EQ(nullNode->childCount(), 2);
    QTreeWidgetItem* plaster = childNamed(nullptr, tree, name + ": Plaster (Quantity=3)");
    ASSERT_NE(plaster, nullptr);
    QTreeWidgetItem* m2 = childNamed(plaster, tree, unit + ": m2 (Quantity=2)");
    ASSERT_NE(m2, nullptr);
    ASSERT_NE(childNamed(plaster, tree, unit + ": (not set) (Quantity=1)"), nullptr);
    // Titles: the suffix once, with the position.
    EXPECT_EQ(w.grid()->columnByField("Name_Post")->title(),
              w.grid()->columnByField("Name_Post")->displayLabel() + "  Group(1)");
    EXPECT_TRUE(w.grid()->columnByField("Unit")->title().endsWith("  Group(2)"));
    EXPECT_FALSE(w.grid()->columnByField("Unit")->title().endsWith("Group(2)  Group(2)"));

    // Filtering by a child node sets both its own column's filter and its parent's, each value
    // quoted. Two Plaster rows in m2 remain.
    w.form->groupBox()->filterBy(m2);
    EXPECT_EQ(w.grid()->columnByField("Name_Post")->filterExpression(), "'Plaster'");
    EXPECT_EQ(w.grid()->columnByField("Unit")->filterExpression(), "'m2'");
    EXPECT_EQ(w.shown("Name_Post"), QStringList({"Plaster", "Plaster"}));
    // With MARVOLIN_BROWSE_SHOT=FILE the window is kept as a picture at this point.
    if (const QString shot = qEnvironmentVariable("MARVOLIN_BROWSE_SHOT"); !shot.isEmpty()) {
        tree->expandAll();
        tree->setCurrentItem(m2);
        w.form->updateBrowseState();
        QTest::qWait(200);
        w.form->grab().save(shot);
    }

    QTreeWidgetItem* pc = childNamed(nullNode, tree, unit + ": pc (Quantity=1)");
    ASSERT_NE(pc, nullptr);
    w.form->groupBox()->filterBy(pc);
    // A node whose value is null filters with "=NULL" rather than a quoted empty string.
    EXPECT_EQ(w.grid()->columnByField("Name_Post")->filterExpression(), "=NULL");
    EXPECT_EQ(w.shown("Unit"), QStringList({"pc"}));

    QTreeWidgetItem* neil = childNamed(nullptr, tree, name + ": O'Neil wall (Quantity=1)");
    ASSERT_NE(neil, nullptr);
    w.form->groupBox()->filterBy(neil);
    // A quote inside the value is doubled in the filter expression.
    EXPECT_EQ(w.grid()->columnByField("Name_Post")->filterExpression(), "'O''Neil wall'");
    EXPECT_EQ(w.shown("Name_Post"), QStringList({"O'Neil wall"}));

    w.form->updateBrowseState();
    EXPECT_EQ(w.form->gridTop()->labGridState->text().toStdString(), "filter, grouping");

    // Clearing: no grouping, titles back, filters gone.
    w.form->ClearGroupBox();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(w.grid()->columnByField("Name_Post")->title(),
              w.grid()->columnByField("Name_Post")->displayLabel());
    EXPECT_EQ(w.grid()->source()->model()->rowCount(), 6);
    w.form->updateBrowseState();
    EXPECT_EQ(w.form->gridTop()->labGridState->text().toStdString(), "");
    // None of the steps above raised a message box.
    EXPECT_TRUE(w.boxes.sink.boxes.empty());
}

TEST(WindowBrowse, PropertiesDialogGroupsAndSortsTheShownGrid) {
    BrowseWindow w;
    w.form->updateBrowseState();
    QAction* open = w.form->actions.at("OpenPropForm");
    ASSERT_TRUE(open->isEnabled());
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    bool shown = false;
    // The dialog is not run. showPropForm is replaced by a function that checks the list, selects
    // Name_Post and Unit, moves them to grouping and to sorting, and applies.
    w.form->showPropForm = [&](QDialog&) {
        shown = true;
        browse::TTablePropForm* d = w.form->TablePropForm;
        QListWidget* cols = d->ColumnList;
        // The works grid lists every column but the object path.
        for (int i = 0; i < cols->count(); ++i)
            EXPECT_NE(cols->item(i)->data(Qt::UserRole).toString(), "Title");
        cols->clearSelection();
        for (int i = 0; i < cols->count(); ++i) {
            const QString f = cols->item(i)->data(Qt::UserRole).toString();
            if (f == "Name_Post" || f == "Unit")
                cols->item(i)->setSelected(true);
        }
        d->btnGroupRight->click();
        d->btnSortRight->click();
        d->btnApply->click();
    };
    open->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.form->groupBox()->fields, QStringList({"Name_Post", "Unit"}));
    EXPECT_EQ(w.form->GroupTree->topLevelItemCount(), 3);
    EXPECT_EQ(w.grid()->columnByField("Name_Post")->sortIndex(), 1);
    EXPECT_EQ(w.grid()->columnByField("Unit")->sortIndex(), 2);
    if (const QString shot = qEnvironmentVariable("MARVOLIN_BROWSE_PROPS_SHOT"); !shot.isEmpty()) {
        browse::TTablePropForm* d = w.form->TablePropForm;
        d->show();
        d->fill();
        QTest::qWait(200);
        d->grab().save(shot);
        d->hide();
    }
}

TEST(WindowBrowse, ShowAllSwitchesStatementTitleAndPath) {
    BrowseWindow w;
    browse::GridTopPanel* top = w.form->gridTop();
    EXPECT_FALSE(top->cbShowAll->isChecked());
    EXPECT_FALSE(top->editObject->text().isEmpty());
    w.groupBy("Unit");
    // Turning show-all on clears the grouping and drops the object condition from the statement.
    // All seven works show, including the other object's Roof, Title becomes visible, and the path
    // box is emptied and greyed. Turning it off restores each of these.
    top->cbShowAll->click();
    EXPECT_TRUE(w.form->groupBox()->fields.isEmpty());
    EXPECT_EQ(w.view()->commandText(), "select * from WorkView where \r1=1;");
    EXPECT_EQ(w.grid()->source()->model()->rowCount(), 7);
    EXPECT_TRUE(w.grid()->columnByField("Title")->isVisible());
    EXPECT_TRUE(top->editObject->text().isEmpty());
    EXPECT_EQ(top->editObject->palette().color(QPalette::Base), QColor(192, 192, 192));
    top->cbShowAll->click();
    EXPECT_EQ(w.view()->commandText(),
              "select * from WorkView where ID_Object=:ID_Object and \r1=1;");
    EXPECT_EQ(w.grid()->source()->model()->rowCount(), 6);
    EXPECT_FALSE(w.grid()->columnByField("Title")->isVisible());
    EXPECT_EQ(top->editObject->palette().color(QPalette::Base), QColor(255, 255, 205));
    EXPECT_EQ(top->editObject->text(), w.form->dsObjectTree()->field("Path").asString());
}

TEST(WindowBrowse, PathBoxFollowsTheObjectChosenInTheTree) {
    BrowseWindow w;
    browse::GridTopPanel* top = w.form->gridTop();
    data::TZarnADODataSet* tree = w.form->dsObjectTree();
    const QString first = tree->field("Path").asString();
    ASSERT_FALSE(first.isEmpty());
    jet::Connection& c = *w.form->database()->connection();
    c.execute(
        "insert into ObjectTree (OwnerID, Type, State, Title, Path) values (1, 1, 0, "
        "'Second site', 'Second site');");
    // Reopening keeps the tree's position. After that, each locate updates the path box at once.
    data::ReopenKeepPosition(*tree);
    ASSERT_TRUE(tree->locate("Title", jet::Value::text("Second site")));
    EXPECT_EQ(top->editObject->text(), "Second site");
    ASSERT_TRUE(tree->locate("Path", jet::Value::text(first.toStdString())));
    EXPECT_EQ(top->editObject->text(), first);
    // Showing all objects, the box stays empty whatever object is chosen.
    top->cbShowAll->click();
    ASSERT_TRUE(tree->locate("Title", jet::Value::text("Second site")));
    EXPECT_TRUE(top->editObject->text().isEmpty());
}

TEST(WindowBrowse, MarkBoxesDateFilterStateLabelAndStatusLine) {
    BrowseWindow w;
    browse::GridTopPanel* top = w.form->gridTop();
    w.form->updateBrowseState();
    EXPECT_TRUE(top->cbShowActive->isEnabled());
    // Only active works remain: 5 of the 6, since the inactive Plaster drops out.
    top->cbShowActive->click();
    EXPECT_EQ(w.grid()->columnByField("Active")->filterExpression(), "'+'");
    EXPECT_EQ(w.grid()->source()->model()->rowCount(), 5);
    top->cbShowActive->click();
    EXPECT_EQ(w.grid()->source()->model()->rowCount(), 6);

    w.grid()->setCurrentColumn(w.grid()->columnByField("NDate"));
    // The date dialog is replaced by a fixed answer. Of the six dates, 1, 10, 15 and 31 March 2006
    // fall in the range, leaving 4 rows.
    w.form->askDateFilter = [] { return QString(" >= 1.3.2006 and <= 31.3.2006"); };
    w.form->CustFilter();
    EXPECT_EQ(w.grid()->source()->model()->rowCount(), 4);
    // Hiding Unit is what puts "hidden columns" into the state label below.
    w.grid()->columnByField("Unit")->setVisible(false);
    w.grid()->clickTitle(w.grid()->columnByField("Name_Post"));
    w.grid()->clickTitle(w.grid()->columnByField("Summa"));
    // The works grid keeps both marks, the first clicked sorting first.
    EXPECT_EQ(w.grid()->columnByField("Name_Post")->sortIndex(), 1);
    EXPECT_EQ(w.grid()->columnByField("Summa")->sortIndex(), 2);
    w.form->updateBrowseState();
    EXPECT_EQ(top->labGridState->text().toStdString(), "hidden columns,filter, sorting");
    EXPECT_EQ(w.form->statusBar()->currentMessage(),
              QString("Rows = 4  Current = %1").arg(w.view()->recNo()));
    // Cancel of the dialog: the empty filter, every row again.
    w.form->askDateFilter = [] { return QString(); };
    w.form->CustFilter();
    EXPECT_EQ(w.grid()->source()->model()->rowCount(), 6);
}

TEST(WindowBrowse, MouseReleaseOverSelectedRowsCapturesTheirKeys) {
    BrowseWindow w;
    browse::TZarnDBGrid* g = w.grid();
    const int key = g->source()->fieldIndex("ID_Work");
    // A filter that keeps every row stays in place across the capture.
    g->setFilterExpression(g->columnByField("Commited"), "'+'");
    g->applyFilter();
    g->selectBookmarks({g->source()->bookmark(1), g->source()->bookmark(3)});
    // A Ctrl mouse-up captures the keys of the selected rows 1 and 3 in that order, together with
    // the view's table and the current object.
    emit g->cellMouseUp(3, 0, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(g->columnByField("Commited")->filterExpression(), "'+'");
    const app::SheetState& st = w.form->sheetState();
    EXPECT_EQ(st.SelectedKeys, (std::vector<int>{g->source()->value(1, key).toInt(),
                                                 g->source()->value(3, key).toInt()}));
    EXPECT_EQ(st.SelectedTable, "WorkView");
    EXPECT_EQ(st.SelectedObject, w.object);
}

// The copy button follows the rows marked with the mouse at once, without waiting for
// another event to bring the window's idle update.
TEST(WindowBrowse, MarkingRowsWithTheMouseEnablesTheCopyButtonAtOnce) {
    BrowseWindow w;
    ASSERT_NE(w.form->copyToNode(), nullptr);
    QAction* copy = w.form->copyToNode()->action();
    // Pending events are handled first, so the copy action starts disabled with nothing selected.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.form->sheetState().SelectedKeys.empty());
    ASSERT_FALSE(copy->isEnabled());
    browse::TZarnDBGrid* g = w.grid();
    const int row = w.view()->currentRow();
    g->selectBookmarks({g->source()->bookmark(1), g->source()->bookmark(3)});
    // The mouse-up alone must fill SelectedKeys. The later processEvents then shows that the
    // action was enabled without waiting for another event.
    emit g->cellMouseUp(row, 0, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(w.form->sheetState().SelectedKeys.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_TRUE(copy->isEnabled());
}

TEST(BrowseDialogs, DateDialogOkAndCancel) {
    browse::TInputDateForm d;
    // The from date is later than the to date, and the result puts the two in order.
    QTest::keyClicks(d.editFromDate, "31032006");
    QTest::keyClicks(d.editToDate, "01032006");
    // A zero-delay timer clicks the button once the dialog's own loop is running, so exec returns.
    QTimer::singleShot(0, d.btnOk, &QPushButton::click);
    d.exec();
    EXPECT_EQ(d.result(), " >= 1.3.2006 and <= 31.3.2006");
    // With the from date cleared, only the upper bound remains, taken from the date still in the
    // to edit.
    d.editFromDate->clear();
    QTimer::singleShot(0, d.btnOk, &QPushButton::click);
    d.exec();
    EXPECT_EQ(d.result(), " <= 1.3.2006");
    // Cancel gives an empty result even though an edit still holds a date.
    QTimer::singleShot(0, d.btnCancel, &QPushButton::click);
    d.exec();
    EXPECT_EQ(d.result(), "");
}

TEST(BrowseDialogs, PeriodPanelBuildsWhenTheFocusLeaves) {
    QWidget window;
    auto* panel = new browse::PanelDate(&window);
    auto* outside = new QLineEdit(&window);
    outside->move(0, 300);
    // Two keys get formats with placeholders; any other key is returned as it is.
    panel->setTexts([](const QString& k) {
        return k == "TNS_DATEFILTER_PERIOD" ? QString("from %s to %s")
               : k == "TNS_DATEFILTER_LAST" ? QString("last %d")
                                            : k;
    });
    window.show();
    // The window is made active so that focus changes take effect.
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(panel->rbDateAll->isChecked());
    EXPECT_EQ(panel->editLastDays->value(), 7);
    panel->rbFromTo->setChecked(true);
    panel->editFromDate->setFocus();
    QTest::keyClicks(panel->editFromDate, "01032006");
    QTest::keyClicks(panel->editToDate, "31032006");
    EXPECT_EQ(panel->condition(), "");  // not yet: the focus is still in the panel
    outside->setFocus();
    QCoreApplication::processEvents();
    // Dates typed day first come out month first in the Jet literal, and the description fills the
    // period format with the typed dates.
    EXPECT_EQ(panel->condition(), " Between #3/1/2006# and #3/31/2006#");
    EXPECT_EQ(panel->description(), "from 01.03.2006 to 31.03.2006");
    panel->rbLastDays->setChecked(true);
    // Changing the radio button is followed by an explicit rebuild. The default of 7 days gives
    // DateAdd with -7.
    panel->rebuild();
    EXPECT_EQ(panel->condition(), ">= DateAdd(\"d\",-7,Date())");
    EXPECT_EQ(panel->description(), "last 7");
    panel->rbSortByName->setChecked(true);
    EXPECT_EQ(panel->sortChoice(), 1);
}

}  // namespace
