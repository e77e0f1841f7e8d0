// money_screenshot PREFIX: the debts sheet and the assignments sheet over a small
// object, shown as a window and saved as PREFIX-debts.png and PREFIX-assignments.png.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "MoneyContext.h"
#include "app/Sheets.h"
#include "browse/ZarnDBGrid.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"

namespace {

// Replaces the tree with object 1 and empties Works, then adds two person statuses and two people,
// and ties to object 1 their Persons rows, two works, three assignments and five payments. The
// assignments use work numbers 1 and 2 and person numbers 1 and 2 as IWork and IPerson directly,
// and the Persons rows use list numbers 1 and 2.
void fill(jet::Connection& db) {
    const char* const script[] = {
        "delete from ObjectTree",
        "delete from Works",
        "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (1, 0, 2, 0, 'Дом на "
        "Лесной')",
        "insert into PersonStatus (Name_PersonStatus) values ('Каменщик')",
        "insert into PersonStatus (Name_PersonStatus) values ('Штукатур')",
        "insert into PersonList (FIO, IPersonStatus) values ('Иванов Пётр', (select "
        "min(ID_PersonStatus) from PersonStatus))",
        "insert into PersonList (FIO, IPersonStatus) values ('Сидоров Олег', (select "
        "max(ID_PersonStatus) from PersonStatus))",
    };
    for (const char* s : script)
        db.execute(s);
    // Every posting gets the same fixed date; a zero amount or cost is stored as null while Summa
    // is always stored, so posting("Сдельно", 0, "", 0, 0, 2, true, true) writes null Amount and
    // Cost and a Summa of 0. Returns the new posting's ID.
    auto posting = [&db](const std::string& name, double amount, const char* unit, double cost,
                         double summa, int currency, bool active, bool committed) {
        db.execute(
            "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
            "Commited) values (:N, :A, :U, :C, :S, :K, #11/20/2026#, :Ac, :Co)",
            {{"N", jet::Value::text(name)},
             {"A", amount ? jet::Value::real(amount) : jet::Value()},
             {"U", jet::Value::text(unit)},
             {"C", cost ? jet::Value::real(cost) : jet::Value()},
             {"S", jet::Value::real(summa)},
             {"K", jet::Value::integer(currency)},
             {"Ac", jet::Value::boolean(active)},
             {"Co", jet::Value::boolean(committed)}});
        return db.lastInsertId();
    };
    // Each of the two people is tied to the object through a posting of their own in currency 2.
    for (int list : {1, 2})
        db.execute("insert into Persons (IObject, IPersonList, IPost) values (1, :L, :P)",
                   {{"L", jet::Value::integer(list)},
                    {"P", jet::Value::integer(posting("Сдельно", 0, "", 0, 0, 2, true, true))}});
    // The two works cost the same: 120 × 15 = 1800 and 300 × 6 = 1800, in currencies 2 and 3.
    const std::int64_t wall =
        posting("Кладка стен \"под расшивку\"", 120, "м2", 15, 1800, 2, true, true);
    db.execute("insert into Works (IObject, IPost) values (1, :P)",
               {{"P", jet::Value::integer(wall)}});
    const std::int64_t plaster = posting("Штукатурка", 300, "м2", 6, 1800, 3, true, true);
    db.execute("insert into Works (IObject, IPost) values (1, :P)",
               {{"P", jet::Value::integer(plaster)}});
    struct Given {
        int work;
        int person;
        double amount;
        const char* unit;
        double cost;
        int currency;
        bool committed;
        const char* extra;
    };
    // Summa is amount × cost: 80 × 10 = 800, 40 × 10 = 400 and 150 × 4 = 600. The second
    // assignment is left uncommitted, and work 1 takes the wall's name while any other takes the
    // plaster's.
    for (const Given& g : {Given{1, 1, 80, "м2", 10, 2, true, "первый этаж"},
                           Given{1, 1, 40, "м2", 10, 2, false, "второй этаж, фронтон"},
                           Given{2, 2, 150, "м2", 4, 3, true, ""}}) {
        const std::int64_t p =
            posting(g.work == 1 ? "Кладка стен \"под расшивку\"" : "Штукатурка", g.amount, g.unit,
                    g.cost, g.amount * g.cost, g.currency, true, g.committed);
        db.execute(
            "insert into PersonWork (IWork, IPerson, IPost, Name_PersonWork) values (:W, :R, "
            ":P, :E)",
            {{"W", jet::Value::integer(g.work)},
             {"R", jet::Value::integer(g.person)},
             {"P", jet::Value::integer(p)},
             {"E", jet::Value::text(g.extra)}});
    }
    struct Money {
        int person;
        double summa;
        int currency;
        bool incoming;
        bool active;
        const char* name;
    };
    // Five payments in three currencies, with one inactive and one incoming, all committed.
    for (const Money& m :
         {Money{1, 300, 2, false, true, "Аванс"}, Money{1, 250, 2, false, true, "Расчёт за май"},
          Money{2, 400, 3, false, true, "Аванс"},
          Money{2, 50, 3, false, false, "Отменённая выплата"},
          Money{2, 120, 4, true, true, "Возврат за инструмент"}}) {
        const std::int64_t p = posting(m.name, 0, "", 0, m.summa, m.currency, m.active, true);
        db.execute("insert into Pays (IObject, IPerson, IPost, Incoming) values (1, :R, :P, :I)",
                   {{"R", jet::Value::integer(m.person)},
                    {"P", jet::Value::integer(p)},
                    {"I", jet::Value::boolean(m.incoming)}});
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // QApplication is made before the argument check, so even the usage error runs with it in
    // place.
    if (argc != 2) {
        std::fprintf(stderr, "usage: money_screenshot PREFIX\n");
        return 1;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    // The database lives in a temporary directory that goes away when main returns.
    QTemporaryDir dir;
    moneybench::MoneyContext context;
    context.loadTexts(QStringLiteral(MONEY_BENCH_LANG_FILE));
    const std::string path = dir.filePath("Marvolin3.mdb").toStdString();
    db::createSuppliedDatabase(path);
    context.db = jet::Connection::open(path);
    // Set here so that openDatasets keeps this runner.
    context.sql = std::make_unique<db::SqlRunner>(*context.db);
    db::UpgradeContext upgrade;
    upgrade.languageName = context.text->languageName();
    // The version check and upgrade run on the new database before fill writes its rows.
    db::checkVersionAndUpgrade(*context.sql, *context.text, upgrade);
    fill(*context.db);
    // The datasets open after fill, so both see its rows; selectObject then puts the tree on the
    // filled object.
    context.openDatasets();
    context.selectObject(1);

    int failures = 0;
    // Each pair is the sheet's name, used both to look up its registration and as the page's
    // object name, and the suffix of its picture.
    for (const auto& [name, file] :
         {std::pair{"TabSheetDebt", "debts"}, std::pair{"TabSheetPersonWork", "assignments"}}) {
        QWidget window;
        window.setWindowTitle(
            context.text->text(QString::fromLatin1(app::sheetInfo(name)->captionKey)));
        auto* l = new QVBoxLayout(&window);
        auto* page = new QWidget(&window);
        page->setObjectName(QString::fromLatin1(name));
        l->addWidget(page);
        // The registered factory builds the sheet over this context, with page as its parent
        // widget.
        std::unique_ptr<app::Sheet> sheet = app::sheetInfo(name)->factory(context, page);
        window.resize(1300, 620);
        window.show();
        // Shown after the window, so the sheet becomes current and the posting dataset follows its
        // view.
        context.showSheet(sheet.get());
        sheet->grid()->setFocus();
        // The wait lets the event loop lay out and paint the window before it is grabbed.
        QTest::qWait(300);
        const QString out = prefix + QLatin1Char('-') + QString::fromLatin1(file) + ".png";
        // A picture that cannot be saved is counted, and the loop goes on to the next sheet.
        if (!window.grab().save(out)) {
            std::fprintf(stderr, "cannot write %s\n", out.toLocal8Bit().constData());
            ++failures;
        }
        // The sheet is deactivated and active cleared before the sheet is destroyed, so active
        // never holds a freed sheet.
        context.showSheet(nullptr);
        sheet.reset();
    }
    // The datasets are dropped and the global sink removed while the context and the application
    // still stand.
    context.post.reset();
    context.tree.reset();
    app::Messages::setSink(nullptr);
    // Exits with 1 when any picture was not written.
    return failures ? 1 : 0;
}
