// marvolin3-cli group DB VIEW FIELD[,FIELD...] [--object ID]: the group tree of a
// sheet's view, one line per node, depth first.
#include <QStringList>
#include <ostream>

#include "browse/core/GroupTree.h"
#include "browse/core/StatementParts.h"
#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/OnDatabase.h"
#include "cli/ViewArgs.h"

namespace cli {

namespace {

// Prints depth first. Each node is indented two spaces per level and labelled with its level's
// field, then its filter text and row count, then its children. fields.at throws if a node's level
// has no field.
void printNodes(std::ostream& out, const std::vector<browse::GroupNode>& nodes,
                const QStringList& fields) {
    for (const browse::GroupNode& n : nodes) {
        out << std::string(std::size_t(2 * n.level), ' ') << fields.at(n.level).toStdString()
            << '\t' << browse::groupNodeFilter(n.value).toStdString() << '\t' << n.count << '\n';
        printNodes(out, n.children, fields);
    }
}

}  // namespace

int runGroup(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("group");
    const ViewArgs a = splitViewArgs(args);
    if (!a.ok || a.positional.size() != 3)
        return usageError(io, self);
    // Empty pieces, as in "A,,B" or a trailing comma, are dropped; if none is left, it is a usage
    // error.
    const QStringList fields =
        QString::fromStdString(a.positional[2]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fields.isEmpty())
        return usageError(io, self);
    // Every field must pass plainName before the database is opened.
    for (const QString& f : fields) {
        if (!plainName(f.toStdString()))
            return fail(io, "not a column name: " + f.toStdString());
    }
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        // schemaName gives the name of the matching view or table found in the file, or an empty
        // string when there is none.
        const std::string view = schemaName(connection, a.positional[1]);
        if (view.empty())
            return fail(io, "no view or table " + a.positional[1]);
        const QString name = QString::fromStdString(view);
        // With --object, the sheet's statement is used and parseStatement filters on ID_Object
        // with that value. Without it, every row is grouped under the condition 1=1.
        const QString statement = a.object ? browse::sheetStatement(name, true)
                                           : browse::showAllStatement(name, QStringLiteral("1=1"));
        const browse::StatementParts parts =
            browse::parseStatement(statement, a.object.has_value(), QStringLiteral("ID_Object"),
                                   a.object ? QString::number(*a.object) : QString());
        printNodes(io.out,
                   browse::readGroupTree(connection, parts.viewName, fields, parts.baseCondition),
                   fields);
        return 0;
    });
}

}  // namespace cli
