#pragma once

#include <functional>

#include <QString>

namespace data {
class Dataset;
}

namespace sheets {

// The sum of a posting from its amount, price, mark-up and discount.
struct PostSum {
    double summa = 0;                 // as the sum field keeps it: four places, halves to even
    bool discountOutOfRange = false;  // below 0 or above 100
    bool markupOutOfRange = false;
};

// a × p × ((m − d) / 100 + 1), in long double with a × p formed first, handed
// on as a double and rounded to four places with halves to the even digit.
// Discount and mark-up outside 0..100 are told but used as they are.
PostSum countSum(double amount, double cost, double markup, double discount);

// The sum button of the posting editor on the posting dataset `post`
// ("select * from Posts where ID_Post = :ID_Post;" or any dataset with the
// fields Amount, Cost, Markup, Discount and Summa):
// nothing happens unless it is open with a current row and Amount and Cost
// are both filled; a row in browse state is put into edit and posted at the
// end; an out-of-range discount or mark-up calls `error` with its text key
// ("TNS_DISCOUNT_OUT_OF_RANGE", "TNS_MARKUP_OUT_OF_RANGE") and the sum is
// computed anyway; a zero discount or mark-up is emptied.
// Returns true when the sum was computed. A refused edit or post stops
// silently (false); database errors reach the caller.
bool CountSumExecute(data::Dataset& post, const std::function<void(const QString& key)>& error);

}  // namespace sheets
