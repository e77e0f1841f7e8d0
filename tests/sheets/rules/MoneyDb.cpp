/*
 * Builds one up-to-date database file per test program and gives each MoneyDb its own writable
 * copy, which the helpers then fill through plain SQL on the connection. templateFile creates the
 * supplied database and runs the version upgrade with the English language on its first call; the
 * constructor copies that file into the instance's temporary directory and opens it. addObject,
 * addWork and addPerson insert rows and return new keys by taking the largest key afterwards, so
 * they rely on keys growing with each insert. rows and one turn query results into text for
 * comparison.
 */
#include "MoneyDb.h"

#include <QFile>
#include <stdexcept>

#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"

namespace moneytest {

namespace {

// The database of the current schema, made once per test program.
const QString& templateFile() {
    // Static, so the directory and the template inside it last until the program ends and are
    // shared by every MoneyDb.
    static QTemporaryDir dir;
    // The lambda runs once, on the first call, creating the supplied database and upgrading it
    // before any test copies it.
    static const QString file = [] {
        const QString f = dir.filePath(QStringLiteral("template.mdb"));
        db::createSuppliedDatabase(f.toStdString());
        auto c = jet::Connection::open(f.toStdString());
        db::SqlRunner runner(*c);
        db::KeyTexts texts;
        db::UpgradeContext context;
        context.languageName = QStringLiteral("English");
        db::checkVersionAndUpgrade(runner, texts, context);
        return f;
    }();
    return file;
}

// An empty optional becomes a null parameter, so unset fields are stored as NULL.
jet::Value opt(const std::optional<double>& v) {
    return v ? jet::Value::real(*v) : jet::Value();
}

}  // namespace

MoneyDb::MoneyDb() {
    path = dir_.filePath(QStringLiteral("money.mdb")).toStdString();
    // Each instance copies the template rather than building a database, so tests share no rows; a
    // failed copy throws.
    if (!QFile::copy(templateFile(), QString::fromStdString(path))) {
        throw std::runtime_error("cannot copy the test database");
    }
    // Gives the copy owner read and write permissions before the connection opens it.
    QFile::setPermissions(QString::fromStdString(path),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db = jet::Connection::open(path);
}

std::int64_t MoneyDb::addObject(const std::string& title) {
    db->execute(
        "insert into ObjectTree (OwnerID, Type, State, Title, Path) values (1, 1, 0, :T, :T)",
        {{"T", jet::Value::text(title)}});
    // The new object's key is taken as the largest ID, which holds only while no other insert into
    // ObjectTree runs in between.
    return db->scalar("select max(ID) from ObjectTree").toInt();
}

void MoneyDb::setRates(std::int64_t object, std::optional<double> usd, std::optional<double> eur) {
    db->execute("update ObjectTree set SpecCourseUSD = :U, SpecCourseEURO = :E where ID = :ID",
                {{"U", opt(usd)}, {"E", opt(eur)}, {"ID", jet::Value::integer(object)}});
}

std::int64_t MoneyDb::addWork(std::int64_t object, const Work& w) {
    // The posting is stored active and committed; an unset amount, price, sum, discount or markup,
    // a missing currency or an empty unit is written as NULL.
    db->execute(
        "insert into Posts (Name_Post, Amount, Cost, Summa, ICurrency, Unit, Discount, Markup, "
        "Active, Commited, NDate) values (:N, :A, :C, :S, :I, :U, :D, :M, true, true, "
        "#1/15/2026#)",
        {{"N", jet::Value::text(w.name_)},
         {"A", opt(w.amount_)},
         {"C", opt(w.cost_)},
         {"S", opt(w.summa_)},
         {"I", w.currency_ ? jet::Value::integer(*w.currency_) : jet::Value()},
         {"U", w.unit_.empty() ? jet::Value() : jet::Value::text(w.unit_)},
         {"D", opt(w.discount_)},
         {"M", opt(w.markup_)}});
    const std::int64_t post = db->scalar("select max(ID_Post) from Posts").toInt();
    // The Works row ties the posting to the object; the posting's key, not the work's, is
    // returned.
    db->execute("insert into Works (IObject, IPost) values (:O, :P)",
                {{"O", jet::Value::integer(object)}, {"P", jet::Value::integer(post)}});
    return post;
}

std::int64_t MoneyDb::addPerson(std::int64_t object, const std::string& fio) {
    db->execute("insert into PersonList (IPersonStatus, FIO) values (1, :F)",
                {{"F", jet::Value::text(fio)}});
    const std::int64_t list = db->scalar("select max(ID_PersonList) from PersonList").toInt();
    // The person's posting has an empty name and currency code 4, and is linked through Persons
    // with the register entry and the object.
    db->execute(
        "insert into Posts (Name_Post, ICurrency, Active, Commited) values ('', 4, true, true)");
    const std::int64_t post = db->scalar("select max(ID_Post) from Posts").toInt();
    db->execute("insert into Persons (IPersonList, IObject, IPost) values (:L, :O, :P)",
                {{"L", jet::Value::integer(list)},
                 {"O", jet::Value::integer(object)},
                 {"P", jet::Value::integer(post)}});
    return db->scalar("select max(ID_Person) from Persons").toInt();
}

std::vector<std::string> MoneyDb::rows(const std::string& sql, const jet::Params& params) {
    std::vector<std::string> out;
    const jet::Result r = db->query(sql, params);
    for (const auto& row : r.rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Fields are joined by "|" with no leading separator and NULL shown as "~", so a row
            // of 100, NULL, 2 reads "100|~|2".
            line += (i ? "|" : "") + (row[i].isNull() ? std::string("~") : row[i].toText());
        }
        out.push_back(line);
    }
    return out;
}

std::string MoneyDb::one(const std::string& sql, const jet::Params& params) {
    const auto r = rows(sql, params);
    return r.empty() ? std::string("<none>") : r.front();
}

}  // namespace moneytest
