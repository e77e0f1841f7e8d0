// marvolin3-cli expenses DB OBJECT [--bases XXXX] [--lang FILE]: the object's expenses
// as the expenses sheet shows them, a line "name<TAB>value" for WorkSum, SupplySum,
// CommonSum and each group's percentage and amount; --bases gives each group's base
// (W works, S supplies, A all), WWWW when not given.
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/ObjectArgs.h"
#include "cli/OnDatabase.h"
#include "data/ZarnADODataSet.h"
#include "db/IniTexts.h"
#include "jet/Connection.h"
#include "summary/Expenses.h"

namespace cli {

int runExpenses(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("expenses");
    std::vector<std::string> rest;
    std::string letters = "WWWW";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--bases") {
            if (i + 1 >= args.size())
                return usageError(io, self);
            letters = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    const ArgsWithLanguage a = splitLanguageOption(rest);
    if (!a.ok || a.positional.size() != 2)
        return usageError(io, self);
    std::int64_t object = 0;
    if (!parseWhole(a.positional[1], object))
        return fail(io, "not an object number: " + a.positional[1]);
    const auto bases = summary::parseExpenseBases(letters);
    if (!bases)
        return fail(io, "the bases are four letters W, S or A: " + letters);
    db::IniTexts texts;
    if (!loadLanguage(a, io, texts))
        return 1;
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        if (!objectExists(connection, object))
            return fail(io, "no object " + a.positional[1]);
        data::TZarnADODataSet ds;
        ds.setConnection(&connection);
        ds.setCommandText(summary::expensesStatement(*bases));
        ds.setParam("ID_Object", jet::Value::integer(object));
        ds.setFloatDisplayFormat(QStringLiteral("0.##"));
        ds.open();
        std::vector<std::string> names{"WorkSum", "SupplySum", "CommonSum"};
        for (const summary::ExpenseGroup& g : summary::kExpenseGroups) {
            names.push_back(std::string(g.field) + "PC");
            names.push_back(g.field);
        }
        for (const std::string& n : names) {
            const QString value = ds.isEmpty() ? QString() : ds.field(n).displayText();
            io.out << n << '\t' << value.toStdString() << '\n';
        }
        return 0;
    });
}

}  // namespace cli
