/*
 * Builds the expense summary statement for one object and records a group's amount as a payment.
 * Each of the four groups in kExpenseGroups gets a base, parsed from a four-letter code, which
 * picks the total that the group's percentage multiplies. recordExpense writes a posting and then
 * the Pays row that points to it, inside one transaction.
 */
#include "summary/Expenses.h"

#include "db/Helpers.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"
#include "jet/Transaction.h"

namespace summary {

// Work breaks out to the final return, so any value that is not listed also gives "WorkSum".
QString baseFieldName(ExpenseBase base) {
    switch (base) {
        case ExpenseBase::Supply:
            return QStringLiteral("SupplySum");
        case ExpenseBase::All:
            return QStringLiteral("CommonSum");
        case ExpenseBase::Work:
            break;
    }
    return QStringLiteral("WorkSum");
}

// "WSAW" gives Work, Supply, All, Work. Any length other than 4, or any other letter, lowercase
// included, gives nullopt.
std::optional<ExpenseBases> parseExpenseBases(std::string_view letters) {
    if (letters.size() != 4)
        return std::nullopt;
    ExpenseBases out{};
    for (std::size_t i = 0; i < 4; ++i) {
        switch (letters[i]) {
            case 'W':
                out[i] = ExpenseBase::Work;
                break;
            case 'S':
                out[i] = ExpenseBase::Supply;
                break;
            case 'A':
                out[i] = ExpenseBase::All;
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

QString expensesStatement(const ExpenseBases& bases) {
    // Sum2 counts a missing total as 0; CommonSum turns a Sum2 of 0 back into Null.
    QString t = QStringLiteral(
        "SELECT ObjectTree.ID AS ID_Object, Sum(WorkView2.summa) AS WorkSum, "
        "Sum(SupplyView2.summa) AS SupplySum, iif(isNull(WorkSum),0,WorkSum)+ "
        "iif(isnull(SupplySum),0,SupplySum) AS Sum2, IIf(Sum2=0,Null,Sum2) AS CommonSum");
    for (std::size_t i = 0; i < kExpenseGroups.size(); ++i) {
        const QString f = QString::fromLatin1(kExpenseGroups[i].field);
        // For a group with base S this adds "ObjectTree.AdditionalExpenses AS
        // AdditionalExpensesPC, SupplySum*ObjectTree.AdditionalExpenses/100 AS
        // AdditionalExpenses". A percentage of 10 on a SupplySum of 500 gives 50.
        t += QStringLiteral(", ObjectTree.") + f + QStringLiteral(" AS ") + f +
             QStringLiteral("PC, ") + baseFieldName(bases[i]) + QStringLiteral("*ObjectTree.") + f +
             QStringLiteral("/100 AS ") + f;
    }
    t += QStringLiteral(
        " FROM (ObjectTree LEFT JOIN [select ID_Object, Sum(Summa) as summa from WorkView where "
        "Active = \"+\" group by ID_Object]. AS WorkView2 ON ObjectTree.ID = WorkView2.ID_Object) "
        "LEFT JOIN [select ID_Object, Sum(Summa) as summa from SupplyView where Active = \"+\" "
        "group by ID_Object]. AS SupplyView2 ON ObjectTree.ID = SupplyView2.ID_Object "
        "WHERE ObjectTree.ID = :ID_Object GROUP BY ObjectTree.ID");
    // The percentage columns are selected without an aggregate, so each one is also named in GROUP
    // BY.
    for (const ExpenseGroup& g : kExpenseGroups)
        t += QStringLiteral(", ObjectTree.") + QString::fromLatin1(g.field);
    return t + QLatin1Char(';');
}

bool recordExpense(db::SqlRunner& runner, const db::Texts& texts, int group,
                   const QString& amountText, int currency, std::int64_t object) {
    // at() throws for a group outside 0..3, before the transaction starts.
    const ExpenseGroup& g = kExpenseGroups.at(static_cast<std::size_t>(group));
    jet::Transaction t(runner.connection());
    const jet::Params post{
        {"Name_Post",
         jet::Value::text(texts.text(QString::fromLatin1(g.captionKey)).toStdString())},
        {"Summa", jet::Value::text(amountText.toStdString())},
        {"ICurrency", jet::Value::integer(currency)}};
    // A negative result means the statement was refused. Returning before commit leaves the
    // transaction uncommitted.
    if (runner.execChecked("insert into Posts (Name_Post,Summa,Commited,ICurrency,NDate) values "
                           "(:Name_Post,:Summa,true,:ICurrency,Date());",
                           post) < 0)
        return false;  // no payment may point at another record's posting
    const jet::Params pay{{"IObject", jet::Value::integer(object)},
                          {"IPost", jet::Value::integer(db::MaxID(runner, "Posts", "ID_Post"))}};
    if (runner.execChecked("insert into Pays (IObject,IPost,Incoming) values "
                           "(:IObject,:IPost,false);",
                           pay) < 0)
        return false;
    t.commit();
    return true;
}

}  // namespace summary
