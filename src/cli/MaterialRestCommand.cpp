// marvolin3-cli material-rest DB OBJECT: the list of the consumption's material box
// for one object (what is left of each material per unit), ordered by material and
// unit.
#include <ostream>

#include "cli/Command.h"
#include "cli/KeyArgument.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/Output.h"
#include "db/Materials.h"
#include "jet/Connection.h"

namespace cli {

int runMaterialRest(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("material-rest");
    if (args.size() != 2)
        return usageError(io, self);
    const auto object = keyArgument(args[1]);
    if (!object)
        return usageError(io, self);
    return onDatabase(io, args[0], [&](jet::Connection& connection) {
        runAndPrint(connection, db::materialRestOrderedStatement(*object), io.out);
        return 0;
    });
}

}  // namespace cli
