/*
 * Defines the works sheet on top of DatasetSheet. workKind fills a RecordKind with the view and
 * edit statements, the Works table and key, a reference check and the insert that creates a work's
 * posting. The constructor adds the values for that insert and then calls buildPage. kColumns
 * drives both the grid's columns in addColumns and their titles in setLabels, and setLabels finds
 * the form's labels again by the object names that buildForm gave them. formLeft renames the
 * postings of the work's assignments, and GiveWork hands the current work to giveWork.
 */
#include "sheets/frame/WorkSheet.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"
#include "sheets/money/PersonWorkSheet.h"

namespace sheets {

namespace {

// The grid's columns in order with their label keys ("" = the key of another field).
struct Column {
    // Dataset field name; each grid column is added and later looked up by it.
    const char* field;
    // Text key of the title; an empty key means setLabels composes the title itself.
    const char* labelKey;
};

// The order here is the grid's column order. Only Required and Plan have empty keys; setLabels
// gives Plan the plan title and any other empty-key column the Required title, so a new empty-key
// column would be titled as Required.
constexpr Column kColumns[] = {
    {"Title", "TNS_KIT"},
    {"Name_Post", "TNS_NAME"},
    {"Amount", "TNS_AMOUNT"},
    {"Unit", "TNS_UNIT"},
    {"Required", ""},
    {"Plan", ""},
    {"Cost", "TNS_PRICE"},
    {"Name_Currency", "TNS_CURRENCY"},
    {"Summa", "TNS_SUM"},
    {"BeginDate", "TNS_WORK_BEGINDATE"},
    {"EndDate", "TNS_WORK_ENDDATE"},
    {"PersonAmountU", "TNS_WORK_PERSONAMOUNTU"},
    {"PersonAmountH", "TNS_WORK_PERSONAMOUNT"},
    {"NDate", "TNS_INPUTDATE"},
    {"Active", "TNS_ACTIVE"},
    {"Commited", "TNS_COMMITED"},
    {"Comments", "TNS_COMMENTS"},
};

}  // namespace

// The refs lambda keeps a reference to context, so context must outlive the returned kind; without
// a runner it returns an empty string.
RecordKind workKind(app::SheetContext& context) {
    RecordKind k;
    k.viewName = QStringLiteral("dsWorkView");
    k.viewStatement =
        QStringLiteral("select * from WorkView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
    k.editName = QStringLiteral("dsWork");
    k.editStatement = QStringLiteral("select  *  from [Works]\r\nwhere ID_Work = :ID_Work;");
    k.table = QStringLiteral("Works");
    k.keyField = QStringLiteral("ID_Work");
    // Creates a work's posting: the currency and name come from postingValues, set in the
    // constructor, and NDate comes from the database's Date().
    k.postingStatement = QStringLiteral(
        "insert into Posts (ICurrency,Name_Post,NDate) values (:ICurrency,:Name_Post,Date());");
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfWork(key) : QString();
    };
    k.servesLookups = true;
    k.gridPanelName = QStringLiteral("PanelGridWork");
    k.gridName = QStringLiteral("gridWork");
    k.formName = QStringLiteral("ScrollBoxWorkForm");
    return k;
}

WorkSheet::WorkSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, workKind(context)) {
    // Evaluated on each call, so every new posting gets the session's default currency as it is at
    // that moment and a name stamped with the time of that call.
    kindToFill().postingValues = [this] {
        return jet::Params{
            {"ICurrency", jet::Value::integer(this->context().session().DefaultCurrency)},
            {"Name_Post", jet::Value::text(newWorkName().toStdString())}};
    };
    // Called last, once postingValues is in place.
    buildPage();
}

QString WorkSheet::newWorkName() const {
    // Formats with the default QLocale, so the name follows the application's default locale; the
    // clock is read once, so the date and the time come from the same moment.
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    return context().texts().text(QStringLiteral("TNS_WORK_NEW")) + QLatin1Char(' ') +
           locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

// The extra path is built from the sheet's name() and appended after the base paths: for a sheet
// named X it is FormPanel.X.PanelPost.ScrollBoxPostForm.cbAutoSumma.<P>.State.
QStringList WorkSheet::layoutPaths() const {
    // The posting editor's automatic sum switch is kept with the works sheet, where the
    // editor stands when the layout is written.
    return DatasetSheet::layoutPaths()
           << QStringLiteral("FormPanel.") + name() +
                  QStringLiteral(".PanelPost.ScrollBoxPostForm.cbAutoSumma.<P>.State");
}

void WorkSheet::addColumns(browse::TZarnDBGrid& grid) {
    // Adds all seventeen kColumns fields in table order.
    for (const Column& c : kColumns)
        grid.addColumn(QString::fromLatin1(c.field));
    // The objects' paths show only with all objects (the grid header's switch).
    if (browse::GridColumn* title = grid.columnByField(QStringLiteral("Title")))
        title->setVisible(false);
    // Several columns may carry a sort mark at once, in the order they were clicked.
    grid.setMultiSort(true);
    // One footer row, whose text footerText below supplies per column.
    grid.setFooterRowCount(1);
    // Only the Summa column gets footer text, and only while the view is open; every other column,
    // and Summa on a closed view, gets an empty string.
    grid.footerText = [this](const browse::GridColumn& column, int) -> std::optional<QString> {
        if (column.fieldName() == QLatin1String("Summa") && viewDataset()->isActive())
            return data::CurrencySumText(*viewDataset(), "Summa", 0);
        return QString();
    };
    // The footer is recomputed whenever the view's rows are reset; because the grid is the context
    // object, the connection is dropped when the grid is destroyed.
    connect(viewDataset(), &data::Dataset::rowsReset, &grid, [g = &grid] { g->updateFooter(); });
}

void WorkSheet::buildForm(QWidget* area) {
    // Lays out label and box pairs in two columns. setLabels finds the labels by the object names
    // given here, so a renamed label needs the same change there.
    auto* l = new QGridLayout(area);
    int row = 0;
    // Each call fills the next row: the label goes in column 0 and the box in column 1, and the
    // label is made the box's buddy.
    auto add = [&](QWidget* box, const char* boxName, const char* labelName) {
        box->setObjectName(QString::fromLatin1(boxName));
        auto* lab = new QLabel(area);
        lab->setObjectName(QString::fromLatin1(labelName));
        lab->setBuddy(box);
        l->addWidget(lab, row, 0);
        l->addWidget(box, row, 1);
        ++row;
    };
    editWorkName = new browse::DBEdit(area);
    // The name, plan, comments and required amount are bound to postSource, the work's posting;
    // the dates and crew figures are bound to editSource, the work row.
    editWorkName->bind(postSource(), QStringLiteral("Name_Post"));
    add(editWorkName, "editWorkName", "labWorkName");
    editWorkBegin = new browse::DBDateEdit(area);
    editWorkBegin->bind(editSource(), QStringLiteral("BeginDate"));
    add(editWorkBegin, "editWorkBegin", "labWorkBegin");
    editWorkEnd = new browse::DBDateEdit(area);
    editWorkEnd->bind(editSource(), QStringLiteral("EndDate"));
    add(editWorkEnd, "editWorkEnd", "labWorkEnd");
    editWorkPlan = new browse::DBNumberEdit(area);
    editWorkPlan->bind(postSource(), QStringLiteral("Plan"));
    add(editWorkPlan, "editWorkPlan", "labWorkPlan");
    editWorkPersonH = new browse::DBNumberEdit(area);
    editWorkPersonH->bind(editSource(), QStringLiteral("PersonAmountH"));
    add(editWorkPersonH, "editWorkPersonH", "labWorkPersonH");
    editWorkPersonU = new browse::DBNumberEdit(area);
    editWorkPersonU->bind(editSource(), QStringLiteral("PersonAmountU"));
    add(editWorkPersonU, "editWorkPersonU", "labWorkPersonU");
    editWorkComments = new browse::DBEdit(area);
    editWorkComments->bind(postSource(), QStringLiteral("Comments"));
    add(editWorkComments, "editWorkComments", "labWorkComments");
    editWorkRequired = new browse::DBNumberEdit(area);
    editWorkRequired->bind(postSource(), QStringLiteral("Required"));
    add(editWorkRequired, "editWorkRequired", "labWorkRequired");
    // An empty stretching row under the last box keeps the rows at the top, and column 1 takes the
    // extra width.
    l->setRowStretch(row, 1);
    l->setColumnStretch(1, 1);
}

// Sets the view's display labels, the grid's column titles and the form's label texts from the
// same keys.
void WorkSheet::setLabels() {
    const app::Texts& t = context().texts();
    auto text = [&t](const char* key) { return t.text(QString::fromLatin1(key)); };
    const QString amount = text("TNS_AMOUNT");
    // Composed titles: for example, the TNS_ESTIMATE_AMOUNT text, a blank and then the TNS_AMOUNT
    // text.
    const QString required = text("TNS_ESTIMATE_AMOUNT") + QLatin1Char(' ') + amount;
    const QString plan = text("TNS_PLAN_AMOUNT") + QLatin1Char(' ') + amount;
    data::Dataset* v = viewDataset();
    v->setDisplayLabel("ID_Work", text("TNS_ID"));
    // Tests the first character of the key, so only columns with a non-empty key get a label here;
    // Required and Plan are set just after.
    for (const Column& c : kColumns)
        if (*c.labelKey)
            v->setDisplayLabel(c.field, text(c.labelKey));
    v->setDisplayLabel("Required", required);
    v->setDisplayLabel("Plan", plan);
    for (const Column& c : kColumns) {
        // A field with no column in the grid is skipped.
        if (browse::GridColumn* col = grid_->columnByField(QString::fromLatin1(c.field)))
            col->setTitle(
                *c.labelKey ? text(c.labelKey)
                            : (QLatin1String(c.field) == QLatin1String("Plan") ? plan : required));
    }
    // Labels are found by object name under the page; a name with no matching QLabel is skipped
    // silently.
    auto label = [this](const char* name, const QString& s) {
        if (auto* l = page()->findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(s);
    };
    label("labWorkName", text("TNS_WORK_NAME"));
    label("labWorkBegin", text("TNS_WORK_BEGINDATE"));
    label("labWorkEnd", text("TNS_WORK_ENDDATE"));
    label("labWorkPlan", plan);
    label("labWorkPersonH", text("TNS_WORK_PERSONAMOUNT"));
    label("labWorkPersonU", text("TNS_WORK_PERSONAMOUNTU"));
    label("labWorkComments", text("TNS_COMMENTS"));
    label("labWorkRequired", required);
}

void WorkSheet::focusFirstField() {
    // The line edit inside the name box takes the focus.
    editWorkName->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void WorkSheet::formLeft() {
    // Every assignment of the work takes the work's current name.
    data::Dataset* v = viewDataset();
    db::SqlRunner* r = context().runner();
    // Nothing is written when there is no runner or no current work.
    if (!r || !v->isActive() || v->isEmpty())
        return;
    // The posting's name as just posted (the view may still show the old one).
    data::TZarnADODataSet* post = context().dsPost();
    // dsPost's name is used only when dsPost holds the same posting as the view's current row;
    // otherwise the view's name is used.
    const bool own = post && post->isActive() && !post->isEmpty() &&
                     post->field("ID_Post").value() == v->field("ID_Post").value();
    const jet::Params p{{"Name_Post", (own ? post : v)->field("Name_Post").value()},
                        {"ID_Work", v->field("ID_Work").value()}};
    // Renames every posting referred to by a PersonWork row whose IWork is this work.
    r->execChecked(
        "update Posts set Name_Post=:Name_Post where ID_Post in (select IPost from PersonWork "
        "where IWork=:ID_Work);",
        p);
}

bool WorkSheet::canGiveWork() const {
    // True only while the view is open and has a current row.
    return viewDataset()->isActive() && !viewDataset()->isEmpty();
}

void WorkSheet::GiveWork() {
    data::TZarnADODataSet* work = editData();
    // The edit dataset must also be open and hold a row, because its ID_Work and IPost are what
    // giveWork receives.
    if (!canGiveWork() || !work->isActive() || work->isEmpty())
        return;
    giveWork(context(), work->field("ID_Work").asInteger(), work->field("IPost").asInteger());
}

std::unique_ptr<app::Sheet> makeWorkSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<WorkSheet>(context, page);
}

}  // namespace sheets
