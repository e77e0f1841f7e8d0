// marvolin3-cli rights DB ROLE: the access code every sheet gets for a role.
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "db/Rights.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace cli {

int runRights(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("rights");
    // This command takes no language option: exactly DB and ROLE.
    if (args.size() != 2)
        return usageError(io, self);
    int role = 0;
    try {
        std::size_t used = 0;
        // The role must be the whole argument and fit an int.
        role = std::stoi(args[1], &used);
        if (used != args[1].size())
            return usageError(io, self);
    } catch (const std::exception&) {
        return usageError(io, self);
    }
    return onDatabase(io, args[0], [&](jet::Connection& connection) {
        db::SqlRunner runner(connection);
        std::vector<int> codes;
        for (const auto& row :
             runner.query("select CodeTarget from Targets order by CodeTarget;", false).rows)
            if (!row[0].isNull())
                codes.push_back(int(row[0].toInt()));
        // The three security sheets are appended after the table's codes whatever their values, so
        // a code already present in Targets appears twice.
        for (int sheet :
             {db::rights::kSecuritySheet, db::rights::kUsersSheet, db::rights::kRolesSheet})
            codes.push_back(sheet);
        io.out << "CodeTarget\tCode\n";
        for (int code : codes)
            io.out << code << '\t' << db::rights::sheetAccessCode(runner, role, code) << '\n';
        return 0;
    });
}

}  // namespace cli
