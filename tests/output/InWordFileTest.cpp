// Language support files of the amount in words: reading, writing, the file
// name, and what a bad file leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "WordsTestUtil.h"
#include "db/Cp1251.h"
#include "output/words/InWord.h"

using words::InWordError;
using words::TInWord;

namespace {

// The built-in text for zero, expected whenever a bad file has brought the built-in table back.
const QString kZeroRubles = QStringLiteral("Ноль рублей, 00 копеек");

// The message of the error the call raises, or "(none)".
template <typename F>
QString errorOf(F&& call) {
    // Any exception other than InWordError passes straight through. "(none)" rather than an empty
    // string marks a call that raised nothing, so an empty message can still be told apart.
    try {
        call();
    } catch (const InWordError& e) {
        return e.message();
    }
    return QStringLiteral("(none)");
}

// The same file is read as LF, CRLF, lone CR, Windows-1251 and UTF-8 with a byte order mark, and
// each must give the same words.
TEST(InWordFile, ReadsUtf8WithOrWithoutMarkAndWindowsCyrillic) {
    QTemporaryDir dir;
    const QByteArray utf8 = hryvniaFile();
    const QByteArray crlf = QByteArray(utf8).replace("\n", "\r\n");
    const QByteArray cr = QByteArray(utf8).replace("\n", "\r");
    const QByteArray cp1251 = db::encodeCp1251(QString::fromUtf8(utf8));
    // If encoding gave the same bytes, the cp1251 case would only repeat the UTF-8 one.
    ASSERT_NE(cp1251, utf8);
    // These three bytes are the UTF-8 byte order mark.
    const QByteArray withMark = "\xEF\xBB\xBF" + utf8;
    for (const auto& [name, bytes] : {std::pair{"utf8", utf8},
                                      {"crlf", crlf},
                                      {"cr", cr},
                                      {"cp1251", cp1251},
                                      {"mark", withMark}}) {
        TInWord w;
        w.LoadFromFile(writeFile(dir, name, bytes));
        EXPECT_EQ(w.InWords(2021.03), QStringLiteral("Две тысячи двадцать одна гривна, 03 копейки"))
            << name;
        EXPECT_EQ(w.currencyName(), QStringLiteral("гривна ")) << name;
    }
}

// The shipped Ruble.lng, found through MARVOLIN_SOURCE_DIR, must reproduce the built-in table line
// for line.
TEST(InWordFile, TheShippedRubleFileHasTheBuiltInWords) {
    TInWord w;
    w.LoadFromFile(QDir(qEnvironmentVariable("MARVOLIN_SOURCE_DIR")).filePath("data/Ruble.lng"));
    EXPECT_EQ(w.table(), words::WordTable::builtInLines());
    EXPECT_TRUE(w.male());
    EXPECT_EQ(w.InWords(1.5), QStringLiteral("Один рубль, 50 копеек"));
}

// In this file the keys differ in case, Currency appears twice, Hndr has two items, the gender is
// given as "да" and there is no Comma line.
TEST(InWordFile, KeysWithoutCaseFirstLineWinsMissingItemsEmpty) {
    QTemporaryDir dir;
    TInWord w;
    w.LoadFromFile(writeFile(
        dir, "k.lng",
        numberLines()
                .replace("One=", "oNE=")
                .replace(QStringLiteral("Hndr=сто;двести;триста;четыреста;пятьсот;шестьсот;"
                                        "семьсот;восемьсот;девятьсот")
                             .toUtf8(),
                         QStringLiteral("Hndr=сто;двести").toUtf8()) +
            QStringLiteral("CURRENCY=рубль;рубля;рублей\nCurrency=ошибка;ошибки;ошибок\n"
                           "currencymale=да\nCop=копейка;копейки;копеек\n")
                .toUtf8()));
    // "рубль" shows that the first Currency line is used and the second is ignored, and "Один"
    // shows that "oNE" was read as One.
    EXPECT_EQ(w.InWords(1), QStringLiteral("Один рубль 00 копеек"));
    // Hundreds past the first item are missing: they add nothing.
    // No Comma entry: nothing between the whole part and the fraction.
    EXPECT_EQ(w.InWords(302), QStringLiteral("Два рубля 00 копеек"));
    EXPECT_EQ(w.comma(), QString());
    EXPECT_EQ(w.InWords(1.25), QStringLiteral("Один рубль 25 копеек"));
}

TEST(InWordFile, NoKopecksWhenTheFractionWordIsEmpty) {
    QTemporaryDir dir;
    TInWord w;
    w.LoadFromFile(
        writeFile(dir, "n.lng", numberLines() + "Currency=рубль;рубля;рублей\nCurrencyMale=1\n"));
    // With no Cop line, no fraction is written. 1.999 rounds to 2.00 first, so the whole part
    // reads "Два рубля".
    EXPECT_EQ(w.InWords(12.5), QStringLiteral("Двенадцать рублей"));
    EXPECT_EQ(w.InWords(1.999), QStringLiteral("Два рубля"));
}

struct MaleCase {
    const char* line;  // the CurrencyMale line, or "" for none
    bool male;
};

void PrintTo(const MaleCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class MaleWords : public ::testing::TestWithParam<MaleCase> {};

// The gender is first set to the opposite value, so a passing row shows that loading the file set
// it. The row with no line at all expects false.
TEST_P(MaleWords, AreReadByTheSubstringRule) {
    QTemporaryDir dir;
    TInWord w;
    w.setMale(!GetParam().male);
    w.LoadFromFile(writeFile(
        dir, "m.lng",
        numberLines() + "Currency=рубль;рубля;рублей\n" + QByteArray(GetParam().line) + "\n"));
    EXPECT_EQ(w.male(), GetParam().male) << GetParam().line;
    EXPECT_EQ(w.InWords(1),
              GetParam().male ? QStringLiteral("Один рубль") : QStringLiteral("Одна рубль"));
}

// "yes;no" is read as true but ";1" as false, so only the text before the first separator counts.
// The words 0, NO, нет and blank values read as false.
INSTANTIATE_TEST_SUITE_P(
    Table, MaleWords,
    ::testing::Values(MaleCase{"CurrencyMale=1", true}, MaleCase{"CurrencyMale=Д", true},
                      MaleCase{"CurrencyMale=ES", true}, MaleCase{"CurrencyMale= да ", true},
                      MaleCase{"CurrencyMale=yes;no", true}, MaleCase{"CurrencyMale=м", true},
                      MaleCase{"CurrencyMale=Y,T", true}, MaleCase{"CurrencyMale=0", false},
                      MaleCase{"CurrencyMale=NO", false}, MaleCase{"CurrencyMale=нет", false},
                      MaleCase{"CurrencyMale=", false}, MaleCase{"CurrencyMale=  ", false},
                      MaleCase{"CurrencyMale=;1", false}, MaleCase{"", false}));

struct BadFile {
    const char* name;
    QByteArray bytes;  // written unless the file is to be missing
    bool write;
    const char* message;  // the first line of the error
};

void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

class BadFiles : public ::testing::TestWithParam<BadFile> {};

// Whatever is wrong with a file, the built-in table comes back, the text is
// rewritten from it at once, and the error names the class on its second line.
TEST_P(BadFiles, RestoreTheBuiltInTable) {
    // The test starts from the feminine hryvnia table, so the return of the built-in table shows
    // in the gender and the text as well.
    const BadFile& b = GetParam();
    QTemporaryDir dir;
    TInWord w;
    w.LoadFromFile(writeFile(dir, "good.lng", hryvniaFile()));
    w.setValue(0);
    ASSERT_EQ(w.text(), QStringLiteral("Ноль гривен, 00 копеек"));
    ASSERT_FALSE(w.male());
    const QString path = b.write ? writeFile(dir, b.name, b.bytes) : dir.filePath(b.name);

    const QString message = errorOf([&] { w.LoadFromFile(path); });
    const QStringList lines = message.split(u'\n');
    // The message has exactly two lines: the reason first, then the class name.
    ASSERT_EQ(lines.size(), 2) << message.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8(b.message))) << message.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("TInWord"));
    EXPECT_EQ(w.table(), words::WordTable::builtInLines());
    EXPECT_TRUE(w.male());
    EXPECT_EQ(w.text(), kZeroRubles);
    EXPECT_EQ(w.InWords(0), kZeroRubles);
    EXPECT_EQ(w.InWords(1), QStringLiteral("Один рубль, 00 копеек"));
}

const char* const kNotLanguage = "Это не файл поддержки языка!";

// A file is rejected if it is missing, empty or blank, if its One line has eight items, a blank
// ninth item or another separator, if no key is given, if its first One line is short even though
// a full one follows, if it is ini-style, or if it is binary.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(BadFile{"missing.lng", {}, false, "Не удалось открыть файл"},
                      BadFile{"empty.lng", "", true, kNotLanguage},
                      BadFile{"blank.lng", "\r\n\r\n", true, kNotLanguage},
                      BadFile{"eight.lng", "One=1;2;3;4;5;6;7;8\n", true, kNotLanguage},
                      BadFile{"ninthblank.lng", "One=1;2;3;4;5;6;7;8;\n", true, kNotLanguage},
                      BadFile{"otherseparator.lng", "One=1|2|3|4|5|6|7|8|9\n", true, kNotLanguage},
                      BadFile{"nokey.lng", "один;два;три;четыре;пять;шесть;семь;восемь;девять\n",
                              true, kNotLanguage},
                      BadFile{"second.lng", "One=1\nOne=1;2;3;4;5;6;7;8;9\n", true, kNotLanguage},
                      BadFile{"ini.lng", "[Russian]\nTNS_ERROR=Ошибка\n", true, kNotLanguage},
                      BadFile{"binary.lng", QByteArray("\x00\xFF\x10\x80\x00PK\x03\x04", 10), true,
                              kNotLanguage}));

// A folder named like a language file still raises an error that ends in the class name, and it
// leaves the built-in table in place.
TEST(InWordFile, AFolderIsNotAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.lng"));
    TInWord w;
    EXPECT_TRUE(errorOf([&] {
                    w.LoadFromFile(dir.filePath("folder.lng"));
                }).endsWith(QStringLiteral("\nTInWord")));
    EXPECT_EQ(w.table(), words::WordTable::builtInLines());
}

TEST(InWordFile, FileNameLoadsOnceAndTellsAMissingFile) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "Hryvnia.lng", hryvniaFile());
    TInWord w;
    w.setFileName(path);
    EXPECT_EQ(w.fileName(), path);
    EXPECT_EQ(w.InWords(1), QStringLiteral("Одна гривна, 00 копеек"));

    // The same name but for case does not read the file again.
    writeFile(dir, "Hryvnia.lng", dollarFile());
    // Names are compared without case. The upper-cased path counts as the same file, so the stored
    // name keeps its first spelling and nothing is read again, although the file has changed.
    w.setFileName(path.toUpper());
    EXPECT_EQ(w.fileName(), path);
    EXPECT_EQ(w.text(), QStringLiteral("Одна гривна, 00 копеек"));

    // A missing file is told before anything is loaded: the table stays.
    const QString missing = dir.filePath("none.lng");
    // A missing file raises "not found". Its name is still stored, and the hryvnia table stays.
    EXPECT_EQ(errorOf([&] { w.setFileName(missing); }),
              QStringLiteral("Файл %1 не найден!").arg(missing));
    EXPECT_EQ(w.fileName(), missing);
    EXPECT_EQ(w.InWords(2), QStringLiteral("Две гривны, 00 копеек"));

    // The stored name is now the missing one, so the first path counts as new and is read again,
    // which picks up the dollar file written in between.
    w.setFileName(path);  // now a different name again: read anew
    EXPECT_EQ(w.InWords(2), QStringLiteral("Два доллара. 00 центов"));
}

// A save and reload round-trip. The gender is switched before saving, so the file must carry it as
// well: "Один гривна".
TEST(InWordFile, SavedTableReadsBackTheSame) {
    QTemporaryDir dir;
    TInWord w;
    w.LoadFromFile(writeFile(dir, "h.lng", hryvniaFile()));
    w.setMale(true);
    const QString saved = dir.filePath("saved.lng");
    w.SaveToFile(saved);
    TInWord back;
    back.LoadFromFile(saved);
    EXPECT_EQ(back.table(), w.table());
    EXPECT_TRUE(back.male());
    EXPECT_EQ(back.InWords(1), QStringLiteral("Один гривна, 00 копеек"));

    const QString bad = dir.filePath("no/such/folder/x.lng");
    // A write error puts the class name first and the reason second, the reverse of the load
    // errors.
    EXPECT_EQ(errorOf([&] { w.SaveToFile(bad); }),
              QStringLiteral("TInWord\nОшибка записи файла %1").arg(bad));
}

// With ';' replaced by '|', the default separator sees one item per entry and the load fails.
// After setSeparator it loads.
TEST(InWordFile, SeparatorSplitsTheItems) {
    QTemporaryDir dir;
    QByteArray bars = hryvniaFile();
    bars.replace(';', '|');
    const QString path = writeFile(dir, "bars.lng", bars);
    TInWord w;
    EXPECT_FALSE(errorOf([&] { w.LoadFromFile(path); }).isEmpty());
    w.setSeparator(u'|');
    w.LoadFromFile(path);
    EXPECT_EQ(w.InWords(2), QStringLiteral("Две гривны, 00 копеек"));
    // Every entry is now one item: no number or unit word past the first, and
    // only the comma and the digits of the kopecks are left.
    w.setSeparator(u';');
    // Changing the separator rewrites the text at once from the loaded table, without reading the
    // file again.
    EXPECT_EQ(w.text(), QStringLiteral(", 00"));
}

struct Reading {
    const char* text;
    // A negative value marks a text that must not read as an amount.
    double value;  // negative: not an amount
};

void PrintTo(const Reading& r, std::ostream* os) {
    *os << '"' << r.text << '"';
}

class PropisReadings : public ::testing::TestWithParam<Reading> {};

// A text that cannot be read gives an empty optional, and any other text gives its value.
TEST_P(PropisReadings, ReadSignAndDecimalDash) {
    const auto v = words::readPropisAmount(QString::fromUtf8(GetParam().text));
    if (GetParam().value < 0) {
        EXPECT_FALSE(v.has_value()) << GetParam().text;
    } else {
        ASSERT_TRUE(v.has_value()) << GetParam().text;
        EXPECT_DOUBLE_EQ(*v, GetParam().value) << GetParam().text;
    }
}

// As the rows show, a leading '-' is dropped as a sign, a later '-' or '.' is the decimal point,
// and outer spaces are ignored. Commas, inner spaces and letters are rejected, and so is a second
// point. In "--5" the sign goes first and "-5" reads as 0.5, as "-0-07" gives 0.07.
INSTANTIATE_TEST_SUITE_P(Table, PropisReadings,
                         ::testing::Values(Reading{"1234-5", 1234.5}, Reading{"1234.5", 1234.5},
                                           Reading{"-300", 300}, Reading{"-12-5", 12.5},
                                           Reading{"-0-07", 0.07}, Reading{" 42 ", 42},
                                           Reading{"0", 0}, Reading{"-", -1}, Reading{"", -1},
                                           Reading{"abc", -1}, Reading{"1,5", -1},
                                           Reading{"1-2-3", -1}, Reading{"1-2.3", -1},
                                           Reading{"1 000", -1}, Reading{"--5", 0.5}));

// Propis reads the text by the same rules and writes the amount. A text it cannot read raises
// InWordError, while "7.25" raises nothing.
TEST(Propis, WritesTheAmountOfTheText) {
    TInWord w;
    EXPECT_EQ(words::Propis(w, "1234-5"),
              QStringLiteral("Одна тысяча двести тридцать четыре рубля, 50 копеек"));
    EXPECT_EQ(words::Propis(w, "-300"), QStringLiteral("Триста рублей, 00 копеек"));
    EXPECT_FALSE(errorOf([&] { words::Propis(w, "x"); }).isEmpty());
    EXPECT_EQ(errorOf([&] { words::Propis(w, "7.25"); }), QStringLiteral("(none)"));
}

}  // namespace
