/*
 * Actions on single postings. It turns a posting into a pay, lists the units of a sheet's view for
 * the unit box, and recounts the amounts of an edited posting into another currency.
 */
#include "sheets/rules/PostActions.h"

#include "data/Dataset.h"
#include "data/Field.h"
#include "db/Helpers.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"
#include "jet/Transaction.h"
#include "sheets/rules/ConvertPostings.h"

namespace sheets {

bool makePayFromPost(db::SqlRunner& runner, std::int64_t postId, std::int64_t objectId,
                     std::int64_t personId, bool incoming) {
    jet::Transaction transaction(runner.connection());
    // Copies Name_Post, Summa and ICurrency of the posting into a new confirmed posting dated
    // today. Cost and Active are not copied.
    if (runner.execChecked("insert into Posts (Name_Post,Summa,Commited,ICurrency,NDate) select "
                           "Name_Post,Summa,true,ICurrency,Date() from Posts as Posts2 where "
                           "Posts2.ID_Post = :ID_Post;",
                           {{"ID_Post", jet::Value::integer(postId)}}) < 0) {
        return false;
    }
    const std::int64_t copy = db::MaxID(runner, "Posts", "ID_Post");
    // The pay points at the copy, read back as the highest ID_Post, not at the source posting.
    if (runner.execChecked("insert into Pays (IObject,IPerson,IPost,Incoming) values "
                           "(:IObject,:IPerson,:IPost,:Incoming);",
                           {{"IObject", jet::Value::integer(objectId)},
                            {"IPerson", jet::Value::integer(personId)},
                            {"IPost", jet::Value::integer(copy)},
                            {"Incoming", jet::Value::boolean(incoming)}}) < 0) {
        return false;
    }
    transaction.commit();
    return true;
}

QStringList unitList(db::SqlRunner& runner, const QString& postViewName) {
    QStringList units;
    if (postViewName.isEmpty()) {
        return units;
    }
    // The name is one the program sets; it is still checked against the schema
    // before it is put into the statement.
    const auto view = existingViewName(runner.connection(), postViewName.toStdString());
    if (!view) {
        return units;
    }
    const jet::Result r =
        runner.query("select distinct unit from " + *view + " where unit is not null order by 1;");
    for (const auto& row : r.rows) {
        // At most 100 units are listed: the first ones in sort order.
        if (units.size() >= 100) {
            break;
        }
        units << QString::fromStdString(row[0].toText());
    }
    return units;
}

bool recountPostCurrency(data::Dataset& post, int from, int to, const Rates& special) {
    if (!special.usable() || !isKnownCurrency(from) || !isKnownCurrency(to)) {
        return false;
    }
    for (const char* name : {"Cost", "Summa"}) {
        data::Field f = post.field(name);
        if (f.isNull() || f.asFloat() == 0) {
            continue;
        }
        // The dereference always has a value, because both currencies are known and both rates are
        // non-zero. For example, a Cost of 100 units converted to dollars at usd 27.4 gives
        // 3.6496, which is written as 3.65.
        f.setAsFloat(*convertStored(f.asFloat(), from, to, special));
    }
    // ICurrency is set even when both amounts were skipped as null or zero.
    post.field("ICurrency").setAsInteger(to);
    return true;
}

}  // namespace sheets
