#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "jet/Connection.h"

namespace browse {

// The query of level `level` (0-based) of the group tree over the grouping columns
// `fields` of a view: the columns up to that level, the count of the level's column,
// the parent levels matched through parameters named after their columns
// (":g1", ":g0", nearest parent first), the base condition, grouped by the columns
// up to that level.
QString groupQueryText(const QString& viewName, const QStringList& fields, int level,
                       const QString& baseCondition);

// One node of the group tree: a distinct value of its level's column within its
// parent's rows and how many rows carry it.
struct GroupNode {
    int level = 0;   // index of its column in the grouping list
    QVariant value;  // null (invalid QVariant) for a row without a value
    qint64 count = 0;
    std::vector<GroupNode> children;
};

// The whole tree from one grouped query over every grouping column (no query per
// node). The nodes and counts are those the level queries give, siblings in the
// order of their values as the database orders them; a null value groups with the
// other nulls at every level, so a null node has its children too. The database's
// error (a column the view lacks) is thrown as jet::Error.
std::vector<GroupNode> readGroupTree(jet::Connection& connection, const QString& viewName,
                                     const QStringList& fields, const QString& baseCondition,
                                     const jet::Params& params = {});

// Two values that the database's grouping puts into one group (texts without
// regard to case, nulls with nulls).
bool sameGroupValue(const QVariant& a, const QVariant& b);

// The texts a node is shown with.
struct GroupNodeTexts {
    QString nullText;    // TNS_NULL
    QString emptyText;   // TNS_EMPTY
    QString amountText;  // TNS_AMOUNT
};

// "label: value (AMOUNT=count)", with the null and empty texts in place of the value.
QString groupNodeText(const QString& label, const QVariant& value, qint64 count,
                      const GroupNodeTexts& texts);
// The column filter a node sets: "=NULL", "=''" or the value in single quotes with
// any quote inside doubled.
QString groupNodeFilter(const QVariant& value);

// A grouping column's title: its caption, two blanks and "GROUP(position)" (1-based);
// and the caption back from a title that may carry that suffix.
QString groupedTitle(const QString& caption, const QString& groupText, int position);
QString ungroupedTitle(const QString& title, const QString& groupText);

// The grouping list's rules: a field at most once, in the order added.
bool addGroupField(QStringList& fields, const QString& field);
bool removeGroupField(QStringList& fields, const QString& field);

}  // namespace browse
