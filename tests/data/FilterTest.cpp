/*
 * Checks filtering and sorting of in-memory tables built with the TestTables.h helpers. Each test
 * builds a fresh six-row sheet and reads the visible rows back as a list of Name_Post values, so a
 * filter's effect is the list of names it keeps. Dataset filter expressions, the per-column texts
 * the grid writes, their combination, the cursor position after a filter changes, and multi-field
 * sorts are covered in turn.
 */
#include <gtest/gtest.h>

#include "TestTables.h"

namespace {

using namespace testdata;

// Rows named by their Name_Post so that a filter's result reads as a list of names.
std::unique_ptr<data::MemTable> sheet() {
    // The rows hold the edge cases the filters need: an empty Unit next to a null one, "m2" and
    // "M2", a quote inside O'Brien, times on 15 and 31 March, a null Active and a null Summa.
    return table({{"Name_Post", ColumnType::Text},
                  {"Unit", ColumnType::Text},
                  {"Active", ColumnType::Text},
                  {"Type", ColumnType::SmallInt},
                  {"State", ColumnType::SmallInt},
                  {"NDate", ColumnType::DateTime},
                  {"Summa", ColumnType::Decimal}},
                 {
                     {T("a"), T("m2"), T("+"), I(0), I(1), Day(28, 2, 2006), D(10)},
                     {T("b"), T(""), T("-"), I(0), I(0), Day(1, 3, 2006), D(20)},
                     {T("c"), N(), T("+"), I(1), I(1), Day(15, 3, 2006, 14, 30), D(30)},
                     {T("d"), T("M2"), T("+"), I(0), I(1), Day(31, 3, 2006, 23, 0), D(40)},
                     {T("e"), T("kg"), N(), I(2), I(1), Day(1, 4, 2006), N()},
                     {T("f"), T("O'Brien"), T("-"), I(3), I(0), Day(2, 4, 2006), D(0)},
                 });
}

// Returns Name_Post of the rows the dataset currently shows, in their current order.
std::vector<std::string> names(data::Dataset& ds) {
    return column(ds, "Name_Post");
}
using Names = std::vector<std::string>;

TEST(DatasetFilter, ExpressionWithAnd) {
    auto t = sheet();
    // While filtering is on, each new filter text takes effect at once without toggling
    // setFiltered again.
    t->setFilter("Type = 0 AND State = 1");
    t->setFiltered(true);
    EXPECT_EQ(names(*t), (Names{"a", "d"}));
    t->setFilter("Type = 0 or Type = 2");
    EXPECT_EQ(names(*t), (Names{"a", "b", "d", "e"}));
    t->setFilter("not (Type = 0) and Summa > 25");
    EXPECT_EQ(names(*t), (Names{"c"}));
    // An empty text is not null: b, whose Unit is "", is not kept.
    t->setFilter("Unit is null or Summa is null");
    EXPECT_EQ(names(*t), (Names{"c", "e"}));
    // LIKE accepts both * and % as wildcards.
    t->setFilter("Name_Post like 'b*' or Unit LIKE '%g'");
    EXPECT_EQ(names(*t), (Names{"b", "e"}));
    t->setFiltered(false);
    EXPECT_EQ(t->recordCount(), 6);
}

// A filter text that fails to parse throws and leaves both the stored text and the filtered rows
// as they were.
TEST(DatasetFilter, BadExpressionKeepsThePreviousFilter) {
    auto t = sheet();
    t->setFilter("Type = 1");
    t->setFiltered(true);
    EXPECT_THROW(t->setFilter("Nope = 1"), data::Error);
    EXPECT_THROW(t->setFilter("Type = "), data::Error);
    EXPECT_THROW(t->setFilter("Type = 1 and"), data::Error);
    EXPECT_EQ(t->filter(), "Type = 1");
    EXPECT_EQ(names(*t), (Names{"c"}));
}

// One grid filter cell: the field, the text typed into it, and the names that should remain.
struct ColumnCase {
    const char* field;
    const char* expression;
    Names expected;
};

// The forms the grid writes into its filter cells.
const ColumnCase kColumnCases[] = {
    {"Active", "'+'", {"a", "c", "d"}},
    {"Active", "'-'", {"b", "f"}},
    {"Unit", "=''", {"b"}},
    {"Unit", "=NULL", {"c"}},
    {"Active", "=NULL", {"e"}},
    {"Unit", "'m2'", {"a", "d"}},  // texts compare without regard to case
    {"Unit", "<> 'm2'", {"b", "e", "f"}},
    {"Unit", "kg", {"e"}},                                        // a bare word
    {"NDate", " >= 1.3.2006 and <= 31.3.2006", {"b", "c", "d"}},  // times within the last day count
    {"NDate", " = 15.3.2006", {"c"}},
    {"NDate", " <= 31.3.2006", {"a", "b", "c", "d"}},
    {"NDate", " >= 1.4.2006", {"e", "f"}},
    {"NDate", " >= #3/1/2006# and < #3/15/2006#", {"b"}},
    {"Summa", ">= 20 and <40", {"b", "c"}},
    {"Summa", "30", {"c"}},
    {"Type", "'1'", {"c"}},        // a quoted number on a number column
    {"Unit", "'O'Brien'", {"f"}},  // a listed value whose quote was not doubled
    {"Unit", "'O''Brien'", {"f"}},
};

// Each case starts from a fresh sheet; an empty text clears that column's filter and brings back
// all six rows.
TEST(DatasetFilter, ColumnFilterForms) {
    for (const ColumnCase& c : kColumnCases) {
        auto t = sheet();
        t->setColumnFilter(c.field, c.expression);
        EXPECT_EQ(names(*t), c.expected) << c.field << " " << c.expression;
        t->setColumnFilter(c.field, "");
        EXPECT_EQ(t->recordCount(), 6) << "clearing " << c.field;
    }
}

// Column filters are ANDed with each other and with the dataset filter: Active '+' and March leave
// c and d, Type = 0 leaves d, and clearing only the column filters leaves Type = 0, which keeps a,
// b and d.
TEST(DatasetFilter, SeveralColumnFiltersAndTheDatasetFilterCombine) {
    auto t = sheet();
    t->setColumnFilter("Active", "'+'");
    t->setColumnFilter("NDate", " >= 1.3.2006 and <= 31.3.2006");
    EXPECT_EQ(names(*t), (Names{"c", "d"}));
    t->setFilter("Type = 0");
    t->setFiltered(true);
    EXPECT_EQ(names(*t), (Names{"d"}));
    t->clearColumnFilters();
    EXPECT_EQ(names(*t), (Names{"a", "b", "d"}));
    EXPECT_FALSE(t->hasColumnFilters());
}

// recNo counts within the filtered rows from 1: d is third among a, c and d. When its row is
// filtered out the cursor goes to the first kept row, and on an empty result the dataset is at eof
// with null fields.
TEST(DatasetFilter, CursorStaysOnItsRowWhenKeptElseGoesFirst) {
    auto t = sheet();
    ASSERT_TRUE(t->locate("Name_Post", T("d")));
    t->setColumnFilter("Active", "'+'");
    EXPECT_EQ(t->field("Name_Post").asText(), "d");
    EXPECT_EQ(t->recNo(), 3);
    t->setColumnFilter("Active", "'-'");
    EXPECT_EQ(t->field("Name_Post").asText(), "b");
    EXPECT_EQ(t->recNo(), 1);
    t->setColumnFilter("Active", "'x'");
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->field("Name_Post").isNull());
}

// Traced: the null name (5) sorts first; the three "a" rows sort by Unit descending, m, m, kg,
// giving 2, 6, 4 with the equal pair in stored order; "B" and "b" count as equal names, so t (3)
// comes before kg (1).
TEST(DatasetSort, TwoFieldsOneDescending) {
    auto t = table(
        {{"Name_Post", ColumnType::Text}, {"Unit", ColumnType::Text}, {"N", ColumnType::Integer}},
        {{T("b"), T("kg"), I(1)},
         {T("a"), T("m"), I(2)},
         {T("B"), T("t"), I(3)},
         {T("a"), T("kg"), I(4)},
         {N(), T("x"), I(5)},
         {T("a"), T("m"), I(6)}});
    t->setSort("Name_Post, Unit DESC");
    // Nulls first; names without regard to case, the equal pair keeps its order.
    EXPECT_EQ(column(*t, "N"), (Names{"5", "2", "6", "4", "3", "1"}));
    // Bracketed names and spaces around commas are accepted: kg gives 4 then 1, m gives 6 then 2,
    // then t (3) and x (5).
    t->setSort("[Unit] ASC , N DESC");
    EXPECT_EQ(column(*t, "N"), (Names{"4", "1", "6", "2", "3", "5"}));
    t->setSort("");
    EXPECT_EQ(column(*t, "N"), (Names{"1", "2", "3", "4", "5", "6"}));
    EXPECT_THROW(t->setSort("Nope"), data::Error);
}

// Integer and decimal values sort as numbers, so 100 comes before 10 and 9.5, unlike a text sort.
TEST(DatasetSort, NumbersSortByValue) {
    auto t = table({{"V", ColumnType::Decimal}}, {{D(10)}, {D(9.5)}, {I(100)}, {D(-1)}});
    t->setSort("V DESC");
    EXPECT_EQ(column(*t, "V"), (Names{"100", "10", "9.5", "-1"}));
}

}  // namespace
