// marvolin3-cli total DB VIEW FIELD [--object ID]: the per-currency footers of a
// sheet's view (dollar, euro, conventional unit, all currencies).
#include <ostream>

#include "browse/core/StatementParts.h"
#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/ViewArgs.h"
#include "data/Dataset.h"
#include "data/Helpers.h"

namespace cli {

int runTotal(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("total");
    const ViewArgs a = splitViewArgs(args);
    if (!a.ok || a.positional.size() != 3)
        return usageError(io, self);
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        const std::string view = schemaName(connection, a.positional[1]);
        if (view.empty())
            return fail(io, "no view or table " + a.positional[1]);
        const QString name = QString::fromStdString(view);
        data::Dataset rows;
        rows.setConnection(&connection);
        // With --object, the sheet statement is used and ID_Object is bound below; without it, the
        // show-all statement with the condition 1=1 reads every row.
        rows.setCommandText(a.object ? browse::sheetStatement(name, true)
                                     : browse::showAllStatement(name, QStringLiteral("1=1")));
        if (a.object)
            rows.setParam("ID_Object", jet::Value::integer(*a.object));
        rows.open();
        // The field is checked only after open, since the dataset learns its fields from the rows
        // read.
        if (!rows.hasField(a.positional[2]))
            return fail(io, "no field " + a.positional[2] + " in " + view);
        // Each line is the currency number and its sum text, always in the order 2, 3, 4, 0.
        for (int currency : {2, 3, 4, 0}) {
            io.out << currency << '\t'
                   << data::CurrencySumText(rows, a.positional[2], currency).toStdString() << '\n';
        }
        return 0;
    });
}

}  // namespace cli
