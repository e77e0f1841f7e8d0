/*
 * Helpers the db tests share. They load a language file from the test language directory, build a
 * database from the supplied script and optionally run the upgrade on it, return query results as
 * text rows, and insert rows while handing back the new key.
 */
#include "TestDb.h"

#include "db/Helpers.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"

namespace testdb {

db::IniTexts language(const std::string& name) {
    db::IniTexts texts;
    texts.load(QStringLiteral(TEST_LANG_DIR "/") + QString::fromStdString(name));
    return texts;
}

// All statements run in one transaction, with the named sections left out.
std::unique_ptr<jet::Connection> fromScript(const std::string& path,
                                            const std::vector<std::string>& skipSections) {
    auto c = jet::Connection::open(path, jet::Connection::OpenMode::ReadWriteCreate);
    c->begin();
    for (const auto& s : db::scriptStatements(db::suppliedScript(), skipSections)) {
        c->execute(s);
    }
    c->commit();
    return c;
}

// The script-built database is upgraded as the program would on its first start, using the
// language file's name.
std::unique_ptr<jet::Connection> current(const std::string& path, const std::string& languageFile) {
    auto c = fromScript(path);
    db::IniTexts texts = language(languageFile);
    db::SqlRunner runner(*c);
    db::UpgradeContext context;
    context.languageName = texts.languageName();
    db::checkVersionAndUpgrade(runner, texts, context);
    return c;
}

// Columns are joined by '|' and nulls are written as "~", so an empty string and a null stay
// apart.
std::vector<std::string> rows(jet::Connection& c, const std::string& sql,
                              const jet::Params& params) {
    std::vector<std::string> out;
    jet::Result r = c.query(sql, params);
    for (const auto& row : r.rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) {
                line += '|';
            }
            line += row[i].isNull() ? std::string("~") : row[i].toText();
        }
        out.push_back(line);
    }
    return out;
}

// Column names and their ":name" placeholders come from the params in order. The key is then read
// as the table's largest value in the key column.
std::int64_t insert(jet::Connection& c, const std::string& table, const std::string& key,
                    const jet::Params& values) {
    std::string names, places;
    for (const auto& [name, value] : values) {
        names += (names.empty() ? "" : ", ") + name;
        places += (places.empty() ? ":" : ", :") + name;
    }
    c.execute("insert into " + table + " (" + names + ") values (" + places + ");", values);
    db::SqlRunner runner(c);
    return db::MaxID(runner, table, key);
}

// Every posting gets the same fixed date and the amounts, currency and flags held in the Posting.
std::int64_t addPost(jet::Connection& c, const Posting& p) {
    return insert(c, "Posts", "ID_Post",
                  {{"Name_Post", jet::Value::text(p.name)},
                   {"Amount", jet::Value::real(p.amount)},
                   {"Unit", jet::Value::text(p.unit)},
                   {"Cost", jet::Value::real(p.cost)},
                   {"Summa", jet::Value::real(p.summa)},
                   {"ICurrency", jet::Value::integer(p.currency)},
                   {"Active", jet::Value::boolean(p.active)},
                   {"Commited", jet::Value::boolean(p.commited)},
                   {"NDate", jet::Value::date(jet::DateTime{2024, 3, 15})}});
}

}  // namespace testdb
