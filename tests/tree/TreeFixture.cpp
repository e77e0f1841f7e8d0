/*
 * Gives each tree test its own database and widgets. SetUp creates the supplied database in a
 * temporary directory, loads the language file, upgrades the schema under that language's name,
 * then builds the dataset, the tree view and the ObjectTree handler that joins them. The handler
 * reads the role through a hook that returns the fixture's role field, so tests can change the
 * role after SetUp. The helpers seed ObjectTree, add works and defects, and read results back as
 * text; TearDown destroys objects in the reverse order of their use.
 */
#include "TreeFixture.h"

#include "db/Supplied.h"
#include "db/Upgrade.h"

namespace treetest {

void TreeFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("Marvolin3.mdb").toStdString();
    db::createSuppliedDatabase(path);
    connection = jet::Connection::open(path);
    // The texts must be loaded first, because the upgrade context takes their language name.
    ASSERT_TRUE(texts.load(QStringLiteral(TREE_TEST_LANG_FILE)));
    runner = std::make_unique<db::SqlRunner>(*connection);
    db::UpgradeContext context;
    context.languageName = texts.languageName();
    db::checkVersionAndUpgrade(*runner, texts, context);

    ds = std::make_unique<data::TZarnADODataSet>();
    tree::ObjectTree::configureDataset(*ds, connection.get());
    tree = std::make_unique<tree::TmsDBTreeView>();
    // The handler keeps references to the runner, texts, messages, dataset and tree, so all of
    // them must outlive it.
    handler = std::make_unique<tree::ObjectTree>(*runner, texts, messages, *ds, *tree);
    handler->hooks.currentRole = [this] { return role; };
}

// The handler goes first, since it refers to the dataset, tree and runner; the connection is
// closed last.
void TreeFixture::TearDown() {
    handler.reset();
    tree.reset();
    ds.reset();
    runner.reset();
    connection.reset();
}

void TreeFixture::setRows(const std::vector<Row>& rows) {
    // The existing rows are removed first, so the tree holds only the given rows, with their
    // explicit IDs.
    connection->execute("delete from ObjectTree;");
    for (const Row& r : rows) {
        connection->execute(
            "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (:ID, :O, :T, :S, "
            ":Title);",
            {{"ID", jet::Value::integer(r.id)},
             {"O", jet::Value::integer(r.owner)},
             {"T", jet::Value::integer(r.type)},
             {"S", jet::Value::integer(r.state)},
             {"Title", jet::Value::text(r.title)}});
    }
}

void TreeFixture::start() {
    // The dataset is opened before the handler starts, so the handler can read the rows at once.
    ds->open();
    handler->start();
}

// Each row becomes one string with its columns joined by '|' and nulls written as '~', e.g.
// "10|Дома".
std::vector<std::string> TreeFixture::rows(const std::string& sql, const jet::Params& params) {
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

std::int64_t TreeFixture::scalar(const std::string& sql) {
    return connection->scalar(sql).toInt();
}

std::string TreeFixture::pathOf(int id) {
    const jet::Value v = connection->scalar("select Path from ObjectTree where ID = :ID;",
                                            {{"ID", jet::Value::integer(id)}});
    // A null path is returned as "~", the same marker rows() uses.
    return v.isNull() ? std::string("~") : v.toText();
}

QStringList TreeFixture::childTitles(tree::TmsTreeNode* n) const {
    QStringList out;
    // A null node gives an empty list.
    for (int i = 0; n && i < n->childCount(); ++i)
        out << n->child(i)->text(0);
    return out;
}

std::int64_t TreeFixture::addWork(int objectId, const std::string& name) {
    connection->execute("insert into Posts (Name_Post, ICurrency) values (:N, 2);",
                        {{"N", jet::Value::text(name)}});
    const std::int64_t post = connection->scalar("select max(ID_Post) from Posts;").toInt();
    connection->execute("insert into Works (IObject, IPost) values (:O, :P);",
                        {{"O", jet::Value::integer(objectId)}, {"P", jet::Value::integer(post)}});
    // Returns the posting's key, not the key of the work row.
    return post;
}

void TreeFixture::addDefect(int objectId, const std::string& name) {
    connection->execute("insert into Defects (IObject, Name_Defect) values (:O, :N);",
                        {{"O", jet::Value::integer(objectId)}, {"N", jet::Value::text(name)}});
}

}  // namespace treetest
