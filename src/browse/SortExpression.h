#pragma once

#include <QString>
#include <vector>

namespace browse {

// One marked column of a grid, in the order the columns were marked.
struct SortMark {
    QString field;
    bool descending = false;
};

// The client sort order of the marked columns: each field followed by ", " or,
// when descending, by " DESC , ", the last two characters dropped
// ("Name_Post, Summa DESC "). Empty when nothing is marked.
QString sortExpression(const std::vector<SortMark>& marks);

// A query's statement with its order clause replaced: the text from "order"
// (any case) up to the first ";" is removed, and " order by " + expression is put
// before the first ";" when the expression is not empty. A statement without ";"
// takes the clause at its end.
QString withOrderBy(const QString& statement, const QString& expression);

}  // namespace browse
