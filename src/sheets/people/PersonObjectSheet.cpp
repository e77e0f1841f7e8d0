/*
 * The persons on the current object. The grid reads PersonView filtered by ID_Object, edits go to
 * single Persons rows, and each new person gets a posting inserted into Posts with today's pay
 * name and a currency. A new person starts as the last registered person. A person list dataset
 * feeds the name box; it opens and closes with the sheet and is reopened whenever the context
 * refreshes its lookups. Marking several grid rows with the mouse stores their keys in the shared
 * sheet state for copying or moving.
 */
#include "sheets/people/PersonObjectSheet.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "browse/DBComboBox.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"
#include "sheets/frame/BoxJump.h"
#include "sheets/people/PeopleForm.h"
#include "sheets/people/PersonCreationBox.h"
#include "sheets/people/PersonDebts.h"
#include "sheets/rules/Currency.h"
#include "sheets/rules/PersonCreation.h"

namespace sheets {

namespace {

struct Column {
    const char* field;
    const char* labelKey;
};

constexpr Column kColumns[] = {
    {"Title", "TNS_KIT"},     {"Name_PersonStatus", "TNS_STATUS"},
    {"FIO", "TNS_FIO"},       {"Name_Post", "TNS_TAXKIND"},
    {"Amount", "TNS_AMOUNT"}, {"Cost", "TNS_PRICE"},
    {"Unit", "TNS_UNIT"},     {"Name_Currency", "TNS_CURRENCY"},
    {"Summa", "TNS_SUMMA"},   {"Comments", "TNS_COMMENTS"},
    {"Active", "TNS_ACTIVE"}, {"Commited", "TNS_COMMITED"},
};

}  // namespace

RecordKind personObjectKind(app::SheetContext& context) {
    RecordKind k;
    k.viewName = QStringLiteral("dsPersonObjectView");
    k.viewStatement =
        QStringLiteral("select * from PersonView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
    k.editName = QStringLiteral("dsPersonObject");
    k.editStatement = QStringLiteral("select  *  from [Persons]\r\nwhere ID_Person = :ID_Person;");
    k.table = QStringLiteral("Persons");
    k.keyField = QStringLiteral("ID_Person");
    // The posting is committed and active from the start and dated by the database's Date();
    // Name_Post and ICurrency come from postingValues.
    k.postingStatement = QStringLiteral(
        "insert into Posts (Name_Post,Commited,Active,ICurrency,NDate) values "
        "(:Name_Post,true,true,:ICurrency,Date());");
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfPerson(key) : QString();
    };
    k.servesLookups = true;
    k.gridPanelName = QStringLiteral("PanelGridPersonObject");
    k.gridName = QStringLiteral("GridPersonObject");
    k.formName = QStringLiteral("ScrollBoxPersonObjectForm");
    return k;
}

PersonObjectSheet::PersonObjectSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, personObjectKind(context)) {
    // Evaluated for each new posting: the session's default currency when isKnownCurrency accepts
    // it, otherwise kUnit, and a pay name built from today's date.
    kindToFill().postingValues = [this] {
        const int c = this->context().session().DefaultCurrency;
        return jet::Params{
            {"ICurrency", jet::Value::integer(isKnownCurrency(c) ? c : kUnit)},
            {"Name_Post",
             jet::Value::text(
                 newPayName(this->context().texts(), QDate::currentDate()).toStdString())}};
    };
    // The new person is the one registered last.
    auto& ev = editData()->events;
    auto afterInsert = ev.afterInsert;
    ev.afterInsert = [this, afterInsert](data::Dataset& d) {
        // The highest ID_PersonList is taken as the person registered last; when it is 0 or below
        // the field is left unset. The previous handler still runs afterwards.
        const std::int64_t last =
            maxId(QStringLiteral("PersonList"), QStringLiteral("ID_PersonList"));
        if (last > 0)
            d.field("IPersonList").setAsInteger(last);
        afterInsert(d);
    };
    dsPersonListLookup = new data::TZarnADODataSet(this);
    dsPersonListLookup->setObjectName(QStringLiteral("dsPersonListLookup"));
    dsPersonListLookup->setCommandText(
        QStringLiteral("select * from PersonListView order by FIO;"));
    context.guard(*dsPersonListLookup);
    // The sheet may go before the window's list of lookups.
    context.addLookup([list = QPointer<data::TZarnADODataSet>(dsPersonListLookup)] {
        if (list && list->isActive())
            data::ReopenKeepPosition(*list);
    });
    debts = new PersonDebts(context, page);
    buildPage();
}

PersonObjectSheet::~PersonObjectSheet() = default;

void PersonObjectSheet::activate() {
    // The connection is set even when it is null; the list is opened only when there is a
    // connection.
    dsPersonListLookup->setConnection(context().connection());
    if (context().connection())
        browse::guarded([this] { dsPersonListLookup->open(); });
    DatasetSheet::activate();
}

void PersonObjectSheet::deactivate() {
    DatasetSheet::deactivate();
    browse::guarded([this] { dsPersonListLookup->close(); });
}

void PersonObjectSheet::addColumns(browse::TZarnDBGrid& grid) {
    for (const Column& c : kColumns)
        grid.addColumn(QString::fromLatin1(c.field));
    // The Title column exists for labels but stays hidden in the grid.
    if (browse::GridColumn* title = grid.columnByField(QStringLiteral("Title")))
        title->setVisible(false);
    grid.setMultiSelect(true);
    // Each mouse release in the grid replaces the stored selection with the rows marked at that
    // moment.
    connect(&grid, &browse::TZarnDBGrid::cellMouseUp, this,
            [this](int, int, Qt::MouseButton, Qt::KeyboardModifiers) {
                browse::guarded([this] { captureSelection(); });
            });
}

void PersonObjectSheet::captureSelection() {
    // The marked persons, for copying or moving them to another object. A grid row's
    // bookmark holds the view's key, ID_Person: the view's cursor does not move.
    const std::vector<browse::Bookmark> marks = grid_->selectedBookmarks();
    // With no marks, or a closed view, the state keeps whatever selection it held before.
    if (marks.empty() || !viewDataset()->isActive())
        return;
    app::SheetState& st = context().state();
    st.SelectedKeys.clear();
    // Bookmarks that do not have exactly one valid part are skipped; for example, three marked
    // rows with keys 4, 9 and 12 give SelectedKeys 4, 9, 12.
    for (const browse::Bookmark& b : marks) {
        const QVariantList key = b.toList();
        if (key.size() == 1 && key[0].isValid())
            st.SelectedKeys.push_back(key[0].toInt());
    }
    // The table name and object tell the consumer that the keys are PersonView ids of this object.
    st.SelectedTable = QStringLiteral("PersonView");
    st.SelectedObject = int(currentObject());
}

void PersonObjectSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editPersonObjectFIO =
        rows.add(new browse::DBLookupComboBox(area), "editPersonObjectFIO", "labPersonObjectFIO");
    // Editable text lets a name outside the register be typed; with the Register kind, only a
    // register entry is created, and the row being edited becomes that person.
    editPersonObjectFIO->setTextEditable(true);
    editPersonObjectFIO->setListSource(new data::DataSource(dsPersonListLookup, this),
                                       QStringLiteral("ID_PersonList"), QStringLiteral("FIO"));
    // The drop-down shows the name and the status of each registered person.
    editPersonObjectFIO->setDropDownFields(
        {QStringLiteral("FIO"), QStringLiteral("Name_PersonStatus")}, true);
    editPersonObjectFIO->bind(editSource(), QStringLiteral("IPersonList"));
    jumpOnEllipsis(context(), editPersonObjectFIO);
    editPersonObjectFIO->addEditButton();
    attachPersonCreation(editPersonObjectFIO, context(), TypedCreation::Register);
    editPersonObjectPersonStatus = rows.add(
        new browse::DBEdit(area), "editPersonObjectPersonStatus", "labPersonObjectPersonStatus");
    // Bound to the view, not the edit row, so it shows the status of the grid's current row and
    // cannot be edited.
    editPersonObjectPersonStatus->bind(viewSource(), QStringLiteral("Name_PersonStatus"));
    editPersonObjectPersonStatus->setReadOnly(true);
    editPersonObjectName_Post = rows.add(new browse::DBComboBox(area), "editPersonObjectName_Post",
                                         "labPersonObjectName_Post");
    // The pay kind and the comments belong to the person's posting row, not to the Persons row.
    editPersonObjectName_Post->bind(postSource(), QStringLiteral("Name_Post"));
    connect(editPersonObjectName_Post, &browse::DBComboBox::entered, this,
            [this] { browse::guarded([this] { fillPayKinds(); }); });
    editPersonObjectComments =
        rows.add(new browse::DBEdit(area), "editPersonObjectComments", "labPersonObjectComments");
    editPersonObjectComments->bind(postSource(), QStringLiteral("Comments"));
    rows.finish();
}

void PersonObjectSheet::fillPayKinds() {
    db::SqlRunner* r = context().runner();
    if (!r)
        return;
    QStringList kinds;
    // Distinct pay names that are neither null nor empty, sorted; only the first 100 are taken.
    const jet::Result rows = r->query(
        "select distinct Name_Post from PersonView where Name_Post is not null and Name_Post "
        "<> \"\" order by 1;");
    for (const auto& row : rows.rows) {
        if (kinds.size() >= 100)
            break;
        kinds << QString::fromStdString(row[0].toText());
    }
    editPersonObjectName_Post->setItems(kinds);
}

void PersonObjectSheet::setLabels() {
    const app::Texts& t = context().texts();
    for (const Column& c : kColumns) {
        viewDataset()->setDisplayLabel(c.field, t.text(QString::fromLatin1(c.labelKey)));
        if (browse::GridColumn* col = grid_->columnByField(QString::fromLatin1(c.field)))
            col->setTitle(t.text(QString::fromLatin1(c.labelKey)));
    }
    dsPersonListLookup->setDisplayLabel("FIO", t.text(QStringLiteral("TNS_FIO")));
    dsPersonListLookup->setDisplayLabel("Name_PersonStatus", t.text(QStringLiteral("TNS_STATUS")));
    setLabel(page(), "labPersonObjectFIO", t.text(QStringLiteral("TNS_FIO")));
    setLabel(page(), "labPersonObjectPersonStatus", t.text(QStringLiteral("TNS_STATUS")));
    setLabel(page(), "labPersonObjectName_Post", t.text(QStringLiteral("TNS_TAXKIND")));
    setLabel(page(), "labPersonObjectComments", t.text(QStringLiteral("TNS_COMMENTS")));
}

void PersonObjectSheet::focusFirstField() {
    // The focus goes to the lookup box's line edit so typing can start at once.
    editPersonObjectFIO->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void PersonObjectSheet::Debts() {
    // Uses the name of the view's current row, and does nothing for a closed or empty view.
    data::Dataset* v = viewDataset();
    if (v->isActive() && !v->isEmpty())
        debts->show(v->field("FIO").asString());
}

std::unique_ptr<app::Sheet> makePersonObjectSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PersonObjectSheet>(context, page);
}

}  // namespace sheets
