/*
 * Builds an ORDER BY list from a grid's sort marks and splices it into an SQL statement in place
 * of its old order clause.
 */
#include "browse/SortExpression.h"

namespace browse {

QString sortExpression(const std::vector<SortMark>& marks) {
    QString out;
    for (const SortMark& m : marks)
        out += m.field + (m.descending ? " DESC , " : ", ");
    // Every field ends in ", ", so this leaves "Name_Post" or "Summa DESC "; an empty list stays
    // empty.
    out.chop(2);
    return out;
}

QString withOrderBy(const QString& statement, const QString& expression) {
    QString sql = statement;
    int order = sql.indexOf(QLatin1String("order"), 0, Qt::CaseInsensitive);
    if (order >= 0) {
        int semicolon = sql.indexOf(';', order);
        sql.remove(order, (semicolon < 0 ? sql.size() : semicolon) - order);
    }
    if (!expression.isEmpty()) {
        int semicolon = sql.indexOf(';');
        QString clause = " order by " + expression;
        if (semicolon < 0)
            sql += clause;
        else
            sql.insert(semicolon, clause);
    }
    return sql;
}

}  // namespace browse
