/*
 * Builds a record sheet and runs its datasets and edits. The sheet has a read-only grid over a
 * view dataset, an edit dataset that follows the view's current row as its detail, a form area and
 * a slot for the window's posting editor. activate and deactivate open and close the datasets and
 * restore the row, either by the synchronisation keys or by a saved bookmark. The edit dataset's
 * events keep the linked Posts row in step: one is created on insert and deleted before the
 * record, and the view is reopened after each post or delete. Insert, Delete, Same and formExit
 * each run in a transaction on the context's connection.
 */
#include "sheets/frame/DatasetSheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/Messages.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "browse/DatasetGridSource.h"
#include "browse/ErrorBoundary.h"
#include "browse/GridColumn.h"
#include "browse/RowMarks.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/Helpers.h"
#include "jet/Transaction.h"
#include "sheets/frame/DupStatements.h"

namespace sheets {

namespace {

// Names, people and notes get room to be read until the user sizes the columns
// (the layout file's widths, applied when the grid is registered, win).
void widenTextColumns(browse::TZarnDBGrid& grid) {
    // Only these field names are widened.
    static const QStringList wide{
        QStringLiteral("Name_Post"),   QStringLiteral("Name_Work"),      QStringLiteral("FIO"),
        QStringLiteral("Mat"),         QStringLiteral("Title"),          QStringLiteral("Comments"),
        QStringLiteral("Device"),      QStringLiteral("Address"),        QStringLiteral("Vendor"),
        QStringLiteral("Name_Defect"), QStringLiteral("Name_PersonWork")};
    for (int i = 0; i < grid.columnCount(); ++i) {
        browse::GridColumn* c = grid.column(i);
        // Only columns still at the default width are widened, to 160, so widths from the layout
        // file are kept.
        if (c && c->width() == browse::GridColumn::kDefaultWidth && wide.contains(c->fieldName()))
            c->setWidth(160);
    }
}

// Failures while opening, closing or positioning a sheet's datasets are ignored: the
// sheet shows what it could open.
template <class F>
void quietly(F&& step) {
    // Every exception is swallowed, including ones that are not std::exception.
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

DatasetSheet::DatasetSheet(app::SheetContext& context, QWidget* page, RecordKind kind)
    : Sheet(context, page), kind_(std::move(kind)) {
    // The datasets exist from construction; the page is built later in buildPage.
    configure();
}

DatasetSheet::~DatasetSheet() {
    // Deleting the page's widgets moves the focus: the form-area handler must not
    // hear it about widgets already gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The page's widgets go before the datasets they show.
    delete splitter_.data();
}

const app::SheetInfo& DatasetSheet::info() const {
    // A sheet name missing from the table gets a default-constructed SheetInfo.
    static const app::SheetInfo none{};
    const app::SheetInfo* i = app::sheetInfo(name().toLatin1().constData());
    return i ? *i : none;
}

data::Dataset* DatasetSheet::view() const {
    return view_;
}

data::Dataset* DatasetSheet::editDataset() const {
    return edit_;
}

void DatasetSheet::configure() {
    view_ = new data::TZarnADODataSet(this);
    view_->setObjectName(kind_.viewName);
    view_->setCommandText(kind_.viewStatement);
    view_->setFloatDisplayFormat(QStringLiteral("0.##"));
    // The key field from the record kind is what Insert, Same and beforeDelete look records up by.
    view_->setKeyFields(kind_.keyField.toStdString());
    context().guard(*view_);
    srcView_ = new data::DataSource(view_, this);

    edit_ = new data::TZarnADODataSet(this);
    edit_->setObjectName(kind_.editName);
    edit_->setCommandText(kind_.editStatement);
    edit_->setUpdateTable(kind_.table.toStdString());
    // As the view's detail, the edit dataset holds the view's current record. beforeInsert unhooks
    // it for the new row, and afterPost and reattach hook it back.
    edit_->setMaster(view_);
    context().guard(*edit_);
    srcEdit_ = new data::DataSource(edit_, this);
    // The posting source is set again in activate, because the window makes a new posting dataset
    // when the database opens.
    srcPost_ = new data::DataSource(context().dsPost(), this);

    auto& ev = edit_->events;
    ev.beforeInsert = [this](data::Dataset&) { beforeInsert(); };
    ev.afterInsert = [this](data::Dataset&) { afterInsert(); };
    ev.beforePost = [this](data::Dataset&) { beforePost(); };
    ev.afterPost = [this](data::Dataset&) { afterPost(); };
    ev.beforeDelete = [this](data::Dataset&) { beforeDelete(); };
    ev.afterDelete = [this](data::Dataset&) { afterDelete(); };
    // Putting the record into edit state failed: the error box without text, then the
    // failure takes its course.
    ev.onEditError = [this](data::Dataset&, const std::exception&) {
        context().messages().error(QString());
    };
    // Each change of the view's current row may publish synchronisation keys.
    connect(view_, &data::Dataset::currentChanged, this, [this](int) { recordSync(); });
}

void DatasetSheet::buildPage() {
    auto* outer = new QVBoxLayout(page());
    outer->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Vertical, page());
    splitter_->setObjectName(QStringLiteral("Splitter") + kind_.gridPanelName);
    outer->addWidget(splitter_);

    gridPanel_ = new QWidget(splitter_);
    gridPanel_->setObjectName(kind_.gridPanelName);
    auto* gl = new QVBoxLayout(gridPanel_);
    gl->setContentsMargins(0, 0, 0, 0);
    grid_ = new browse::TZarnDBGrid(gridPanel_);
    grid_->setObjectName(kind_.gridName);
    grid_->setReadOnly(true);
    // gridPasportDrawColumnCell: the shared row colours of every record grid.
    grid_->drawColumnCell = [](browse::CellDrawInfo& cell) { browse::paintRowMarks(cell); };
    gl->addWidget(grid_);
    // Columns are added before widening, so widenTextColumns sees them.
    addColumns(*grid_);
    widenTextColumns(*grid_);
    gridSource_ = new browse::DatasetGridSource(view_, grid_);
    grid_->setSource(gridSource_);

    auto* bottom = new QWidget(splitter_);
    bottom->setObjectName(kind_.gridPanelName + QStringLiteral("Bottom"));
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    formArea_ = new QScrollArea(bottom);
    formArea_->setObjectName(kind_.formName);
    formArea_->setWidgetResizable(true);
    auto* area = new QWidget;
    area->setObjectName(kind_.formName + QStringLiteral("Area"));
    buildForm(area);
    formArea_->setWidget(area);
    bl->addWidget(formArea_, 1);
    // The posting editor of the window is moved here while the sheet is shown.
    postSlot_ = new QWidget(bottom);
    postSlot_->setObjectName(kind_.gridPanelName + QStringLiteral("PostSlot"));
    auto* pl = new QVBoxLayout(postSlot_);
    pl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(postSlot_, 1);
    // The grid takes three parts of the height and the form and posting area two.
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);

    // Without an explicit layout path, the grid is stored under the panel and grid names. For
    // example, panel P, grid G and sheet S give FormPanel.S.P.G.
    const QString gridPath = kind_.gridLayoutPath.isEmpty()
                                 ? kind_.gridPanelName + QLatin1Char('.') + kind_.gridName
                                 : kind_.gridLayoutPath;
    context().registerGrid(grid_,
                           QStringLiteral("FormPanel.") + name() + QLatin1Char('.') + gridPath,
                           kind_.gridLayoutParts);
    // Leaving the form area (the focus goes outside it) posts what was typed there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only a move from inside the form area to outside it, or to no widget, counts as leaving.
        // Moves within the area do nothing.
        if (!formArea_ || !old || !formArea_->isAncestorOf(old))
            return;
        if (now && formArea_->isAncestorOf(now))
            return;
        browse::guarded([this] { formExit(); });
    });
    setLabels();
}

std::int64_t DatasetSheet::currentObject() const {
    data::TZarnADODataSet* tree = context().dsObjectTree();
    // Without an open, non-empty object tree the current object is 0.
    if (!tree || !tree->isActive() || tree->isEmpty())
        return 0;
    return tree->field("ID").asInteger();
}

std::int64_t DatasetSheet::maxId(const QString& table, const QString& field) const {
    db::SqlRunner* r = context().runner();
    // Without a runner the result is 0.
    return r ? db::MaxID(*r, table.toStdString(), field.toStdString()) : 0;
}

// --- Showing and hiding --------------------------------------------------------------

void DatasetSheet::activate() {
    jet::Connection* c = context().connection();
    view_->setConnection(c);
    edit_->setConnection(c);
    // Only object-bound sheets follow the object tree; the others show every record.
    view_->setMaster(kind_.objectBound ? context().dsObjectTree() : nullptr);
    // The window makes its posting dataset anew whenever the database opens.
    srcPost_->setDataset(context().dsPost());
    // Without a connection the datasets stay closed.
    if (!c)
        return;
    quietly([&] { view_->open(); });
    quietly([&] { edit_->open(); });
    quietly([&] {
        const app::SheetState& st = context().state();
        const app::SheetInfo& in = info();
        // The rows are synchronised only when the stored kind matches this sheet's kind and keys
        // exist. As many keys are used as there are fields, e.g. fields A;B have one semicolon, so
        // two keys. If the locate fails, the first row is taken.
        if (st.syncOn && *in.syncKind && st.SyncKind == QLatin1String(in.syncKind) &&
            !st.syncKeysEmpty()) {
            const QString fields = QString::fromLatin1(in.syncFields);
            QVariantList values = st.SyncKeys;
            values = values.mid(0, fields.count(QLatin1Char(';')) + 1);
            if (!view_->locate(fields.toStdString(), values))
                view_->first();
        } else if (!bookmark_.isNull() && view_->bookmarkValid(bookmark_)) {
            view_->gotoBookmark(bookmark_);
        }
    });
}

void DatasetSheet::deactivate() {
    if (!view_->isActive())
        return;
    // The bookmark is saved before closing so activate can return to the same row.
    bookmark_ = view_->bookmark();
    // What is typed and pending is posted before the datasets close.
    if (data::isEditing(context().dsPost()) || data::isEditing(edit_))
        browse::guarded([this] { formExit(); });
    quietly([&] { view_->close(); });
    quietly([&] { edit_->close(); });
}

QStringList DatasetSheet::layoutPaths() const {
    // The grid panel's height and the grid's columns.
    if (!kind_.gridLayoutPath.isEmpty())
        return browse::TZarnDBGrid::layoutPaths(
            QStringLiteral("FormPanel.") + name() + QLatin1Char('.') + kind_.gridLayoutPath,
            kind_.gridLayoutParts);
    const QString panel =
        QStringLiteral("FormPanel.") + name() + QLatin1Char('.') + kind_.gridPanelName;
    // Without an explicit path, the layout covers the panel height and the grid's columns under
    // the panel name.
    QStringList out{panel + QStringLiteral(".<P>.Height")};
    out << browse::TZarnDBGrid::layoutPaths(panel + QLatin1Char('.') + kind_.gridName,
                                            kind_.gridLayoutParts);
    return out;
}

void DatasetSheet::connectionClosing() {
    // The detail is closed before its master, and the master link is cleared, so nothing is opened
    // against a closing connection.
    quietly([&] { edit_->close(); });
    quietly([&] { view_->close(); });
    view_->setMaster(nullptr);
    view_->setConnection(nullptr);
    edit_->setConnection(nullptr);
}

void DatasetSheet::connectionReopened() {
    // Only the connections are set here; the datasets open again in activate.
    view_->setConnection(context().connection());
    edit_->setConnection(context().connection());
}

// --- Synchronisation -----------------------------------------------------------------

void DatasetSheet::recordSync() {
    app::SheetState& st = context().state();
    const app::SheetInfo& in = info();
    // A sheet with an empty syncKind never publishes keys.
    if (!st.syncOn || !*in.syncKind || !grid_ || !view_->isActive() || view_->isEmpty())
        return;
    // Only while the view's own grid has the focus.
    if (browse::TZarnDBGrid::gridOf(QApplication::focusWidget()) != grid_)
        return;
    syncNow();
}

void DatasetSheet::syncNow() {
    app::SheetState& st = context().state();
    const app::SheetInfo& in = info();
    if (!*in.syncKind || !view_->isActive() || view_->isEmpty())
        return;
    quietly([&] {
        const QStringList fields = QString::fromLatin1(in.syncFields).split(QLatin1Char(';'));
        QVariantList keys;
        for (const QString& f : fields)
            keys << view_->field(f.toStdString()).variant();
        // The key list is padded with empty strings to at least two, e.g. one field gives {value,
        // ""}.
        while (keys.size() < 2)
            keys << QString();
        st.SyncKind = QString::fromLatin1(in.syncKind);
        st.SyncKeys = keys;
    });
}

// --- Record and posting life cycle -----------------------------------------------------

void DatasetSheet::beforeInsert() {
    // dsWorkBeforeInsert: a pending posting is posted, and the new row is not tied to
    // the key of the view's current row.
    if (data::TZarnADODataSet* post = context().dsPost(); data::isEditing(post))
        post->post();
    edit_->setMaster(nullptr);
}

// Kinds with a posting statement insert a Posts row first. The new record then takes the largest
// ID_Post as its IPost, which relies on the new row having the largest key.
void DatasetSheet::afterInsert() {
    if (!kind_.postingStatement.isEmpty()) {
        db::SqlRunner* r = context().runner();
        if (!r)
            throw data::Abort{};
        const jet::Params values = kind_.postingValues ? kind_.postingValues() : jet::Params{};
        // A negative result means the statement was refused. Abort stops the insert without a
        // message.
        if (r->execChecked(kind_.postingStatement.toStdString(), values) < 0)
            throw data::Abort{};  // refused: no posting, no record
        edit_->field("IPost").setAsInteger(db::MaxID(*r, "Posts", "ID_Post"));
    }
    // The new record is posted at once, so Insert finds the edit dataset back in Browse.
    edit_->post();
}

void DatasetSheet::beforePost() {
    // Only a new record takes the current object; an edited one (shown with all
    // objects) stays where it is.
    if (edit_->state() == data::State::Insert && edit_->hasField("IObject") && kind_.objectBound)
        edit_->field("IObject").setAsInteger(currentObject());
}

void DatasetSheet::afterPost() {
    // A missing master means beforeInsert unhooked it for a new record. The link is restored, then
    // the view is reopened at its row.
    if (!edit_->master()) {
        edit_->setMaster(view_);
        data::ReopenKeepPosition(*view_, true);
    } else {
        data::ReopenKeepPosition(*view_);
    }
    // Kinds whose table feeds lookup lists refresh them after every post.
    if (kind_.servesLookups)
        context().RefreshLookups();
}

void DatasetSheet::beforeDelete() {
    const std::int64_t key = edit_->field(kind_.keyField.toStdString()).asInteger();
    db::SqlRunner* r = context().runner();
    if (!r)
        throw data::Abort{};
    // A non-empty reference text means other records use this key. The user is warned and the
    // delete stops.
    if (kind_.refs) {
        const QString refs = kind_.refs(key);
        if (!refs.isEmpty()) {
            context().messages().warning(db::RefChecks(*r, context().texts()).warningText(refs));
            throw data::Abort{};
        }
    }
    // The linked posting is deleted before the record; if that is refused, Abort keeps the record.
    if (edit_->hasField("IPost") && !edit_->field("IPost").isNull()) {
        const jet::Params p{{"ID_Post", jet::Value::integer(edit_->field("IPost").asInteger())}};
        if (r->execChecked("delete from Posts where ID_Post = :ID_Post;", p) < 0)
            throw data::Abort{};
    }
}

void DatasetSheet::afterDelete() {
    // The view is only reopened while the edit dataset is hooked to it.
    if (edit_->master())
        data::ReopenKeepPosition(*view_);
    context().RefreshLookups();
}

void DatasetSheet::reattach() {
    if (!edit_->master())
        edit_->setMaster(view_);
}

void DatasetSheet::undoInsert() {
    // The pending new record is dropped and the master link restored, even if cancelling fails.
    quietly([&] {
        if (data::isEditing(edit_))
            edit_->cancel();
    });
    reattach();
}

void DatasetSheet::Insert() {
    jet::Connection* c = context().connection();
    if (!c || !edit_->isActive() || !view_->isActive())
        return;
    {
        jet::Transaction t(*c);
        bool done = false;
        try {
            // Success needs insert() to return true and the record to be back in Browse, which
            // happens once afterInsert has posted it.
            done = edit_->insert() && edit_->state() == data::State::Browse;
        } catch (...) {
            // On an error the transaction is rolled back, the insert undone and the view reopened,
            // and the error is rethrown to the caller.
            t.rollback();
            undoInsert();
            data::ReopenKeepPosition(*view_);
            throw;
        }
        if (!done) {
            t.rollback();
            undoInsert();
            data::ReopenKeepPosition(*view_);
            return;
        }
        t.commit();
    }
    // The new record is found by the largest key in the table.
    view_->locate(kind_.keyField.toStdString(),
                  jet::Value::integer(maxId(kind_.table, kind_.keyField)));
    focusFirstField();
}

void DatasetSheet::Delete() {
    jet::Connection* c = context().connection();
    if (!c || !edit_->isActive() || edit_->isEmpty())
        return;
    jet::Transaction t(*c);
    // The transaction is committed only when the delete succeeded.
    if (edit_->deleteRecord())
        t.commit();
}

bool DatasetSheet::canSame() const {
    // Copying needs a browsing edit dataset, a current view row and a duplicate statement
    // registered under the sheet's name for it.
    return edit_->isActive() && edit_->state() == data::State::Browse && view_->isActive() &&
           !view_->isEmpty() && *info().same && dupStatement(info().same);
}

void DatasetSheet::Same() {
    const DupStatement* d = dupStatement(info().same);
    db::SqlRunner* r = context().runner();
    jet::Connection* c = context().connection();
    if (!d || !r || !c || !canSame())
        return;
    const jet::Value key = view_->field(kind_.keyField.toStdString()).value();
    jet::Transaction t(*c);
    std::string statement = d->head;
    jet::Params params;
    // When the statement has a middle part, the current posting is copied first. The copy's
    // ID_Post, the largest in Posts, goes in as :NewPost, so the statement reads head :NewPost
    // middle where :Key;.
    if (*d->middle) {
        const jet::Params source{{"ID_Post", view_->field("ID_Post").value()}};
        if (r->execChecked(kPostingCopyStatement, source) < 0)
            return;
        params.emplace_back("NewPost", jet::Value::integer(db::MaxID(*r, "Posts", "ID_Post")));
        statement += ":NewPost";
        statement += d->middle;
    }
    statement += d->where;
    statement += ":Key;";
    params.emplace_back("Key", key);
    // A refused statement returns without a commit.
    if (r->execChecked(statement, params) < 0)
        return;
    t.commit();
    data::ReopenKeepPosition(*view_);
    // The copy is found by the largest key of the duplicate statement's table.
    view_->locate(kind_.keyField.toStdString(), jet::Value::integer(maxId(d->table, d->keyField)));
}

void DatasetSheet::formExit() {
    jet::Connection* c = context().connection();
    if (!c)
        return;
    // Both posts and formLeft run in one transaction.
    jet::Transaction t(*c);
    bool postingPosted = false;
    if (data::TZarnADODataSet* post = context().dsPost(); data::isEditing(post))
        postingPosted = post->post();
    // A successful edit post reopens the view through afterPost, so here the view is only reopened
    // when the posting was posted and the edit post was not.
    if (data::isEditing(edit_))
        postingPosted = !edit_->post() && postingPosted;  // its own post reopens the view
    // formLeft runs after the posts, inside the transaction.
    formLeft();
    t.commit();
    // The view shows the posting's columns: it reads them again.
    if (postingPosted)
        data::ReopenKeepPosition(*view_);
}

}  // namespace sheets
