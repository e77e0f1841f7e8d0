// Amounts written in words with the built-in table and with currency files.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <iomanip>
#include <limits>

#include "WordsTestUtil.h"
#include "output/words/InWord.h"

using words::TInWord;

namespace {

// One row of the built-in table: an amount and the exact UTF-8 text expected for it.
struct Amount {
    double value;
    const char* text;
};

// Eighteen asterisks, the text expected for infinity, NaN and amounts past the limit.
const QString kStars = QString(18, u'*');

// Googletest uses this to name a failing row. Seventeen significant digits keep values such as
// 999999999999.994 from printing as a rounded neighbour.
void PrintTo(const Amount& a, std::ostream* os) {
    *os << std::setprecision(17) << a.value;
}

class BuiltInAmounts : public ::testing::TestWithParam<Amount> {};

// The amounts are written with the built-in Russian ruble table and compared as whole strings.
TEST_P(BuiltInAmounts, AreWrittenInCorrectRussian) {
    TInWord w;
    EXPECT_EQ(w.InWords(GetParam().value), QString::fromUtf8(GetParam().text)) << GetParam().value;
}

// Every form of every unit word, both genders, the kopecks, the limits and the
// rounding to whole kopecks.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltInAmounts,
    ::testing::Values(
        Amount{0, "Ноль рублей, 00 копеек"}, Amount{1, "Один рубль, 00 копеек"},
        Amount{2, "Два рубля, 00 копеек"}, Amount{4, "Четыре рубля, 00 копеек"},
        Amount{5, "Пять рублей, 00 копеек"}, Amount{10, "Десять рублей, 00 копеек"},
        Amount{11, "Одиннадцать рублей, 00 копеек"}, Amount{19, "Девятнадцать рублей, 00 копеек"},
        Amount{20, "Двадцать рублей, 00 копеек"}, Amount{21, "Двадцать один рубль, 00 копеек"},
        Amount{52, "Пятьдесят два рубля, 00 копеек"},
        Amount{68, "Шестьдесят восемь рублей, 00 копеек"},
        Amount{79, "Семьдесят девять рублей, 00 копеек"},
        Amount{80, "Восемьдесят рублей, 00 копеек"}, Amount{100, "Сто рублей, 00 копеек"},
        Amount{123.05, "Сто двадцать три рубля, 05 копеек"},
        Amount{512, "Пятьсот двенадцать рублей, 00 копеек"},
        Amount{600, "Шестьсот рублей, 00 копеек"}, Amount{700, "Семьсот рублей, 00 копеек"},
        Amount{800, "Восемьсот рублей, 00 копеек"}, Amount{901, "Девятьсот один рубль, 00 копеек"},
        Amount{1000, "Одна тысяча рублей, 00 копеек"}, Amount{2000, "Две тысячи рублей, 00 копеек"},
        Amount{4000, "Четыре тысячи рублей, 00 копеек"},
        Amount{5000, "Пять тысяч рублей, 00 копеек"},
        Amount{11000, "Одиннадцать тысяч рублей, 00 копеек"},
        Amount{21000, "Двадцать одна тысяча рублей, 00 копеек"},
        Amount{22002, "Двадцать две тысячи два рубля, 00 копеек"},
        Amount{1000000, "Один миллион рублей, 00 копеек"},
        Amount{2001000, "Два миллиона одна тысяча рублей, 00 копеек"},
        Amount{5000001, "Пять миллионов один рубль, 00 копеек"},
        Amount{1000000000, "Один миллиард рублей, 00 копеек"},
        Amount{2000000000, "Два миллиарда рублей, 00 копеек"},
        Amount{15000000000, "Пятнадцать миллиардов рублей, 00 копеек"},
        Amount{5.21, "Пять рублей, 21 копейка"}, Amount{5.11, "Пять рублей, 11 копеек"},
        Amount{5.01, "Пять рублей, 01 копейка"}, Amount{5.02, "Пять рублей, 02 копейки"},
        Amount{5.04, "Пять рублей, 04 копейки"}, Amount{5.05, "Пять рублей, 05 копеек"},
        Amount{5.12, "Пять рублей, 12 копеек"}, Amount{5.20, "Пять рублей, 20 копеек"},
        Amount{5.22, "Пять рублей, 22 копейки"}, Amount{5.31, "Пять рублей, 31 копейка"},
        Amount{5.99, "Пять рублей, 99 копеек"},
        // Whole kopecks first, halves to even.
        Amount{1.999, "Два рубля, 00 копеек"}, Amount{0.994, "Ноль рублей, 99 копеек"},
        Amount{0.125, "Ноль рублей, 12 копеек"}, Amount{0.375, "Ноль рублей, 38 копеек"},
        Amount{-5, "Пять рублей, 00 копеек"},
        Amount{999999999999.99,
               "Девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
               "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей, 99 копеек"},
        // The limit holds for the value as given, before the kopecks are rounded.
        Amount{999999999999.994, "******************"},
        Amount{999999999999.995, "******************"},
        Amount{1000000000000, "******************"}));

// A new object already holds the text for zero and the built-in table, with masculine gender, ","
// as the comma, ';' as the separator, no file and the value 0.
TEST(InWord, StartsWithTheZeroAndTheBuiltInTable) {
    TInWord w;
    EXPECT_EQ(w.text(), QStringLiteral("Ноль рублей, 00 копеек"));
    EXPECT_EQ(w.InWords(0), QStringLiteral("Ноль рублей, 00 копеек"));
    EXPECT_TRUE(w.male());
    EXPECT_EQ(w.comma(), QStringLiteral(","));
    EXPECT_EQ(w.separator(), QChar(u';'));
    EXPECT_EQ(w.currencyName(), QStringLiteral("рубль "));
    EXPECT_EQ(w.fileName(), QString());
    EXPECT_EQ(w.value(), 0.0);
    EXPECT_EQ(w.table(), words::WordTable::builtInLines());
}

// Values that are not finite give the stars rather than words.
TEST(InWord, InfinityAndNotANumberGiveStars) {
    TInWord w;
    EXPECT_EQ(w.InWords(std::numeric_limits<double>::infinity()), kStars);
    EXPECT_EQ(w.InWords(std::numeric_limits<double>::quiet_NaN()), kStars);
}

// With setMale(false), "Один" and "Два" become "Одна" and "Две" before the unit word.
TEST(InWord, FeminineUnitsWhenTheCurrencyIsNotMasculine) {
    TInWord w;
    w.setMale(false);
    EXPECT_EQ(w.InWords(1), QStringLiteral("Одна рубль, 00 копеек"));
    EXPECT_EQ(w.InWords(2), QStringLiteral("Две рубля, 00 копеек"));
    // the millions stay masculine
    EXPECT_EQ(w.InWords(2000000), QStringLiteral("Два миллиона рублей, 00 копеек"));
    w.setMale(true);
    // Switching the gender back rewrites the text for the last amount written, 2000000, whose
    // millions do not change.
    EXPECT_EQ(w.text(), QStringLiteral("Два миллиона рублей, 00 копеек"));
    EXPECT_EQ(w.InWords(1), QStringLiteral("Один рубль, 00 копеек"));
}

// An amount with its expected text under the hryvnia file and under the dollar file.
struct FileAmount {
    double value;
    const char* hryvnia;
    const char* dollar;
};

void PrintTo(const FileAmount& a, std::ostream* os) {
    *os << a.value;
}

class CurrencyFiles : public ::testing::TestWithParam<FileAmount> {};

// The two files are loaded into separate objects. The hryvnia file makes the units feminine, and
// the dollar file uses "." as the comma.
TEST_P(CurrencyFiles, WriteTheirOwnGenderAndFraction) {
    QTemporaryDir dir;
    TInWord h;
    h.LoadFromFile(writeFile(dir, "h.lng", hryvniaFile()));
    EXPECT_FALSE(h.male());
    EXPECT_EQ(h.InWords(GetParam().value), QString::fromUtf8(GetParam().hryvnia));
    TInWord d;
    d.LoadFromFile(writeFile(dir, "d.lng", dollarFile()));
    EXPECT_TRUE(d.male());
    EXPECT_EQ(d.comma(), QStringLiteral("."));
    EXPECT_EQ(d.InWords(GetParam().value), QString::fromUtf8(GetParam().dollar));
}

// The rows cover 1, 2 and 21 in both genders, and the one, few and many forms of both the unit and
// the fraction words.
INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyFiles,
    ::testing::Values(
        FileAmount{0, "Ноль гривен, 00 копеек", "Ноль долларов. 00 центов"},
        FileAmount{1, "Одна гривна, 00 копеек", "Один доллар. 00 центов"},
        FileAmount{2.01, "Две гривны, 01 копейка", "Два доллара. 01 цент"},
        FileAmount{21.5, "Двадцать одна гривна, 50 копеек", "Двадцать один доллар. 50 центов"},
        FileAmount{1001.02, "Одна тысяча одна гривна, 02 копейки",
                   "Одна тысяча один доллар. 02 цента"},
        FileAmount{15, "Пятнадцать гривен, 00 копеек", "Пятнадцать долларов. 00 центов"}));

// setTarget writes the current text into the target's "text" property at once, and every setValue
// updates it.
TEST(InWord, TargetFollowsTheText) {
    TInWord w;
    auto* label = new QObject;
    w.setTarget(label);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Ноль рублей, 00 копеек"));
    w.setValue(3);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Три рубля, 00 копеек"));
    delete label;
    // After the object is deleted, the next setValue must not touch it, and target() reports null.
    w.setValue(4);  // a target that is gone is let alone
    EXPECT_EQ(w.target(), nullptr);
    EXPECT_EQ(w.text(), QStringLiteral("Четыре рубля, 00 копеек"));
}

TEST(InWord, OptionsRewriteTheText) {
    TInWord w;
    w.setValue(7.5);
    // The comma is trimmed: "  и  " is stored as "и" and joined with no spaces, which gives
    // "рублейи".
    w.setComma(QStringLiteral("  и  "));
    EXPECT_EQ(w.comma(), QStringLiteral("и"));
    EXPECT_EQ(w.text(), QStringLiteral("Семь рублейи 50 копеек"));
    w.setValue(-7.5);  // the same absolute value
    EXPECT_EQ(w.value(), 7.5);
    w.setMale(false);
    // The gender is written into the table as a CurrencyMale line with 0 or 1.
    EXPECT_TRUE(w.table().contains(QStringLiteral("CurrencyMale=0")));
    w.setMale(true);
    EXPECT_TRUE(w.table().contains(QStringLiteral("CurrencyMale=1")));
}

// With a 300-letter currency word and an empty Cop entry, "Одна " takes 5 characters and 251
// letters of the word fill the rest, 256 in all.
TEST(InWord, TextIsCutAt256Characters) {
    QTemporaryDir dir;
    const QString longWord(300, u'я');
    TInWord w;
    w.LoadFromFile(
        writeFile(dir, "long.lng", numberLines() + "Currency=" + longWord.toUtf8() + "\nCop=\n"));
    EXPECT_EQ(w.InWords(1), QStringLiteral("Одна ") + QString(251, u'я'));
}

}  // namespace
