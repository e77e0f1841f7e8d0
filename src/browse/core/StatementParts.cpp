/*
 * Takes a sheet's SQL statement apart into a view name and a base condition, and builds the
 * statements that re-form a sheet from those parts. parseStatement finds both by plain text search
 * in a lowercased copy and uses the positions it finds on the original text. objectStatement,
 * showAllStatement and sheetStatement append the parts into fixed select forms, ending in ";".
 */
#include "browse/core/StatementParts.h"

namespace browse {

StatementParts parseStatement(const QString& statement, bool hasMaster, const QString& masterField,
                              const QString& masterValue) {
    StatementParts parts;
    const QString lower = statement.toLower();
    // This is the first occurrence of "from" anywhere in the text, matched in lower case.
    const int from = lower.indexOf(QLatin1String("from"));
    if (from < 0) {
        parts.nameFound = false;
    } else {
        // For "select * from WorkView" this lands on the "W".
        int start = from + 5;  // "from" and the character after it
        while (start < statement.size() && statement[start] == QLatin1Char('('))
            ++start;
        // The index is clamped so a "from" at the very end does not search past the text.
        start = std::min<int>(start, int(statement.size()));
        const int blank = statement.indexOf(QLatin1Char(' '), start);
        const int cr = statement.indexOf(QLatin1Char('\r'), start);
        int end = -1;
        if (blank >= 0 && cr >= 0)
            end = std::min(blank, cr);
        else
            end = std::max(blank, cr);
        if (end < 0) {
            const int semi = statement.indexOf(QLatin1Char(';'), start);
            parts.nameFound = semi >= 0;
            end = semi >= 0 ? semi : int(statement.size());
        }
        parts.viewName = statement.mid(start, end - start).trimmed();
    }

    // Without a master the where clause is not read at all.
    if (!hasMaster) {
        parts.baseCondition = QStringLiteral("1=1");
        return parts;
    }
    QString base;
    const int where = lower.indexOf(QLatin1String("where"));
    if (where >= 0) {
        const int begin = where + 5;
        const int semi = statement.indexOf(QLatin1Char(';'), begin);
        // When there is no ";", mid with -1 takes everything to the end.
        base = statement.mid(begin, semi < 0 ? -1 : semi - begin);
    }
    const QString param = QLatin1Char(':') + masterField;
    if (masterField.isEmpty() || !base.contains(param, Qt::CaseInsensitive)) {
        parts.baseCondition = QStringLiteral("1=1");
        return parts;
    }
    // With master field "ID_Object" and value "12", "ID_Object = :ID_Object and 1=1" becomes
    // "ID_Object = 12 and 1=1".
    base.replace(param, masterValue, Qt::CaseInsensitive);
    parts.baseCondition = base;
    return parts;
}

QString objectStatement(const QString& viewName, const QString& baseCondition) {
    return QStringLiteral("select * from ") + viewName +
           QStringLiteral(" where ID_Object=:ID_Object and \r") + baseCondition + QLatin1Char(';');
}

QString showAllStatement(const QString& viewName, const QString& baseCondition) {
    return QStringLiteral("select * from ") + viewName + QStringLiteral(" where \r") +
           baseCondition + QLatin1Char(';');
}

QString sheetStatement(const QString& viewName, bool objectBound) {
    return QStringLiteral("select * from ") + viewName +
           (objectBound ? QStringLiteral("\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;")
                        : QStringLiteral("\r\nwhere\r\n1=1\r\n;"));
}

}  // namespace browse
