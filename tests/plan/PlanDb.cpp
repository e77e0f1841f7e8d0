/*
 * Gives each test its own writable copy of a database that is created and upgraded with English
 * texts only once per process. The template is built on first use and copied for every PlanDb. The
 * helpers add an object, read a single value as text and count the rows of a table.
 */
#include "PlanDb.h"

#include <QFile>
#include <stdexcept>

#include "db/Supplied.h"
#include "db/Upgrade.h"

namespace plantest {

namespace {

const QString& templateFile() {
    // The static directory lives until the process ends, so the template stays on disk for every
    // later copy.
    static QTemporaryDir dir;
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

}  // namespace

PlanDb::PlanDb() {
    path = dir_.filePath(QStringLiteral("plan.mdb")).toStdString();
    // The copy fails when the target already exists or cannot be written, and then the constructor
    // throws.
    if (!QFile::copy(templateFile(), QString::fromStdString(path))) {
        throw std::runtime_error("cannot copy the test database");
    }
    // The copy is made readable and writable for its owner before it is opened.
    QFile::setPermissions(QString::fromStdString(path),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db = jet::Connection::open(path);
    runner = std::make_unique<db::SqlRunner>(*db);
}

int PlanDb::addObject(const std::string& title) {
    db->execute(
        "insert into ObjectTree (OwnerID, Type, State, Title, Path) values (1, 1, 0, :T, :T)",
        {{"T", jet::Value::text(title)}});
    // The insert returns no id, so the new object's id is read back as the largest one.
    return int(db->scalar("select max(ID) from ObjectTree").toInt());
}

std::string PlanDb::scalar(const std::string& sql, const jet::Params& params) {
    return db->scalar(sql, params).toText();
}

std::int64_t PlanDb::count(const std::string& table, const std::string& where) {
    return db->scalar("select count(*) from " + table + " where " + where).toInt();
}

}  // namespace plantest
