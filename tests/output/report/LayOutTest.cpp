// The lay-out of banded reports: page breaks, repeated page headers, sums, page footer
// placement, stretched texts, hidden sections, detail rows, page count and outline.
#include <gtest/gtest.h>

#include "ReportTestUtil.h"
#include "output/report/ReportEngine.h"

using namespace report;
using namespace report::testing;

namespace {

// A4 portrait with 20 mm above and below: 257 mm for bands.
ReportLayout plainLayout() {
    // QMarginsF takes left, top, right and bottom. Bands are therefore 210 - 30 - 15 = 165 mm wide
    // in portrait and 297 - 45 = 252 mm wide in landscape.
    ReportLayout l;
    l.page.marginsMm = QMarginsF(30, 20, 15, 20);
    return l;
}

// One numbered table under the given name. The expectations below take row i's Value as i and its
// text as "r" followed by i; for example, 30 rows sum to 465.
ReportData oneTable(int rows, const QString& name = QStringLiteral("T")) {
    ReportData d;
    d.tables[name] = numberedTable(rows);
    return d;
}

// One page-break case, where a height of 0 leaves that band out.
struct BreakCase {
    int rows;
    double rowHeight;
    double headerHeight;  // page header, 0: none
    double footerHeight;  // page footer, 0: none
    // The number of data bands expected on each page, in page order.
    std::vector<int> rowsPerPage;
};

class PageBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(PageBreakTest, RowsFillEachPageAndGoOnToTheNext) {
    const BreakCase& c = GetParam();
    ReportLayout l = plainLayout();
    if (c.headerHeight > 0)
        l.pageHeader = band(c.headerHeight, {text(QStringLiteral("Шапка"), {0, 0, 50, 4})});
    if (c.footerHeight > 0)
        l.pageFooter = band(c.footerHeight, {text(QStringLiteral("Стр. [Page#]"), {0, 0, 50, 4})});
    l.sections.push_back(rowsSection(QStringLiteral("Rows"), QStringLiteral("T"), c.rowHeight));
    const LaidOutReport r = layOut(l, oneTable(c.rows));

    std::vector<int> perPage;
    for (const LaidOutPage& p : r.pages) {
        // Each page must hold its data rows, plus exactly one page header and one page footer when
        // they are set and none otherwise.
        perPage.push_back(countBands(p, PlacedBandKind::Data));
        EXPECT_EQ(countBands(p, PlacedBandKind::PageHeader), c.headerHeight > 0 ? 1 : 0);
        EXPECT_EQ(countBands(p, PlacedBandKind::PageFooter), c.footerHeight > 0 ? 1 : 0);
        for (const PlacedBand& b : p.bands) {
            // Every band must lie inside the 20 mm top and bottom margins. The 1e-9 allows for
            // rounding in summed heights.
            EXPECT_GE(b.rectMm.top(), 20 - 1e-9);
            EXPECT_LE(b.rectMm.bottom(), 297 - 20 + 1e-9);
        }
    }
    // Compared as whole vectors, so an extra or a missing page also fails.
    EXPECT_EQ(perPage, c.rowsPerPage);
    // Rows keep their order across pages.
    int expected = 1;
    for (const LaidOutPage& p : r.pages)
        for (const QString& s : textsOf(p, PlacedBandKind::Data))
            if (s.startsWith('r')) {
                EXPECT_EQ(s, QStringLiteral("r%1").arg(expected++));
            }
    // Ending at rows + 1 means every row printed exactly once, none skipped or repeated.
    EXPECT_EQ(expected, c.rows + 1);
}

// With no rows, the last case still gives one page, holding only its page footer.
INSTANTIATE_TEST_SUITE_P(Breaks, PageBreakTest,
                         ::testing::Values(
                             // 257 mm: 25 rows of 10 mm (the 26th would reach 260)
                             BreakCase{60, 10, 0, 0, {25, 25, 10}}, BreakCase{25, 10, 0, 0, {25}},
                             BreakCase{26, 10, 0, 0, {25, 1}},
                             // a header of 17 and a footer of 10: 230 mm, 23 rows
                             BreakCase{50, 10, 17, 10, {23, 23, 4}},
                             // 257 / 4 = 64.25: 64 rows of 4 mm
                             BreakCase{130, 4, 0, 0, {64, 64, 2}}, BreakCase{0, 4, 0, 8, {0}}));

// Lays out the same report twice: once with the footer pinned to the page foot and once with it
// right under the last row.
TEST(LayOutTest, PageFooterAtTheFootOrUnderTheLastRow) {
    for (const bool under : {false, true}) {
        ReportLayout l = plainLayout();
        l.pageFooterUnderLastRow = under;
        l.pageFooter =
            band(8, {text(QStringLiteral("Итого [PageSum(<T.\"Value\">)]"), {0, 0, 60, 4})});
        l.sections.push_back(rowsSection(QStringLiteral("Rows"), QStringLiteral("T"), 10));
        const LaidOutReport r = layOut(l, oneTable(30));
        ASSERT_EQ(r.pages.size(), 2u);
        // 257 - 8 = 249 mm: 24 rows on the first page, 6 on the second.
        for (std::size_t p = 0; p < r.pages.size(); ++p) {
            const auto& bands = r.pages[p].bands;
            ASSERT_FALSE(bands.empty());
            // The page footer is each page's last band, and the band just before it is the last
            // data row.
            const PlacedBand& footer = bands.back();
            ASSERT_EQ(footer.kind, PlacedBandKind::PageFooter);
            const double lastRowBottom = bands[bands.size() - 2].rectMm.bottom();
            if (under)
                EXPECT_DOUBLE_EQ(footer.rectMm.top(), lastRowBottom) << "page " << p;
            else
                EXPECT_DOUBLE_EQ(footer.rectMm.top(), 297 - 20 - 8) << "page " << p;
        }
        EXPECT_EQ(textsOf(r.pages[0], PlacedBandKind::PageFooter),
                  QStringList{QStringLiteral("Итого 300")});  // 1 + ... + 24
        EXPECT_EQ(textsOf(r.pages[1], PlacedBandKind::PageFooter),
                  QStringList{QStringLiteral("Итого 165")});  // 25 + ... + 30
    }
}

// Two sections, each with its own table, share one page footer and one summary, which tests Sum
// against PageSum.
TEST(LayOutTest, SumsOfSectionPageAndRunningTotal) {
    ReportLayout l = plainLayout();
    Section a = rowsSection(QStringLiteral("A"), QStringLiteral("A"), 10);
    a.footer = band(6, {text(QStringLiteral("[Sum(<A.\"Value\">)]"), {0, 0, 30, 4}, "%2.2f")});
    Section b = rowsSection(QStringLiteral("B"), QStringLiteral("B"), 10);
    b.footer = band(6, {text(QStringLiteral("[Sum(<B.\"Value\">)]"), {0, 0, 30, 4})});
    l.sections = {a, b};
    l.pageFooter = band(8, {text(QStringLiteral("[Sum(<A.\"Value\">)]|[Sum(<B.\"Value\">)]|"
                                                "[PageSum(<A.\"Value\">)]"),
                                 {0, 0, 60, 4})});
    l.summary =
        band(8, {text(QStringLiteral("[Sum(<A.\"Value\">) + Sum(<B.\"Value\">)]"), {0, 0, 60, 4})});
    ReportData d;
    d.tables[QStringLiteral("A")] = numberedTable(30);  // 465; 24 rows on page 1
    d.tables[QStringLiteral("B")] = numberedTable(4);   // 10
    const LaidOutReport r = layOut(l, d);
    ASSERT_EQ(r.pages.size(), 2u);

    // Section footers: the section's rows only; the first with its format.
    EXPECT_EQ(textsOf(r.pages[1], PlacedBandKind::Footer),
              (QStringList{QStringLiteral("465.00"), QStringLiteral("10")}));
    // Page footers: running totals of what is printed so far, and this page's rows.
    EXPECT_EQ(textsOf(r.pages[0], PlacedBandKind::PageFooter),
              QStringList{QStringLiteral("300|0|300")});
    // On page 2, Sum reaches 465 = 300 + 165 for A and 10 for B, since B has printed by then; on
    // page 1, B is still 0. PageSum counts only A's rows 25 to 30.
    EXPECT_EQ(textsOf(r.pages[1], PlacedBandKind::PageFooter),
              QStringList{QStringLiteral("465|10|165")});
    const QStringList summary = textsOf(r.pages[1], PlacedBandKind::Summary);
    EXPECT_EQ(summary, QStringList{QStringLiteral("475")});
    for (const PlacedText& t : r.pages[1].texts)
        if (r.pages[1].bands[static_cast<std::size_t>(t.band)].kind == PlacedBandKind::Summary) {
            // value_or(-1) makes a missing number fail the check.
            EXPECT_DOUBLE_EQ(t.number.value_or(-1), 475);
        }
}

// A hidden section places no bands, adds nothing to sums and gets no outline entry. A hidden text
// or band inside a visible section is dropped on its own.
TEST(LayOutTest, HiddenSectionsAndBandsPrintAndCountNothing) {
    ReportLayout l = plainLayout();
    Section a = rowsSection(QStringLiteral("A"), QStringLiteral("A"), 5);
    a.visible = false;
    a.header = band(10, {text(QStringLiteral("Заголовок A"), {0, 0, 40, 4})});
    Section b = rowsSection(QStringLiteral("B"), QStringLiteral("B"), 5);
    b.header = band(10, {text(QStringLiteral("Заголовок B"), {0, 0, 40, 4})});
    b.header.texts.push_back(text(QStringLiteral("невидимый"), {50, 0, 40, 4}));
    b.header.texts.back().visible = false;
    // A band with no texts that is also hidden, so no footer band is placed.
    b.footer = band(6);
    b.footer.visible = false;
    l.sections = {a, b};
    l.summary =
        band(8, {text(QStringLiteral("[Sum(<A.\"Value\">)]/[Sum(<B.\"Value\">)]"), {0, 0, 60, 4})});
    ReportData d;
    d.tables[QStringLiteral("A")] = numberedTable(5);
    d.tables[QStringLiteral("B")] = numberedTable(2);
    const LaidOutReport r = layOut(l, d);
    ASSERT_EQ(r.pages.size(), 1u);
    const LaidOutPage& p = r.pages[0];
    EXPECT_EQ(textsOf(p, PlacedBandKind::Header), QStringList{QStringLiteral("Заголовок B")});
    EXPECT_EQ(countBands(p, PlacedBandKind::Data), 2);
    EXPECT_EQ(countBands(p, PlacedBandKind::Footer), 0);
    // A's five rows are hidden, so its Sum stays 0, while B's gives 1 + 2 = 3.
    EXPECT_EQ(textsOf(p, PlacedBandKind::Summary), QStringList{QStringLiteral("0/3")});
    ASSERT_EQ(r.outline.size(), 1u);
    EXPECT_EQ(r.outline[0].text, QStringLiteral("B"));
}

// With no rows, only printIfEmpty brings out the header and footer (two bands) and the outline
// entry. The page exists either way.
TEST(LayOutTest, EmptySectionPrintsNothingUnlessAskedTo) {
    for (const bool printIfEmpty : {false, true}) {
        ReportLayout l = plainLayout();
        Section s = rowsSection(QStringLiteral("Пусто"), QStringLiteral("T"), 5);
        s.header = band(10, {text(QStringLiteral("Заголовок"), {0, 0, 40, 4})});
        s.footer = band(6, {text(QStringLiteral("[Sum(<T.\"Value\">)]"), {0, 0, 40, 4})});
        s.printIfEmpty = printIfEmpty;
        l.sections = {s};
        const LaidOutReport r = layOut(l, oneTable(0));
        ASSERT_EQ(r.pages.size(), 1u);
        EXPECT_EQ(r.pages[0].bands.size(), printIfEmpty ? 2u : 0u);
        EXPECT_EQ(r.outline.size(), printIfEmpty ? 1u : 0u);
    }
}

// Only the name text stretches. The boxed value text has a fixed height, yet its frame must still
// reach the grown row's foot.
TEST(LayOutTest, StretchedTextGrowsItsBandAndClosesTheBoxes) {
    ReportLayout l = plainLayout();
    Section s = rowsSection(QStringLiteral("S"), QStringLiteral("T"), 4);
    TextObject name = text(QStringLiteral("[T.\"Name\"]"), {0, 0, 20, 4});
    name.stretch = true;
    name.frames = FrameAll;
    TextObject boxed = text(QStringLiteral("[T.\"Value\"]"), {20, 0, 10, 4});
    boxed.frames = FrameAll;
    s.data = band(4, {name, boxed});
    l.sections = {s};
    ReportData d;
    DataTable t;
    t.fields = {QStringLiteral("Name"), QStringLiteral("Value")};
    t.rows.push_back({QStringLiteral("Кирпич"), 1});
    t.rows.push_back({QStringLiteral("Кирпич облицовочный красный полнотелый одинарный "
                                     "М-150, поддон из двухсот восьмидесяти штук"),
                      2});
    t.rows.push_back({QStringLiteral("Песок"), 3});
    d.tables[QStringLiteral("T")] = t;
    const LaidOutReport r = layOut(l, d);
    ASSERT_EQ(r.pages.size(), 1u);
    const auto& bands = r.pages[0].bands;
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_DOUBLE_EQ(bands[0].rectMm.height(), 4);  // one line of 6 pt fits in 4 mm
    EXPECT_GT(bands[1].rectMm.height(), 8);         // several lines in 20 mm
    // The next row starts exactly where the grown row ends.
    EXPECT_DOUBLE_EQ(bands[2].rectMm.top(), bands[1].rectMm.bottom());
    EXPECT_DOUBLE_EQ(bands[2].rectMm.height(), 4);
    // Both boxes of the grown row reach its foot.
    for (const PlacedText& pt : r.pages[0].texts)
        if (pt.band == 1) {
            EXPECT_DOUBLE_EQ(pt.rectMm.bottom(), bands[1].rectMm.bottom()) << pt.text.toStdString();
        }
}

// Detail rows are matched to a master by IElem equal to ID. They print under that master in the
// detail table's order.
TEST(LayOutTest, DetailRowsFollowTheirMasterRowByKey) {
    ReportLayout l = plainLayout();
    Section s;
    s.name = QStringLiteral("Экспликация");
    s.source = QStringLiteral("M");
    s.data = band(5, {text(QStringLiteral("[M.\"Title\"]"), {0, 0, 40, 4})});
    s.detail = band(3.5, {text(QStringLiteral("- [D.\"Param\"]"), {15, 0, 40, 3})});
    s.detailSource = QStringLiteral("D");
    s.masterKey = QStringLiteral("ID");
    s.detailKey = QStringLiteral("IElem");
    s.footer = band(5, {text(QStringLiteral("[Sum(<D.\"Qty\">)]"), {0, 0, 40, 4})});
    l.sections = {s};
    ReportData d;
    DataTable m;
    m.fields = {QStringLiteral("ID"), QStringLiteral("Title")};
    m.rows = {
        {1, QStringLiteral("Кухня")}, {2, QStringLiteral("Ванная")}, {3, QStringLiteral("Холл")}};
    DataTable det;
    det.fields = {QStringLiteral("IElem"), QStringLiteral("Param"), QStringLiteral("Qty")};
    // Master 2 has no details, and key 9 matches no master, so that row never prints. The footer
    // sums only the printed details, 2 + 4 + 1 = 7, leaving out the 100.
    det.rows = {{3, QStringLiteral("пол"), 1},
                {1, QStringLiteral("стены"), 2},
                {1, QStringLiteral("потолок"), 4},
                {9, QStringLiteral("чужой"), 100}};
    d.tables[QStringLiteral("M")] = m;
    d.tables[QStringLiteral("D")] = det;
    const LaidOutReport r = layOut(l, d);
    ASSERT_EQ(r.pages.size(), 1u);
    QStringList printed;
    for (const PlacedText& t : r.pages[0].texts)
        printed << t.text;
    EXPECT_EQ(printed,
              (QStringList{"Кухня", "- стены", "- потолок", "Ванная", "Холл", "- пол", "7"}));
}

// The title prints once, while the page header repeats on every page with the page number and the
// total count.
TEST(LayOutTest, TitleOnceHeaderEveryPageAndPageCount) {
    ReportLayout l = plainLayout();
    l.title = band(20, {text(QStringLiteral("Отчёт"), {0, 0, 60, 6})});
    l.pageHeader = band(7, {text(QStringLiteral("Лист [Page#] из [TotalPages#]"), {0, 0, 60, 4}),
                            text(QStringLiteral("[TotalPages#]"), {60, 0, 10, 4}, "0.00"),
                            text(QStringLiteral("ещё [TotalPages# - Page#]"), {70, 0, 20, 4})});
    l.sections.push_back(rowsSection(QStringLiteral("Rows"), QStringLiteral("T"), 10));
    const LaidOutReport r = layOut(l, oneTable(60));
    // 257 - 20 - 7 = 230 on the first page (23 rows), 250 after (25 rows): 23 + 25 + 12.
    ASSERT_EQ(r.pages.size(), 3u);
    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        EXPECT_EQ(countBands(r.pages[p], PlacedBandKind::Title), p == 0 ? 1 : 0);
        EXPECT_EQ(textsOf(r.pages[p], PlacedBandKind::PageHeader),
                  (QStringList{QStringLiteral("Лист %1 из 3").arg(p + 1), QStringLiteral("3.00"),
                               QStringLiteral("ещё %1").arg(2 - p)}));
        for (const PlacedText& t : r.pages[p].texts)
            if (t.text == QStringLiteral("3.00")) {
                // The formatted text still carries the plain value 3.
                EXPECT_EQ(t.number, std::optional<double>(3));
            }
    }
    EXPECT_EQ(countBands(r.pages[0], PlacedBandKind::Data), 23);
    // The title stands above the page header on the first page.
    EXPECT_LT(r.pages[0].bands[0].rectMm.top(), r.pages[0].bands[1].rectMm.top());
    EXPECT_EQ(r.pages[0].bands[0].kind, PlacedBandKind::Title);
}

// The hidden middle section gets no outline entry. Outline pages count from 0.
TEST(LayOutTest, OutlineGivesEachVisibleSectionItsFirstPage) {
    ReportLayout l = plainLayout();
    for (const char* name : {"Работы", "Материалы", "Платежи"}) {
        Section s = rowsSection(QString::fromUtf8(name), QStringLiteral("T"), 10);
        s.header = band(10, {text(QString::fromUtf8(name), {0, 0, 40, 4})});
        l.sections.push_back(s);
    }
    l.sections[1].visible = false;
    const LaidOutReport r = layOut(l, oneTable(20));
    // 21 bands of 10 mm per section: the first takes 210 of the 257 mm, the third
    // starts on page 1 with its header and 3 rows.
    ASSERT_EQ(r.outline.size(), 2u);
    EXPECT_EQ(r.outline[0].text, QStringLiteral("Работы"));
    EXPECT_EQ(r.outline[0].page, 0);
    EXPECT_EQ(r.outline[1].text, QStringLiteral("Платежи"));
    EXPECT_EQ(r.outline[1].page, 0);
    ASSERT_EQ(r.pages.size(), 2u);
    // The third section's 20 rows, less the 3 on page 1, leave 17.
    EXPECT_EQ(countBands(r.pages[1], PlacedBandKind::Data), 17);
}

// Zero and negative values print an empty text with no number. maxChars keeps the first five
// characters, so "Штукатурка" becomes "Штука" while shorter names stay whole.
TEST(LayOutTest, BlankUnlessPositiveAndMaxChars) {
    ReportLayout l = plainLayout();
    Section s;
    s.source = QStringLiteral("T");
    TextObject sum = text(QStringLiteral("[T.\"Value\"]"), {0, 0, 20, 4}, "%2.2f");
    sum.blankUnlessPositive = true;
    TextObject name = text(QStringLiteral("[T.\"Name\"]"), {20, 0, 40, 4});
    name.maxChars = 5;
    s.data = band(5, {sum, name});
    l.sections = {s};
    ReportData d;
    DataTable t;
    t.fields = {QStringLiteral("Name"), QStringLiteral("Value")};
    t.rows = {{QStringLiteral("Штукатурка"), 2.5},
              {QStringLiteral("Лак"), 0},
              {QStringLiteral("Клей"), -3}};
    d.tables[QStringLiteral("T")] = t;
    const LaidOutReport r = layOut(l, d);
    QStringList printed;
    for (const PlacedText& pt : r.pages.at(0).texts)
        printed << pt.text;
    EXPECT_EQ(printed, (QStringList{"2.50", "Штука", "", "Лак", "", "Клей"}));
    EXPECT_TRUE(r.pages[0].texts[0].number.has_value());
    // texts[2] is the blank printed for the 0 row.
    EXPECT_FALSE(r.pages[0].texts[2].number.has_value());
}

// A header is never left alone at the foot of a page: it moves to the next page together with its
// first row.
TEST(LayOutTest, SectionHeaderGoesOnWithItsFirstRow) {
    ReportLayout l = plainLayout();
    Section first = rowsSection(QStringLiteral("A"), QStringLiteral("A"), 10);
    Section second = rowsSection(QStringLiteral("B"), QStringLiteral("B"), 10);
    second.header = band(18, {text(QStringLiteral("Заголовок B"), {0, 8, 40, 5})});
    l.sections = {first, second};
    ReportData d;
    // 23 rows take 230 of the 257 mm: the header (18) fits, its first row would not.
    d.tables[QStringLiteral("A")] = numberedTable(23);
    d.tables[QStringLiteral("B")] = numberedTable(2);
    const LaidOutReport r = layOut(l, d);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(countBands(r.pages[0], PlacedBandKind::Header), 0);
    ASSERT_FALSE(r.pages[1].bands.empty());
    EXPECT_EQ(r.pages[1].bands[0].kind, PlacedBandKind::Header);
    // Outline pages count from 0, so 1 means the second page.
    EXPECT_EQ(r.outline.at(1).page, 1);
}

// The page footer sits under the last row. It feeds the running total into arithmetic that needs
// half-up rounding, and into a registered function.
TEST(LayOutTest, WaybillFooterWritesTheRunningTotalInWords) {
    ReportLayout l = plainLayout();
    l.pageFooterUnderLastRow = true;
    l.pageFooter = band(
        10, {text(QStringLiteral("Итого"), {0, 0, 20, 4}),
             text(QStringLiteral("[Sum(<frxWayBill.\"Summa\">)]"), {20, 0, 30, 4}, "#.00"),
             text(QStringLiteral("[Sum(<frxWayBill.\"Summa\">) * 0.18]"), {50, 0, 30, 4}, "#.00"),
             text(QStringLiteral("[Propis(Sum(<frxWayBill.\"Summa\">))]"), {0, 5, 160, 4})});
    Section s;
    s.source = QStringLiteral("frxWayBill");
    s.data = band(100, {text(QStringLiteral("[frxWayBill.\"Summa\"]"), {0, 0, 30, 4}, "#.00")});
    l.sections = {s};
    ReportData d;
    DataTable t;
    t.fields = {QStringLiteral("Summa")};
    t.rows = {{1000.5}, {200.25}, {34}};
    d.tables[QStringLiteral("frxWayBill")] = t;
    QStringList arguments;
    // Records each argument. The function is called once per page footer and receives the sum as
    // text.
    d.functions[QStringLiteral("Propis")] = [&arguments](const QString& a) {
        arguments << a;
        return QStringLiteral("прописью ") + a;
    };
    // Rows of 100 mm: two on the first page, one on the second.
    const LaidOutReport r = layOut(l, d);
    ASSERT_EQ(r.pages.size(), 2u);
    // 1000.5 + 200.25 = 1200.75, and × 0.18 = 216.135, which "#.00" rounds to 216.14. The function
    // receives "1200.75", the sum without the "#.00" format.
    EXPECT_EQ(textsOf(r.pages[0], PlacedBandKind::PageFooter),
              (QStringList{"Итого", "1200.75", "216.14", "прописью 1200.75"}));
    // With 34 added the total is 1234.75, and 1234.75 × 0.18 = 222.255 rounds to 222.26.
    EXPECT_EQ(textsOf(r.pages[1], PlacedBandKind::PageFooter),
              (QStringList{"Итого", "1234.75", "222.26", "прописью 1234.75"}));
    EXPECT_EQ(arguments, (QStringList{"1200.75", "1234.75"}));
}

// A 300 mm row is taller than the 257 mm area. Each row is still placed, alone on its own page.
TEST(LayOutTest, BandTallerThanAPageStandsAloneOnItsPage) {
    ReportLayout l = plainLayout();
    l.sections.push_back(rowsSection(QStringLiteral("Rows"), QStringLiteral("T"), 300));
    const LaidOutReport r = layOut(l, oneTable(3));
    ASSERT_EQ(r.pages.size(), 3u);
    for (const LaidOutPage& p : r.pages)
        EXPECT_EQ(countBands(p, PlacedBandKind::Data), 1);
}

TEST(LayOutTest, LandscapePageAndPositionsFromTheMargins) {
    ReportLayout l = plainLayout();
    // Landscape turns the A4 page: 297 mm wide and 210 mm high.
    l.page.orientation = QPageLayout::Landscape;
    l.sections.push_back(rowsSection(QStringLiteral("Rows"), QStringLiteral("T"), 10));
    l.sections[0].data.lines.push_back({QLineF(0, 0, 252, 0), 0.3});
    const LaidOutReport r = layOut(l, oneTable(30));
    // 210 - 40 = 170 mm: 17 rows a page.
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(countBands(r.pages[0], PlacedBandKind::Data), 17);
    const PlacedBand& first = r.pages[0].bands[0];
    // The first band starts at the left and top margins and is 252 mm wide.
    EXPECT_EQ(first.rectMm, QRectF(30, 20, 297 - 30 - 15, 10));
    // texts[1] is the second text of the first row. Its x of 80 is the 30 mm margin plus its
    // position within the band.
    EXPECT_EQ(r.pages[0].texts[1].rectMm, QRectF(80, 20, 20, 4));
    // The rule of the second row, band index 1, runs from the left margin at 30 to 30 + 252 = 282,
    // at that row's top of 20 + 10 = 30.
    EXPECT_EQ(r.pages[0].lines[1].lineMm, QLineF(30, 30, 282, 30));
    EXPECT_EQ(r.pages[0].lines[1].band, 1);
}

}  // namespace
