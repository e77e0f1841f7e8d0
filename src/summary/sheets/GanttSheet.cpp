/*
 * Builds the month chart sheet for works or supplies on top of the dataset sheet. The constructor
 * picks the view and edit statements by kind, builds the page, puts a MonthPanel above the grid
 * and routes the panel's refresh to refreshChart. Before each open of the view, beforeViewOpen
 * generates the month view through the SQL runner for the panel's month and hides the day columns
 * past the month's end. After the open, colourTitles marks today's title in red. Each "extN" cell
 * is drawn by paintChartDay from the cell's code and the row's completion, and the panel's month
 * and the shared chartMonth stay in step through MonthPanel::setMonth.
 */
#include "summary/sheets/GanttSheet.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/SheetContext.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"
#include "browse/RowMarks.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Errors.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "output/ui/DocumentPreview.h"
#include "summary/GanttCells.h"
#include "summary/GanttDocument.h"
#include "summary/GanttPainter.h"
#include "summary/GanttRows.h"
#include "summary/sheets/MonthPanel.h"

namespace summary {

namespace {

// Fills the record kind from the chart kind. Any kind other than Work takes the supply names, so
// the two charts share one code path and differ only in names, statements and the key field.
sheets::RecordKind chartRecordKind(ChartKind kind) {
    sheets::RecordKind k;
    const bool work = kind == ChartKind::Work;
    k.viewName = work ? QStringLiteral("dsGanttWorkView") : QStringLiteral("dsGanttMaterialView");
    k.viewStatement = chartViewStatement(kind);
    k.editName = work ? QStringLiteral("dsGanttWork") : QStringLiteral("dsGanttMaterial");
    // The edit dataset reads one row of the base table by the :ID_Work or :ID_Supply parameter.
    // The form below edits that row, while the grid reads the generated month view.
    k.editStatement =
        work ? QStringLiteral("select  *  from Works\r\nwhere ID_Work = :ID_Work;")
             : QStringLiteral("select  *  from Supply\r\nwhere ID_Supply = :ID_Supply;");
    k.table = work ? QStringLiteral("Works") : QStringLiteral("Supply");
    k.keyField = chartKeyField(kind);
    k.gridPanelName =
        work ? QStringLiteral("PanelGanttWork") : QStringLiteral("PanelGanttMaterial");
    k.gridName =
        work ? QStringLiteral("GridChartGanttWork") : QStringLiteral("GridChartGanttMaterial");
    k.formName = work ? QStringLiteral("PanelEditDateGanttWork")
                      : QStringLiteral("PanelControlsGanttMaterial");
    // Where the layout store keeps the chart's grid; its columns are never frozen.
    k.gridLayoutPath =
        work ? QStringLiteral("PanelGanttWork.PanelGridGanttWorkView.GridChartGanttWork")
             : QStringLiteral(
                   "PanelGanttMaterial.PanelGridGanttMaterialView.GridChartGanttMaterial");
    k.gridLayoutParts = browse::LayoutAll & ~browse::LayoutFrozen;
    return k;
}

// The day of an "extN" column, 0 for the other columns.
int dayOf(const QString& field) {
    // Example: "ext7" gives 7. "ext" and "extA" give 0 because toInt fails, and "Title" gives 0 by
    // the prefix test. The draw hook treats 0 as "not a day column".
    if (!field.startsWith(QLatin1String("ext")))
        return 0;
    bool ok = false;
    const int d = field.mid(3).toInt(&ok);
    return ok ? d : 0;
}

// A small circle of the legend.
QLabel* legendDot(QWidget* parent, const QColor& colour, const char* name) {
    // A 12x12 box with a 6-pixel corner radius is drawn as a full circle. The colour goes into the
    // style sheet as its "#rrggbb" name.
    auto* dot = new QLabel(parent);
    dot->setObjectName(QString::fromLatin1(name));
    dot->setFixedSize(12, 12);
    dot->setStyleSheet(QStringLiteral("background:%1; border:1px solid black; border-radius:6px;")
                           .arg(colour.name()));
    return dot;
}

}  // namespace

GanttSheet::GanttSheet(app::SheetContext& context, QWidget* page, ChartKind kind)
    : DatasetSheet(context, page, chartRecordKind(kind)), kind_(kind) {
    // Only the supply chart has a state list. For works, dsSupplyState2 and srcStates_ stay null,
    // so activate and deactivate test the pointer and buildForm tests the kind before using them.
    if (kind == ChartKind::Supply) {
        dsSupplyState2 = new data::TZarnADODataSet(this);
        dsSupplyState2->setObjectName(QStringLiteral("dsSupplyState2"));
        dsSupplyState2->setCommandText(
            QStringLiteral("select * from SupplyState order by Name_SupplyState;"));
        context.guard(*dsSupplyState2);
        srcStates_ = new data::DataSource(dsSupplyState2, this);
    }
    // The hooks are set before buildPage, so they are in place for every open made from then on.
    viewDataset()->events.beforeOpen = [this](data::Dataset&) { beforeViewOpen(); };
    viewDataset()->events.afterOpen = [this](data::Dataset&) { colourTitles(); };
    buildPage();
    // The month panel stands above the grid.
    monthPanel_ = new MonthPanel(gridPanel_);
    // The panel is inserted only if the grid panel has a vertical box layout. Otherwise it stays a
    // child of gridPanel_ without a place in any layout.
    if (auto* l = qobject_cast<QVBoxLayout*>(gridPanel_->layout()))
        l->insertWidget(0, monthPanel_);
    // The refresh runs through browse::guarded, as every button slot in this sheet does.
    monthPanel_->refresh = [this] { browse::guarded([this] { refreshChart(); }); };
    setLabels();
}

GanttSheet::~GanttSheet() = default;

// Throwing data::Abort from the before-open hook stops the open. Without a SQL runner, or when the
// month view can't be created, the grid stays closed instead of reading the view as it was.
void GanttSheet::beforeViewOpen() {
    db::SqlRunner* r = context().runner();
    if (!r)
        throw data::Abort{};
    // The panel's month is preferred. chartMonth() covers opens made before the panel exists,
    // because the constructor runs buildPage before monthPanel_ is set.
    const YearMonth month = monthPanel_ ? monthPanel_->month() : chartMonth();
    if (!createMonthView(*r, kind_, month))
        throw data::Abort{};
    showDayColumns(daysInMonth(month));
}

// Day fields missing from the grid are skipped by the null test. Example: with days = 30, ext1 to
// ext30 stay visible and ext31 is hidden.
void GanttSheet::showDayColumns(int days) {
    for (int d = 1; d <= 31; ++d)
        if (browse::GridColumn* c =
                grid_->columnByField(QStringLiteral("ext") + QString::number(d)))
            c->setVisible(d <= days);
}

// Runs after each open, so the red title follows both the month shown and the current date. Every
// other day title is set back to black, which clears a red title left from another month.
void GanttSheet::colourTitles() {
    const YearMonth month = monthPanel_ ? monthPanel_->month() : chartMonth();
    const QDate today = QDate::currentDate();
    for (int d = 1; d <= 31; ++d)
        if (browse::GridColumn* c =
                grid_->columnByField(QStringLiteral("ext") + QString::number(d)))
            c->setTitleColor(isToday(month, d, today) ? QColor(Qt::red) : QColor(Qt::black));
}

void GanttSheet::activate() {
    // The month may have been changed on the other chart.
    if (monthPanel_)
        monthPanel_->setMonth(chartMonth());
    // The state list is reopened on the current connection each time the sheet is shown. A failed
    // open leaves the lookup box without choices but does not stop the chart.
    if (dsSupplyState2) {
        dsSupplyState2->setConnection(context().connection());
        try {
            dsSupplyState2->open();
        } catch (...) {
            // The state list stays empty.
        }
    }
    // The base activation runs last, after the month and the state list are set, so anything it
    // opens sees the shared month.
    DatasetSheet::activate();
}

void GanttSheet::deactivate() {
    // The state list closes after the base deactivation, the reverse of activate's order.
    DatasetSheet::deactivate();
    if (dsSupplyState2)
        dsSupplyState2->close();
}

// An open view is reread keeping its position and the method returns at once. A closed view is
// opened only when it has a connection.
void GanttSheet::refreshChart() {
    data::TZarnADODataSet* v = viewDataset();
    if (v->isActive()) {
        data::ReopenKeepPosition(*v);
        return;
    }
    if (!v->connection())
        return;
    // Both opens share one try, so a failure in the view also leaves the edit dataset unopened.
    try {
        v->open();
        editData()->open();
    } catch (...) {
        // The chart stays closed, without a message.
    }
}

// Does nothing unless the view is open on a row whose BeginDate field exists, is not null and
// holds a valid date. Example: a row beginning 15 March 2024 sets the panel to March 2024 and
// rereads the chart.
void GanttSheet::locateMonth() {
    data::TZarnADODataSet* v = viewDataset();
    if (!v->isActive() || v->isEmpty() || !v->hasField("BeginDate") ||
        v->field("BeginDate").isNull())
        return;
    const QDate begin = v->field("BeginDate").variant().toDate();
    if (!begin.isValid())
        return;
    // setMonth changes the panel and the shared month without asking for a refresh, so
    // refreshChart is called next.
    monthPanel_->setMonth({begin.year(), begin.month()});
    refreshChart();
}

// The draw hook finds day cells by their "extN" field name, not by position. The text columns
// before the day columns and the hidden columns after them get only the row marks.
void GanttSheet::addColumns(browse::TZarnDBGrid& grid) {
    const bool work = kind_ == ChartKind::Work;
    // Title is added hidden, yet setLabels still gives it a column title and a display label.
    grid.addColumn(QStringLiteral("Title"), QString(), 200)->setVisible(false);
    if (work) {
        grid.addColumn(QStringLiteral("Name_Post"), QString(), 300);
    } else {
        grid.addColumn(QStringLiteral("Mat"), QString(), 200);
        grid.addColumn(QStringLiteral("Name_SupplyState"), QString(), 80);
    }
    // The grid always gets all 31 day columns, each 20 pixels wide and titled by its number.
    // showDayColumns later hides the days the month lacks.
    for (int d = 1; d <= 31; ++d) {
        browse::GridColumn* c =
            grid.addColumn(QStringLiteral("ext") + QString::number(d), QString::number(d), 20);
        c->setAlignment(Qt::AlignCenter);
    }
    grid.addColumn(QStringLiteral("Active"), QString(), 20)->setVisible(false);
    grid.addColumn(QStringLiteral("Commited"), QString(), 20)->setVisible(false);
    grid.setMultiSelect(true);
    grid.setFilterRowVisible(true);
    const ChartKind kind = kind_;
    // The hook copies the kind and reads no member of the sheet.
    grid.drawColumnCell = [kind](browse::CellDrawInfo& cell) {
        // Row marks are painted on every cell. Only day columns go on to the chart painting.
        browse::paintRowMarks(cell);
        const int day = cell.column ? dayOf(cell.column->fieldName()) : 0;
        // Non-day columns, and calls without a painter or grid, return without setting handled, so
        // the grid's own drawing stays.
        if (!day || !cell.painter || !cell.grid)
            return;
        const QVariant code = cell.value(cell.column->fieldName());
        // The code is read before the text is cleared. The default drawing then paints an empty
        // cell, so the stored number doesn't show under the chart mark.
        cell.text.clear();
        cell.grid->drawCellDefault(cell);
        const double completion = cell.value(QStringLiteral("null_completion")).toDouble();
        // A missing or null code is passed as nullopt, so an empty day gets no value. Any other
        // code is passed as its integer, e.g. a cell holding 0 passes 0.
        paintChartDay(
            *cell.painter, kind, cell.rect,
            code.isValid() && !code.isNull() ? std::optional<int>(code.toInt()) : std::nullopt,
            completion, cell.font);
        // The day before, when it is the last done day, writes its text on into this cell.
        if (kind == ChartKind::Work && day > 1) {
            const QString before = QStringLiteral("ext") + QString::number(day - 1);
            const browse::GridColumn* prev = cell.grid->columnByField(before);
            const QVariant prevCode = cell.value(before);
            // The carry-over is drawn only when the previous day column is visible and its code is
            // exactly 0. A null or missing previous code does not count.
            if (prev && prev->isVisible() && prevCode.isValid() && !prevCode.isNull() &&
                prevCode.toInt() == 0) {
                cell.painter->save();
                // Clipping to this cell keeps the text off the previous cell. The previous bar is
                // this rect inset 3 pixels top and bottom and moved left by the previous column's
                // width. Example: with a 20-pixel previous column and this cell at x=100, the bar
                // starts at x=80, so only the part of the text that reaches past x=100 shows here.
                cell.painter->setClipRect(cell.rect);
                const QRect prevBar = cell.rect.adjusted(0, 3, 0, -3).translated(-prev->width(), 0);
                paintCompletionText(*cell.painter, prevBar, completion, cell.font);
                cell.painter->restore();
            }
        }
        // Marks the cell as drawn by the hook. Non-day cells never reach this line.
        cell.handled = true;
    };
}

// Lays the form out in rows of label, box and an optional extra widget in columns 0 to 2. add
// advances row, so each control takes the next row. The stretch on the row after the last control
// keeps the controls at the top.
void GanttSheet::buildForm(QWidget* area) {
    auto* l = new QGridLayout(area);
    int row = 0;
    auto add = [&](QWidget* box, const QString& boxName, const QString& labelName,
                   QWidget* extra = nullptr) {
        box->setObjectName(boxName);
        auto* lab = new QLabel(area);
        lab->setObjectName(labelName);
        lab->setBuddy(box);
        l->addWidget(lab, row, 0);
        l->addWidget(box, row, 1);
        if (extra)
            l->addWidget(extra, row, 2);
        ++row;
    };
    if (kind_ == ChartKind::Work) {
        editBeginDate = new browse::DBDateEdit(area);
        editBeginDate->bind(editSource(), QStringLiteral("BeginDate"));
        add(editBeginDate, QStringLiteral("editBeginDateGanttWork"),
            QStringLiteral("labBeginDateGanttWork"));
        editEndDate = new browse::DBDateEdit(area);
        editEndDate->bind(editSource(), QStringLiteral("EndDate"));
        add(editEndDate, QStringLiteral("editEndDateGanttWork"),
            QStringLiteral("labEndDateGanttWork"));
        editCompletion = new browse::DBNumberEdit(area);
        editCompletion->bind(editSource(), QStringLiteral("Completion"));
        add(editCompletion, QStringLiteral("editCompletionGanttWork"),
            QStringLiteral("labCompletionGanttWork"));
        // The locate button takes column 1 of a row of its own, without a label.
        btnLocate = new QPushButton(area);
        btnLocate->setObjectName(QStringLiteral("btnLocateGanttWork"));
        l->addWidget(btnLocate, row++, 1);
        connect(btnLocate, &QPushButton::clicked, this,
                [this] { browse::guarded([this] { locateMonth(); }); });
    } else {
        editAskDate = new browse::DBDateEdit(area);
        editAskDate->bind(editSource(), QStringLiteral("AskDate"));
        // Each supply date row carries a legend disc in column 2.
        add(editAskDate, QStringLiteral("ditAskDateGanttMaterial"),
            QStringLiteral("labAskDateGanttMaterial"),
            legendDot(area, QColor(255, 0, 0), "shapeAskGanttMaterial"));
        editBuyDate = new browse::DBDateEdit(area);
        editBuyDate->bind(editSource(), QStringLiteral("BuyDate"));
        add(editBuyDate, QStringLiteral("editBuyDateGanttMaterial"),
            QStringLiteral("labBuyDateGanttMaterial"),
            legendDot(area, QColor(255, 255, 0), "shapeBuyGanttMaterial"));
        editSetDate = new browse::DBDateEdit(area);
        editSetDate->bind(editSource(), QStringLiteral("SetDate"));
        add(editSetDate, QStringLiteral("editSetDateGanttMaterial"),
            QStringLiteral("labSetDateGanttMaterial"),
            legendDot(area, QColor(0, 128, 0), "shapeSetGanttMaterial"));
        // The state box stores IState and lists srcStates_ by ID_SupplyState, showing
        // Name_SupplyState. That list is the dataset that activate reopens.
        lookupState = new browse::DBLookupComboBox(area);
        lookupState->bind(editSource(), QStringLiteral("IState"));
        lookupState->setListSource(srcStates_, QStringLiteral("ID_SupplyState"),
                                   QStringLiteral("Name_SupplyState"));
        add(lookupState, QStringLiteral("lookupStateGanttMaterial"),
            QStringLiteral("labStateGanttMaterial"));
        if (auto* lab = area->findChild<QLabel*>(QStringLiteral("labStateGanttMaterial")))
            lab->setText(QStringLiteral("Состояние"));
    }
    // Column 3 is empty, so its stretch takes the spare width and the boxes keep their size.
    l->setRowStretch(row, 1);
    l->setColumnStretch(3, 1);
}

// Titles and labels are looked up in the texts by key. label tries a QLabel and then a QPushButton
// of that name, and skips names it doesn't find.
void GanttSheet::setLabels() {
    const app::Texts& t = context().texts();
    auto text = [&t](const char* key) { return t.text(QString::fromLatin1(key)); };
    auto label = [this](const QString& name, const QString& s) {
        if (auto* w = page()->findChild<QLabel*>(name))
            w->setText(s);
        else if (auto* b = page()->findChild<QPushButton*>(name))
            b->setText(s);
    };
    data::Dataset* v = viewDataset();
    // title sets both the dataset's display label, which Print reads for its column titles, and
    // the grid column's title.
    auto title = [&](const char* field, const char* key) {
        v->setDisplayLabel(field, text(key));
        if (browse::GridColumn* c = grid_->columnByField(QString::fromLatin1(field)))
            c->setTitle(text(key));
    };
    title("Title", "TNS_KIT");
    title("Active", "TNS_ACTIVE");
    title("Commited", "TNS_COMMITED");
    // Day fields keep their number as display label, matching the titles set in addColumns.
    for (int d = 1; d <= 31; ++d)
        v->setDisplayLabel((QStringLiteral("ext") + QString::number(d)).toStdString(),
                           QString::number(d));
    if (kind_ == ChartKind::Work) {
        title("Name_Post", "TNS_NAME");
        label(QStringLiteral("labBeginDateGanttWork"), text("TNS_WORK_BEGINDATE"));
        label(QStringLiteral("labEndDateGanttWork"), text("TNS_WORK_ENDDATE"));
        label(QStringLiteral("labCompletionGanttWork"), text("TNS_COMPLETION"));
        label(QStringLiteral("btnLocateGanttWork"), text("TNS_LOCATE"));
    } else {
        title("Mat", "TNS_MATERIAL_NAME");
        title("Name_SupplyState", "TNS_SUPPLY_STATE");
        label(QStringLiteral("labAskDateGanttMaterial"), text("TNS_SUPPLY_ASKDATE"));
        label(QStringLiteral("labBuyDateGanttMaterial"), text("TNS_SUPPLY_BUYDATE"));
        label(QStringLiteral("labSetDateGanttMaterial"), text("TNS_SUPPLY_SETDATE"));
        label(QStringLiteral("labStateGanttMaterial"), text("TNS_SUPPLY_STATE"));
    }
    // The month panel's labels are set only once the panel exists. The constructor calls setLabels
    // last, after creating the panel.
    if (monthPanel_) {
        label(QStringLiteral("labYearGanttWork"), text("TNS_YEAR"));
        label(QStringLiteral("labMonthGanttWork"), text("TNS_MONTH"));
        label(QStringLiteral("btnNowGanttWork"), text("TNS_NOW"));
    }
}

QStringList GanttSheet::layoutPaths() const {
    return app::sheetLayoutPaths(name().toLatin1().constData());
}

// Combines the current object-tree row's Path with the month. The path is empty when the tree is
// missing, closed or empty, or lacks the field. The month is the panel's, or the shared month
// before the panel exists.
QString GanttSheet::pageHeader() const {
    data::TZarnADODataSet* tree = context().dsObjectTree();
    QString path;
    if (tree && tree->isActive() && !tree->isEmpty() && tree->hasField("Path"))
        path = tree->field("Path").asString();
    return chartPageHeader(path, monthPanel_ ? monthPanel_->month() : chartMonth());
}

void GanttSheet::Print() {
    // The rows are collected from the view as it stands. The titles of the text fields come from
    // the display labels set in setLabels.
    const std::vector<GanttRow> rows = chartRows(*viewDataset(), kind_);
    QStringList titles;
    for (const QString& f : chartTextFields(kind_))
        titles << viewDataset()->displayLabel(viewDataset()->fieldIndex(f.toStdString()));
    // The chart is drawn anew from its rows, page by page, into the program's preview.
    auto document =
        std::make_shared<GanttDocument>(kind_, monthPanel_->month(), rows, titles, pageHeader());
    // The preview gets the texts as a key lookup and takes shared ownership of the document.
    output::ui::showPreview(
        page(), [&texts = context().texts()](const QString& key) { return texts.text(key); },
        std::move(document));
}

// The two factories differ only in the chart kind.
std::unique_ptr<app::Sheet> makeGanttWorkSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<GanttSheet>(context, page, ChartKind::Work);
}

std::unique_ptr<app::Sheet> makeGanttMaterialSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<GanttSheet>(context, page, ChartKind::Supply);
}

}  // namespace summary
