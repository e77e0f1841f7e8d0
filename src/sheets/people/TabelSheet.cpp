/*
 * Shows a monthly timesheet: a grid of people by day, with columns ext1..ext31 and a sum, a form
 * bound to the Tabel row of the current cell, and a pivot grid of monthly totals below. The view's
 * statement is rebuilt for the selector's month. The form's dataset opens the rows dated from
 * First up to Next, plus a placeholder row with no person and no date. Moving the row or the
 * column calls followCursor, which finds or inserts the row for that person and day and fills the
 * read-only rate boxes from the object's persons list. Delete removes a person's whole month.
 */
#include "sheets/people/TabelSheet.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/Messages.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/DatasetGridSource.h"
#include "browse/ErrorBoundary.h"
#include "browse/GridColumn.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Errors.h"
#include "data/Helpers.h"
#include "data/ValueText.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "jet/Transaction.h"
#include "sheets/frame/BoxJump.h"
#include "sheets/people/PeopleForm.h"
#include "sheets/people/PersonCreationBox.h"
#include "sheets/people/PersonDebts.h"
#include "sheets/rules/TabelMonth.h"

namespace sheets {

namespace {

// The day of a day column ("ext5" gives 5), 0 for any other column.
int dayOfField(const QString& field) {
    // Only "ext" followed by a number in 1..31 counts: "extSum" fails toInt and gives 0, and
    // "ext32" is out of range and also gives 0.
    if (!field.startsWith(QLatin1String("ext")))
        return 0;
    bool ok = false;
    const int day = field.mid(3).toInt(&ok);
    return ok && day >= 1 && day <= 31 ? day : 0;
}

// Runs a step and swallows any exception it throws, so a list that fails to open or close does not
// stop the rest of activation or closing.
template <class F>
void quietly(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

RecordKind tabelKind() {
    RecordKind k;
    k.viewName = QStringLiteral("dsTabelView");
    // Only a starting text: activate and openMonth rebuild it from the current command text for
    // the chosen month.
    k.viewStatement = tabelMonthInitialStatement();
    k.editName = QStringLiteral("dsTabel");
    // The shown month's rows and the placeholder row the form stands on when there is
    // no day to show.
    k.editStatement = QStringLiteral(
        "select * from Tabel\r\nwhere ( IPerson is null and NDate is null ) or ( NDate >= "
        ":First and NDate < :Next );");
    k.table = QStringLiteral("Tabel");
    // The kind is keyed by the view's person; the constructor rekeys the form's dataset to
    // ID_Tabel, because a person has one row per day.
    k.keyField = QStringLiteral("ID_Person");
    k.gridPanelName = QStringLiteral("PanelGridTabel");
    k.gridName = QStringLiteral("GridTabel");
    k.formName = QStringLiteral("ScrollBoxTabelForm");
    return k;
}

TabelSheet::TabelSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, tabelKind()) {
    data::TZarnADODataSet* t = editData();
    // The form does not follow the view's key: it follows the current cell.
    t->setMaster(nullptr);
    t->setKeyFields("ID_Tabel");
    auto& ev = t->events;
    // Assigning empty handlers drops whatever insert handlers were set before. A new row takes its
    // person from the box and its date from beforeTabelPost.
    ev.beforeInsert = [](data::Dataset&) {};
    ev.afterInsert = [](data::Dataset&) {};
    ev.beforePost = [this](data::Dataset&) { beforeTabelPost(); };
    // Each saved row reopens the month grid and the pivot, so day cells, sums and monthly totals
    // show the new hours.
    ev.afterPost = [this](data::Dataset&) { reopenGrids(); };
    // A row is never deleted alone: Delete removes a person's month.
    ev.beforeDelete = [](data::Dataset&) { throw data::Abort{}; };
    ev.afterDelete = [](data::Dataset&) {};
    // Any move of the form's row refreshes the rate boxes and whether hours and comments can be
    // edited.
    connect(t, &data::Dataset::currentChanged, this, [this](int) { showRate(); });

    dsTabelPersons = new data::TZarnADODataSet(this);
    dsTabelPersons->setObjectName(QStringLiteral("dsTabelPersons"));
    // Persons of the current object, linked by ID to ID_Object once activate sets the object tree
    // as master. It feeds the person box and the rate boxes.
    dsTabelPersons->setCommandText(
        QStringLiteral("select  *  from PersonView\r\nwhere\r\n1=1\r\n\r\n"));
    dsTabelPersons->setMasterFields("ID");
    dsTabelPersons->setDetailFields("ID_Object");
    context.guard(*dsTabelPersons);
    // The QPointer turns the callback into a no-op once the list is destroyed; a closed list is
    // left closed.
    context.addLookup([list = QPointer<data::TZarnADODataSet>(dsTabelPersons)] {
        if (list && list->isActive())
            data::ReopenKeepPosition(*list);
    });

    dsTabelPivot = new data::TZarnADODataSet(this);
    dsTabelPivot->setObjectName(QStringLiteral("dsTabelPivot"));
    dsTabelPivot->setCommandText(tabelPivotStatement());
    dsTabelPivot->setFloatDisplayFormat(QStringLiteral("0.##"));
    context.guard(*dsTabelPivot);

    debts = new PersonDebts(context, page);
    buildPage();
    buildPivot();
    setLabels();  // again, now with the pivot's titles
    // The selector sits above the month grid, at index 0 of the grid panel's layout; the cast
    // relies on that layout being a QVBoxLayout.
    editTabelDate = new QDateEdit(QDate::currentDate(), gridPanel_);
    editTabelDate->setObjectName(QStringLiteral("editTabelDate"));
    editTabelDate->setCalendarPopup(true);
    // Written as every other date of the program, whatever the system's locale.
    editTabelDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    static_cast<QVBoxLayout*>(gridPanel_->layout())->insertWidget(0, editTabelDate);
    connect(editTabelDate, &QDateEdit::dateChanged, this,
            [this] { browse::guarded([this] { selectorChanged(); }); });

    // Run after buildPage so the Title column exists; setShowAll runs it again when Title is shown
    // or hidden.
    freezeNames();
    // Only the focused cell is painted: dark blue with white text while the grid has focus, and
    // light blue otherwise, so the current day stays visible while the form is in use.
    grid_->drawColumnCell = [](browse::CellDrawInfo& cell) {
        if (!(cell.state & browse::CellFocused))
            return;
        if (cell.state & browse::CellGridFocused) {
            cell.background = QColor(0, 0, 128);
            cell.textColor = Qt::white;
        } else {
            cell.background = QColor(166, 202, 240);
        }
    };
    // The form follows the current cell: a move of the row or of the column.
    connect(viewDataset(), &data::Dataset::currentChanged, this,
            [this](int) { browse::guarded([this] { followCursor(); }); });
    connect(grid_, &browse::TZarnDBGrid::columnEntered, this,
            [this](int) { browse::guarded([this] { followCursor(); }); });
    connect(grid_, &browse::TZarnDBGrid::cellDoubleClicked, this,
            [this](int, int) { editTabelHours->lineEdit()->setFocus(Qt::MouseFocusReason); });
    // A click in the month grid with the synchronise button down records the person,
    // and the pivot shows that person's months.
    connect(grid_, &browse::TZarnDBGrid::cellMouseUp, this,
            [this](int, int, Qt::MouseButton, Qt::KeyboardModifiers) {
                browse::guarded([this] {
                    // Clicks while the grid is not focused, or with sync off, record nothing.
                    if (!this->context().state().syncOn || !grid_->containsFocus())
                        return;
                    syncNow();
                    locatePivot();
                });
            });
}

TabelSheet::~TabelSheet() = default;

// The pivot becomes the splitter's third pane, index 2, below the form, with stretch 2. Its footer
// sums extSum over the rows shown. The registered path is the same one layoutPaths gives for the
// pivot.
void TabelSheet::buildPivot() {
    auto* panel = new QWidget(splitter_);
    panel->setObjectName(QStringLiteral("PanelGridTabelPivot"));
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    GridTabelPivot = new browse::TZarnDBGrid(panel);
    GridTabelPivot->setObjectName(QStringLiteral("GridTabelPivot"));
    GridTabelPivot->setReadOnly(true);
    for (const char* f : {"FIO", "Name_PersonStatus", "mon", "year2", "extSum"})
        GridTabelPivot->addColumn(QString::fromLatin1(f));
    GridTabelPivot->setFooterRowCount(1);
    GridTabelPivot->columnByField(QStringLiteral("extSum"))->setFooter(0, browse::FooterKind::Sum);
    GridTabelPivot->setSource(new browse::DatasetGridSource(dsTabelPivot, GridTabelPivot));
    l->addWidget(GridTabelPivot);
    splitter_->addWidget(panel);
    splitter_->setStretchFactor(2, 2);
    connect(GridTabelPivot, &browse::TZarnDBGrid::cellDoubleClicked, this,
            [this](int, int) { browse::guarded([this] { showPivotMonth(); }); });
    context().registerGrid(GridTabelPivot,
                           QStringLiteral("FormPanel.") + name() +
                               QStringLiteral(".ScrollBoxTabelForm.GridTabelPivot"),
                           browse::LayoutAll);
}

// Title, the object, stays hidden until showAll. Each day column is titled with its number and
// sums its hours in the footer. Title, FIO and status come first, which freezeNames relies on.
void TabelSheet::addColumns(browse::TZarnDBGrid& grid) {
    grid.addColumn(QStringLiteral("Title"))->setVisible(false);
    grid.addColumn(QStringLiteral("FIO"));
    grid.addColumn(QStringLiteral("Name_PersonStatus"));
    grid.setFooterRowCount(1);
    for (int d = 1; d <= 31; ++d) {
        browse::GridColumn* c = grid.addColumn(QStringLiteral("ext%1").arg(d), QString::number(d));
        c->setFooter(0, browse::FooterKind::Sum);
    }
    grid.addColumn(QStringLiteral("extSum"))->setFooter(0, browse::FooterKind::Sum);
}

void TabelSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    dsTabelPersons->setParent(this);
    editTabelPerson =
        rows.add(new browse::DBLookupComboBox(area), "editTabelPerson", "labTabelPerson");
    // Editable text lets an unknown name raise notInList. That creates the person on the object
    // from the typed text and, on success, treats it as a chosen person.
    editTabelPerson->setTextEditable(true);
    editTabelPerson->setListSource(new data::DataSource(dsTabelPersons, this),
                                   QStringLiteral("ID_Person"), QStringLiteral("FIO"));
    editTabelPerson->setDropDownFields({QStringLiteral("FIO"), QStringLiteral("Name_PersonStatus")},
                                       true);
    editTabelPerson->bind(editSource(), QStringLiteral("IPerson"));
    jumpOnEllipsis(context(), editTabelPerson);
    editTabelPerson->addEditButton();
    // The box writes the field first; then the day follows the person chosen.
    connect(editTabelPerson, &browse::LookupComboBox::keyValueChanged, this,
            [this](const QVariant&) { browse::guarded([this] { personChosen(); }); });
    connect(editTabelPerson, &browse::LookupComboBox::notInList, this, [this](const QString& text) {
        browse::guarded([&] {
            if (createTypedEntry(editTabelPerson, context(), TypedCreation::PersonOnObject, text))
                personChosen();
        });
    });
    editTabelHours = rows.add(new browse::DBNumberEdit(area), "editTabelHours", "labTabelHours");
    editTabelHours->bind(editSource(), QStringLiteral("Hours"));
    editTabelComments = rows.add(new browse::DBEdit(area), "editTabelComments", "labTabelComments");
    editTabelComments->bind(editSource(), QStringLiteral("Comments"));
    // Post, cost and currency are read-only and unbound; showRate fills them from dsTabelPersons.
    auto rate = [&](const char* box, const char* label) {
        auto* e = rows.add(new QLineEdit(area), box, label);
        e->setReadOnly(true);
        return e;
    };
    editTabelName_Post = rate("editTabelName_Post", "labTabelName_Post");
    editTabelCost = rate("editTabelCost", "labTabelCost");
    editTabelCurrency = rate("editTabelCurrency", "labTabelCurrency");
    rows.finish();
}

void TabelSheet::setLabels() {
    const app::Texts& t = context().texts();
    auto text = [&t](const char* key) { return t.text(QString::fromLatin1(key)); };
    data::Dataset* v = viewDataset();
    v->setDisplayLabel("FIO", text("TNS_FIO"));
    v->setDisplayLabel("Name_PersonStatus", text("TNS_STATUS"));
    v->setDisplayLabel("extSum", text("TNS_HOURS"));
    v->setDisplayLabel("Title", text("TNS_KIT"));
    grid_->columnByField(QStringLiteral("FIO"))->setTitle(text("TNS_FIO"));
    grid_->columnByField(QStringLiteral("Name_PersonStatus"))->setTitle(text("TNS_STATUS"));
    grid_->columnByField(QStringLiteral("extSum"))->setTitle(text("TNS_HOURS"));
    grid_->columnByField(QStringLiteral("Title"))->setTitle(text("TNS_KIT"));
    // This can run before buildPivot has made the pivot grid, so its titles are set only once it
    // exists.
    if (GridTabelPivot) {
        const std::pair<const char*, const char*> pivot[] = {{"FIO", "TNS_FIO"},
                                                             {"Name_PersonStatus", "TNS_STATUS"},
                                                             {"mon", "TNS_MONTH"},
                                                             {"year2", "TNS_YEAR"},
                                                             {"extSum", "TNS_HOURS"}};
        for (const auto& [field, key] : pivot)
            GridTabelPivot->columnByField(QString::fromLatin1(field))->setTitle(text(key));
    }
    dsTabelPersons->setDisplayLabel("FIO", text("TNS_FIO"));
    dsTabelPersons->setDisplayLabel("Name_PersonStatus", text("TNS_STATUS"));
    setLabel(page(), "labTabelPerson", text("TNS_PERSON"));
    setLabel(page(), "labTabelHours", text("TNS_HOURS"));
    setLabel(page(), "labTabelComments", text("TNS_COMMENTS"));
    setLabel(page(), "labTabelName_Post", text("TNS_TAXKIND"));
    setLabel(page(), "labTabelCost", text("TNS_PRICE"));
    setLabel(page(), "labTabelCurrency", text("TNS_CURRENCY"));
}

void TabelSheet::focusFirstField() {
    editTabelPerson->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QDate TabelSheet::selectorDate() const {
    return editTabelDate->date();
}

// --- Showing and the month --------------------------------------------------------------

void TabelSheet::activate() {
    // The month statement and the First/Next parameters are set before the base activate opens the
    // datasets, so both open on the selector's month. For example, day 17 of month 3 gives First =
    // day 1 of month 3 and Next = day 1 of month 4.
    jet::Connection* c = context().connection();
    dsTabelPersons->setConnection(c);
    dsTabelPersons->setMaster(context().dsObjectTree());
    dsTabelPivot->setConnection(c);
    // The month view opens with the selector's month.
    const QDate d = selectorDate();
    data::TZarnADODataSet* v = viewDataset();
    v->setCommandText(tabelMonthStatement(QString::fromStdString(v->commandText()), d.month(),
                                          d.year(), showAll_));
    shown_ = QDate(d.year(), d.month(), 1);
    editData()->setParam("First", data::variantValue(shown_));
    editData()->setParam("Next", data::variantValue(shown_.addMonths(1)));
    DatasetSheet::activate();
    // Without a connection nothing else opens. The persons list and the pivot open quietly, so a
    // failure leaves them closed instead of stopping activation.
    if (!c)
        return;
    quietly([&] { dsTabelPersons->open(); });
    quietly([&] { dsTabelPivot->open(); });
    locatePivot();
    // The column starts on today's day number even if the selector shows another month; a 31 in a
    // 30-day month puts the form on the placeholder.
    setDayColumn(QDate::currentDate().day());
    grid_->setFocus(Qt::OtherFocusReason);
    browse::guarded([this] { followCursor(); });
}

void TabelSheet::deactivate() {
    DatasetSheet::deactivate();
    quietly([&] { dsTabelPivot->close(); });
    quietly([&] { dsTabelPersons->close(); });
}

// The extra lists are closed and detached, including their master link, before the base closes its
// own. connectionReopened restores only their connection; activate sets the master again.
void TabelSheet::connectionClosing() {
    quietly([&] { dsTabelPivot->close(); });
    quietly([&] { dsTabelPersons->close(); });
    dsTabelPersons->setMaster(nullptr);
    dsTabelPersons->setConnection(nullptr);
    dsTabelPivot->setConnection(nullptr);
    DatasetSheet::connectionClosing();
}

void TabelSheet::connectionReopened() {
    DatasetSheet::connectionReopened();
    dsTabelPersons->setConnection(context().connection());
    dsTabelPivot->setConnection(context().connection());
}

QStringList TabelSheet::layoutPaths() const {
    // The month grid keeps its widths only; the pivot, below the form, all of it.
    const QString sheet = QStringLiteral("FormPanel.") + name() + QLatin1Char('.');
    QStringList out{sheet + QStringLiteral("PanelGridTabel.<P>.Height")};
    out << browse::TZarnDBGrid::layoutPaths(sheet + QStringLiteral("PanelGridTabel.GridTabel"),
                                            browse::LayoutWidths);
    out << sheet + QStringLiteral("ScrollBoxTabelForm.<P>.Height");
    out << browse::TZarnDBGrid::layoutPaths(
        sheet + QStringLiteral("ScrollBoxTabelForm.GridTabelPivot"), browse::LayoutAll);
    return out;
}

// The month is reopened only while the view is open; otherwise activate builds the statement with
// the new flag.
void TabelSheet::setShowAll(bool on) {
    if (showAll_ == on)
        return;
    showAll_ = on;
    // With every object's people the object is shown beside each name.
    if (browse::GridColumn* title = grid_->columnByField(QStringLiteral("Title")))
        title->setVisible(on);
    freezeNames();
    if (viewDataset()->isActive())
        openMonth();
}

void TabelSheet::freezeNames() {
    // The grid freezes visible columns: the names (and the object when shown) stay put
    // while the days scroll.
    const browse::GridColumn* title = grid_->columnByField(QStringLiteral("Title"));
    // Three columns are frozen with Title shown (Title, FIO, status), otherwise two.
    grid_->setFrozenCols(title && title->isVisible() ? 3 : 2);
}

bool TabelSheet::showAllChanged(bool on) {
    setShowAll(on);
    // The change is always reported as handled.
    return true;
}

void TabelSheet::showMonth(const QDate& day) {
    {
        // Blocked so selectorChanged does not reopen the month a second time; openMonth below
        // reads the new date.
        const QSignalBlocker block(editTabelDate);
        editTabelDate->setDate(day);
    }
    if (viewDataset()->isActive())
        openMonth();
}

void TabelSheet::selectorChanged() {
    const QDate d = selectorDate();
    // Only the month is compared: moving the selector from day 3 to day 20 of the same month
    // reopens nothing, and moving into the next month does.
    if (QDate(d.year(), d.month(), 1) != shown_ && viewDataset()->isActive())
        openMonth();
}

void TabelSheet::openMonth() {
    data::TZarnADODataSet* v = viewDataset();
    data::TZarnADODataSet* t = editData();
    // A pending edit is posted before both datasets close.
    if (data::isEditing(t))
        t->post();
    const QDate d = selectorDate();
    v->close();
    v->setCommandText(tabelMonthStatement(QString::fromStdString(v->commandText()), d.month(),
                                          d.year(), showAll_));
    shown_ = QDate(d.year(), d.month(), 1);
    t->close();
    t->setParam("First", data::variantValue(shown_));
    t->setParam("Next", data::variantValue(shown_.addMonths(1)));
    // With no connection the datasets stay closed, with statement and parameters already set for
    // the new month.
    if (!context().connection())
        return;
    v->open();
    t->open();
    // The user's column is kept when the grid has focus; otherwise it moves to the selector's day.
    if (!grid_->containsFocus())
        setDayColumn(d.day());
    grid_->setFocus(Qt::OtherFocusReason);
    followCursor();
}

void TabelSheet::setDayColumn(int day) {
    if (browse::GridColumn* c = grid_->columnByField(QStringLiteral("ext%1").arg(day)))
        grid_->setCurrentColumn(c);
}

void TabelSheet::reopenGrids() {
    data::ReopenKeepPosition(*viewDataset());
    data::ReopenKeepPosition(*dsTabelPivot);
}

void TabelSheet::locatePivot() {
    const app::SheetState& st = context().state();
    // With a Person sync, the first two keys are taken as name and status and the pivot moves to a
    // row of that person.
    if (st.SyncKind == QLatin1String("Person") && !st.syncKeysEmpty() && dsTabelPivot->isActive())
        dsTabelPivot->locate("FIO;Name_PersonStatus", st.SyncKeys.mid(0, 2));
}

void TabelSheet::showPivotMonth() {
    data::TZarnADODataSet* p = dsTabelPivot;
    // A row with a null month is ignored.
    if (!p->isActive() || p->isEmpty() || p->field("mon").isNull())
        return;
    // The person is read before showMonth reopens the datasets, then found by name and status in
    // the reopened month view.
    const QVariantList person{p->field("FIO").variant(), p->field("Name_PersonStatus").variant()};
    showMonth(QDate(int(p->field("year2").asInteger()), int(p->field("mon").asInteger()), 1));
    viewDataset()->locate("FIO;Name_PersonStatus", person);
}

// --- The day under the cursor -------------------------------------------------------------

bool TabelSheet::onPlaceholder() const {
    // Counted only while browsing, so an edited placeholder is not treated as one. On it, hours
    // and comments are read-only.
    data::TZarnADODataSet* t = editData();
    return t->isActive() && !t->isEmpty() && t->state() == data::State::Browse &&
           t->field("IPerson").isNull() && t->field("NDate").isNull();
}

void TabelSheet::gotoPlaceholder() {
    data::TZarnADODataSet* t = editData();
    // If locate with two nulls fails, the rows are scanned from the first. The scan stops on the
    // placeholder, or at the end when there is none.
    if (t->locate("IPerson;NDate", std::vector<jet::Value>{jet::Value(), jet::Value()}))
        return;
    for (bool more = t->first(); more && !t->eof(); more = t->next()) {
        if (t->field("IPerson").isNull() && t->field("NDate").isNull())
            return;
    }
}

bool TabelSheet::locateDay(std::int64_t person, const QDate& day) {
    return editData()->locate("IPerson;NDate", std::vector<jet::Value>{jet::Value::integer(person),
                                                                       data::variantValue(day)});
}

void TabelSheet::followCursor() {
    data::TZarnADODataSet* v = viewDataset();
    data::TZarnADODataSet* t = editData();
    // following_ stops re-entry, because locating, inserting and reopening move the cursors whose
    // signals call back here. A row being edited is left alone.
    if (following_ || !v->isActive() || !t->isActive() || data::isEditing(t))
        return;
    const QScopedValueRollback<bool> guard(following_, true);
    if (v->isEmpty()) {
        gotoPlaceholder();
        showRate();
        return;
    }
    QDate day = selectorDate();
    if (const browse::GridColumn* c = grid_->currentColumn()) {
        if (const int d = dayOfField(c->fieldName())) {
            // The date comes from the view row's year2 and mon plus the column's day. ext31 on a
            // row of month 2 gives an invalid date, which goes to the placeholder.
            day = QDate(int(v->field("year2").asInteger()), int(v->field("mon").asInteger()), d);
            if (!day.isValid()) {
                // A day the month does not have.
                gotoPlaceholder();
                showRate();
                return;
            }
            // Blocked so that setting the selector does not call selectorChanged.
            const QSignalBlocker block(editTabelDate);
            editTabelDate->setDate(day);
        }
    }
    const std::int64_t person = v->field("ID_Person").asInteger();
    // A missing day row is created on the spot, so every cell has a Tabel row to edit. For person
    // 12 on day 5 of month 3, the statement is written as values (12,#3/5/Y#): a Jet date literal,
    // month first.
    if (!locateDay(person, day)) {
        db::SqlRunner* r = context().runner();
        if (!r)
            return;
        const std::string statement = "insert into Tabel (IPerson,NDate) values (" +
                                      std::to_string(person) + ",#" + std::to_string(day.month()) +
                                      "/" + std::to_string(day.day()) + "/" +
                                      std::to_string(day.year()) + "#);";
        // On a failed insert the form stays where it was and the rate boxes keep their text.
        if (r->execChecked(statement) < 0)
            return;
        // The reopen brings in the new row, and the second locate puts the form on it.
        data::ReopenKeepPosition(*t);
        locateDay(person, day);
    }
    showRate();
}

void TabelSheet::showRate() {
    const bool placeholder = onPlaceholder();
    // Hours and comments are read-only on the placeholder. The rate boxes stay empty unless the
    // row's person is found in dsTabelPersons, so a person not on the current object shows no
    // rate.
    editTabelHours->setReadOnly(placeholder);
    editTabelComments->setReadOnly(placeholder);
    QString post, cost, currency;
    data::TZarnADODataSet* t = editData();
    if (t->isActive() && !t->isEmpty() && !t->field("IPerson").isNull() &&
        dsTabelPersons->isActive() &&
        dsTabelPersons->locate("ID_Person", t->field("IPerson").value())) {
        post = dsTabelPersons->field("Name_Post").asString();
        cost = dsTabelPersons->field("Cost").asString();
        currency = dsTabelPersons->field("Name_Currency").asString();
    }
    editTabelName_Post->setText(post);
    editTabelCost->setText(cost);
    editTabelCurrency->setText(currency);
}

void TabelSheet::personChosen() {
    data::TZarnADODataSet* t = editData();
    db::SqlRunner* r = context().runner();
    // Only a person changed on an existing row in Edit state is handled here; an inserted row
    // simply posts with the chosen person.
    if (!r || t->state() != data::State::Edit)
        return;
    const jet::Value before = t->field("IPerson").oldValue();
    const jet::Value now = t->field("IPerson").value();
    // A null person, or the same one again, changes nothing.
    if (now.isNull() || (!before.isNull() && before.toInt() == now.toInt()))
        return;
    // The old values tell whether the edited row was the placeholder, whatever has been typed into
    // it.
    const bool placeholder = before.isNull() && t->field("NDate").oldValue().isNull();
    if (!placeholder) {
        const jet::Value count =
            r->field("select Count(*) as count from TabelPersonView where ID_Person = :ID;",
                     "count", true, {{"ID", now}});
        if (!count.isNull() && count.toInt() >= 1)
            return;  // the row moves to the new person when it is saved
    }
    // A new row for the new person, on the same day with the same comment; the hours
    // stay with the old person.
    const QDate day = t->field("NDate").isNull() ? selectorDate() : t->field("NDate").asDate();
    const jet::Value comments = placeholder ? jet::Value() : t->field("Comments").value();
    // The day and comment are read before cancel puts the old values back on the current row.
    t->cancel();
    showRate();
    // On the placeholder, an existing row of the new person for that day is reused rather than
    // inserted again.
    if (placeholder && locateDay(now.toInt(), day))
        return;
    jet::Connection* c = context().connection();
    {
        // The commit is reached only after a successful insert; an early return leaves the
        // transaction uncommitted.
        jet::Transaction transaction(*c);
        if (r->execChecked(
                "insert into Tabel (IPerson,NDate,Comments) values "
                "(:IPerson,:NDate,:Comments);",
                {{"IPerson", now}, {"NDate", data::variantValue(day)}, {"Comments", comments}}) < 0)
            return;
        transaction.commit();
    }
    // The form's rows first: the month view's reopen moves the cursor, which must find
    // the new row there.
    const QScopedValueRollback<bool> guard(following_, true);
    data::ReopenKeepPosition(*t);
    reopenGrids();
    locateDay(now.toInt(), day);
    showRate();
}

void TabelSheet::beforeTabelPost() {
    data::TZarnADODataSet* t = editData();
    // The placeholder keeps its empty day.
    const bool placeholder = t->state() == data::State::Edit &&
                             t->field("IPerson").oldValue().isNull() &&
                             t->field("NDate").oldValue().isNull();
    // Aborting the post means an edit of the placeholder is never saved.
    if (placeholder)
        throw data::Abort{};
    // A new row with no date takes the selector's date.
    if (t->field("NDate").isNull())
        t->field("NDate").setValue(data::variantValue(selectorDate()));
}

// --- Commands --------------------------------------------------------------------------

void TabelSheet::Insert() {
    data::TZarnADODataSet* t = editData();
    if (!t->isActive() || !viewDataset()->isActive())
        return;
    // The pending edit is posted first so it is not replaced by the insert, and focus goes to the
    // person box so the new row gets its person.
    if (data::isEditing(t))
        t->post();
    if (t->insert())
        focusFirstField();
}

void TabelSheet::Delete() {
    data::TZarnADODataSet* v = viewDataset();
    data::TZarnADODataSet* t = editData();
    db::SqlRunner* r = context().runner();
    // Only a saved row with both person and date can be deleted, which excludes the placeholder
    // and rows being edited.
    if (!r || !v->isActive() || v->isEmpty() || !t->isActive() || t->isEmpty() ||
        data::isEditing(t) || t->field("IPerson").isNull() || t->field("NDate").isNull())
        return;
    if (!context().messages().warningYesNo(
            context().texts().text(QStringLiteral("TNS_DEL_PERSONCARD"))))
        return;
    const QDate day = t->field("NDate").asDate();
    // Every row of that person dated in the row's month and year is deleted. A row on day 14 of
    // month 6 removes all of that person's rows in month 6 of that year.
    if (r->execChecked("delete from Tabel where IPerson = :IPerson and Year(NDate) = :Year and "
                       "Month( NDate ) = :Month;",
                       {{"IPerson", t->field("IPerson").value()},
                        {"Year", jet::Value::integer(day.year())},
                        {"Month", jet::Value::integer(day.month())}}) < 0)
        return;
    // The form's rows first: the month view's reopen moves the cursor, which must see
    // them as they are now.
    data::ReopenKeepPosition(*t);
    reopenGrids();
    // The form then finds, or creates, the row for the cell the cursor lands on.
    followCursor();
}

void TabelSheet::NewMonth() {
    db::SqlRunner* r = context().runner();
    if (!r || !viewDataset()->isActive())
        return;
    // Copies into the current month whatever the selector shows, and reopens only when the copy
    // reports more than zero rows.
    if (copyTabelMonth(*r, QDate::currentDate()) > 0) {
        data::ReopenKeepPosition(*editData());
        reopenGrids();
    }
}

void TabelSheet::Debts() {
    data::Dataset* v = viewDataset();
    // Uses the name of the month grid's current row; nothing happens on an empty or closed view.
    if (v->isActive() && !v->isEmpty())
        debts->show(v->field("FIO").asString());
}

std::unique_ptr<app::Sheet> makeTabelSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<TabelSheet>(context, page);
}

}  // namespace sheets
