#pragma once

#include <QString>

namespace browse {

// The parts of a sheet's statement ("select * from WorkView\r\nwhere ID_Object =
// :ID_Object and\r\n1=1\r\n;") that grouping, filters and the show-all switch build on.
struct StatementParts {
    QString viewName;       // "WorkView"
    QString baseCondition;  // what the rows are restricted to, the master's value put in
    bool nameFound = true;  // false: "Table name not defined." is to be shown
};

// Takes a statement apart. The view name follows "from" and one character (any "("
// there skipped) up to the first blank or line break; without either it ends at the
// first ";" or the end of the text (the name is then not found when there is no ";"
// either). The base condition is the text after the first "where" up to the first
// ";"; with a master, every ":" + masterField in it becomes masterValue, and a
// condition without that parameter becomes "1=1"; without a master it is "1=1".
StatementParts parseStatement(const QString& statement, bool hasMaster = false,
                              const QString& masterField = QString(),
                              const QString& masterValue = QString());

// The two forms of a sheet's statement on its base condition: bound to the current
// object, and over every object (the show-all switch).
QString objectStatement(const QString& viewName, const QString& baseCondition);
QString showAllStatement(const QString& viewName, const QString& baseCondition);

// The standard statement of a view bound to the object tree, and of one that is not.
QString sheetStatement(const QString& viewName, bool objectBound);

}  // namespace browse
