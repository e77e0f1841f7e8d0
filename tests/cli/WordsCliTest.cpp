// Black-box tests of "marvolin3-cli words": the amount in words from the tool.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The outputs are decoded as UTF-8 so the Russian words compare as QString; status stays -1 unless
// the process exited normally.
struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// The path comes from MARVOLIN_BIN_DIR, which the test environment fills with the build folder
// unless the caller set it.
QString shippedTool() {
    return qEnvironmentVariable("MARVOLIN_BIN_DIR") + "/marvolin3-cli";
}

// Nothing is written to standard input; the status is the exit code only after a normal exit,
// otherwise -1, so a crash never reads as success.
ToolRun run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    ToolRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Prepends the "words" subcommand, so every test passes only the amount and options.
ToolRun words(const QStringList& args) {
    return run(shippedTool(), QStringList{"words"} + args);
}

// The ASSERT returns from this helper only, not from the calling test; the file is flushed and
// closed when f is destroyed at the end of the call.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Number words shared by the language files the tests write; each test appends its own Currency,
// Cop, CurrencyMale or Comma lines, one key=form;form;... entry per line.
const QByteArray kNumbers = QStringLiteral(
                                "One=один;два;три;четыре;пять;шесть;семь;восемь;девять;одна;две;"
                                "ноль\nTen=десять;одиннадцать;двенадцать;тринадцать;"
                                "четырнадцать;пятнадцать;шестнадцать;семнадцать;восемнадцать;"
                                "девятнадцать\nTwen=двадцать;тридцать;сорок;пятьдесят\n"
                                "Hndr=сто;двести;триста\nThou=тысяча;тысячи;тысяч\n")
                                .toUtf8();

struct Case {
    const char* amount;
    const char* text;
};

// Lets gtest name a failing table row by its amount alone instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.amount << '"';
}

class WordsAmounts : public ::testing::TestWithParam<Case> {};

// The ruble file beside the tool.
TEST_P(WordsAmounts, ArePrintedWithTheRubleFile) {
    // Only the amount is given, so the tool reads the Ruble.lng that lies beside the shipped
    // binary.
    const ToolRun r = words({QString::fromUtf8(GetParam().amount)});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString::fromUtf8(GetParam().text) + '\n');
    EXPECT_EQ(r.err, QString());
}

// Worked cases: "-" separates kopecks like ".", so "1234-5" gives 50 kopecks; a leading minus is
// dropped ("-300" is three hundred rubles); "1.999" rounds up to two rubles with 00 kopecks; a
// trillion gives a row of asterisks.
INSTANTIATE_TEST_SUITE_P(
    Table, WordsAmounts,
    ::testing::Values(Case{"0", "Ноль рублей, 00 копеек"},
                      Case{"1234-5", "Одна тысяча двести тридцать четыре рубля, 50 копеек"},
                      Case{"1234.5", "Одна тысяча двести тридцать четыре рубля, 50 копеек"},
                      Case{"-300", "Триста рублей, 00 копеек"},
                      Case{"-21-01", "Двадцать один рубль, 01 копейка"},
                      Case{"1.999", "Два рубля, 00 копеек"},
                      Case{"2000000", "Два миллиона рублей, 00 копеек"},
                      Case{"1000000000000", "******************"}));

TEST(WordsCli, CurrencyFileBuiltinAndBareName) {
    QTemporaryDir dir;
    const QString hryvnia = dir.filePath("h.lng");
    write(hryvnia,
          kNumbers + QStringLiteral("Currency=гривна;гривны;гривен\nCop=копейка;копейки;копеек\n"
                                    "Comma=,\n")
                         .toUtf8());
    // The currency file is named by its full path; the expected line uses the feminine "одна" for
    // 21 and the file's own kopeck forms.
    ToolRun r = words({"21-05", "--currency", hryvnia});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Двадцать одна гривна, 05 копеек\n"));

    // "-1" after the option is still read as the amount, not as an option, and the built-in words
    // drop its sign.
    r = words({"--currency", "builtin", "-1"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Один рубль, 00 копеек\n"));

    // A bare name lies beside the tool: the shipped file is found that way.
    r = words({"3", "--currency", "Ruble.lng"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Три рубля, 00 копеек\n"));
}

TEST(WordsCli, ANamedFileThatFailsIsAnError) {
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.lng");
    // A file holding only a One line is not accepted as a language file.
    write(bad, "One=1;2;3\n");
    ToolRun r = words({"5", "--currency", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    // The message carries the program-name prefix and a second line TInWord; nothing reaches
    // standard output and the status is 1.
    EXPECT_EQ(r.err, QStringLiteral("marvolin3-cli: Это не файл поддержки языка!\nTInWord\n"));

    const QString missing = dir.filePath("none.lng");
    r = words({"5", "--currency", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err, QStringLiteral("marvolin3-cli: Файл %1 не найден!\n").arg(missing));

    // A bare name that is not found beside the tool fails too; only the tail of the message is
    // checked.
    r = words({"5", "--currency", "NoSuchCurrency.lng"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("NoSuchCurrency.lng не найден!")))
        << r.err.toStdString();
}

// No amount, two amounts, an option without a value, an empty value or a repeated option all exit
// 1 with the usage text on standard error.
TEST(WordsCli, BadArgumentsAreUsageErrors) {
    for (const QStringList& args :
         {QStringList{}, QStringList{"1", "2"}, QStringList{"1", "--currency"},
          QStringList{"1", "--currency", ""},
          QStringList{"1", "--currency", "a", "--currency", "b"}}) {
        const ToolRun r = words(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("usage: marvolin3-cli words")) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
    // Malformed amounts are reported as "not an amount" rather than as usage errors: a comma is no
    // separator, "--5x" is not taken as an option, and "1-2-3" has two separators.
    for (const char* amount : {"abc", "1,5", "--5x", "1-2-3"}) {
        const ToolRun r = words({amount});
        EXPECT_EQ(r.status, 1) << amount;
        EXPECT_TRUE(r.err.contains("not an amount")) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
}

// A copy of the tool in a folder of its own: without a Ruble.lng it warns and
// uses the built-in words; with a bad one it fails; a bare name is looked up
// beside the copy.
TEST(WordsCli, TheFileBesideTheTool) {
    // The copy sits alone in a fresh folder, so no Ruble.lng lies beside it.
    QTemporaryDir dir;
    const QString tool = dir.filePath("marvolin3-cli");
    // ASSERT because every later step runs the copy.
    ASSERT_TRUE(QFile::copy(shippedTool(), tool));
    ToolRun r = run(tool, {"words", "2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QStringLiteral("Два рубля, 00 копеек\n"));
    // A missing Ruble.lng is only a warning naming the file: the status is 0 and the built-in
    // words are printed.
    EXPECT_TRUE(r.err.startsWith("marvolin3-cli: warning: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Ruble.lng")) << r.err.toStdString();

    // This Ruble.lng has no Cop line and sets CurrencyMale to "нет"; the expected line has no
    // kopeck part and uses the feminine "Две".
    write(dir.filePath("Ruble.lng"),
          kNumbers + QStringLiteral("Currency=рубль;рубля;рублей\nCurrencyMale=нет\n").toUtf8());
    r = run(tool, {"words", "2-5"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Две рубля\n"));
    EXPECT_EQ(r.err, QString());

    // The bare name Cedi.lng is looked up beside the copy, not the build folder; with
    // CurrencyMale=1 the expected text is the masculine "два".
    write(dir.filePath("Cedi.lng"),
          kNumbers + QStringLiteral("Currency=седи;седи;седи\nCurrencyMale=1\n").toUtf8());
    r = run(tool, {"words", "22", "--currency", "Cedi.lng"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Двадцать два седи\n"));

    // A broken Ruble.lng beside the tool is an error with status 1, not a fallback to the built-in
    // words.
    write(dir.filePath("Ruble.lng"), "[not a language file]\n");
    r = run(tool, {"words", "2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_TRUE(r.err.endsWith("\nTInWord\n")) << r.err.toStdString();
}

}  // namespace
