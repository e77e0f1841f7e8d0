/*
 * Tests two helpers. sortExpression joins the marked fields in marking order with ", ", and adds "
 * DESC " after each descending field. withOrderBy swaps the order clause for a new one placed just
 * before the terminating ";", or removes it.
 */
#include <gtest/gtest.h>

#include "browse/SortExpression.h"

using browse::SortMark;

TEST(SortExpression, JoinsTheMarkedFieldsInMarkingOrder) {
    EXPECT_EQ(browse::sortExpression({}), "");
    EXPECT_EQ(browse::sortExpression({{"Name_Post", false}}), "Name_Post");
    // The trailing space after DESC stays in the output, so a later key gives "Summa DESC ,
    // NDate".
    EXPECT_EQ(browse::sortExpression({{"Summa", true}}), "Summa DESC ");
    EXPECT_EQ(browse::sortExpression({{"FIO", false}, {"Summa", true}, {"NDate", false}}),
              "FIO, Summa DESC , NDate");
}

struct OrderCase {
    const char* statement;
    const char* expression;
    const char* expected;
};

class OrderBy : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderBy, ReplacesTheOrderClauseBeforeTheTerminator) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(browse::withOrderBy(c.statement, c.expression).toStdString(), c.expected);
}

// First case: "order by" is found and the text from there to ";" is dropped, while the "\r\n"
// before it is kept. Second case: a clause is added where there was none. Third case: "ORDER BY"
// matches whatever its case, and an empty expression leaves just " ;". Fourth case: with no
// terminator the clause goes at the end.
INSTANTIATE_TEST_SUITE_P(
    Statements, OrderBy,
    ::testing::Values(
        OrderCase{
            "select * from TabelPivot \r\nwhere\r\n1=1\r\norder by FIO, year2 desc, mon desc\r\n;",
            "FIO DESC ", "select * from TabelPivot \r\nwhere\r\n1=1\r\n order by FIO DESC ;"},
        OrderCase{"select * from PayView\r\nwhere\r\n1=1\r\n;", "FIO, Summa",
                  "select * from PayView\r\nwhere\r\n1=1\r\n order by FIO, Summa;"},
        OrderCase{"select * from PayView ORDER BY FIO;", "", "select * from PayView ;"},
        OrderCase{"select * from PayView", "FIO", "select * from PayView order by FIO"}));
