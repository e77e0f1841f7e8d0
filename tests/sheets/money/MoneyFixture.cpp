/*
 * Builds the money-sheet fixture on top of the frame fixture. It adds a vertical layout on the
 * page, registers a persons sheet under "TabSheetPersonObject" and gives helpers that write rows
 * straight through the connection. Each helper inserts the posting first and reads its key back
 * with max(ID). It then inserts the owning row pointing at that posting and returns the new row's
 * key, again by max. This relies on keys growing with each insert. Sheets live in made_, which
 * TearDown empties before the frame fixture tears down.
 */
#include "MoneyFixture.h"

namespace moneytest {

// The base setup runs before anything here touches page, context or window.
void MoneyFixture::SetUp() {
    FrameFixture::SetUp();
    layout = new QVBoxLayout(page);
    auto* p = new QWidget(page);
    // The page gets the same name as the key under which the sheet is put into context.sheets
    // below.
    p->setObjectName("TabSheetPersonObject");
    layout->addWidget(p);
    auto sheet = std::make_unique<PersonsSheet>(context, p);
    // persons is a raw pointer; the sheet itself moves into made_, so the pointer stays valid
    // until TearDown clears made_.
    persons = sheet.get();
    context.sheets["TabSheetPersonObject"] = persons;
    made_.push_back(std::move(sheet));
    window->show();
}

void MoneyFixture::TearDown() {
    // Drops the context's pointer to the active sheet before the sheets it may point at are
    // destroyed.
    context.active = nullptr;
    // The sheets go before their pages.
    made_.clear();
    FrameFixture::TearDown();
}

void MoneyFixture::show(app::Sheet* sheet) {
    context.showSheet(sheet);
    // The window makes the shown sheet's view the posting's master.
    post->setMaster(sheet->view());
}

// Writes three rows: a register entry with the name, a committed, active 'rate' posting in
// currency 2, and the Persons row that joins object, entry and posting.
std::int64_t MoneyFixture::addPerson(int objectId, const std::string& fio) {
    connection->execute("insert into PersonList (FIO) values (:F);",
                        {{"F", jet::Value::text(fio)}});
    const std::int64_t list = scalar("select max(ID_PersonList) from PersonList;");
    connection->execute(
        "insert into Posts (Name_Post, ICurrency, Active, Commited) values "
        "('rate', 2, true, true);");
    const std::int64_t p = scalar("select max(ID_Post) from Posts;");
    connection->execute("insert into Persons (IObject, IPersonList, IPost) values (:O, :L, :P);",
                        {{"O", jet::Value::integer(objectId)},
                         {"L", jet::Value::integer(list)},
                         {"P", jet::Value::integer(p)}});
    return scalar("select max(ID_Person) from Persons;");
}

// The posting gets a fixed date and the comment 'note', which the copy test reads back; active
// defaults to true, and inactive postings are used to check what sums leave out.
std::int64_t MoneyFixture::addPay(int objectId, std::int64_t person, double summa, int currency,
                                  bool incoming, bool active) {
    connection->execute(
        "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited, NDate, Comments) "
        "values ('pay', :S, :C, :A, true, #3/1/2024#, 'note');",
        {{"S", jet::Value::real(summa)},
         {"C", jet::Value::integer(currency)},
         {"A", jet::Value::boolean(active)}});
    const std::int64_t p = scalar("select max(ID_Post) from Posts;");
    connection->execute(
        "insert into Pays (IObject, IPerson, IPost, Incoming) values (:O, :R, :P, :I);",
        {{"O", jet::Value::integer(objectId)},
         {"R", jet::Value::integer(person)},
         {"P", jet::Value::integer(p)},
         {"I", jet::Value::boolean(incoming)}});
    return scalar("select max(ID_Pay) from Pays;");
}

// Summa is stored as amount * cost, so 10 at 5 gives 50; Plan 12, Required 14, Discount 3 and
// MarkUp 7 are fixed, and the tests expect those four numbers back on assignments.
std::int64_t MoneyFixture::addPricedWork(int objectId, const std::string& name, double amount,
                                         const std::string& unit, double cost, int currency) {
    connection->execute(
        "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, Plan, Required, "
        "Discount, MarkUp, Active, Commited) values (:N, :A, :U, :C, :S, :K, 12, 14, 3, 7, "
        "true, true);",
        {{"N", jet::Value::text(name)},
         {"A", jet::Value::real(amount)},
         {"U", jet::Value::text(unit)},
         {"C", jet::Value::real(cost)},
         {"S", jet::Value::real(amount * cost)},
         {"K", jet::Value::integer(currency)}});
    const std::int64_t p = scalar("select max(ID_Post) from Posts;");
    connection->execute("insert into Works (IObject, IPost) values (:O, :P);",
                        {{"O", jet::Value::integer(objectId)}, {"P", jet::Value::integer(p)}});
    return scalar("select max(ID_Work) from Works;");
}

}  // namespace moneytest
