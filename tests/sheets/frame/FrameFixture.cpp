/*
 * Builds the test bench that sheets run on. SetUp creates a supplied database in a temporary
 * folder, brings it to the current schema and loads the texts. It makes the recording sink the
 * messages' sink, seeds two objects, and wires the connection, runner, texts, tree and post
 * datasets into the TestContext that sheets see. TestContext stands in for the window: showSheet
 * deactivates the old sheet, ends a pending catalogue jump unless the new sheet is that jump's
 * catalogue, and activates the new sheet. The helpers insert works and assignments and read
 * results back as integers or joined row strings. TearDown destroys the window before the datasets
 * and restores the earlier sink.
 */
#include "FrameFixture.h"

#include <QVBoxLayout>

#include "app/Sheet.h"
#include "data/Helpers.h"
#include "db/Rights.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "tree/ObjectTree.h"

namespace frametest {

void TestContext::guard(data::TZarnADODataSet& dataset) {
    // An access check passes for an empty state, or for a state whose first letter is in
    // datasetRights. The string is read on each check, so a test can narrow it later.
    dataset.OnCheckAccess = [this](data::Dataset*, const QString& state, bool& allow) {
        allow = state.isEmpty() || datasetRights.contains(state.at(0));
    };
}

void TestContext::showSheet(app::Sheet* sheet) {
    // As the window does: the old sheet is hidden first, a pending jump ends.
    if (sheet == active)
        return;
    // The old sheet is deactivated before the new one becomes active.
    if (active)
        active->deactivate();
    // Showing the jump's own catalogue keeps the jump pending. Any other sheet, including null,
    // clears the entry and hides the return buttons.
    if (state_.ReturnEntry.pending() && state_.ReturnEntry.CatalogSheet != sheet) {
        state_.ReturnEntry.clear();
        returnButtons = false;
    }
    active = sheet;
    // Every change of sheet is recorded, null included, so tests can check the order in which
    // sheets were shown.
    shownSheets.push_back(sheet);
    if (sheet) {
        // CurrentView is set before activate runs. A null sheet leaves the view as it was.
        state_.CurrentView = sheet->view();
        sheet->activate();
    }
}

// Counts each refresh, reopens the post dataset at its position when there is one, then runs each
// registered lookup refresh in the order it was added.
void TestContext::RefreshLookups() {
    ++refreshes;
    if (post_)
        data::ReopenKeepPosition(*post_);
    for (auto& l : lookups)
        l();
}

void FrameFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("Marvolin3.mdb").toStdString();
    db::createSuppliedDatabase(path);
    connection = jet::Connection::open(path);
    runner = std::make_unique<db::SqlRunner>(*connection);
    auto language = std::make_unique<app::LanguageFile>();
    // FRAME_TEST_LANG_FILE is a build define; if loading fails, SetUp stops here.
    ASSERT_TRUE(language->load(QStringLiteral(FRAME_TEST_LANG_FILE)));
    texts = std::make_unique<app::Texts>(std::move(language));
    messages = std::make_unique<app::Messages>(*texts);
    // The earlier sink is kept so TearDown can restore it.
    oldSink = app::Messages::setSink(&boxes);
    db::UpgradeContext upgrade;
    upgrade.languageName = texts->languageName();
    // Brings the new database to the current schema before any test data is written.
    db::checkVersionAndUpgrade(*runner, *texts, upgrade);
    // A statement's letter is allowed only while it appears in statementRights. The string is read
    // at call time, so tests can change it after SetUp.
    runner->setAccessCheck(
        [this](char letter) { return context.statementRights.contains(QChar(letter)); });

    // Empties the tree and the works, then inserts objects 1 and 2 with OwnerID 0, so every test
    // starts with exactly these two objects.
    connection->execute("delete from ObjectTree;");
    connection->execute("delete from Works;");
    for (int id : {1, 2}) {
        connection->execute(
            "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (:ID, 0, 2, 0, "
            ":T);",
            {{"ID", jet::Value::integer(id)}, {"T", jet::Value::text(id == 1 ? "Дом" : "Баня")}});
    }
    tree = std::make_unique<data::TZarnADODataSet>();
    tree::ObjectTree::configureDataset(*tree, connection.get());
    tree->open();
    post = std::make_unique<data::TZarnADODataSet>();
    post->setConnection(connection.get());
    post->setCommandText("select * from Posts where ID_Post = :ID_Post;");
    // A view of Posts by one ID_Post, with Posts as its update table. The access guard below is
    // put on it.
    post->setUpdateTable("Posts");
    post->open();

    context.connection_ = connection.get();
    context.runner_ = runner.get();
    context.texts_ = texts.get();
    context.messages_ = messages.get();
    context.tree_ = tree.get();
    context.post_ = post.get();
    context.guard(*post);
    // Makes object 1 the tree's current row.
    selectObject(1);

    window = std::make_unique<QWidget>();
    auto* l = new QVBoxLayout(window.get());
    page = new QWidget(window.get());
    // The page carries the works sheet's name, for code that finds pages by name.
    page->setObjectName(QStringLiteral("TabSheetWork"));
    l->addWidget(page);
    window->resize(1000, 700);
}

// Replaces the page under the same name, so a second sheet can be built on an empty page after the
// first sheet's widgets are deleted with the old page.
void FrameFixture::freshPage() {
    const QString name = page->objectName();
    delete page;
    page = new QWidget(window.get());
    page->setObjectName(name);
    window->layout()->addWidget(page);
}

void FrameFixture::TearDown() {
    // The window and its widgets go first, then the datasets they were set up over, then the
    // message sink.
    window.reset();
    post.reset();
    tree.reset();
    app::Messages::setSink(oldSink);
}

std::int64_t FrameFixture::addWork(int objectId, const std::string& name, const std::string& unit) {
    connection->execute(
        "insert into Posts (Name_Post, Unit, ICurrency, NDate, Active, Commited) values (:N, "
        ":U, 2, #1/15/2020#, true, true);",
        {{"N", jet::Value::text(name)}, {"U", jet::Value::text(unit)}});
    // The posting just inserted is taken to be the one with the largest ID_Post. The work key is
    // read back the same way.
    const std::int64_t p = scalar("select max(ID_Post) from Posts;");
    connection->execute("insert into Works (IObject, IPost, PersonAmountH) values (:O, :P, 3);",
                        {{"O", jet::Value::integer(objectId)}, {"P", jet::Value::integer(p)}});
    return scalar("select max(ID_Work) from Works;");
}

// Each assignment gets a new posting of its own, linked to the work through PersonWork. The return
// value is the posting's key, not the PersonWork key.
std::int64_t FrameFixture::addAssignment(std::int64_t workId, const std::string& name) {
    connection->execute("insert into Posts (Name_Post, ICurrency) values (:N, 2);",
                        {{"N", jet::Value::text(name)}});
    const std::int64_t p = scalar("select max(ID_Post) from Posts;");
    connection->execute("insert into PersonWork (IWork, IPost) values (:W, :P);",
                        {{"W", jet::Value::integer(workId)}, {"P", jet::Value::integer(p)}});
    return p;
}

std::int64_t FrameFixture::scalar(const std::string& sql, const jet::Params& params) {
    const jet::Value v = connection->scalar(sql, params);
    // A null result, such as max over an empty table, reads as 0.
    return v.isNull() ? 0 : v.toInt();
}

// Each row becomes one string with its columns joined by '|' and nulls written as '~'. For
// example, a row (3, null) gives "3|~".
std::vector<std::string> FrameFixture::rows(const std::string& sql, const jet::Params& params) {
    std::vector<std::string> out;
    const jet::Result r = connection->query(sql, params);
    for (const auto& row : r.rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                line += '|';
            line += row[i].isNull() ? std::string("~") : row[i].toText();
        }
        out.push_back(line);
    }
    return out;
}

void FrameFixture::selectObject(int id) {
    tree->locate("ID", jet::Value::integer(id));
}

}  // namespace frametest
