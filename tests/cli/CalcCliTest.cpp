// Black-box tests of "calc": results on standard output, errors on standard error in
// their order, one names table across the texts, a rejected number ending the run.
#include <gtest/gtest.h>

#include "ToolRun.h"

namespace {

using clitest::tool;

TEST(CalcCli, EachTextInTurnWithOneNamesTable) {
    const clitest::ToolRun r = tool({"calc", "a=2;", "a*3;", "", "A+pi;", "-2*3;"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Результат = 2\nРезультат = 6\nРезультат = 5.141592\nРезультат = -6\n");
    EXPECT_EQ(r.err, "");
}

TEST(CalcCli, ErrorsOnStandardErrorInOrder) {
    const clitest::ToolRun r = tool({"calc", "2 + 3;", "y;", "6/0;"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Результат = 3\nРезультат = 1\nРезультат = 1\n");
    EXPECT_EQ(r.err,
              "ошибка: плохая лексема\nошибка: нет prim\nошибка: плохая лексема\n"
              "ошибка: нет prim\nошибка: Имя не найденоy\nошибка: деление на ноль\n");
}

TEST(CalcCli, StandardInputIsOneText) {
    // LF line breaks: the comment leaves the next line whole.
    const clitest::ToolRun r = tool({"calc"}, "w=10;// width\n25*w;\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Результат = 250\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tool({"calc"}).out, "");  // an empty text gives no line
}

TEST(CalcCli, RejectedNumberStopsTheRun) {
    const clitest::ToolRun r = tool({"calc", "1;", "x=1;1.2.3;", "7;"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Результат = 1\n");
    EXPECT_EQ(r.err, "marvolin3-cli: '1.2.3' is not a number\n");
}

}  // namespace
