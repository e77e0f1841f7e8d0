// The data of the three reports on a small database: which rows each section takes
// (object and children, not a sibling named alike, period, active rows), the totals,
// the timesheet's month and year, the explication's parameter lines, the waybill and
// the pay sheet with their refusals.
#include <gtest/gtest.h>

#include "ReportDb.h"
#include "db/Texts.h"
#include "output/report/data/DMReport.h"
#include "output/report/data/PaySheetData.h"
#include "output/report/data/ReportRefused.h"

using namespace report;
using reporttest::Posting;

namespace {

// Reads one field of every row as text. A field name the table lacks fails the test and yields an
// empty list.
QStringList column(const DataTable& t, const char* field) {
    QStringList out;
    const int i = t.fieldIndex(QString::fromLatin1(field));
    EXPECT_GE(i, 0) << field;
    if (i < 0)
        return out;
    for (const auto& row : t.rows)
        out << row[i].toString();
    return out;
}

// Runs f and returns the key of the ReportRefused it throws, or a marker string when it throws
// none; other exceptions pass through.
QString refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const ReportRefused& e) {
        return e.key();
    }
    return QStringLiteral("(no refusal)");
}

class ReportDataTest : public ::testing::Test {
protected:
    ReportDataTest() {
        db.addObject(10, 1, "Дом 1", "Дом 1");
        db.addObject(11, 10, "Кв 5", "Дом 1/Кв 5");
        // Дом 12 begins with the letters of Дом 1, and Дом [1] contains brackets, so neither may
        // be drawn into Дом 1's report.
        db.addObject(12, 1, "Дом 12", "Дом 12");
        db.addObject(13, 1, "Дом [1]", "Дом [1]");
        db.addObject(14, 13, "Подвал", "Дом [1]/Подвал");
        db.addWork(10, {"Стены", 2, 100, {2024, 1, 10}});
        db.addWork(11, {"Пол", 3, 50, {2024, 1, 20}});
        // A posting given no date gets 15 January 2024 from Posting, which falls inside the
        // January period used below.
        db.addWork(12, {"Крыша", 2, 70});
        // Окна is inactive and Двери is dated December 2023, so the active rule or a January
        // period drops them.
        db.addWork(10, {"Окна", 2, 30, {2024, 1, 12}, false});
        db.addWork(10, {"Двери", 2, 40, {2023, 12, 1}});
        db.addWork(13, {"Подвал работы", 2, 25});
        db.addWork(14, {"Трубы", 4, 15});
        person = db.addPerson(10, "Иванов");
        db.addPay(10, person, {"Аванс", 2, 20}, false);
        db.addPay(11, 0, {"Оплата", 2, 200}, true);
        db.addPay(12, 0, {"Чужая оплата", 2, 999}, true);
    }

    // Builds a request for one path with the listed sections ticked; every other field keeps its
    // default.
    CommonReportRequest request(const char* path, std::initializer_list<int> sections) {
        CommonReportRequest r;
        r.objectPath = QString::fromUtf8(path);
        for (int s : sections)
            r.sections[s] = true;
        return r;
    }

    reporttest::ReportDb db;
    db::KeyTexts texts;
    std::int64_t person = 0;
};

TEST_F(ReportDataTest, ObjectTakesItsChildrenNotASiblingAndKeepsThePeriod) {
    TDMReport module(*db.db, texts);
    CommonReportRequest r = request("Дом 1", {SecWork, SecPay, SecIncoming, SecBalance});
    r.dateCondition = QStringLiteral(" Between #1/1/2024# and #1/31/2024#");
    r.sort = 1;
    // The second argument is the key the constructor gave Дом 1. Крыша on Дом 12 is left out
    // because the condition takes only the exact title, or the title followed by a slash.
    const ReportData d = module.common(r, 10);
    EXPECT_EQ(column(d.tables.at("frxWork"), "Name_Post"),
              (QStringList{"Пол", "Стены"}));  // by name; no sibling, inactive or older row
    // Only Аванс, the payment on object 10, is outgoing. Оплата on the child is incoming, and
    // Чужая оплата belongs to Дом 12.
    EXPECT_EQ(column(d.tables.at("frxPay"), "SummaDoll"), QStringList{"20"});
    EXPECT_EQ(column(d.tables.at("frxIncoming"), "SummaDoll"), QStringList{"200"});
    QStringList balance = column(d.tables.at("frxBalance"), "SummaDoll");
    // The balance takes incoming sums as they are and payments negated, here 200 and -20. Sorting
    // makes the comparison independent of row order.
    balance.sort();
    EXPECT_EQ(balance, (QStringList{"-20", "200"}));
    // works 100 + payments 20 + incoming 200 + balance 180; the euro from the child.
    EXPECT_EQ(d.variables.at("TotalDoll"), QStringLiteral("500"));
    EXPECT_EQ(d.variables.at("TotalEuro"), QStringLiteral("50"));
    // No posting here uses a third currency, so that total stays 0.
    EXPECT_EQ(d.variables.at("TotalUE"), QStringLiteral("0"));
    EXPECT_TRUE(d.tables.at("frxPerson").rows.empty());
    // Every object gets the courses 31.5 and 40.25 from ReportDb::addObject, and they come back
    // with two decimals.
    EXPECT_EQ(d.variables.at("CourseUSD"), QStringLiteral("31.50"));
    EXPECT_EQ(d.variables.at("CourseEURO"), QStringLiteral("40.25"));
    EXPECT_EQ(d.tables.at("frxObject").rows.size(), 1u);
    EXPECT_EQ(d.functions.count("Propis"), 1u);
}

TEST_F(ReportDataTest, HiddenSectionsCountNothingInTheTotals) {
    TDMReport module(*db.db, texts);
    const ReportData d = module.common(request("Дом 1", {SecWork, SecIncoming}), 10);
    // Works 100 + 40 (older, no period given) and incoming 200; payments not ticked.
    EXPECT_EQ(d.variables.at("TotalDoll"), QStringLiteral("340"));
    EXPECT_TRUE(d.tables.at("frxPay").rows.empty());
}

TEST_F(ReportDataTest, BracketedTitleIsTakenLiterally) {
    TDMReport module(*db.db, texts);
    // Key 13 with the bracketed path must still take the basement child Трубы, so the brackets
    // must not act as a pattern.
    QStringList names =
        column(module.common(request("Дом [1]", {SecWork}), 13).tables.at("frxWork"), "Name_Post");
    names.sort();
    EXPECT_EQ(names, (QStringList{"Подвал работы", "Трубы"}));
}

TEST_F(ReportDataTest, RootAppliesThePeriodAndTheOrder) {
    TDMReport module(*db.db, texts);
    CommonReportRequest r = request("", {SecWork});
    r.dateCondition = QStringLiteral(" Between #1/1/2024# and #1/31/2024#");
    // For the root, five works fall in January 2024: Стены, Пол, and three undated ones that get
    // 15 January. Окна is inactive and Двери is from December.
    const QStringList names = column(module.common(r, 1).tables.at("frxWork"), "Name_Post");
    ASSERT_EQ(names.size(), 5) << names.join(',').toStdString();
    EXPECT_EQ(names.front(), QStringLiteral("Стены"));  // 10 January first
    EXPECT_EQ(names.back(), QStringLiteral("Пол"));     // 20 January last
}

TEST_F(ReportDataTest, TimesheetTakesTheMonthOfItsYearOnly) {
    // Two days in March 2024, of 8 and 4 hours, and one in March 2023 that the year must drop.
    db.addTabelDay(person, {2024, 3, 5}, 8);
    db.addTabelDay(person, {2024, 3, 6}, 4);
    db.addTabelDay(person, {2023, 3, 7}, 6);
    TDMReport module(*db.db, texts);
    CommonReportRequest r = request("Дом 1", {SecTabel});
    r.tabelDate = QDate(2024, 3, 1);
    const ReportData d = module.common(r, 10);
    const DataTable& t = d.tables.at("frxTabel");
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(column(t, "FIO"), QStringList{"Иванов"});
    // The sum is 8 + 4 = 12. The 7th stays empty because its only entry is from 2023.
    EXPECT_EQ(column(t, "extSum"), QStringList{"12"});
    EXPECT_EQ(column(t, "ext5"), QStringList{"8"});
    EXPECT_EQ(column(t, "ext7"), QStringList{""});
    // The expected label carries the key itself, so these texts return their keys.
    EXPECT_EQ(d.variables.at("labTabel"), QStringLiteral("TNS_TABEL  03-2024"));
}

TEST_F(ReportDataTest, ExplicationCarriesEachElementsParameters) {
    const std::int64_t kitchen = db.addExplication(10, "Кухня", {"Кухня", 2, 10});
    db.addParameter(kitchen, "Площадь", "м2", 12.5);
    db.addParameter(kitchen, "Высота", "м", 2.7);
    const std::int64_t other = db.addExplication(12, "Чужая", {"Чужая", 2, 10});
    db.addParameter(other, "Объём", "м3", 3);
    TDMReport module(*db.db, texts);
    const ReportData d = module.common(request("Дом 1", {SecExplication}), 10);
    const DataTable& e = d.tables.at("frxExplication");
    ASSERT_EQ(e.rows.size(), 1u);
    EXPECT_EQ(column(e, "ID"), QStringList{QString::number(kitchen)});
    const DataTable& p = d.tables.at("frxExplicParam");
    // The parameter of the element on Дом 12 is absent, and the kitchen's two parameters come in
    // the order they were added.
    EXPECT_EQ(column(p, "Name_Parameter"), (QStringList{"Площадь", "Высота"}));
    EXPECT_EQ(column(p, "Name_Dimention"), (QStringList{"м2", "м"}));
    EXPECT_EQ(column(p, "ID_ExplicElem"),
              (QStringList{QString::number(kitchen), QString::number(kitchen)}));
}

TEST_F(ReportDataTest, WayBillRefusalsLeaveTheTableAlone) {
    const int cement = int(db.addSupply(10, "Цемент", {"Цемент", 2, 300}));
    const int timber = int(db.addSupply(10, "Брус", {"Брус", 2, 120.5}));
    const int euro = int(db.addSupply(10, "Плитка", {"Плитка", 3, 80}));
    TDMReport module(*db.db, texts);
    // 9999 names no supply, so only two rows come back, ordered by material name.
    const ReportData d = module.wayBill({QStringLiteral("SupplyView"), {cement, timber, 9999}}, 1);
    const DataTable& w = d.tables.at("frxWayBill");
    EXPECT_EQ(column(w, "Mat"), (QStringList{"Брус", "Цемент"}));  // by name; 9999 missing
    EXPECT_EQ(column(w, "Summa"), (QStringList{"120.5", "300"}));
    ASSERT_EQ(d.functions.count("Propis"), 1u);
    // The two rows total 300 + 120.5 = 420.5, and the words the function returns begin with the
    // hundreds and tens of that sum.
    EXPECT_TRUE(d.functions.at("Propis")("420-5").startsWith(QStringLiteral("Четыреста двадцать")))
        << d.functions.at("Propis")("420-5").toStdString();

    // A euro supply marked together with a dollar one is refused. So are marks from a view other
    // than SupplyView and an empty marking.
    EXPECT_EQ(refusal([&] {
                  module.wayBill({QStringLiteral("SupplyView"), {cement, euro}}, 0);
              }),
              QStringLiteral("TNS_WAYBILL_ONE_CURRENCY"));
    EXPECT_EQ(refusal([&] {
                  module.wayBill({QStringLiteral("PersonWorkView"), {cement}}, 0);
              }),
              QStringLiteral("TNS_MATERIALS_NOT SELECTED"));
    EXPECT_EQ(refusal([&] {
                  module.wayBill({QStringLiteral("SupplyView"), {}}, 0);
              }),
              QStringLiteral("TNS_MATERIALS_NOT SELECTED"));
    // The refused calls left the temporary table as the first call filled it, with two rows, and
    // wayBillAsFilled reads those back.
    EXPECT_EQ(db.scalar("select count(*) from WayBillTemp;"), 2);
    EXPECT_EQ(column(module.wayBillAsFilled(0).tables.at("frxWayBill"), "Mat").size(), 2);
}

TEST_F(ReportDataTest, PaySheetKeepsMarkingOrderAndEachWorkerOnce) {
    const std::int64_t work = db.addWork(10, {"Штукатурка", 2, 500});
    const std::int64_t petrov = db.addPerson(10, "Петров");
    const int a = int(db.addAssignment(work, person, {"Б-работа", 2, 100, {2024, 1, 3}}));
    const int b = int(db.addAssignment(work, petrov, {"В-работа", 2, 50, {2024, 1, 1}}));
    const int c = int(db.addAssignment(work, person, {"А-работа", 2, 30, {2024, 1, 2}}));
    const int euro = int(db.addAssignment(work, petrov, {"Евро", 3, 10}));

    PaySheetTables tables;
    // Marked in the order c, b, a, so the first row is c, А-работа. c and a belong to Иванов and b
    // to Петров, so each worker appears once.
    tables.rebuild(readPaySheetRows(*db.db, {c, b, a}));
    ASSERT_EQ(tables.rows.size(), 3u);
    EXPECT_EQ(tables.rows[0].Name_Post.toString(), QStringLiteral("А-работа"));
    EXPECT_EQ(tables.persons, (QStringList{"Иванов", "Петров"}));

    // With 0 the rows come by date: b on 1 January, c on the 2nd, a on the 3rd. With 1 they come
    // by name.
    const ReportData byDate = paySheetData(tables, 0, nullptr);
    EXPECT_EQ(column(byDate.tables.at("frxPaySheet"), "Name_Post"),
              (QStringList{"В-работа", "А-работа", "Б-работа"}));
    EXPECT_EQ(column(byDate.tables.at("frxPersonPaySheet"), "FIO"),
              (QStringList{"Иванов", "Петров"}));
    const ReportData byName = paySheetData(tables, 1, nullptr);
    EXPECT_EQ(column(byName.tables.at("frxPaySheet"), "Name_Post"),
              (QStringList{"А-работа", "Б-работа", "В-работа"}));

    PaySheetTables mixed;
    // a is in currency 2 and euro in currency 3, so the sheet is refused.
    mixed.rebuild(readPaySheetRows(*db.db, {a, euro}));
    EXPECT_EQ(refusal([&] { paySheetData(mixed, 0, nullptr); }),
              QStringLiteral("TNS_CONVERT_ONE_CURRENCY"));
    // Rebuilding from no rows clears the person list as well.
    mixed.rebuild({});
    EXPECT_TRUE(mixed.persons.isEmpty());
    EXPECT_EQ(refusal([&] { paySheetData(mixed, 0, nullptr); }),
              QStringLiteral("TNS_PERSONWORK_NOT SELECTED"));
}

}  // namespace
