// The three layouts laid out by the engine over small hand-made data: which bands
// print for the ticked items, the footer sums, the explication's parameter lines, and
// the waybill's and pay sheet's footer right under the last row with the total in words.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "output/report/ReportEngine.h"
#include "output/report/data/DMReport.h"
#include "output/report/data/layouts/Layouts.h"

using namespace report;

namespace {

// Returns each key unchanged, so the layouts print their text keys, such as TNS_SUMMA, verbatim
// and the tests can look for them.
const TextOf keys = [](const QString& key) { return key; };

DataTable table(QStringList fields, std::vector<std::vector<QVariant>> rows) {
    DataTable t;
    t.fields = std::move(fields);
    t.rows = std::move(rows);
    return t;
}

ReportData commonData() {
    ReportData d;
    const QStringList money{"Name_Post",     "Unit",      "Amount",    "Cost",
                            "Name_Currency", "SummaDoll", "SummaEuro", "SummaUE"};
    // In the works table, the first row has a negative dollar sum of -5.0 and the second only a
    // euro sum of 6.0. Missing currency sums are null QVariants.
    d.tables["frxWork"] =
        table(money, {{"Стены", "м2", 10.0, 10.0, "Доллар", -5.0, QVariant(), QVariant()},
                      {"Пол", "м2", 2.0, 3.0, "Евро", QVariant(), 6.0, QVariant()}});
    d.tables["frxSupply"] =
        table(money, {{"Цемент", "кг", 1.0, 7.0, "Доллар", 7.0, QVariant(), QVariant()}});
    d.tables["frxExplication"] =
        table({"Name_Post", "Name_PersonStatus", "NDate", "Unit", "Amount", "Cost", "Name_Currency",
               "SummaDoll", "SummaEuro", "SummaUE", "ID"},
              {{"Кухня", "Комната", QDate(2024, 1, 2), "м2", 1.0, 1.0, "Доллар", 1.0, QVariant(),
                QVariant(), 7}});
    // ID_ExplicElem 7 equals the ID 7 of the only explication row.
    d.tables["frxExplicParam"] =
        table({"Name_Parameter", "Name_Dimention", "Value_ExplicParam", "ID_ExplicElem"},
              {{"Площадь", "м2", 12.5, 7}});
    d.tables["frxObject"] = table({"ID", "Title", "Path", "SpecCourseUSD", "SpecCourseEURO"},
                                  {{10, "Дом 1", "Дом 1", 31.5, 40.25}});
    d.variables["labPeriod"] = "за январь";
    // The totals and rates are strings. TotalEuro "6" and the rates "31.50" and "40.25" are what
    // the summary tests look for.
    d.variables["TotalUE"] = "0";
    d.variables["TotalDoll"] = "2";
    d.variables["TotalEuro"] = "6";
    d.variables["CourseUSD"] = "31.50";
    d.variables["CourseEURO"] = "40.25";
    return d;
}

// Sets the given section indexes to true in an array of kAllSections flags. An index at or past
// kAllSections is outside the array's range.
std::array<bool, kAllSections> ticked(std::initializer_list<int> items) {
    std::array<bool, kAllSections> s{};
    for (int i : items)
        s[i] = true;
    return s;
}

int bandsOf(const LaidOutReport& r, PlacedBandKind kind) {
    int n = 0;
    // Adds the comparison result, 1 or 0, for every band on every page.
    for (const LaidOutPage& p : r.pages)
        for (const PlacedBand& b : p.bands)
            n += b.kind == kind;
    return n;
}

QStringList textsOf(const LaidOutReport& r) {
    QStringList out;
    // Texts come in the order each page stores them, with pages in order. The tests' contains and
    // count checks run over this list.
    for (const LaidOutPage& p : r.pages)
        for (const PlacedText& t : p.texts)
            out << t.text;
    return out;
}

class LayoutTest : public ::testing::Test {
protected:
    // Runs once before any test in the suite and makes an application only if none exists yet.
    // argc and argv are static because a QGuiApplication needs them to stay valid for as long as
    // it lives.
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "layouts";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
};

TEST_F(LayoutTest, OnlyTheSummaryPrintsTitleAndTotalsWithoutSections) {
    // With only the summary ticked, the title carries the object's title "Дом 1" and the summary
    // carries the pivot total with TotalEuro 6. The rate key and 31.50 stay out.
    const LaidOutReport r = layOut(commonReportLayout(ticked({SecSummary}), keys), commonData());
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Title), 1);
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Summary), 1);
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Header), 0);
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Data), 0);
    const QStringList texts = textsOf(r);
    EXPECT_TRUE(texts.contains("Дом 1"));
    EXPECT_TRUE(texts.contains("TNS_PIVOT_TOTAL"));
    EXPECT_TRUE(texts.contains("6"));
    EXPECT_FALSE(texts.contains("TNS_COURSE"));
    EXPECT_FALSE(texts.contains("31.50"));
}

TEST_F(LayoutTest, CourseWithoutSummaryPrintsOnlyTheRates) {
    // The reverse of the test above: the summary band still prints, but it shows the rates 31.50
    // and 40.25 instead of the total.
    const LaidOutReport r = layOut(commonReportLayout(ticked({SecCourse}), keys), commonData());
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Summary), 1);
    const QStringList texts = textsOf(r);
    EXPECT_TRUE(texts.contains("TNS_COURSE"));
    EXPECT_TRUE(texts.contains("31.50"));
    EXPECT_TRUE(texts.contains("40.25"));
    EXPECT_FALSE(texts.contains("TNS_PIVOT_TOTAL"));
    EXPECT_FALSE(texts.contains("6"));
}

TEST_F(LayoutTest, NothingTickedButTheSectionsPrintsNoSummary) {
    // The two data bands are the two rows of frxWork, and the section has one footer.
    const LaidOutReport r = layOut(commonReportLayout(ticked({SecWork}), keys), commonData());
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Summary), 0);
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Data), 2);
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Footer), 1);
}

TEST_F(LayoutTest, FooterSumsWithTheWorksDollarBlankUnlessPositive) {
    const LaidOutReport r =
        layOut(commonReportLayout(ticked({SecWork, SecSupply}), keys), commonData());
    std::vector<QStringList> footers;  // the texts of each footer band, left to right
    for (const LaidOutPage& p : r.pages)
        for (std::size_t b = 0; b < p.bands.size(); ++b) {
            // A text belongs to this footer when its band index equals the footer's index in
            // p.bands.
            if (p.bands[b].kind != PlacedBandKind::Footer)
                continue;
            QStringList texts;
            for (const PlacedText& t : p.texts)
                if (t.band == int(b))
                    texts << t.text;
            footers.push_back(texts);
        }
    ASSERT_EQ(footers.size(), 2u);
    // Works: UE 0.00, dollars -5 print empty, euro 6.00; supply: its dollars print.
    EXPECT_EQ(footers[0], (QStringList{"TNS_SUMMA", "0.00", "", "6.00"}));
    EXPECT_EQ(footers[1], (QStringList{"TNS_SUMMA", "0.00", "7.00", "0.00"}));
}

TEST_F(LayoutTest, ExplicationParameterLinePrintsTheDimensionAfterTheValue) {
    const LaidOutReport r =
        layOut(commonReportLayout(ticked({SecExplication}), keys), commonData());
    EXPECT_EQ(bandsOf(r, PlacedBandKind::Detail), 1);
    const PlacedText* value = nullptr;
    const PlacedText* dimension = nullptr;
    for (const PlacedText& t : r.pages.at(0).texts) {
        if (t.text == "12.5")
            value = &t;
        // "м2" is also the unit in the explication's data row, so only the one in a Detail band is
        // taken.
        if (t.text == "м2" && r.pages[0].bands[t.band].kind == PlacedBandKind::Detail)
            dimension = &t;
    }
    ASSERT_TRUE(value && dimension);
    // The dimension starts at or after the value's right edge and on the same top, so it follows
    // the value on one line.
    EXPECT_GE(dimension->rectMm.left(), value->rectMm.right());
    EXPECT_DOUBLE_EQ(dimension->rectMm.top(), value->rectMm.top());
}

// The last data band's bottom and the page footer's top on each page.
void expectFooterUnderLastRow(const LaidOutReport& r) {
    ASSERT_FALSE(r.pages.empty());
    for (const LaidOutPage& p : r.pages) {
        // A value of -1 remains when a page lacks that band. The assert below catches a page
        // without data, and a missing page footer fails the near check.
        double lastRow = -1, footer = -1;
        for (const PlacedBand& b : p.bands) {
            if (b.kind == PlacedBandKind::Data)
                lastRow = std::max(lastRow, b.rectMm.bottom());
            if (b.kind == PlacedBandKind::PageFooter)
                footer = b.rectMm.top();
        }
        ASSERT_GT(lastRow, 0);
        // The footer's top must touch the last data band's bottom, within 0.01 mm.
        EXPECT_NEAR(footer, lastRow, 0.01);
    }
}

ReportData wayBill(int rows) {
    ReportData d;
    DataTable& t = d.tables["frxWayBill"];
    t.fields = QStringList{"Mat", "Unit", "Amount", "Cost", "Summa", "NDate", "VAT"};
    // Every row is 1 at 10.0, with a Summa of 10.0 and VAT of 1.8. So 3 rows give 30.00 and 5.40,
    // and 40 rows give 400.
    for (int i = 0; i < rows; ++i)
        t.rows.push_back(
            {QStringLiteral("Материал %1").arg(i), "кг", 1.0, 10.0, 10.0, QVariant(), 1.8});
    d.functions["Propis"] = propisFunction(nullptr);
    return d;
}

TEST_F(LayoutTest, WayBillFooterFollowsTheLastRowWithTheTotalInWords) {
    const LaidOutReport one = layOut(wayBillLayout(), wayBill(3));
    ASSERT_EQ(one.pages.size(), 1u);
    expectFooterUnderLastRow(one);
    const QStringList texts = textsOf(one);
    EXPECT_TRUE(texts.contains("Сумма прописью"));
    EXPECT_TRUE(texts.contains("Тридцать рублей, 00 копеек")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("30.00"));
    EXPECT_TRUE(texts.contains("5.40"));
    EXPECT_TRUE(texts.contains("Название  компании:"));
    // Many rows: each page's footer under its own last row, the running total growing.
    const LaidOutReport many = layOut(wayBillLayout(), wayBill(40));
    // 40 rows do not fit on one page. The text with 400 in words is the total of all 40 rows.
    ASSERT_GE(many.pages.size(), 2u);
    expectFooterUnderLastRow(many);
    EXPECT_TRUE(textsOf(many).contains("Четыреста рублей, 00 копеек"));
}

TEST_F(LayoutTest, PaySheetFooterFollowsTheLastRow) {
    ReportData d;
    d.tables["frxPaySheet"] = table(
        {"Title", "Name_Post", "FIO", "Amount", "Unit", "Cost", "Summa", "NDate", "ID_Currency"},
        {{"Дом 1", "Штукатурка", "Иванов", 2.0, "м2", 10.0, 20.0, QDate(2024, 1, 2), 2},
         {"Дом 1", "Покраска", "Иванов", 1.0, "м2", 5.5, 5.5, QDate(2024, 1, 3), 2}});
    d.tables["frxPersonPaySheet"] = table({"FIO"}, {{"Иванов"}});
    const LaidOutReport r = layOut(paySheetLayout(), d);
    expectFooterUnderLastRow(r);
    const QStringList texts = textsOf(r);
    // The expected text keeps its leading blank and the two blanks after the colon.
    EXPECT_TRUE(texts.contains(" Объект:  Дом 1"));
    // 25.50 is the sum of the two Summa values, 20.0 + 5.5.
    EXPECT_EQ(texts.count("25.50"), 2);  // after "Итого" and in the settlement table
    // The name appears once, although both pay rows and frxPersonPaySheet hold "Иванов".
    EXPECT_EQ(texts.count("Иванов"), 1);
}

}  // namespace
