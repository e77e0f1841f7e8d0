#include "data/Helpers.h"

#include "jet/Error.h"

namespace data {

namespace {

std::function<void(bool)>& busyHook() {
    static std::function<void(bool)> hook;
    return hook;
}

// The hourglass while the dataset is reopened (when the window has set the hook).
class WaitCursor {
public:
    WaitCursor() {
        if (busyHook())
            busyHook()(true);
    }
    ~WaitCursor() {
        if (busyHook())
            busyHook()(false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void SetBusyCursorHook(std::function<void(bool busy)> hook) {
    busyHook() = std::move(hook);
}

void ReopenKeepPosition(Dataset& dataset, bool toLast) {
    if (!dataset.isActive())
        return;
    WaitCursor wait;
    const int n = dataset.recNo();
    dataset.disableControls();
    try {
        bool reopened = false;
        try {
            if (dataset.close())
                reopened = dataset.open();
        } catch (const Abort&) {
        } catch (const std::exception&) {
            // swallowed: a dataset that could not be reopened stays closed
        }
        if (reopened && dataset.isActive()) {
            if (n < 0 || toLast)
                dataset.last();
            else if (n > 0)
                dataset.setRecNo(n);  // the first row stepped forward n - 1 times
            else
                dataset.first();
        }
    } catch (...) {
        dataset.enableControls();
        throw;
    }
    dataset.enableControls();
}

void ClearMemTable(Dataset& table) {
    while (table.isActive() && !table.isEmpty()) {
        table.first();
        if (!table.deleteRecord())
            break;  // refused: stop rather than loop
    }
}

double CurrencySum(const Dataset& dataset, std::string_view field, int currency) {
    if (!dataset.isActive())
        throw Error("Dataset no t active for sum.");
    const int column = dataset.fieldIndex(field);
    if (column < 0)
        throw Error("Field '" + std::string(field) + "' not found");
    int currencyColumn = -1;
    if (currency != 0) {
        currencyColumn = dataset.fieldIndex("ID_Currency");
        if (currencyColumn < 0)
            currencyColumn = dataset.fieldIndex("ICurrency");
    }
    // The shown rows are read in place: the cursor does not move and nothing is copied.
    long double sum = 0;
    const int count = dataset.rowCount();
    for (int row = 0; row < count; ++row) {
        if (currencyColumn >= 0 && dataset.valueAt(row, currencyColumn).toInt() != currency)
            continue;
        sum += dataset.valueAt(row, column).toDouble();
    }
    return static_cast<double>(sum);
}

QString CurrencySumText(const Dataset& dataset, std::string_view field, int currency) {
    if (!dataset.isActive())
        return {};
    const double sum = CurrencySum(dataset, field, currency);
    const QString text = QString::number(sum, 'f', 2);
    // 0, and what only rounding keeps from 0, shows nothing (never "0.00" or "-0.00").
    if (text == QLatin1String("0.00") || text == QLatin1String("-0.00"))
        return {};
    return text;
}

}  // namespace data
