// The debts sheet: signed lines of the object's persons, inactive ones left out, the
// three currency footers, the pale odd rows.
#include <QApplication>
#include <QHeaderView>

#include "MoneyFixture.h"
#include "app/Texts.h"
#include "browse/ZarnDBGrid.h"
#include "sheets/money/DebtSheet.h"

namespace moneytest {
namespace {

class DebtSheetTest : public MoneyFixture {
protected:
    // Each test gets the debts sheet made in SetUp, before any rows are seeded.
    void SetUp() override {
        MoneyFixture::SetUp();
        debts = make<sheets::DebtSheet>("TabSheetDebt");
    }
    // Text of the footer cell in the column bound to `field` at footer row `row`; "no column"
    // tells a missing field apart from an empty footer.
    QString footer(const char* field, int row) {
        browse::TZarnDBGrid* g = debts->grid();
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->column(i)->fieldName() == QLatin1String(field))
                return g->footerCellText(i, row);
        return "no column";
    }
    sheets::DebtSheet* debts = nullptr;
};

TEST_F(DebtSheetTest, PaidPerformedAndHandedOutAreSignedAndTotalledPerCurrency) {
    const std::int64_t p = addPerson(1, "Иванов");
    // A dollar payment of 300, listed as -300.
    addPay(1, p, 300, 2, false);
    // Work performed for 1000 dollars.
    const std::int64_t w = addPricedWork(1, "Стена", 1, "m2", 1, 2);
    const std::int64_t a = addAssignment(w, "Стена");
    // The assignment's posting becomes 1000 dollars of work performed, and PersonWork is moved to
    // the person below.
    connection->execute(
        "update Posts set Summa = 1000, ICurrency = 2, Active = true where ID_Post = :P;",
        {{"P", jet::Value::integer(a)}});
    connection->execute("update PersonWork set IPerson = :R;", {{"R", jet::Value::integer(p)}});
    // A device worth 200 handed to him.
    connection->execute(
        "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited) values ('drill', "
        "200, 2, true, true);");
    // The device's posting is the newest, so the subquery picks it; it shows as -200.
    connection->execute(
        "insert into DeviceObject (IObject, IPerson, IPost) values (1, :R, (select max(ID_Post) "
        "from Posts));",
        {{"R", jet::Value::integer(p)}});
    // Not counted: an inactive payment, another object's payment.
    addPay(1, p, 50, 2, false, false);
    // Another object's payment is not counted.
    addPay(2, addPerson(2, "Петров"), 9, 2, false);
    // Euro: 0.1 + 0.2 - 0.3 is nothing.
    addPay(1, p, 0.1, 3, true);
    addPay(1, p, 0.2, 3, true);
    addPay(1, p, 0.3, 3, false);

    show(debts);
    data::Dataset* v = debts->view();
    // Six rows: the payment, the work, the device and three euro payments.
    ASSERT_EQ(v->recordCount(), 6);
    std::vector<std::string> dollars;
    for (v->first(); !v->eof(); v->next())
        if (v->field("ID_Currency").asInteger() == 2)
            dollars.push_back(v->field("Summa").asString().toStdString());
    std::sort(dollars.begin(), dollars.end());
    // Compared as sorted texts.
    EXPECT_EQ(dollars, (std::vector<std::string>{"-200", "-300", "1000"}));

    // Dollars total 1000 - 300 - 200 = 500.00; the euro total is empty rather than a tiny float
    // remainder, and the third currency has no rows.
    EXPECT_EQ(footer("Summa", 0), "500.00");
    EXPECT_EQ(footer("Summa", 1), "");
    EXPECT_EQ(footer("Summa", 2), "");
    // Each footer row is named after its currency, dollars, euro and then the third.
    EXPECT_EQ(footer("Name_Currency", 0), texts->text("TNS_DOLL"));
    EXPECT_EQ(footer("Name_Currency", 1), texts->text("TNS_EURO"));
    EXPECT_EQ(footer("Name_Currency", 2), texts->text("TNS_UE"));
    // A closed view shows nothing.
    debts->deactivate();
    // Once deactivated the footer shows nothing.
    EXPECT_EQ(footer("Summa", 0), "");
}

TEST_F(DebtSheetTest, OddRowsArePaleBlueAndTheSheetIsReadOnly) {
    const std::int64_t p = addPerson(1, "Иванов");
    addPay(1, p, 1, 2, false);
    addPay(1, p, 2, 2, false);
    show(debts);
    browse::TZarnDBGrid* g = debts->grid();
    ASSERT_TRUE(g->drawColumnCell);
    // The draw hook is given white and makes odd rows (240, 250, 255), leaving even rows white.
    for (int row : {0, 1, 2, 3}) {
        browse::CellDrawInfo cell;
        cell.row = row;
        cell.grid = g;
        cell.background = Qt::white;
        g->drawColumnCell(cell);
        EXPECT_EQ(cell.background, row % 2 ? QColor(240, 250, 255) : QColor(Qt::white)) << row;
    }
    EXPECT_EQ(g->titleLines(), 2);
    EXPECT_FALSE(debts->canSame());
    EXPECT_FALSE(debts->editDataset()->isActive());
    // Insert and Delete do nothing on this sheet, so both payments remain.
    debts->Insert();
    debts->Delete();
    EXPECT_EQ(scalar("select count(*) from Pays;"), 2);
    EXPECT_FALSE(debts->grid()->columnByField("Title")->isVisible());
    EXPECT_EQ(debts->grid()->columnByField("FIO")->title(), texts->text("TNS_FIO"));
}

TEST_F(DebtSheetTest, RowsOnScreenAreAsHighAsTheirText) {
    const std::int64_t p = addPerson(1, "Иванов");
    addPay(1, p, 1, 2, false);
    const std::int64_t longer = addPay(1, p, 2, 2, false);
    connection->execute(
        "update Posts set Name_Post = 'Расчёт за кладку стен второго этажа и фронтона' where "
        "ID_Post = (select IPost from Pays where ID_Pay = :ID);",
        {{"ID", jet::Value::integer(longer)}});
    show(debts);
    browse::TZarnDBGrid* g = debts->grid();
    // A narrow name column makes the long name wrap to several lines.
    g->columnByField("Name_Post")->setWidth(90);
    // Laid out as shown: the rows on screen are known.
    QApplication::processEvents();
    // The viewport must hold more than three rows for both rows to be fitted.
    ASSERT_GT(g->viewport()->height(), 3 * g->verticalHeader()->defaultSectionSize());
    debts->fitShownRows();
    const int base = g->verticalHeader()->defaultSectionSize();
    int shortRow = -1;
    int longRow = -1;
    for (int r = 0; r < 2; ++r)
        (g->cellText(r, g->columnByField("Name_Post")).startsWith("pay") ? shortRow : longRow) = r;
    ASSERT_GE(shortRow, 0);
    ASSERT_GE(longRow, 0);
    EXPECT_EQ(g->verticalHeader()->sectionSize(shortRow), base);
    // The wrapped row grows beyond two default heights, while the short row keeps the default.
    EXPECT_GT(g->verticalHeader()->sectionSize(longRow), 2 * base);
}

}  // namespace
}  // namespace moneytest
