/*
 * The register of people, built on DatasetSheet with a record kind that is not bound to the
 * current object. The grid reads PersonListView and edits go to single PersonList rows. The
 * constructor adds a status list that is opened on activate and closed on deactivate. It also
 * wraps afterInsert to name new people before the base handler runs, and then builds the page. The
 * form has a name box filled from existing names, a status lookup that creates statuses from typed
 * text, and address, phone and comment fields; Debts shows the lines of the grid row's name.
 */
#include "sheets/people/PersonListSheet.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>

#include "app/SheetContext.h"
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

namespace sheets {

namespace {

struct Column {
    const char* field;
    const char* labelKey;
};

// The order here is the grid's column order; setLabels walks the same table for display labels and
// column titles.
constexpr Column kColumns[] = {
    {"Name_PersonStatus", "TNS_STATUS"}, {"FIO", "TNS_FIO"},           {"Phone", "TNS_PHONE"},
    {"Address", "TNS_ADDRESS"},          {"Comments", "TNS_COMMENTS"},
};

}  // namespace

RecordKind personListKind(app::SheetContext& context) {
    RecordKind k;
    k.viewName = QStringLiteral("dsPersonListView");
    k.viewStatement = QStringLiteral("select * from PersonListView\r\nwhere\r\n1=1\r\n;");
    // Not bound to the object, so the view lists every registered person whatever object is
    // current.
    k.objectBound = false;
    k.editName = QStringLiteral("dsPersonList");
    k.editStatement =
        QStringLiteral("select  *  from [PersonList]\r\nwhere ID_PersonList = :ID_PersonList;");
    k.table = QStringLiteral("PersonList");
    k.keyField = QStringLiteral("ID_PersonList");
    // The check captures the context by reference; with no runner it gives an empty text.
    k.refs = [&context](std::int64_t key) {
        db::SqlRunner* r = context.runner();
        return r ? db::RefChecks(*r, context.texts()).RefsOfPersonList(key) : QString();
    };
    k.servesLookups = true;
    k.gridPanelName = QStringLiteral("PanelGridPersonList");
    k.gridName = QStringLiteral("GridPersonList");
    k.formName = QStringLiteral("ScrollBoxPersonForm");
    return k;
}

PersonListSheet::PersonListSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, personListKind(context)) {
    dsPersonStatusList = new data::TZarnADODataSet(this);
    dsPersonStatusList->setObjectName(QStringLiteral("dsPersonStatusList"));
    dsPersonStatusList->setCommandText(
        QStringLiteral("select * from PersonStatus order by Name_PersonStatus;"));
    context.guard(*dsPersonStatusList);
    // A new registered person is named and saved at once (the base posts it).
    auto& ev = editData()->events;
    // The previous handler is copied before it is replaced, so the base's own insert handling
    // still runs.
    auto afterInsert = ev.afterInsert;
    ev.afterInsert = [this, afterInsert](data::Dataset& d) {
        // The name is written before the base handler, so it is part of the row that handler goes
        // on with.
        d.field("FIO").setAsString(newPersonName());
        afterInsert(d);
    };
    debts = new PersonDebts(context, page);
    buildPage();
}

PersonListSheet::~PersonListSheet() = default;

QString PersonListSheet::newPersonName() const {
    // For example, with the TNS_NEWPERSON text "New person" the result is "New person", a blank,
    // then today's date in the locale's short format.
    return context().texts().text(QStringLiteral("TNS_NEWPERSON")) + QLatin1Char(' ') +
           QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void PersonListSheet::activate() {
    // The connection is set even when it is null, so the list never keeps an old one; it is opened
    // only when there is a connection, and an error there does not stop the base activation.
    dsPersonStatusList->setConnection(context().connection());
    if (context().connection())
        browse::guarded([this] { dsPersonStatusList->open(); });
    DatasetSheet::activate();
}

void PersonListSheet::deactivate() {
    // The base is deactivated first; the status list is closed afterwards.
    DatasetSheet::deactivate();
    browse::guarded([this] { dsPersonStatusList->close(); });
}

void PersonListSheet::addColumns(browse::TZarnDBGrid& grid) {
    for (const Column& c : kColumns)
        grid.addColumn(QString::fromLatin1(c.field));
}

void PersonListSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editPersonFIO = rows.add(new browse::DBComboBox(area), "editPersonFIO", "labPersonFIO");
    editPersonFIO->bind(editSource(), QStringLiteral("FIO"));
    // Names are reloaded each time the box is entered, so names added since then appear.
    connect(editPersonFIO, &browse::DBComboBox::entered, this,
            [this] { browse::guarded([this] { fillNames(); }); });
    editPersonStatus =
        rows.add(new browse::DBLookupComboBox(area), "editPersonStatus", "labPersonStatus");
    // Editable text lets the user type a status that is not listed; the creation hook below turns
    // it into a new status.
    editPersonStatus->setTextEditable(true);
    editPersonStatus->setListSource(new data::DataSource(dsPersonStatusList, this),
                                    QStringLiteral("ID_PersonStatus"),
                                    QStringLiteral("Name_PersonStatus"));
    // The edit row's IPersonStatus holds the list's ID_PersonStatus, and the box shows the
    // matching Name_PersonStatus.
    editPersonStatus->bind(editSource(), QStringLiteral("IPersonStatus"));
    jumpOnEllipsis(context(), editPersonStatus);
    editPersonStatus->addEditButton();
    attachPersonCreation(editPersonStatus, context(), TypedCreation::Status);
    editPersonAddress = rows.add(new browse::DBEdit(area), "editPersonAddress", "labPersonAddress");
    editPersonAddress->bind(editSource(), QStringLiteral("Address"));
    editPersonPhone = rows.add(new browse::DBEdit(area), "editPersonPhone", "labPersonPhone");
    editPersonPhone->bind(editSource(), QStringLiteral("Phone"));
    editPersonComments =
        rows.add(new browse::DBEdit(area), "editPersonComments", "labPersonComments");
    editPersonComments->bind(editSource(), QStringLiteral("Comments"));
    rows.finish();
}

void PersonListSheet::fillNames() {
    db::SqlRunner* r = context().runner();
    if (!r)
        return;
    QStringList names;
    // The names come from PersonView, the persons on objects, distinct and sorted; an empty result
    // gives the box an empty list.
    const jet::Result rows =
        r->query("select distinct FIO from PersonView where FIO is not null order by 1;");
    for (const auto& row : rows.rows) {
        // Only the first 100 names are taken.
        if (names.size() >= 100)
            break;
        names << QString::fromStdString(row[0].toText());
    }
    editPersonFIO->setItems(names);
}

void PersonListSheet::setLabels() {
    const app::Texts& t = context().texts();
    for (const Column& c : kColumns) {
        viewDataset()->setDisplayLabel(c.field, t.text(QString::fromLatin1(c.labelKey)));
        // A field with no grid column gets only its display label.
        if (browse::GridColumn* col = grid_->columnByField(QString::fromLatin1(c.field)))
            col->setTitle(t.text(QString::fromLatin1(c.labelKey)));
    }
    setLabel(page(), "labPersonFIO", t.text(QStringLiteral("TNS_FIO")));
    setLabel(page(), "labPersonStatus", t.text(QStringLiteral("TNS_STATUS")));
    setLabel(page(), "labPersonAddress", t.text(QStringLiteral("TNS_ADDRESS")));
    setLabel(page(), "labPersonPhone", t.text(QStringLiteral("TNS_PHONE")));
    setLabel(page(), "labPersonComments", t.text(QStringLiteral("TNS_COMMENTS")));
}

void PersonListSheet::focusFirstField() {
    // The focus goes to the inner combo box of the data-aware box.
    editPersonFIO->comboBox()->setFocus(Qt::OtherFocusReason);
}

void PersonListSheet::Debts() {
    data::Dataset* v = viewDataset();
    // Uses the name of the view's current row, and does nothing for a closed or empty view.
    if (v->isActive() && !v->isEmpty())
        debts->show(v->field("FIO").asString());
}

std::unique_ptr<app::Sheet> makePersonListSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PersonListSheet>(context, page);
}

}  // namespace sheets
