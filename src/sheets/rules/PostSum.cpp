/*
 * Computes a posting's sum from its amount, price, mark-up and discount. countSum does only the
 * arithmetic and flags percentages outside 0..100. CountSumExecute reads those fields from the
 * posting dataset, reports any flag through the callback, writes Summa, and posts a row that it
 * put into edit itself.
 */
#include "sheets/rules/PostSum.h"

#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/Field.h"

namespace sheets {

// The product a × p is formed first in long double, so the factor applies to it at full width;
// amount 2, cost 10, mark-up 10 and discount 5 give 20 × ((10 − 5) / 100 + 1) = 20 × 1.05 = 21.
PostSum countSum(double amount, double cost, double markup, double discount) {
    PostSum r;
    r.discountOutOfRange = discount > 100 || discount < 0;
    r.markupOutOfRange = markup > 100 || markup < 0;
    const long double base = static_cast<long double>(amount) * static_cast<long double>(cost);
    const long double factor =
        (static_cast<long double>(markup) - static_cast<long double>(discount)) / 100.0L + 1.0L;
    r.summa = data::roundCurrency(static_cast<double>(base * factor));
    return r;
}

bool CountSumExecute(data::Dataset& post, const std::function<void(const QString& key)>& error) {
    // An empty dataset has no row to write, except during an insert, which already holds a fresh
    // row.
    if (!post.isActive() || (post.isEmpty() && post.state() != data::State::Insert)) {
        return false;
    }
    if (post.field("Cost").isNull() || post.field("Amount").isNull()) {
        return false;
    }
    // Only a row in browse state is edited and posted here; a row already in edit or insert is
    // left for the caller to post.
    const bool postAtEnd = post.state() == data::State::Browse;
    if (postAtEnd && !post.edit()) {
        return false;
    }
    const double amount = post.field("Amount").asFloat();
    const double cost = post.field("Cost").asFloat();
    const double markup = post.field("Markup").asFloat();  // null reads as 0
    const double discount = post.field("Discount").asFloat();
    const PostSum sum = countSum(amount, cost, markup, discount);
    if (sum.discountOutOfRange && error) {
        error(QStringLiteral("TNS_DISCOUNT_OUT_OF_RANGE"));
    }
    if (sum.markupOutOfRange && error) {
        error(QStringLiteral("TNS_MARKUP_OUT_OF_RANGE"));
    }
    post.field("Summa").setAsCurrency(sum.summa);
    // The test runs on the value read after the sum was computed, so an explicit 0 becomes null
    // and a null, which reads as 0, stays null.
    if (discount == 0) {
        post.field("Discount").clear();
    }
    if (markup == 0) {
        post.field("Markup").clear();
    }
    if (postAtEnd) {
        return post.post();
    }
    return true;
}

}  // namespace sheets
