/*
 * Groups a view's rows into a tree by an ordered list of columns, and makes the texts, filters and
 * titles used for its nodes and grouping columns. readGroupTree runs one grouped and ordered query
 * over all grouping columns. It folds each result row into a path of nodes and adds the row's
 * count to every node on that path. sameGroupValue decides whether a row's value continues the
 * last sibling. groupQueryText gives the per-level query instead, with parent values as named
 * parameters. addGroupField and removeGroupField keep the list free of duplicates that differ only
 * in case. groupedTitle and ungroupedTitle add and strip a caption's position suffix.
 */
#include "browse/core/GroupTree.h"

namespace browse {

QString groupQueryText(const QString& viewName, const QStringList& fields, int level,
                       const QString& baseCondition) {
    // level must lie in 0..size-1 for fields.at. With fields A,B,C and level 1, the columns are
    // "A,B".
    const QString columns = fields.mid(0, level + 1).join(QLatin1Char(','));
    const QString& g = fields.at(level);
    // The IIf turns a null into a placeholder, so count also counts rows whose value is null.
    QString s = QStringLiteral("select ") + columns + QStringLiteral(",count(IIf(IsNull(") + g +
                QStringLiteral("), \"<empty>\", ") + g + QStringLiteral(")) from ") + viewName +
                QStringLiteral(" where ");
    // Parents are added nearest first: level 2 over A,B,C adds " B = :B and  A = :A and ".
    for (int k = level - 1; k >= 0; --k)
        s += QLatin1Char(' ') + fields.at(k) + QStringLiteral(" = :") + fields.at(k) +
             QStringLiteral(" and ");
    s += baseCondition + QStringLiteral(" and ");
    // Dropping "and " leaves the base condition followed by one blank before " group by".
    s.chop(4);
    s += QStringLiteral(" group by ") + columns + QLatin1Char(';');
    return s;
}

namespace {

QVariant toVariant(const jet::Value& v) {
    switch (v.type()) {
        case jet::Value::Type::Null:
            return QVariant();
        case jet::Value::Type::Bool:
            return QVariant(v.toBool());
        case jet::Value::Type::Int:
            return QVariant(qlonglong(v.toInt()));
        case jet::Value::Type::Double:
            return QVariant(v.toDouble());
        case jet::Value::Type::Date:
            // Dates are carried as their text, in the same way as text values.
            return QVariant(QString::fromStdString(v.toText()));
        default:
            return QVariant(QString::fromStdString(v.toText()));
    }
}

}  // namespace

bool sameGroupValue(const QVariant& a, const QVariant& b) {
    // A null matches only another null.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // If either side is text, both are compared as text ignoring case, so "Brick" and "brick" fall
    // in one group.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}

std::vector<GroupNode> readGroupTree(jet::Connection& connection, const QString& viewName,
                                     const QStringList& fields, const QString& baseCondition,
                                     const jet::Params& params) {
    std::vector<GroupNode> roots;
    if (fields.isEmpty())
        return roots;
    const QString columns = fields.join(QLatin1Char(','));
    // Ordering by every grouping column places rows that share a leading path next to each other,
    // which the fold below relies on.
    const QString sql = QStringLiteral("select ") + columns + QStringLiteral(",count(*) from ") +
                        viewName + QStringLiteral(" where ") + baseCondition +
                        QStringLiteral(" group by ") + columns + QStringLiteral(" order by ") +
                        columns + QLatin1Char(';');
    const jet::Result r = connection.query(sql.toStdString(), params);
    const int n = int(fields.size());
    for (const std::vector<jet::Value>& row : r.rows) {
        // The count sits in the column after the n grouping columns.
        const qint64 count = row.at(n).toInt();
        std::vector<GroupNode>* siblings = &roots;
        for (int level = 0; level < n; ++level) {
            const QVariant value = toVariant(row.at(level));
            // The rows come ordered by every column: a node equal to the last sibling
            // is that sibling.
            if (siblings->empty() || !sameGroupValue(siblings->back().value, value)) {
                GroupNode node;
                node.level = level;
                node.value = value;
                siblings->push_back(std::move(node));
            }
            GroupNode& node = siblings->back();
            // Every node on the row's path receives the row's count, so a parent's count is the
            // sum of its children's: rows (A,x,2) and (A,y,3) give node A a count of 5.
            node.count += count;
            siblings = &node.children;
        }
    }
    return roots;
}

QString groupNodeText(const QString& label, const QVariant& value, qint64 count,
                      const GroupNodeTexts& texts) {
    QString shown;
    // For example, label "Unit", value "m", count 4 and amount text "AMOUNT" give "Unit: m
    // (AMOUNT=4)".
    if (!value.isValid() || value.isNull())
        shown = texts.nullText;
    else if (value.toString().isEmpty())
        shown = texts.emptyText;
    else
        shown = value.toString();
    return label + QStringLiteral(": ") + shown + QStringLiteral(" (") + texts.amountText +
           QLatin1Char('=') + QString::number(count) + QLatin1Char(')');
}

QString groupNodeFilter(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("=NULL");
    QString text = value.toString();
    if (text.isEmpty())
        return QStringLiteral("=''");
    // "O'Brien" becomes "'O''Brien'". Unlike the null and empty forms, the quoted value carries no
    // "=".
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString groupedTitle(const QString& caption, const QString& groupText, int position) {
    // Any earlier suffix is stripped first, so suffixes never stack: "Unit  GROUP(1)" at position
    // 2 becomes "Unit  GROUP(2)".
    return ungroupedTitle(caption, groupText) + QStringLiteral("  ") + groupText +
           QLatin1Char('(') + QString::number(position) + QLatin1Char(')');
}

QString ungroupedTitle(const QString& title, const QString& groupText) {
    if (groupText.isEmpty())
        return title;
    // The last occurrence is used. A title without the suffix comes back unchanged.
    const int at = title.lastIndexOf(QStringLiteral("  ") + groupText + QLatin1Char('('));
    return at < 0 ? title : title.left(at);
}

bool addGroupField(QStringList& fields, const QString& field) {
    // An empty name is refused, and so is a name already present in any case.
    if (field.isEmpty() || fields.contains(field, Qt::CaseInsensitive))
        return false;
    fields << field;
    return true;
}

bool removeGroupField(QStringList& fields, const QString& field) {
    // Only the first match is removed, ignoring case.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0) {
            fields.removeAt(i);
            return true;
        }
    }
    return false;
}

}  // namespace browse
