/*
 * Creates a temporary database from the supplied file, upgrades it to the current schema, and adds
 * rows for the report tests. Each helper that makes a posting calls addPost first, then inserts
 * its own row pointing at that posting by key. Every new key is read back as the largest value of
 * its key column. The helpers therefore rely on each insert getting the largest key, and on no
 * other writer using the connection between the insert and the read. Dates go through dateValue,
 * which stores an invalid QDate as null.
 */
#include "ReportDb.h"

#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"

namespace reporttest {

jet::Value dateValue(QDate d) {
    if (!d.isValid())
        return jet::Value();
    jet::DateTime t;
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return jet::Value::date(t);
}

// The database must exist and be open before the upgrade, which brings the supplied schema up to
// the one the report code queries.
ReportDb::ReportDb() {
    path = dir.filePath("r.mdb").toStdString();
    db::createSuppliedDatabase(path);
    db = jet::Connection::open(path);
    db::SqlRunner runner(*db);
    db::KeyTexts texts;
    db::checkVersionAndUpgrade(runner, texts, db::UpgradeContext{});
}

// A null result, which max over an empty table gives, becomes 0.
std::int64_t ReportDb::scalar(const std::string& sql, const jet::Params& params) {
    const jet::Value v = db->scalar(sql, params);
    return v.isNull() ? 0 : v.toInt();
}

// Every object gets the same special courses, 31.5 and 40.25, which the reports show as their
// dollar and euro rates.
void ReportDb::addObject(int id, int owner, const std::string& title, const std::string& p) {
    db->execute(
        "insert into ObjectTree (ID, OwnerID, Type, State, Title, Path, SpecCourseUSD, "
        "SpecCourseEURO) values (:I, :O, 1, 0, :T, :P, 31.5, 40.25);",
        {{"I", jet::Value::integer(id)},
         {"O", jet::Value::integer(owner)},
         {"T", jet::Value::text(title)},
         {"P", jet::Value::text(p)}});
}

// Cost is derived as summa over amount, so 100 over 2 gives 50, and an amount of 0 gives cost 0
// instead of a division by zero. Every posting is stored as committed.
std::int64_t ReportDb::addPost(const Posting& p) {
    db->execute(
        "insert into Posts (Name_Post, Unit, ICurrency, Amount, Cost, Summa, Active, Commited, "
        "NDate) values (:N, :U, :C, :A, :Co, :S, :Act, true, :D);",
        {{"N", jet::Value::text(p.name)},
         {"U", jet::Value::text(p.unit)},
         {"C", jet::Value::integer(p.currency)},
         {"A", jet::Value::real(p.amount)},
         {"Co", jet::Value::real(p.amount != 0 ? p.summa / p.amount : 0)},
         {"S", jet::Value::real(p.summa)},
         {"Act", jet::Value::boolean(p.active)},
         {"D", dateValue(p.date)}});
    return scalar("select max(ID_Post) from Posts;");
}

std::int64_t ReportDb::addWork(int object, const Posting& p) {
    const std::int64_t post = addPost(p);
    db->execute("insert into Works (IObject, IPost) values (:O, :P);",
                {{"O", jet::Value::integer(object)}, {"P", jet::Value::integer(post)}});
    return scalar("select max(ID_Work) from Works;");
}

// A person takes three rows: a list entry with status 1, an inactive rate posting, and the Persons
// row that joins them to the object. The key of the Persons row is returned.
std::int64_t ReportDb::addPerson(int object, const std::string& fio) {
    db->execute("insert into PersonList (IPersonStatus, FIO) values (1, :F);",
                {{"F", jet::Value::text(fio)}});
    const std::int64_t list = scalar("select max(ID_PersonList) from PersonList;");
    Posting rate;
    rate.name = "Ставка";
    rate.active = false;  // the rate posting stays out of the personnel section
    const std::int64_t post = addPost(rate);
    db->execute("insert into Persons (IPersonList, IObject, IPost) values (:L, :O, :P);",
                {{"L", jet::Value::integer(list)},
                 {"O", jet::Value::integer(object)},
                 {"P", jet::Value::integer(post)}});
    return scalar("select max(ID_Person) from Persons;");
}

std::int64_t ReportDb::addAssignment(std::int64_t work, std::int64_t person, const Posting& p) {
    const std::int64_t post = addPost(p);
    db->execute("insert into PersonWork (IWork, IPerson, IPost) values (:W, :E, :P);",
                {{"W", jet::Value::integer(work)},
                 {"E", jet::Value::integer(person)},
                 {"P", jet::Value::integer(post)}});
    return scalar("select max(ID_PersonWork) from PersonWork;");
}

std::int64_t ReportDb::addSupply(int object, const std::string& material, const Posting& p) {
    db->execute("insert into Materials (Name_Material) values (:N);",
                {{"N", jet::Value::text(material)}});
    const std::int64_t m = scalar("select max(ID_Material) from Materials;");
    const std::int64_t post = addPost(p);
    db->execute("insert into Supply (IObject, IMaterial, IPost) values (:O, :M, :P);",
                {{"O", jet::Value::integer(object)},
                 {"M", jet::Value::integer(m)},
                 {"P", jet::Value::integer(post)}});
    return scalar("select max(ID_Supply) from Supply;");
}

// A person of 0 is stored as null, as for the incoming payments that belong to no one.
std::int64_t ReportDb::addPay(int object, std::int64_t person, const Posting& p, bool incoming) {
    const std::int64_t post = addPost(p);
    db->execute("insert into Pays (IObject, IPerson, IPost, Incoming) values (:O, :E, :P, :I);",
                {{"O", jet::Value::integer(object)},
                 {"E", person ? jet::Value::integer(person) : jet::Value()},
                 {"P", jet::Value::integer(post)},
                 {"I", jet::Value::boolean(incoming)}});
    return scalar("select max(ID_Pay) from Pays;");
}

void ReportDb::addTabelDay(std::int64_t person, QDate day, double hours) {
    db->execute("insert into Tabel (IPerson, NDate, Hours) values (:P, :D, :H);",
                {{"P", jet::Value::integer(person)},
                 {"D", dateValue(day)},
                 {"H", jet::Value::real(hours)}});
}

void ReportDb::addDefect(int object, const std::string& name, QDate day) {
    db->execute(
        "insert into Defects (IObject, NDate, Name_Defect) values (:O, :D, :N);",
        {{"O", jet::Value::integer(object)}, {"D", dateValue(day)}, {"N", jet::Value::text(name)}});
}

std::int64_t ReportDb::addExplication(int object, const std::string& name, const Posting& p) {
    const std::int64_t post = addPost(p);
    db->execute(
        "insert into Explication (IObject, IPost, Name_ExplicElem, Kind_ExplicElem) values (:O, "
        ":P, :N, \"Комната\");",
        {{"O", jet::Value::integer(object)},
         {"P", jet::Value::integer(post)},
         {"N", jet::Value::text(name)}});
    return scalar("select max(ID_ExplicElem) from Explication;");
}

// Each call inserts a new parameter and a new dimension even for a name used before, so two
// elements never share a parameter key.
void ReportDb::addParameter(std::int64_t element, const std::string& parameter,
                            const std::string& dimension, double value) {
    db->execute("insert into [Parameters] (Name_Parameter) values (:N);",
                {{"N", jet::Value::text(parameter)}});
    const std::int64_t par = scalar("select max(ID_Parameter) from [Parameters];");
    db->execute("insert into Dimentions (Name_Dimention, IParameter) values (:N, :P);",
                {{"N", jet::Value::text(dimension)}, {"P", jet::Value::integer(par)}});
    const std::int64_t dim = scalar("select max(ID_Dimention) from Dimentions;");
    db->execute(
        "insert into ExplicParams (IExplicElem, IParameter, IDimention, Value_ExplicParam) "
        "values (:E, :P, :D, :V);",
        {{"E", jet::Value::integer(element)},
         {"P", jet::Value::integer(par)},
         {"D", jet::Value::integer(dim)},
         {"V", jet::Value::real(value)}});
}

}  // namespace reporttest
