// The evaluator of calculation texts: results, the errors in their order, the names
// table across evaluations and the written form of results.
#include <gtest/gtest.h>

#include <QStringList>

#include "output/calc/Evaluator.h"
#include "output/calc/ResultFormat.h"

namespace {

using output::calc::Evaluator;
using output::calc::formatResult;
using output::calc::NumberRejected;
namespace errors = output::calc::errors;

// An evaluator that records its errors.
struct Recorded {
    Evaluator evaluator;
    QStringList errors;
    Recorded() {
        // The sink captures this, so every error message lands, in order, in this object's list.
        evaluator.setErrorSink([this](const QString& t) { errors << t; });
    }
    QString run(QString text) {
        // EvaluateText rewrites its argument in place by appending the result line. run works on
        // its own copy and returns it.
        evaluator.EvaluateText(text);
        return text;
    }
};

struct Case {
    const char* text;
    const char* result;  // what follows "Результат = "
    QStringList errors;
};

// Every result line starts on a new CR LF line with this label.
const QString kResult = QStringLiteral("\r\nРезультат = ");

// The error constants are copied into QStrings so they can go into the QStringList initialisers
// below.
TEST(Evaluator, ResultsAndErrorsOfOneText) {
    const QString badToken = errors::badToken;
    const QString byZero = errors::divisionByZero;
    const QString noBracket = errors::noBracket;
    const QString noPrim = errors::noPrimary;
    const std::vector<Case> cases = {
        {"2*3;", "6", {}},
        {"2+3", "5", {}},
        {"a=2;\r\na*3;", "6", {}},
        {"x=x+1;", "1", {}},
        {"y;", "1", {errors::nameNotFound + QStringLiteral("y")}},
        {"2 + 3;", "3", {badToken, noPrim, badToken, noPrim}},
        {"+2;", "3", {noPrim}},
        {"2+", "3", {}},
        {"2*(3+4", "2", {noBracket}},
        {"2*(3+4);", "14", {}},
        {"6/0;", "1", {byZero}},
        // The term ends at the zero divisor: 1 + 1, "*" dropped, then 5 alone.
        {"1+6/0*5;", "5", {byZero}},
        {"-6/0;", "1", {byZero}},
        // One Cyrillic letter is one bad character: 2, then "*3" with a missing primary.
        {"2ф*3;", "3", {badToken, noPrim}},
        {"-2*3;", "-6", {}},
        {"2-3-4;", "-5", {}},
        {"--2;", "2", {}},
        {"8/2/2;", "2", {}},
        {"1;2", "2", {}},
        {"1;\r\n// the end", "1", {}},
        {"PI*2;", "6.283184", {}},
        {"pi*2;", "6.283184", {}},
        {"3\t;", "3", {badToken}},
        // "/" alone divides, and the character after it starts the next token.
        {"9/3", "3", {}},
        {"(2));", "2", {}},
        {"2\r\n*\r\n5;", "10", {}},
        // Nothing to evaluate.
        {";\r\n;", "0", {}},
        {"// only a note", "0", {}},
        {"1.5*2;", "3", {}},
        {".5+1.;", "1.5", {}},
        {"a,b=2;a,b*a,b;", "4", {}},
    };
    // Each case gets a new evaluator, so no names carry over. The whole returned text must be the
    // input, then kResult and the expected result.
    for (const Case& c : cases) {
        Recorded r;
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(r.run(text), text + kResult + QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(r.errors, c.errors) << c.text;
    }
}

// A comment runs up to its line break, whether that is LF, CR LF or a lone CR, and evaluation goes
// on after it.
TEST(Evaluator, CommentTakesItsLineBreakOnly) {
    // With a bare LF the next line keeps its first character; with CR LF both go.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"// note\n25;", "25"}, {"// note\r\n25;", "25"},    {"// note\r25;", "25"},
        {"1;// note\n7", "7"},  {"a=4;// four\na*a;", "16"},
    };
    for (const auto& [text, result] : cases) {
        Recorded r;
        const QString t = QString::fromUtf8(text);
        EXPECT_EQ(r.run(t), t + kResult + QString::fromUtf8(result)) << text;
        EXPECT_TRUE(r.errors.isEmpty()) << text << ": " << r.errors.join(u'|').toStdString();
    }
}

// An empty text gets no result line and creates no names, not even PI. value answers as false for
// a name not in the table.
TEST(Evaluator, EmptyTextStaysAndMakesNoEntry) {
    Recorded r;
    EXPECT_EQ(r.run(QString()), QString());
    EXPECT_EQ(r.evaluator.nameCount(), 0);
    EXPECT_FALSE(r.evaluator.value(QStringLiteral("PI")));
}

// Names live as long as the evaluator, across run calls, and match without regard to case: "a" is
// set and "A" is read.
TEST(Evaluator, NamesLastForTheRunAndIgnoreCase) {
    Recorded r;
    r.run(QStringLiteral("a=2;"));
    EXPECT_EQ(r.run(QStringLiteral("A*3;")), QStringLiteral("A*3;") + kResult + "6");
    // A missing name is reported once and is 1 from then on.
    r.run(QStringLiteral("y;"));
    r.run(QStringLiteral("y+1;"));
    EXPECT_EQ(r.errors, QStringList{errors::nameNotFound + "y"});
    EXPECT_EQ(r.evaluator.value(QStringLiteral("Y")), 1.0);
    // With x = 5, "x=x+1" gives 6 and keeps it.
    r.run(QStringLiteral("x=5;"));
    EXPECT_EQ(r.run(QStringLiteral("x=x+1;")), QStringLiteral("x=x+1;") + kResult + "6");
    EXPECT_EQ(r.evaluator.value(QStringLiteral("x")), 6.0);
    // PI is set back before each evaluation.
    r.run(QStringLiteral("pi=3;"));
    EXPECT_EQ(r.evaluator.value(QStringLiteral("PI")), 3.0);
    EXPECT_EQ(r.run(QStringLiteral("Pi;")), QStringLiteral("Pi;") + kResult + "3.141592");
    EXPECT_EQ(r.evaluator.nameCount(), 4);  // a, y, x, PI
}

// Three rejected numbers: a comma decimal, two points and a lone point. EvaluateText throws
// NumberRejected and leaves the text unchanged. b, assigned before the rejected run, stays in the
// table; c, after it, is never created.
TEST(Evaluator, RejectedNumberEndsTheEvaluationKeepingEarlierAssignments) {
    for (const char* text : {"b=7;\r\n1,5*2;\r\nc=1;", "b=7;1.2.3;c=1;", "b=7;.;c=1;"}) {
        Recorded r;
        QString t = QString::fromUtf8(text);
        const QString before = t;
        try {
            r.evaluator.EvaluateText(t);
            ADD_FAILURE() << text << " was accepted";
        } catch (const NumberRejected& e) {
            EXPECT_FALSE(e.run().isEmpty());
        }
        EXPECT_EQ(t, before) << text;
        EXPECT_EQ(r.evaluator.value(QStringLiteral("b")), 7.0) << text;
        EXPECT_FALSE(r.evaluator.value(QStringLiteral("c"))) << text;
    }
}

// run() is the whole rejected run "1,5", not just the digit or the comma where reading failed.
TEST(Evaluator, RejectedRunIsTheWholeRun) {
    Recorded r;
    try {
        r.evaluator.evaluate(QStringLiteral("2+1,5;"));
        ADD_FAILURE() << "accepted";
    } catch (const NumberRejected& e) {
        EXPECT_EQ(e.run(), QStringLiteral("1,5"));
    }
}

// Up to fifteen significant digits, written plain from 1E-5 up to below 1E15 and in E form outside
// that range. -0 shows as "0". For example 0.000009 lies below 1E-5 and becomes "9E-6".
TEST(ResultFormat, FifteenDigitsPointAndExponentOnlyAtTheEnds) {
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "0"},
        {-0.0, "0"},
        {6, "6"},
        {-5, "-5"},
        {1.5, "1.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345, "123456789012345"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1234567890123456, "1.23456789012346E15"},
        {-2.5e20, "-2.5E20"},
        {1234567.25, "1234567.25"},
        {0.00001, "0.00001"},
        {0.000012345, "0.000012345"},
        {0.000009, "9E-6"},
        {1e-6, "1E-6"},
        {-1.5e-7, "-1.5E-7"},
        {1e300, "1E300"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatResult(value), QString::fromLatin1(text)) << text;
    }
}

TEST(Evaluator, LargeAndSmallResultsAsWritten) {
    Recorded r;
    EXPECT_EQ(r.run(QStringLiteral("1000000*1000000000;")).section(u'=', -1),
              QStringLiteral(" 1E15"));
    EXPECT_EQ(r.run(QStringLiteral("1/1000000;")).section(u'=', -1), QStringLiteral(" 1E-6"));
    EXPECT_EQ(r.run(QStringLiteral("1/100000;")).section(u'=', -1), QStringLiteral(" 0.00001"));
    EXPECT_EQ(r.run(QStringLiteral("123456789.123456789;")).section(u'=', -1),
              QStringLiteral(" 123456789.123457"));
}

}  // namespace
