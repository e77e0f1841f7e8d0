/*
 * Assigns the object's works to persons. Each PersonWork row has a posting, gets a work and a
 * performer, and on save its posting takes the work's name. A separate works list (WorkView by
 * object) feeds the work box; it is reopened when the view's current row moves to another object,
 * and is held still while a row is inserted and reopened afterwards. Choosing a work in the box
 * copies the work's unit, remaining amount, cost and currency into the posting. giveWork builds a
 * whole assignment from a work and its posting inside one transaction.
 */
#include "sheets/money/PersonWorkSheet.h"

#include <QLabel>
#include <QLineEdit>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "jet/Transaction.h"
#include "sheets/money/MoneyForm.h"

namespace sheets {

namespace {

// Required and Plan have no key: setLabels leaves them out when titling by key and gives them
// composed titles instead.
const std::vector<MoneyColumn> kColumns = {
    {"Title", "TNS_KIT"},
    {"Name_Work", "TNS_WORK"},
    {"Name_PersonWork", "TNS_EXTINFO"},
    {"FIO", "TNS_PERFORMER"},
    {"Name_PersonStatus", "TNS_STATUS"},
    {"Amount", "TNS_AMOUNT"},
    {"Unit", "TNS_UNIT"},
    {"Required", ""},
    {"Plan", ""},
    {"Cost", "TNS_PRICE"},
    {"Summa", "TNS_SUM"},
    {"Name_Currency", "TNS_CURRENCY"},
    {"NDate", "TNS_INPUTDATE"},
    {"Comments", "TNS_COMMENTS"},
    {"Active", "TNS_ACTIVE"},
    {"Commited", "TNS_COMMITED"},
};

RecordKind personWorkKind() {
    RecordKind k;
    k.viewName = QStringLiteral("dsPersonWorkView");
    k.viewStatement = QStringLiteral(
        "select  *  from PersonWorkView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
    k.editName = QStringLiteral("dsPersonWork");
    k.editStatement =
        QStringLiteral("select  *  from PersonWork\r\nwhere ID_PersonWork = :ID_PersonWork;");
    k.table = QStringLiteral("PersonWork");
    k.keyField = QStringLiteral("ID_PersonWork");
    // The posting starts without a name; nameAfterWork gives it the work's name once the row has
    // both IPost and a work.
    k.postingStatement =
        QStringLiteral("insert into Posts (ICurrency,NDate) values (:ICurrency,Date());");
    k.gridPanelName = QStringLiteral("PanelGridPersonWork");
    k.gridName = QStringLiteral("GridPersonWork");
    k.formName = QStringLiteral("ScrollBoxPersonWorkForm");
    return k;
}

}  // namespace

PersonWorkSheet::PersonWorkSheet(app::SheetContext& context, QWidget* page)
    : DatasetSheet(context, page, personWorkKind()) {
    // Evaluated for each new posting, taking the session's default currency at that moment.
    kindToFill().postingValues = [this] {
        return jet::Params{
            {"ICurrency", jet::Value::integer(this->context().session().DefaultCurrency)}};
    };
    works_ = new data::TZarnADODataSet(this);
    works_->setObjectName(QStringLiteral("dsWorkView2"));
    // There is no master here; followWorkList sets the object by hand as the parameter.
    works_->setCommandText(
        "select * from WorkView \r\nwhere ID_Object = :ID_Object and \r\n1=1\r\norder by "
        "Name_Post;");
    context.guard(*works_);
    srcWorks_ = new data::DataSource(works_, this);
    // Created before buildPage, whose buildForm binds the person box to it.
    persons_ = new PersonList(context, this);

    auto& ev = editData()->events;
    // dsPersonWorkBeforeInsert: the work list stops following the assignments while the
    // new one is made.
    data::Dataset::Handler sharedBeforeInsert = ev.beforeInsert;
    ev.beforeInsert = [this, sharedBeforeInsert](data::Dataset& d) {
        // Set before the shared handler runs; Insert clears it again and reopens the list.
        worksDetached_ = true;
        if (sharedBeforeInsert)
            sharedBeforeInsert(d);
    };
    data::Dataset::Handler sharedBeforePost = ev.beforePost;
    ev.beforePost = [this, sharedBeforePost](data::Dataset& d) {
        // The shared handler runs first, so nameAfterWork sees the row as that handler leaves it.
        if (sharedBeforePost)
            sharedBeforePost(d);
        nameAfterWork(d);
    };
    // Each move of the view's row can change which object's works the box lists.
    connect(viewDataset(), &data::Dataset::currentChanged, this,
            [this](int) { browse::guarded([this] { followWorkList(); }); });
    buildPage();
}

void PersonWorkSheet::nameAfterWork(data::Dataset& d) {
    db::SqlRunner* r = context().runner();
    // Without a runner nothing can be read or updated, so Abort is thrown out of the save.
    if (!r)
        throw data::Abort{};
    // A new assignment gives out the object's first work (none: 0).
    if (d.state() == data::State::Insert && d.field("IWork").isNull()) {
        // Top 1 with no order takes whichever work the query returns first.
        const jet::Value first =
            r->field("select Top 1 ID_Work from Works where IObject = :ID_Object;", "ID_Work", true,
                     {{"ID_Object", jet::Value::integer(currentObject())}});
        d.field("IWork").setAsInteger(first.isNull() ? 0 : first.toInt());
    }
    // Its posting carries the work's name.
    if (d.field("IPost").isNull() || d.field("IWork").asInteger() <= 0)
        return;
    const jet::Params p{{"ID_Work", jet::Value::integer(d.field("IWork").asInteger())},
                        {"ID_Post", jet::Value::integer(d.field("IPost").asInteger())}};
    // A negative result from execChecked counts as a failure and throws Abort.
    if (r->execChecked("update Posts set Name_Post = (select Name_Post from WorkView where "
                       "ID_Work = :ID_Work) where ID_Post = :ID_Post;",
                       p) < 0)
        throw data::Abort{};
}

void PersonWorkSheet::followWorkList(bool reopen) {
    // The list stays as it is while an insert runs, and it cannot open without a connection.
    if (worksDetached_ || !works_->connection())
        return;
    data::Dataset* v = viewDataset();
    std::int64_t object = currentObject();
    // The row's own object takes precedence over the current object; a closed or empty view falls
    // back to currentObject().
    if (v->isActive() && !v->isEmpty() && !v->field("ID_Object").isNull())
        object = v->field("ID_Object").asInteger();
    // If the list is open on the same object, it is not reopened unless asked. For example, moving
    // between two rows of object 5 keeps the list, while a row of object 7 reopens it with
    // ID_Object 7.
    if (!reopen && works_->isActive() && object == worksObject_)
        return;
    worksObject_ = object;
    works_->close();
    works_->setParam("ID_Object", jet::Value::integer(object));
    works_->open();
}

void PersonWorkSheet::activate() {
    // The works list gets its connection before the base activation and is filled after it, when
    // the view's current row can name the object.
    works_->setConnection(context().connection());
    browse::guarded([this] { persons_->open(); });
    DatasetSheet::activate();
    browse::guarded([this] { followWorkList(true); });
}

void PersonWorkSheet::deactivate() {
    DatasetSheet::deactivate();
    // The datasets are closed but keep their connections; connectionClosing is what detaches them.
    works_->close();
    persons_->dataset()->close();
}

void PersonWorkSheet::connectionClosing() {
    works_->close();
    works_->setConnection(nullptr);
    persons_->close();
    DatasetSheet::connectionClosing();
}

void PersonWorkSheet::Insert() {
    // Runs on leaving the block even when DatasetSheet::Insert throws, so the list never stays
    // detached. The reopen is guarded so that nothing escapes the destructor.
    struct Reattach {
        PersonWorkSheet* s;
        ~Reattach() {
            s->worksDetached_ = false;
            browse::guarded([this] { s->followWorkList(true); });
        }
    };
    {
        Reattach reattach{this};
        DatasetSheet::Insert();
    }
    // Focus moves only after the list has been reattached and reopened.
    focusFirstField();
}

void PersonWorkSheet::giveWork(std::int64_t workId, std::int64_t workPostId) {
    jet::Connection* c = context().connection();
    db::SqlRunner* r = context().runner();
    data::TZarnADODataSet* e = editData();
    if (!c || !r || !e->isActive())
        return;
    // The new row is recognised by the table's largest key. For example, 41 before and 42 after,
    // with the edit row's ID_PersonWork at 42, goes on; an unchanged maximum or a different
    // current row ends here.
    const std::int64_t before = maxId(kind().table, kind().keyField);
    // One transaction covers the insert, the work and the copy of the posting values, and it is
    // committed only at the end.
    jet::Transaction t(*c);
    Insert();
    const std::int64_t made = maxId(kind().table, kind().keyField);
    if (made == before || e->field("ID_PersonWork").asInteger() != made)
        return;
    if (!e->edit())
        return;
    e->field("IWork").setAsInteger(workId);
    // Posting runs beforePost, where nameAfterWork names the posting after the work just set.
    if (!e->post())
        return;
    const jet::Params p{{"NewPost", jet::Value::integer(e->field("IPost").asInteger())},
                        {"WorkPost", jet::Value::integer(workPostId)}};
    // Copies amount, unit, cost, plan, required, currency, discount and markup from the work's
    // posting onto the new one.
    if (r->execChecked(
            "UPDATE Posts, Posts AS Posts_1 SET Posts.amount = posts_1.amount, Posts.Unit = "
            "posts_1.Unit, Posts.Cost = posts_1.Cost, Posts.Plan = posts_1.Plan, "
            "Posts.Required = posts_1.Required, Posts.ICurrency = posts_1.ICurrency, "
            "Posts.Discount = posts_1.Discount, Posts.MarkUp = posts_1.MarkUp WHERE "
            "(((Posts.ID_Post)=:NewPost) and ((Posts_1.ID_Post)=:WorkPost));",
            p) < 0)
        return;
    t.commit();
    // The view and the context's posting list are reread in place, so they show the new row and
    // its posting.
    data::ReopenKeepPosition(*viewDataset());
    if (data::TZarnADODataSet* post = context().dsPost(); post && post->isActive())
        data::ReopenKeepPosition(*post);
    // The work is already set, so the person box gets the focus.
    editPersonWorkPerson->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void PersonWorkSheet::workChosen() {
    data::TZarnADODataSet* e = editData();
    db::SqlRunner* r = context().runner();
    jet::Connection* c = context().connection();
    // The focus within the window, active or not.
    QWidget* focus = editPersonWorkWork->window()->focusWidget();
    // A key change made while focus is elsewhere does nothing, and neither does one made when no
    // row is being edited.
    if (!r || !c || !data::isEditing(e) || !works_->isActive() || !focus ||
        !(focus == editPersonWorkWork || editPersonWorkWork->isAncestorOf(focus)))
        return;
    const jet::Value work = e->field("IWork").value();
    // locate moves the works list onto the chosen work, whose Unit, Cost and ID_Currency are read
    // below; a work not in the list ends here.
    if (work.isNull() || !works_->locate("ID_Work", work))
        return;
    // What is left of the chosen work, read before this assignment counts against it.
    const jet::Value rest = r->field("select Rest from LookupWorkRest where ID_Work = :ID_Work;",
                                     "Rest", true, {{"ID_Work", work}});
    // A null rest becomes 0, and the update clears Summa.
    const jet::Params p{{"Unit", works_->field("Unit").value()},
                        {"Amount", rest.isNull() ? jet::Value::real(0) : rest},
                        {"Cost", works_->field("Cost").value()},
                        {"ICurrency", works_->field("ID_Currency").value()},
                        {"ID_Post", e->field("IPost").value()}};
    // The assignment's own save and the posting update share one transaction.
    jet::Transaction t(*c);
    if (!e->post())
        return;
    if (r->execChecked("update Posts set Unit = :Unit, Amount = :Amount, Cost = :Cost, Summa = "
                       "null, ICurrency = :ICurrency where ID_Post = :ID_Post;",
                       p) < 0)
        return;
    t.commit();
    data::ReopenKeepPosition(*viewDataset());
    if (data::TZarnADODataSet* post = context().dsPost(); post && post->isActive())
        data::ReopenKeepPosition(*post);
}

void PersonWorkSheet::addColumns(browse::TZarnDBGrid& grid) {
    addMoneyColumns(grid, kColumns);
    grid.setFooterRowCount(1);
    // One footer row totals the view's Summa; the other columns stay empty.
    grid.footerText = [this](const browse::GridColumn& column, int) -> std::optional<QString> {
        if (column.fieldName() == QLatin1String("Summa") && viewDataset()->isActive())
            return data::CurrencySumText(*viewDataset(), "Summa", 0);
        return QString();
    };
    connect(viewDataset(), &data::Dataset::rowsReset, &grid, [g = &grid] { g->updateFooter(); });
}

void PersonWorkSheet::buildForm(QWidget* area) {
    FormRows rows(area);
    editPersonWorkWork = new browse::DBLookupComboBox(area);
    editPersonWorkWork->bind(editSource(), QStringLiteral("IWork"));
    // The box lists works_ keyed by ID_Work and shows Name_Post; its drop-down adds Title.
    editPersonWorkWork->setListSource(srcWorks_, QStringLiteral("ID_Work"),
                                      QStringLiteral("Name_Post"));
    editPersonWorkWork->setDropDownFields({QStringLiteral("Name_Post"), QStringLiteral("Title")},
                                          true);
    editPersonWorkWork->addEditButton();
    rows.add(editPersonWorkWork, "editPersonWorkWork", "labPersonWorkWork");
    // Each key change goes to workChosen, which acts only when focus is in this box.
    connect(editPersonWorkWork, &browse::LookupComboBox::keyValueChanged, this,
            [this](const QVariant&) { browse::guarded([this] { workChosen(); }); });
    jumpOnEllipsis(context(), editPersonWorkWork);

    editPersonWorkPerson = new browse::DBLookupComboBox(area);
    editPersonWorkPerson->bind(editSource(), QStringLiteral("IPerson"));
    setUpPersonBox(*editPersonWorkPerson, *persons_, context());
    rows.add(editPersonWorkPerson, "editPersonWorkPerson", "labPersonWorkPerson");
    jumpOnEllipsis(context(), editPersonWorkPerson);

    editPersonWorkRequired = new browse::DBNumberEdit(area);
    // Required, Comments and Plan edit the posting; the work, the person and Name_PersonWork edit
    // the PersonWork row.
    editPersonWorkRequired->bind(postSource(), QStringLiteral("Required"));
    rows.add(editPersonWorkRequired, "editPersonWorkRequired", "labPersonWorkRequired");
    editPersonWorkComments = new browse::DBEdit(area);
    editPersonWorkComments->bind(postSource(), QStringLiteral("Comments"));
    rows.add(editPersonWorkComments, "editPersonWorkComments", "labPersonWorkComments");
    editPersonWorkName_PersonWork = new browse::DBEdit(area);
    editPersonWorkName_PersonWork->bind(editSource(), QStringLiteral("Name_PersonWork"));
    editPersonWorkName_PersonWork->lineEdit()->setMaxLength(250);
    rows.add(editPersonWorkName_PersonWork, "editPersonWorkName_PersonWork",
             "labPersonWorkName_PersonWork");
    editPersonWorkPlan = new browse::DBNumberEdit(area);
    editPersonWorkPlan->bind(postSource(), QStringLiteral("Plan"));
    rows.add(editPersonWorkPlan, "editPersonWorkPlan", "labPersonWorkPlan");
    rows.finish();
}

void PersonWorkSheet::setLabels() {
    const app::Texts& t = context().texts();
    auto text = [&t](const char* key) { return t.text(QString::fromLatin1(key)); };
    const QString amount = text("TNS_AMOUNT");
    // Composed from the TNS_ESTIMATE_AMOUNT text, a blank and the amount text, and used alike for
    // the column, the field label and the form label.
    const QString required = text("TNS_ESTIMATE_AMOUNT") + QLatin1Char(' ') + amount;
    const QString plan = text("TNS_PLAN_AMOUNT") + QLatin1Char(' ') + amount;
    std::vector<MoneyColumn> keyed;
    for (const MoneyColumn& c : kColumns)
        if (*c.labelKey)
            keyed.push_back(c);
    setMoneyTitles(*this, t, keyed);
    for (const auto& [field, title] : {std::pair{"Required", required}, std::pair{"Plan", plan}}) {
        viewDataset()->setDisplayLabel(field, title);
        if (browse::GridColumn* col = grid_->columnByField(QString::fromLatin1(field)))
            col->setTitle(title);
    }
    auto label = [this](const char* name, const QString& s) {
        if (auto* l = page()->findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(s);
    };
    label("labPersonWorkWork", text("TNS_WORK"));
    label("labPersonWorkPerson", text("TNS_PERFORMER"));
    label("labPersonWorkRequired", required);
    label("labPersonWorkComments", text("TNS_COMMENTS"));
    label("labPersonWorkName_PersonWork", text("TNS_EXTINFO"));
    label("labPersonWorkPlan", plan);
}

void PersonWorkSheet::focusFirstField() {
    editPersonWorkWork->lineEdit()->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<app::Sheet> makePersonWorkSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PersonWorkSheet>(context, page);
}

void giveWork(app::SheetContext& context, std::int64_t workId, std::int64_t workPostId) {
    // Only a sheet of this class under the name TabSheetPersonWork takes the work; otherwise
    // nothing happens.
    auto* sheet = dynamic_cast<PersonWorkSheet*>(context.sheetObject("TabSheetPersonWork"));
    if (!sheet)
        return;
    // The sheet is shown first; the member then does nothing unless the edit dataset is active and
    // a connection and a runner exist.
    context.showSheet(sheet);
    sheet->giveWork(workId, workPostId);
}

}  // namespace sheets
