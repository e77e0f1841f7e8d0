#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace db {
class SqlRunner;
class Texts;
}  // namespace db

namespace summary {

// The base of a surcharge or deduction: the works' total, the supplies' total or both.
enum class ExpenseBase { Work = 0, Supply = 1, All = 2 };

// One of the four groups of the expenses sheet, in their order.
struct ExpenseGroup {
    const char* field;       // "AdditionalExpenses": the object's percentage and the amount
    const char* captionKey;  // "TNS_ADDITIONAL_EXPENSES"
};
inline constexpr std::array<ExpenseGroup, 4> kExpenseGroups{{
    {"AdditionalExpenses", "TNS_ADDITIONAL_EXPENSES"},
    {"EstimatedProfit", "TNS_ESTIMATED_PROFIT"},
    {"IncidentalExpenses", "TNS_INCIDENTAL_EXPENSES"},
    {"GeneralDiscount", "TNS_GENERAL_DISCOUNT"},
}};

using ExpenseBases = std::array<ExpenseBase, 4>;

// "WorkSum", "SupplySum", "CommonSum".
QString baseFieldName(ExpenseBase base);
// "WSAW": a letter per group (W works, S supplies, A all); none other.
std::optional<ExpenseBases> parseExpenseBases(std::string_view letters);

// The summary of one object (:ID_Object): the works' and the supplies' totals, each
// summed over the object's active postings in a grouped sub-select of its own (neither
// multiplies the other), their sum, and each group's percentage and amount on its base.
// Every object has its row, also one without works or supplies.
QString expensesStatement(const ExpenseBases& bases);

// Records a group's amount as a payment of the object: a committed posting named after
// the group in the default currency dated today, with the amount as shown, and the
// payment pointing to it, in one transaction. False when the rights refused either
// statement (nothing is written); a database error (an empty amount) throws.
bool recordExpense(db::SqlRunner& runner, const db::Texts& texts, int group,
                   const QString& amountText, int currency, std::int64_t object);

}  // namespace summary
