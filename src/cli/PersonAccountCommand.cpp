// marvolin3-cli person-account DB FIO: a person's account lines on every
// object, as the debts button and the sum lookup list them, with the footer per
// currency.
#include <ostream>

#include <QFileInfo>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/MoneyTable.h"
#include "cli/OnDatabase.h"
#include "data/Dataset.h"
#include "sheets/rules/Debts.h"

namespace cli {

int runPersonAccount(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("person-account");
    const ArgsWithLanguage a = splitLanguageOption(args);
    if (!a.ok || a.langGiven || a.positional.size() != 2) {
        return usageError(io, self);
    }
    const std::string& path = a.positional[0];
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        return fail(io, "no database file " + path);
    }
    return onDatabase(io, path, [&](jet::Connection& connection) {
        data::Dataset view;
        view.setConnection(&connection);
        // The dialog's statement, its rows in posting order.
        std::string statement = sheets::kPersonAccountStatement;
        statement.insert(statement.size() - 1, " order by ID_Post");
        view.setCommandText(statement);
        view.setParam("FIO", jet::Value::text(a.positional[1]));
        view.open();
        printRows(view, {"Name_Post", "FIO", "Summa", "Name_Currency", "Category", "Commited"},
                  io.out);
        printFooter(view, io.out);
        return 0;
    });
}

}  // namespace cli
