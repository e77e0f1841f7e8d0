/*
 * Rewrites the postings listed by a sheet's view into one currency. A view name is only ever taken
 * from the database's own list by existingViewName and narrowed by postingViewName to views with
 * ID_Post and ID_Object; only then is it spliced into statement text. ConvertTo reads the postings
 * joined to that view and rewrites each of them inside one transaction.
 */
#include "sheets/rules/ConvertPostings.h"

#include <QRegularExpression>
#include <QString>
#include <unordered_set>

#include "db/SqlRunner.h"
#include "jet/Connection.h"
#include "jet/Transaction.h"

namespace sheets {

namespace {

// Compares the UTF-8 texts as QString without regard to case, for view names and for column names
// alike.
bool sameName(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<std::string> existingViewName(jet::Connection& connection, std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    for (const std::string& view : connection.viewNames()) {
        if (sameName(view, name)) {
            // Even a matching view gives nothing when its name holds a bracket, quote, backtick,
            // semicolon, dash or blank, since the returned name is pasted into statement text.
            if (view.find_first_of("[]\"'`;- ") != std::string::npos) {
                return std::nullopt;
            }
            return view;
        }
    }
    return std::nullopt;
}

std::optional<std::string> postingViewName(jet::Connection& connection, std::string_view name) {
    const auto view = existingViewName(connection, name);
    if (!view) {
        return std::nullopt;
    }
    bool post = false;
    bool object = false;
    for (const jet::Column& c : connection.tableColumns(*view)) {
        // Both columns only need to appear somewhere in the list, in any case and in any order.
        post = post || sameName(c.name, "ID_Post");
        object = object || sameName(c.name, "ID_Object");
    }
    if (post && object) {
        return view;
    }
    return std::nullopt;
}

std::string viewOfStatement(std::string_view statement) {
    const QString s = QString::fromUtf8(statement.data(), qsizetype(statement.size()));
    // Only the first "from" counts, and only letters, digits and underscores are captured: "select
    // * from [WorkView]\r\nwhere" gives "WorkView".
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+\\[?([A-Za-z0-9_]+)\\]?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(s);
    return m.hasMatch() ? m.captured(1).toStdString() : std::string();
}

ConvertResult ConvertTo(db::SqlRunner& runner, std::string_view view, std::int64_t objectId,
                        int target, const Rates& special) {
    ConvertResult result;
    // The checks run in this order, so an unknown target is reported as BadTarget even when the
    // view or the rates are also wrong.
    if (!isKnownCurrency(target)) {
        result.status = ConvertResult::Status::BadTarget;
        return result;
    }
    jet::Connection& c = runner.connection();
    const std::optional<std::string> name = postingViewName(c, view);
    if (!name) {
        result.status = ConvertResult::Status::BadView;
        return result;
    }
    if (!special.usable()) {
        result.status = ConvertResult::Status::RatesMissing;
        return result;
    }

    const std::string& v = *name;
    // The columns are read by position below: 0 is ID_Post, 1 is ICurrency, 2 is Cost and 3 is
    // Summa.
    const std::string select =
        "SELECT Posts.ID_Post, Posts.ICurrency, Posts.Cost, Posts.Summa FROM Posts INNER JOIN " +
        v + " ON Posts.ID_Post = " + v + ".ID_Post WHERE " + v + ".ID_Object = :ID_Object;";
    static constexpr std::string_view update =
        "update Posts set Summa = :Summa, Cost = :Cost, ICurrency = :ICurrency where ID_Post = "
        ":ID_Post;";

    jet::Transaction transaction(c);
    jet::Result rows;
    try {
        rows = runner.query(select, true, {{"ID_Object", jet::Value::integer(objectId)}});
    } catch (const db::AccessRefused&) {
        result.status = ConvertResult::Status::Refused;
        return result;
    }
    std::unordered_set<std::int64_t> done;
    std::optional<jet::Statement> prepared;
    for (const auto& row : rows.rows) {
        const jet::Value& currency = row[1];
        if (currency.isNull()) {
            continue;
        }
        const int from = static_cast<int>(currency.toInt());
        if (from == target || !isKnownCurrency(from)) {
            continue;
        }
        const std::int64_t id = row[0].toInt();
        // done holds the IDs already written, so a later row of the same posting is passed over.
        if (!done.insert(id).second) {
            continue;
        }
        auto converted = [&](const jet::Value& value) {
            // Null and zero amounts pass through unchanged, so for them only ICurrency changes.
            if (value.isNull() || value.toDouble() == 0) {
                return value;
            }
            // The dereference always has a value here. from and target are known and differ, and
            // usable() made both rates non-zero. For example, a Summa of 10 dollars with rates
            // 27.4 and 30 converted to euro gives 274 ÷ 30 = 9.1333, which is stored as 9.13.
            return jet::Value::real(*convertStored(value.toDouble(), from, target, special));
        };
        const jet::Value summa = converted(row[3]);
        const jet::Value cost = converted(row[2]);
        const jet::Params params = {{"Summa", summa},
                                    {"Cost", cost},
                                    {"ICurrency", jet::Value::integer(target)},
                                    {"ID_Post", jet::Value::integer(id)}};
        if (!prepared) {
            // The first write is asked of the rights handler; the others are the
            // same statement on the same table.
            if (runner.execChecked(update, params) < 0) {
                result.status = ConvertResult::Status::Refused;
                result.changed = 0;
                return result;  // the scope rolls back
            }
            prepared.emplace(c.prepare(update));
        } else {
            prepared->bind(params);
            prepared->execute();
            prepared->reset();
        }
        ++result.changed;
    }
    // When no row needed conversion, the empty transaction is still committed with status Done and
    // changed 0.
    transaction.commit();
    return result;
}

ConvertResult ConvertTo(db::SqlRunner& runner, std::string_view view, std::int64_t objectId,
                        int target) {
    // A missing object gives zero rates, and so the result is RatesMissing.
    return ConvertTo(runner, view, objectId, target, specialRates(runner.connection(), objectId));
}

}  // namespace sheets
