// The supply and consumption sheets as the user sees them, with a few rows: the
// consumption's material list open shows each unit of a material on its own row and a
// material never used on the object without unit. With MARVOLIN_STOCK_SHOTS=FOLDER the
// screen is kept as stock-supply.png and stock-consumption.png there (run on a real
// display to see the drop-down, which is a window of its own).
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "StockFixture.h"
#include "browse/DBLookupComboBox.h"
#include "data/ZarnADODataSet.h"
#include "sheets/materials/RasMatSheet.h"
#include "sheets/materials/SupplySheet.h"

namespace frametest {
namespace {

class StockShotsTest : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        cement = material("Цемент", "М500", "0.4 кг/м2");
        sand = material("Песок", "речной");
        material("Гвозди", "100 мм");
        glue = material("Клей плиточный", "", "5 кг/м2");
        connection->execute("insert into SupplyState (Name_SupplyState) values ('Доставлен');");
        const auto s1 = supply(1, cement, 40, "мешок", true, "Цемент ,М500");
        supply(1, cement, 500, "кг", true, "Цемент ,М500");
        supply(1, sand, 3, "т", true, "Песок ,речной");
        supply(1, glue, 12, "мешок", true, "Клей плиточный");
        consume(1, cement, 15, "мешок", true, "Цемент ,М500");
        consume(1, cement, 120, "кг", true, "Цемент ,М500");
        consume(1, sand, 1.5, "т", true, "Песок ,речной");
        connection->execute(
            "update Supply set Vendor = 'Стройбаза', IState = 1, S = '120 м2', AskDate = "
            "#3/1/2021#, SetDate = #3/4/2021# where ID_Supply = :S;",
            {{"S", jet::Value::integer(s1)}});
        connection->execute("update Posts set Cost = 7.5, Summa = Amount * 7.5;");
    }
    void shot(const char* name, int below = 0) {
        const QString folder = qEnvironmentVariable("MARVOLIN_STOCK_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QTest::qWait(300);
        QScreen* screen = QGuiApplication::primaryScreen();
        // The window and what drops down below it.
        const QRect r = window->frameGeometry().adjusted(0, 0, 0, below);
        screen->grabWindow(0, r.x(), r.y(), r.width(), r.height())
            .save(folder + QLatin1Char('/') + QLatin1String(name));
    }
    std::int64_t cement = 0;
    std::int64_t sand = 0;
    std::int64_t glue = 0;
};

TEST_F(StockShotsTest, TheSupplySheetShowsItsRowsWithTheSumFooter) {
    auto* s = make<sheets::SupplySheet>("TabSheetSupply");
    window->move(0, 0);
    showActive();
    s->activate();
    EXPECT_EQ(view().recordCount(), 4);
    ASSERT_TRUE(view().locate("Mat", jet::Value::text("Цемент ,М500")));
    EXPECT_EQ(s->editSupplyMat->text(), "Цемент ,М500");
    shot("stock-supply.png");
}

TEST_F(StockShotsTest, TheOpenMaterialListShowsEachUnitAndTheUnusedMaterial) {
    auto* s = make<sheets::RasMatSheet>("TabSheetRasMat");
    window->move(0, 0);
    showActive();
    post->setMaster(sheet->view());
    s->activate();
    EXPECT_EQ(view().recordCount(), 3);
    s->editRasMatMat->lineEdit()->setFocus();
    s->editRasMatMat->dropDown();
    ASSERT_TRUE(s->editRasMatMat->isDroppedDown());
    QTableView* list = s->editRasMatMat->dropDownView();
    QStringList shown;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (!list->isColumnHidden(c))
                cells << list->model()->index(r, c).data().toString();
        shown << cells.join('|');
    }
    shown.sort();
    EXPECT_EQ(shown,
              QStringList({"Гвозди ,100 мм||", "Клей плиточный|мешок|12", "Песок ,речной|т|1.5",
                           "Цемент ,М500|кг|380", "Цемент ,М500|мешок|25"}));
    list->scrollToTop();
    shot("stock-consumption.png", 80);
    s->editRasMatMat->closeUp(false);
}

}  // namespace
}  // namespace frametest
