#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "sheets/rules/Currency.h"

namespace db {
class SqlRunner;
}
namespace data {
class Dataset;
}

namespace sheets {

// Incoming money (incoming true) or a payment made from a posting: a
// confirmed copy of the posting's name, sum and currency dated today, and a
// row of Pays for the object and the person pointing at it. Both inserts run
// checked in one transaction; a refusal of either leaves neither (false).
// Returns true when both were written. Database errors reach the caller.
bool makePayFromPost(db::SqlRunner& runner, std::int64_t postId, std::int64_t objectId,
                     std::int64_t personId, bool incoming);

// The list of units of the posting editor: the distinct units of the view of
// postings in order, at most 100; empty when the name is empty or no view
// with that name exists. The read is checked.
QStringList unitList(db::SqlRunner& runner, const QString& postViewName);

// The recount of one posting when the user gives it another currency: Cost and
// then Summa of the posting dataset's row (in edit or insert state) are
// converted from `from` into `to` with the object's special rates (0 stays 0;
// two decimals, halves away from zero) and ICurrency becomes `to`. False, with
// nothing changed, when a rate is missing or a currency cannot be converted.
bool recountPostCurrency(data::Dataset& post, int from, int to, const Rates& special);

}  // namespace sheets
