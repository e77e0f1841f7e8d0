// Black-box tests of the money commands of marvolin3-cli: postsum, convert, hint.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ToolRun.h"

namespace {

using clitest::tool;
using clitest::ToolRun;

class CliMoney : public ::testing::Test {
protected:
    void SetUp() override {
        // The database lives inside the temporary directory, so each test starts from a new file
        // that is removed with the fixture.
        db = dir.filePath("m.mdb");
        // The upgrade works on the file that create just made, so the two must run in this order.
        // An ASSERT failing here ends the test before its body runs.
        ASSERT_EQ(tool({"create", db}).status, 0);
        ASSERT_EQ(tool({"upgrade", db}).status, 0);
        lang = dir.filePath("Lang.ini");
        QFile f(lang);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only these keys get English text. A key missing from this file comes out as the key
        // itself, as the markup message in PostSumOutOfRangeIsToldAndComputed shows.
        f.write(
            "[English]\nTNS_DISCOUNT_OUT_OF_RANGE=Discount out of range\n"
            "TNS_SPECCOURSE_OUT_OF_RANGE=No object rates\nTNS_DOLL=Dollar\nTNS_EURO=Euro\n"
            "TNS_UE=c.u.\n");
    }
    // A work of object 2 with its posting; returns the posting's key as text.
    QString work(const QString& values) {
        // The values are spliced into the statement as they are. The caller gives six
        // comma-separated values in the column order above, with null allowed for any of them.
        sql("insert into Posts (Amount, Cost, Summa, ICurrency, Discount, Markup) values (" +
            values + ")");
        // Relies on the posting just inserted having the largest key.
        const QString id = QString::fromStdString(sql("select max(ID_Post) from Posts"));
        // Object 2 is taken to exist after the upgrade; every posting made here becomes a work of
        // that object.
        sql("insert into Works (IObject, IPost) values (2, " + id + ")");
        return id;
    }
    // The value of a one-column, one-row statement.
    std::string sql(const QString& statement) {
        // The sql command prints a header line and then the rows, so the value starts after the
        // first newline.
        const ToolRun r = tool({"sql", db, statement});
        EXPECT_EQ(r.status, 0) << r.err;
        const auto nl = r.out.find('\n');
        // Output with no newline at all gives an empty value, which the caller cannot tell apart
        // from an empty result.
        std::string value = nl == std::string::npos ? "" : r.out.substr(nl + 1);
        // Only trailing newlines are removed, so a result with several rows keeps the newlines
        // between them.
        while (!value.empty() && value.back() == '\n') {
            value.pop_back();
        }
        return value;
    }
    QTemporaryDir dir;
    QString db;
    QString lang;
};

TEST_F(CliMoney, PostSumStoresAndPrintsTheSum) {
    // Amount 0.25 × Cost 0.125 = 0.03125, which is printed and stored as 0.0312. The zero Discount
    // reads back empty after postsum.
    const QString a = work("0.25, 0.125, null, 2, 0, null");
    ToolRun r = tool({"postsum", db, a});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0.0312\n");
    EXPECT_EQ(sql("select Summa & '|' & Discount from Posts where ID_Post = " + a), "0.0312|");

    // 3 × 100 = 300, and a markup of 10 gives 300 × (10 / 100 + 1) = 330. This replaces the old
    // Summa of 5 and keeps Markup at 10.
    const QString b = work("3, 100, 5, 2, null, 10");
    r = tool({"postsum", db, b});
    EXPECT_EQ(r.out, "330\n");
    EXPECT_EQ(sql("select Summa & '|' & Markup from Posts where ID_Post = " + b), "330|10");
}

TEST_F(CliMoney, PostSumOutOfRangeIsToldAndComputed) {
    // A discount of 150 is out of range but still applied: 300 × (1 − 150 / 100) = −150. The
    // status stays 0 and the warning goes to standard error.
    const QString id = work("3, 100, null, 2, 150, null");
    ToolRun r = tool({"postsum", db, id, "--lang", lang});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Discount out of range\n");
    EXPECT_EQ(r.out, "-150\n");
    // A key the language file lacks prints as itself.
    sql("update Posts set Markup = 200 where ID_Post = " + id);
    r = tool({"postsum", db, id, "--lang", lang});
    // Both warnings come out, the discount's first. The markup key is missing from the language
    // file, so it prints as the bare key.
    EXPECT_EQ(r.err, "Discount out of range\nTNS_MARKUP_OUT_OF_RANGE\n");
    EXPECT_EQ(r.out, "450\n");  // 300 × ((200 − 150) / 100 + 1)
}

TEST_F(CliMoney, PostSumWithoutAmountOrPriceDoesNothing) {
    // With no Amount, postsum prints nothing and leaves the stored Summa 7 and Discount 0 as they
    // were.
    const QString id = work("null, 100, 7, 2, 0, null");
    const ToolRun r = tool({"postsum", db, id});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(sql("select Summa & '|' & Discount from Posts where ID_Post = " + id), "7|0");
    // A posting that does not exist and a key that is not a number both end with status 1.
    EXPECT_EQ(tool({"postsum", db, "999"}).status, 1);
    EXPECT_EQ(tool({"postsum", db, "x1"}).status, 1);
}

TEST_F(CliMoney, ConvertTheWorksOfAnObject) {
    // With these rates for object 2, currency 2 converts to currency 3 through 30 / 40 and to
    // currency 4 through the rate itself.
    sql("update ObjectTree set SpecCourseUSD = 30, SpecCourseEURO = 40 where ID = 2");
    const QString id = work("1, 100, 100, 2, null, null");
    ToolRun r = tool({"convert", db, "WorkView", "2", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The printout is the number of postings converted: 100 × 30 / 40 = 75 in currency 3.
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(sql("select Summa & '|' & ICurrency from Posts where ID_Post = " + id), "75|3");
    r = tool({"convert", db, "WorkView", "2", "3"});
    EXPECT_EQ(r.out, "0\n");  // already in euro
    // Going on to currency 4 multiplies by the euro rate: 75 × 40 = 3000. Cost, which also started
    // at 100, ends at the same 3000, so it is converted along with Summa.
    r = tool({"convert", db, "WorkView", "2", "4"});
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(sql("select Summa & '|' & Cost & '|' & ICurrency from Posts where ID_Post = " + id),
              "3000|3000|4");
}

TEST_F(CliMoney, ConvertRefusals) {
    // A euro rate of 0 makes convert refuse with the English text of its message, print nothing on
    // standard output and exit with status 1.
    sql("update ObjectTree set SpecCourseUSD = 30, SpecCourseEURO = 0 where ID = 2");
    const QString id = work("1, 100, 100, 2, null, null");
    ToolRun r = tool({"convert", db, "WorkView", "2", "3", "--lang", lang});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No object rates\n");
    EXPECT_EQ(r.out, "");
    sql("update ObjectTree set SpecCourseEURO = 40 where ID = 2");
    // Only WorkView is accepted. A table, a different view, a name with trailing SQL and an
    // unknown name are all refused with the same message.
    for (const char* view : {"Posts", "PostView", "WorkView where 1=1;", "Nothing"}) {
        r = tool({"convert", db, view, "2", "3"});
        EXPECT_EQ(r.status, 1) << view;
        EXPECT_NE(r.err.find("not a view of postings"), std::string::npos) << view;
    }
    // Currency 5 and an object that is not a number are refused too.
    EXPECT_EQ(tool({"convert", db, "WorkView", "2", "5"}).status, 1);
    EXPECT_EQ(tool({"convert", db, "WorkView", "two", "3"}).status, 1);
    // After all these refusals the posting still holds its first sum and currency.
    EXPECT_EQ(sql("select Summa & '|' & ICurrency from Posts where ID_Post = " + id), "100|2");
}

TEST_F(CliMoney, HintLines) {
    // "27,4" is read with a comma as the decimal point. The sum in c.u. is divided by each rate:
    // 1234567.89 / 27.4 ≈ 45057.22 and 1234567.89 / 35.4 ≈ 34874.80. The rates follow a line of 20
    // dashes.
    ToolRun r = tool({"hint", "1234567.89", "4", "27,4", "35.4", "--lang", lang});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "1234567.89 c.u.\n45057.22 Dollar\n34874.80 Euro\n--------------------\n"
              "1Dollar = 27.40 руб.\n1Euro = 35.40 руб.\n");
    // An empty currency argument gives one line with the missing key as it stands, on standard
    // output and not as an error.
    r = tool({"hint", "10", "", "1", "1", "--lang", lang});
    EXPECT_EQ(r.out, "TNS_NO_CURRENCY\n");
    // A sum of 10 in currency 2 with both rates 0 gives 10 × 0 = 0.00 c.u. The euro amount cannot
    // be computed and is shown as "-".
    r = tool({"hint", "10", "2", "0", "0", "--lang", lang});
    EXPECT_EQ(r.out,
              "0.00 c.u.\n10.00 Dollar\n- Euro\n--------------------\n"
              "1Dollar = 0.00 руб.\n1Euro = 0.00 руб.\n");
    // A sum that is not a number fails with status 1.
    EXPECT_EQ(tool({"hint", "x", "2", "1", "1"}).status, 1);
}

}  // namespace
