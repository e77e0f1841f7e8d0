/*
 * Statements and sums for the accounts of persons. It provides the footer sums of a view per
 * currency and their text form. It also gathers balances per person from a debts view by walking a
 * clone of it row by row.
 */
#include "sheets/rules/Debts.h"

#include <map>
#include <memory>
#include <utility>

#include "data/Dataset.h"
#include "data/Helpers.h"

namespace sheets {

const char* const kDebtViewStatement =
    "select  *  from DebtView\r\nwhere ID_Object =:ID_Object and\r\n1=1\r\n;";
const char* const kDebtViewAllStatement = "select  *  from DebtView\r\nwhere\r\n1=1\r\n;";
const char* const kPersonAccountStatement = "select * from PersonPost where FIO = :FIO;";

// Footer rows 0, 1 and 2 are the dollar, the euro and the unit, with the same codes 2, 3 and 4
// that personBalances switches on.
const std::array<FooterCurrency, 3> kAccountFooter = {
    {{2, "TNS_DOLL"}, {3, "TNS_EURO"}, {4, "TNS_UE"}}};

QString accountSumText(long double sum) {
    const QString text = QString::number(static_cast<double>(sum), 'f', 2);
    // A sum of -0.001 prints as "-0.00" and is blanked just like "0.00".
    if (text == QLatin1String("0.00") || text == QLatin1String("-0.00"))
        return {};
    return text;
}

QString accountFooterSum(const data::Dataset& view, int footerRow) {
    if (footerRow < 0 || footerRow >= int(kAccountFooter.size()) || !view.isActive())
        return {};
    return data::CurrencySumText(view, "Summa", kAccountFooter[footerRow].currency);
}

std::vector<PersonBalance> personBalances(const data::Dataset& debts) {
    std::vector<PersonBalance> out;
    if (!debts.isActive())
        return out;
    const int fio = debts.fieldIndex("FIO");
    const int status = debts.fieldIndex("Name_PersonStatus");
    const int summa = debts.fieldIndex("Summa");
    const int currency = debts.fieldIndex("ID_Currency");
    // Name_PersonStatus is optional and reads as an empty status when it is absent. The other
    // three columns are required; without any one of them, the result is empty.
    if (fio < 0 || summa < 0 || currency < 0)
        return out;
    std::map<std::pair<QString, QString>, PersonBalance> byPerson;
    std::unique_ptr<data::Dataset> rows = debts.clone();
    for (rows->first(); !rows->eof(); rows->next()) {
        const int row = rows->currentRow();
        const jet::Value name = rows->valueAt(row, fio);
        const jet::Value st = status >= 0 ? rows->valueAt(row, status) : jet::Value();
        const QString n = name.isNull() ? QString() : QString::fromStdString(name.toText());
        const QString s = st.isNull() ? QString() : QString::fromStdString(st.toText());
        // The key is the name and the status together, so one name with two statuses gives two
        // balances. The map keeps them sorted by name, then by status.
        PersonBalance& b = byPerson[{n, s}];
        b.fio = n;
        b.status = s;
        const long double v = rows->valueAt(row, summa).toDouble();
        // Summa is added as stored, sign included, so negative lines lower the balance.
        switch (rows->valueAt(row, currency).toInt()) {
            case 2:
                b.doll += v;
                break;
            case 3:
                b.euro += v;
                break;
            case 4:
                b.ue += v;
                break;
            default:
                break;
        }
    }
    out.reserve(byPerson.size());
    for (auto& [key, b] : byPerson)
        out.push_back(std::move(b));
    return out;
}

}  // namespace sheets
