// The summary sheets over the framework's fixture: the pivots' columns, footers and
// synchronised row; the charts' month panel, day columns, Locate, the date panel moving
// the bar, and the silent failure.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include "FrameFixture.h"
#include "app/Sheets.h"
#include "browse/DBEdit.h"
#include "browse/PanelDate.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "summary/sheets/CommonReportSheet.h"
#include "summary/sheets/GanttSheet.h"
#include "summary/sheets/MonthPanel.h"
#include "summary/sheets/PivotSheet.h"
#include "summary/sheets/SpecPaySheet.h"

namespace frametest {
namespace {

class SummarySheetsTest : public FrameFixture {
protected:
    // Builds the registered sheet called name on the page and casts it to T, giving null when that
    // sheet is not a T; a page that already holds a layout is first replaced, the old sheet
    // destroyed before the page.
    template <class T>
    T* make(const char* name) {
        if (page->layout()) {
            sheet.reset();
            freshPage();
        }
        page->setObjectName(QString::fromLatin1(name));
        const app::SheetInfo* info = app::sheetInfo(name);
        EXPECT_NE(info, nullptr);
        EXPECT_NE(info->factory, nullptr);
        sheet = info->factory(context, page);
        return dynamic_cast<T*>(sheet.get());
    }
    void TearDown() override {
        // The sheet is destroyed before the fixture's own teardown runs.
        sheet.reset();
        FrameFixture::TearDown();
    }
    // A work of object 1 with amount, sum, dates and completion.
    std::int64_t work(const std::string& name, const std::string& unit, double amount, double summa,
                      const char* begin = nullptr, const char* end = nullptr,
                      double completion = 0) {
        // Creates the work under object 1, then sets Amount and Summa on its post, found through
        // Works.IPost.
        const std::int64_t id = addWork(1, name, unit);
        connection->execute(
            "update Posts set Amount = :A, Summa = :S where ID_Post = (select IPost from Works "
            "where ID_Work = :W);",
            {{"A", jet::Value::real(amount)},
             {"S", jet::Value::real(summa)},
             {"W", jet::Value::integer(id)}});
        // Dates are spliced in as literals such as "#3/1/2024#"; end is read only with begin, and
        // without begin the work gets no dates or completion.
        if (begin)
            connection->execute(
                std::string("update Works set BeginDate = ") + begin + ", EndDate = " + end +
                    ", Completion = :C where ID_Work = :W;",
                {{"C", jet::Value::real(completion)}, {"W", jet::Value::integer(id)}});
        return id;
    }
    // The sheet under test; make() and TearDown() reset it.
    std::unique_ptr<app::Sheet> sheet;
};

TEST_F(SummarySheetsTest, WorksPivotColumnsTitlesAndFooters) {
    // The two Стены works share name and unit, so 3 works give 2 pivot rows.
    work("Стены", "m2", 100, 1000);
    work("Стены", "m2", 50, 600);
    work("Пол", "m2", 40, 400);
    auto* s = make<summary::PivotSheet>("TabSheetPivotWork");
    ASSERT_NE(s, nullptr);
    window->show();
    s->activate();
    browse::TZarnDBGrid* g = s->grid();
    EXPECT_EQ(g->objectName(), "GridPivotWork");
    EXPECT_EQ(s->view()->objectName(), "dsPivotWork");
    ASSERT_EQ(s->view()->recordCount(), 2);
    QStringList fields;
    // Hidden columns such as Title are skipped, leaving 11 fields.
    for (browse::GridColumn* c : g->columnsInOrder())
        if (c->isVisible())
            fields << c->fieldName();
    EXPECT_EQ(fields.join(','),
              "Name_Post,Unit,Name_Currency,WorkAmountSum,WorkCostAvg,WorkSumma,"
              "PersonWorkAmountSum,PersonWorkCostAvg,PersonWorkSumma,Rest,MarkUp");
    const browse::GridColumn* avg = g->columnByField("PersonWorkCostAvg");
    EXPECT_EQ(avg->titleLevels(),
              QStringList({texts->text("TNS_GIVINGWORK"), texts->text("TNS_AVGCOST")}));
    EXPECT_EQ(g->footerRowCount(), 3);
    auto footer = [g](const char* field, int row) {
        return g->footerCellText(g->indexOf(g->columnByField(field)), row);
    };
    // 1000 + 600 + 400 = 2000, all in one currency, so row 1 of the same column is empty.
    EXPECT_EQ(footer("WorkSumma", 0), "2000.00");
    EXPECT_EQ(footer("WorkSumma", 1), "");
    // Nothing is handed out, so Rest is the whole 100 + 50 + 40 = 190.
    EXPECT_EQ(footer("Rest", 0), "190.00");
    // The third footer row names its currency even though its sums are empty.
    EXPECT_EQ(footer("Name_Currency", 2), texts->text("TNS_UE"));
    // The grid's layout is kept where the layout file has it.
    EXPECT_NE(std::find(context.gridPaths.begin(), context.gridPaths.end(),
                        "FormPanel.TabSheetPivotWork.GridPivotWork"),
              context.gridPaths.end());
    // The sheet reports every layout path of its one grid.
    EXPECT_EQ(s->layoutPaths(),
              browse::TZarnDBGrid::layoutPaths("FormPanel.TabSheetPivotWork.GridPivotWork",
                                               browse::LayoutAll));
    // Read only: Insert adds nothing.
    s->Insert();
    // The count stays at the 3 works added above.
    EXPECT_EQ(scalar("select count(*) from Works;"), 3);
    s->deactivate();
    EXPECT_FALSE(s->view()->isActive());
    // Deactivating closes the view, after which the footer shows nothing.
    EXPECT_EQ(footer("WorkSumma", 0), "");
}

TEST_F(SummarySheetsTest, PivotLocatesTheSynchronisedWorkElseItsBookmark) {
    work("А-работа", "m2", 1, 1);
    work("Б-работа", "m2", 1, 1);
    work("В-работа", "шт", 1, 1);
    auto* s = make<summary::PivotSheet>("TabSheetPivotWork");
    window->show();
    s->activate();
    // Leaving the view on its last row and deactivating keeps that row as the bookmark.
    s->view()->last();
    s->deactivate();
    context.state_.syncOn = true;
    context.state_.SyncKind = "Work";
    context.state_.SyncKeys = {QString("Б-работа"), QString("m2")};
    s->activate();
    // With sync on and the Work kind, activate locates the row matching name and unit rather than
    // the bookmark.
    EXPECT_EQ(s->view()->field("Name_Post").asString(), "Б-работа");
    s->deactivate();
    // Another kind's key: back to the kept row.
    context.state_.SyncKind = "Person";
    // The deactivate above kept Б-работа as the bookmark in place of the last row, so a key of
    // another kind lands there again.
    s->activate();
    EXPECT_EQ(s->view()->field("Name_Post").asString(), "Б-работа");
}

TEST_F(SummarySheetsTest, MaterialsPivotDrawsPlainlyAndBalanceDrawsRowMarks) {
    auto* m = make<summary::PivotSheet>("TabSheetPivotMaterial");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(static_cast<bool>(m->grid()->drawColumnCell));
    // Grid order follows the definition, where Rest is column 3 of the material pivot.
    EXPECT_EQ(m->grid()->columnByField("Rest"), m->grid()->columnsInOrder()[3]);
    sheet.reset();
    auto* b = make<summary::PivotSheet>("TabSheetBalance");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(static_cast<bool>(b->grid()->drawColumnCell));
    EXPECT_EQ(b->grid()->objectName(), "GridBalance");
}

class ChartSheetTest : public SummarySheetsTest {
protected:
    // Every chart starts in March 2024; chartMonth is shared, so a month left by an earlier test
    // would otherwise carry over.
    summary::GanttSheet* chart(const char* name = "TabSheetGanttWork") {
        summary::chartMonth() = {2024, 3};
        auto* s = make<summary::GanttSheet>(name);
        window->show();
        s->activate();
        return s;
    }
    // Counts the visible columns ext1 to ext31, which matches the days of the shown month.
    int visibleDays(summary::GanttSheet* s) {
        int n = 0;
        for (int d = 1; d <= 31; ++d)
            n += s->grid()->columnByField(QString("ext%1").arg(d))->isVisible() ? 1 : 0;
        return n;
    }
    // Reads the code of that day from the view's current row.
    int code(summary::GanttSheet* s, int day) {
        return s->view()->field(QString("ext%1").arg(day).toStdString()).asInteger();
    }
};

TEST_F(ChartSheetTest, StepsAcrossMonthsAndYearsShowingTheirDays) {
    // The bar runs from 1 February to 10 March 2024 with completion 0.
    work("Стены", "m2", 1, 1, "#2/1/2024#", "#3/10/2024#", 0);
    summary::GanttSheet* s = chart();
    ASSERT_TRUE(s->view()->isActive());
    EXPECT_EQ(visibleDays(s), 31);
    // Day 10, the end date, still reads -1; day 11 lies past the bar and reads -2.
    EXPECT_EQ(code(s, 10), -1);
    EXPECT_EQ(code(s, 11), -2);
    summary::MonthPanel* p = s->monthPanel();
    p->prevMonth->click();
    EXPECT_EQ(p->month(), (summary::YearMonth{2024, 2}));
    // February 2024 has 29 days, all inside the bar, so day 29 reads -1.
    EXPECT_EQ(visibleDays(s), 29);
    EXPECT_EQ(code(s, 29), -1);
    p->setMonth({2023, 2});
    s->refreshChart();
    EXPECT_EQ(visibleDays(s), 28);
    // February 2023 lies before the bar, so day 1 reads -2.
    EXPECT_EQ(code(s, 1), -2);
    p->setMonth({2024, 12});
    // Stepping past December rolls the year: 2024-12 becomes 2025-1, the year box shows 2025 and
    // the month combo index 0.
    p->nextMonth->click();
    EXPECT_EQ(p->month(), (summary::YearMonth{2025, 1}));
    EXPECT_EQ(p->editYear->value(), 2025);
    EXPECT_EQ(p->comboMonth->currentIndex(), 0);
    p->prevMonth->click();
    EXPECT_EQ(p->month(), (summary::YearMonth{2024, 12}));
    // Both charts share the month.
    EXPECT_EQ(summary::chartMonth(), (summary::YearMonth{2024, 12}));
}

TEST_F(ChartSheetTest, AYearChangedWithoutFocusReadsNothing) {
    work("Стены", "m2", 1, 1, "#3/1/2024#", "#3/10/2024#", 0);
    summary::GanttSheet* s = chart();
    ASSERT_EQ(code(s, 1), -1);
    // The spin box changes to 2023, but the March 2024 codes stay until refreshChart reads the new
    // year.
    s->monthPanel()->editYear->setValue(2023);  // no focus: no refresh
    EXPECT_EQ(code(s, 1), -1);
    s->refreshChart();
    EXPECT_EQ(code(s, 1), -2);
}

TEST_F(ChartSheetTest, LocateGoesToTheBeginDatesMonthAndNothingWithoutOne) {
    work("Без даты", "m2", 1, 1);
    work("Стены", "m2", 1, 1, "#7/20/2022#", "#8/3/2022#", 0);
    summary::GanttSheet* s = chart();
    // The view's first row is the undated work, which the assertion below confirms.
    s->view()->first();
    ASSERT_TRUE(s->view()->field("BeginDate").isNull());
    // With no begin date Locate leaves the month at March 2024.
    s->btnLocate->click();
    EXPECT_EQ(s->monthPanel()->month(), (summary::YearMonth{2024, 3}));
    s->view()->last();
    // The dated work's begin, 20 July 2022, moves the panel to July: 31 days, the bar starting on
    // day 20.
    s->btnLocate->click();
    EXPECT_EQ(s->monthPanel()->month(), (summary::YearMonth{2022, 7}));
    EXPECT_EQ(visibleDays(s), 31);
    // The view stays on Стены after the new month is read.
    EXPECT_EQ(s->view()->field("Name_Post").asString(), "Стены");
    EXPECT_EQ(code(s, 20), -1);
    EXPECT_EQ(code(s, 19), -2);
}

TEST_F(ChartSheetTest, LeavingTheDatePanelPostsAndMovesTheBar) {
    work("Стены", "m2", 1, 1, "#3/1/2024#", "#3/10/2024#", 0);
    summary::GanttSheet* s = chart();
    ASSERT_EQ(code(s, 12), -2);
    // Edits go through this separate data set rather than the chart's view.
    data::TZarnADODataSet* w = s->editData();
    ASSERT_TRUE(w->isActive());
    ASSERT_EQ(w->objectName(), "dsGanttWork");
    w->edit();
    w->field("EndDate").setValue(jet::Value::date(jet::DateTime{2024, 3, 15}));
    w->field("Completion").setValue(jet::Value::real(100));
    // formExit posts the pending edit and re-reads the chart, so the table now holds day 15.
    s->formExit();
    EXPECT_EQ(scalar("select Day(EndDate) from Works;"), 15);
    ASSERT_TRUE(s->view()->isActive());
    // After the edit, with completion 100, day 12 reads 1, day 15 reads 0 and day 16 stays outside
    // at -2.
    EXPECT_EQ(code(s, 12), 1);
    EXPECT_EQ(code(s, 15), 0);
    EXPECT_EQ(code(s, 16), -2);
}

TEST_F(ChartSheetTest, AReadRefusedLeavesTheChartClosedWithoutAMessage) {
    work("Стены", "m2", 1, 1, "#3/1/2024#", "#3/10/2024#", 0);
    // The rights string has no R, so the chart's read is refused.
    context.statementRights = "AED";
    summary::GanttSheet* s = chart();
    EXPECT_FALSE(s->view()->isActive());
    // The month still steps to April while the view stays closed, and no message box appears.
    s->monthPanel()->nextMonth->click();
    EXPECT_FALSE(s->view()->isActive());
    EXPECT_TRUE(boxes.boxes.empty());
    // Allowed again: the next step opens it.
    context.statementRights = "RAED";
    // With R back, the next step opens the view on May, so both clicks moved the month.
    s->monthPanel()->nextMonth->click();
    EXPECT_TRUE(s->view()->isActive());
    EXPECT_EQ(s->monthPanel()->month(), (summary::YearMonth{2024, 5}));
}

TEST_F(ChartSheetTest, SupplyChartHasItsStatesAndPanel) {
    summary::GanttSheet* s = chart("TabSheetGanttMaterial");
    ASSERT_TRUE(s->view()->isActive());
    EXPECT_EQ(s->view()->objectName(), "dsGanttMaterialView");
    // The supply chart opens dsSupplyState2 alongside its view, and deactivate closes both.
    ASSERT_NE(s->dsSupplyState2, nullptr);
    EXPECT_TRUE(s->dsSupplyState2->isActive());
    EXPECT_NE(page->findChild<QWidget*>("ditAskDateGanttMaterial"), nullptr);
    EXPECT_NE(page->findChild<QWidget*>("PanelControlsGanttMaterial"), nullptr);
    EXPECT_TRUE(s->grid()->filterRowVisible());
    EXPECT_TRUE(s->grid()->multiSelect());
    s->deactivate();
    EXPECT_FALSE(s->dsSupplyState2->isActive());
    EXPECT_FALSE(s->view()->isActive());
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

class SpecPaySheetTest : public SummarySheetsTest {
protected:
    // The window is made active so that setFocus in the tests gives real focus, which the
    // percentage test checks with hasFocus.
    summary::SpecPaySheet* show() {
        auto* s = make<summary::SpecPaySheet>("TabSheetSpecPay");
        window->show();
        QApplication::setActiveWindow(window.get());
        s->activate();
        return s;
    }
    // Adds an active post of currency 2 and a Supply row for object 1 linked to the highest
    // ID_Post, the post just inserted.
    void supply(double summa) {
        connection->execute(
            "insert into Posts (Name_Post, ICurrency, Summa, Active) values (\"s\", 2, :S, "
            "true);",
            {{"S", jet::Value::real(summa)}});
        connection->execute(
            "insert into Supply (IObject, IPost) values (1, :P);",
            {{"P", jet::Value::integer(scalar("select max(ID_Post) from Posts;"))}});
    }
    // The group's amount as its editor shows it.
    QString amount(summary::SpecPaySheet* s, int group) {
        return s->groups[group].amount->lineEdit()->text();
    }
};

TEST_F(SpecPaySheetTest, StoredBasesCountFromTheFirstShowAndARadioRebuildsOnlyItsAmount) {
    work("w1", "m2", 1, 1000);
    work("w2", "m2", 1, 500);
    supply(200);
    supply(300);
    // All four percentages become 10, so each amount is a tenth of its group's base.
    connection->execute(
        "update ObjectTree set AdditionalExpenses = 10, EstimatedProfit = 10, IncidentalExpenses "
        "= 10, GeneralDiscount = 10 where ID = 1;");
    // The tree is reopened so the updated ObjectTree row is read, then object 1 is selected again.
    tree->close();
    tree->open();
    selectObject(1);
    // Stored bases: group 1 uses base 2 and group 3 base 1; groups 0 and 2 have none stored.
    context.layout[summary::SpecPaySheet::basePath(1)] = "2";
    context.layout[summary::SpecPaySheet::basePath(3)] = "1";
    summary::SpecPaySheet* s = show();
    ASSERT_TRUE(s->dsCommonSumma->isActive());
    // Works 1000 + 500 = 1500, supplies 200 + 300 = 500, total 2000.
    EXPECT_EQ(s->DBEditEh1->lineEdit()->text(), "1500");
    EXPECT_EQ(s->DBEditEh2->lineEdit()->text(), "500");
    EXPECT_EQ(s->DBEditEh3->lineEdit()->text(), "2000");
    // Groups 0 and 2 take 10% of the works' 1500 = 150, group 1 10% of the total 2000 = 200 and
    // group 3 10% of the supplies' 500 = 50.
    EXPECT_EQ(amount(s, 0), "150");
    EXPECT_EQ(amount(s, 1), "200");
    EXPECT_EQ(amount(s, 2), "150");
    EXPECT_EQ(amount(s, 3), "50");
    // Base 1 for group 0 gives 10% of 500 = 50, leaves group 1 at 200 and stores "1" under group
    // 0's path.
    s->groups[0].base->button(1)->click();
    EXPECT_EQ(amount(s, 0), "50");
    EXPECT_EQ(amount(s, 1), "200");
    EXPECT_EQ(context.layout[summary::SpecPaySheet::basePath(0)], "1");
    // Another object without works or supplies: empty.
    selectObject(2);
    // Object 2 has no works or supplies, so sums and amounts are blank.
    EXPECT_EQ(s->DBEditEh3->lineEdit()->text(), "");
    EXPECT_EQ(amount(s, 0), "");
}

TEST_F(SpecPaySheetTest, LeavingAPercentageSavesTheObjectAndRebuilds) {
    work("w1", "m2", 1, 1000);
    summary::SpecPaySheet* s = show();
    // Group 1's percentage starts empty, so its amount shows nothing.
    EXPECT_EQ(amount(s, 1), "");
    QLineEdit* pc = s->groups[1].percent->lineEdit();
    pc->setFocus();
    ASSERT_TRUE(pc->hasFocus());
    pc->selectAll();
    // selectAll makes the typed "12.5" replace the old text.
    QTest::keyClicks(pc, "12.5");
    // Moving focus away from the percentage is what saves the object and rebuilds the amounts.
    s->groups[2].percent->lineEdit()->setFocus();
    // EstimatedProfit is scaled by 10 to compare as an integer: 12.5 gives 125; the amount is
    // 12.5% of 1000 = 125.
    EXPECT_EQ(scalar("select EstimatedProfit * 10 from ObjectTree where ID = 1;"), 125);
    EXPECT_EQ(amount(s, 1), "125");
}

TEST_F(SpecPaySheetTest, RecordingAsksThenWritesThePayment) {
    work("w1", "m2", 1, 1000);
    connection->execute("update ObjectTree set GeneralDiscount = 7.5 where ID = 1;");
    tree->close();
    tree->open();
    selectObject(1);
    context.session_.DefaultCurrency = 3;
    summary::SpecPaySheet* s = show();
    // GeneralDiscount 7.5 of the 1000 work sum gives 75.
    ASSERT_EQ(amount(s, 3), "75");
    // Answering No to the question writes nothing.
    boxes.answers = {app::BoxAnswer::No};
    s->groups[3].record->click();
    EXPECT_EQ(scalar("select count(*) from Pays;"), 0);
    boxes.answers = {app::BoxAnswer::Yes};
    s->groups[3].record->click();
    // One box per click, two in all.
    EXPECT_EQ(boxes.boxes.size(), 2u);
    // The payment's post carries the discount's text, 75, the session's default currency 3 and
    // object 1.
    EXPECT_EQ(
        rows("select Posts.Name_Post, Posts.Summa, Posts.ICurrency, Pays.IObject from Pays "
             "inner join Posts on Pays.IPost = Posts.ID_Post;"),
        std::vector<std::string>{texts->text("TNS_GENERAL_DISCOUNT").toStdString() + "|75|3|1"});
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

class ReportSheetTest : public SummarySheetsTest {};

TEST_F(ReportSheetTest, SectionsFollowTheReadRightOfTheirSheets) {
    // An ordinary role reading works, payments and the balance only.
    for (auto [target, code] : {std::pair{10, "R"}, {60, "RAED"}, {62, "R"}, {61, "AE"}})
        connection->execute("insert into Oper (IRole, CodeOper, CodeTarget) values (5, :C, :T);",
                            {{"C", jet::Value::text(code)}, {"T", jet::Value::integer(target)}});
    // Role 5 has R on targets 10 and 62 and RAED on 60, but only AE on 61, so 61's section stays
    // disabled.
    context.session_.CurrentRole = 5;
    auto* s = make<summary::CommonReportSheet>("TabSheetCommonReport");
    ASSERT_NE(s, nullptr);
    s->activate();
    ASSERT_EQ(s->ReportList->count(), 16);
    QString enabled;
    // One '1' or '0' per item, enabled or not, in list order.
    for (int i = 0; i < 16; ++i)
        enabled += (s->ReportList->item(i)->flags() & Qt::ItemIsEnabled) ? '1' : '0';
    // works, payments, balance and the two items that follow the balance
    EXPECT_EQ(enabled, "1000010000001011");
    EXPECT_EQ(s->ReportList->item(5)->text(), texts->text("TNS_PAY"));
    // A tick on a disabled section does not count.
    s->ReportList->item(0)->setCheckState(Qt::Checked);
    // Item 1 is disabled, so choice() drops its tick and keeps item 0's.
    s->ReportList->item(1)->setCheckState(Qt::Checked);
    const summary::ReportChoice c = s->choice();
    EXPECT_TRUE(c.sections[0]);
    EXPECT_FALSE(c.sections[1]);
    // Without administrator everything is allowed.
    context.session_.CurrentRole = 0;
    // Role 0 enables every item once the sheet is activated again.
    s->activate();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(s->ReportList->item(i)->flags() & Qt::ItemIsEnabled) << i;
}

TEST_F(ReportSheetTest, TheTwoModesExcludeEachOther) {
    auto* s = make<summary::CommonReportSheet>("TabSheetCommonReport");
    ASSERT_NE(s, nullptr);
    // A new sheet starts in the first mode with the second list disabled.
    EXPECT_TRUE(s->rbCommonReport1->isChecked());
    EXPECT_FALSE(s->ReportList2->isEnabled());
    EXPECT_NE(page->findChild<QWidget*>("PanelDateSlot"), nullptr);
    s->ReportList->item(3)->setCheckState(Qt::Checked);
    // Switching mode disables the first list without clearing its ticks.
    s->rbCommonReport2->click();
    EXPECT_FALSE(s->rbCommonReport1->isChecked());
    EXPECT_TRUE(s->ReportList2->isEnabled());
    EXPECT_FALSE(s->ReportList->isEnabled());
    EXPECT_EQ(s->ReportList->item(3)->checkState(), Qt::Checked);  // ticks kept
    s->ReportList2->item(1)->setSelected(true);
    // Separate mode takes the selected row of the second list as the document, here 1.
    summary::ReportChoice c = s->choice();
    EXPECT_EQ(c.mode, summary::ReportChoice::Mode::Separate);
    EXPECT_EQ(c.document, 1);
    // Going back to the common mode clears that selection, so document becomes -1.
    s->rbCommonReport1->click();
    EXPECT_FALSE(s->rbCommonReport2->isChecked());
    EXPECT_TRUE(s->ReportList->isEnabled());
    EXPECT_FALSE(s->ReportList2->isEnabled());
    EXPECT_TRUE(s->ReportList2->selectedItems().isEmpty());
    c = s->choice();
    EXPECT_EQ(c.mode, summary::ReportChoice::Mode::Common);
    EXPECT_EQ(c.document, -1);
    EXPECT_TRUE(c.sections[3]);
}

TEST_F(ReportSheetTest, TheChoiceCarriesTheDatePanelsPeriodAndSort) {
    auto* s = make<summary::CommonReportSheet>("TabSheetCommonReport");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->PanelDate, nullptr);
    EXPECT_TRUE(page->findChild<QWidget*>("PanelDateSlot")->isAncestorOf(s->PanelDate));
    // The panel scrolls rather than widening the window.
    EXPECT_LT(page->minimumSizeHint().width(), 700);

    // Dates are typed as day.month.year; the condition writes them as month/day/year between '#'.
    s->PanelDate->rbFromTo->setChecked(true);
    s->PanelDate->editFromDate->setText("1.3.2006");
    s->PanelDate->editToDate->setText("31.3.2006");
    s->PanelDate->rbSortByName->setChecked(true);
    summary::ReportChoice c = s->choice();
    EXPECT_EQ(c.from, QDate(2006, 3, 1));
    EXPECT_EQ(c.to, QDate(2006, 3, 31));
    EXPECT_EQ(c.dateCondition, " Between #3/1/2006# and #3/31/2006#");
    EXPECT_FALSE(c.dateDescription.isEmpty());
    EXPECT_EQ(c.sort, 1);

    // Last 7 days: from is today minus 7, to stays unset and the condition is relative to Date().
    s->PanelDate->rbLastDays->setChecked(true);
    s->PanelDate->editLastDays->setValue(7);
    c = s->choice();
    EXPECT_EQ(c.from, QDate::currentDate().addDays(-7));
    EXPECT_FALSE(c.to.has_value());
    EXPECT_TRUE(c.dateCondition.contains("DateAdd(\"d\",-7,Date())"))
        << c.dateCondition.toStdString();

    // All dates leaves from, to and the condition empty; sorting by date gives 0, by name 1.
    s->PanelDate->rbDateAll->setChecked(true);
    s->PanelDate->rbSortByDate->setChecked(true);
    c = s->choice();
    EXPECT_FALSE(c.from.has_value());
    EXPECT_FALSE(c.to.has_value());
    EXPECT_TRUE(c.dateCondition.isEmpty());
    EXPECT_EQ(c.sort, 0);
}

}  // namespace
}  // namespace frametest
