/*
 * Helpers that seed materials, supplies and consumptions through the fixture's connection and read
 * results back for the sheet tests. Each seeding helper returns the new row's key, read back as
 * the largest key in its table, so it assumes keys grow with each insert. A supply or consumption
 * is always written as a posting first and then the row that points at it through IPost. TearDown
 * unhooks the posting dataset from the sheet's view and drops the sheet before the base fixture
 * tears down the rest.
 */
#include "StockFixture.h"

#include <QApplication>
#include <QTest>

#include "app/Sheet.h"

namespace frametest {

// The order matters: the posting dataset loses its master and the active sheet pointer is cleared
// before the sheet, which owns the view they point at, is destroyed.
void StockFixture::TearDown() {
    if (post)
        post->setMaster(nullptr);
    context.active = nullptr;
    sheet.reset();
    FrameFixture::TearDown();
}

// An empty mark or rate is stored as NULL rather than as an empty text, which is what the sheets
// later see as no mark or no consumption.
std::int64_t StockFixture::material(const std::string& name, const std::string& mark,
                                    const std::string& rate) {
    connection->execute(
        "insert into Materials (Name_Material, Mark_Material, Consumption) values (:N, :M, :R);",
        {{"N", jet::Value::text(name)},
         {"M", mark.empty() ? jet::Value::null() : jet::Value::text(mark)},
         {"R", rate.empty() ? jet::Value::null() : jet::Value::text(rate)}});
    return scalar("select max(ID_Material) from Materials;");
}

namespace {

// Shared body of supply and consume; `table` and `key` are spliced into the SQL text, so callers
// pass only fixed names. The posting gets currency 2, a fixed date and Commited true, with the
// name, amount, unit and Active flag from the caller.
std::int64_t record(FrameFixture& f, jet::Connection& c, const char* table, const char* key,
                    int object, std::int64_t mat, double amount, const std::string& unit,
                    bool active, const std::string& name) {
    c.execute(
        "insert into Posts (Name_Post, Amount, Unit, ICurrency, NDate, Active, Commited) values "
        "(:N, :A, :U, 2, #1/15/2020#, :Act, true);",
        {{"N", jet::Value::text(name)},
         {"A", jet::Value::real(amount)},
         {"U", jet::Value::text(unit)},
         {"Act", jet::Value::boolean(active)}});
    // The posting's key is read back as the largest ID_Post so that the supply or consumption row
    // can point at it.
    const std::int64_t p = c.scalar("select max(ID_Post) from Posts;").toInt();
    c.execute(
        std::string("insert into ") + table + " (IObject, IMaterial, IPost) values (:O, :M, :P);",
        {{"O", jet::Value::integer(object)},
         {"M", jet::Value::integer(mat)},
         {"P", jet::Value::integer(p)}});
    (void)f;
    // For example supply(1, m, 10, "кг") returns max(ID_Supply), the row just inserted.
    return c.scalar(std::string("select max(") + key + ") from " + table + ";").toInt();
}

}  // namespace

std::int64_t StockFixture::supply(int object, std::int64_t mat, double amount,
                                  const std::string& unit, bool active, const std::string& name) {
    return record(*this, *connection, "Supply", "ID_Supply", object, mat, amount, unit, active,
                  name);
}

std::int64_t StockFixture::consume(int object, std::int64_t mat, double amount,
                                   const std::string& unit, bool active, const std::string& name) {
    return record(*this, *connection, "RasMat", "ID_RasMat", object, mat, amount, unit, active,
                  name);
}

// The table name is spliced into the query, so only fixed table names are passed.
std::int64_t StockFixture::count(const std::string& table) {
    return scalar("select count(*) from " + table + ";");
}

std::string StockFixture::postName(const std::string& view, const std::string& key,
                                   std::int64_t id) {
    const auto r = rows("select Name_Post from " + view + " where " + key + " = :K;",
                        {{"K", jet::Value::integer(id)}});
    return r.empty() ? std::string("<none>") : r[0];
}

// The window is made active both through QApplication and on itself, then waited for; the wait's
// result is ignored, so a window that never becomes active does not fail the test here.
void StockFixture::showActive() {
    window->show();
    QApplication::setActiveWindow(window.get());
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get());
}

}  // namespace frametest
