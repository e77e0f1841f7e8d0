// The text templates of report texts: fields, variables, functions, arithmetic, page
// numbers and what is not an expression.
#include <gtest/gtest.h>

#include <QDate>

#include "ReportTestUtil.h"
#include "output/report/ReportEngine.h"

using namespace report;
using namespace report::testing;

namespace {

// One parameterised case: the template text, its format, the text it must print, and the number
// the placed text must carry (nullopt when it must carry none).
struct TemplateCase {
    const char* text;
    const char* format;
    const char* expected;
    std::optional<double> number;
};

// Two rows of data. Only the first row is printed, since a title band reads no row. "When" holds
// dates, "Empty" holds null values, "Num" is a variable whose text reads as a number, and each
// function takes and returns one string.
ReportData sampleData() {
    ReportData d;
    DataTable t;
    t.fields = {QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("When"),
                QStringLiteral("Empty")};
    t.rows.push_back({QStringLiteral("Кирпич"), 3, QDate(2026, 3, 5), QVariant()});
    t.rows.push_back({QStringLiteral("Цемент"), 4.5, QDate(2026, 3, 6), QVariant()});
    d.tables[QStringLiteral("T")] = t;
    d.variables[QStringLiteral("Who")] = QStringLiteral("Иванов");
    d.variables[QStringLiteral("Num")] = QStringLiteral("12.5");
    d.functions[QStringLiteral("Echo")] = [](const QString& a) { return "<" + a + ">"; };
    d.functions[QStringLiteral("Upper")] = [](const QString& a) { return a.toUpper(); };
    return d;
}

// The text printed by a title band holding one text of `content`.
PlacedText titleText(const QString& content, const QString& format) {
    // Lays out a report whose only band is the title. at() throws rather than reading past the end
    // when there is no page or no text, and gtest reports that throw as a failure.
    ReportLayout layout;
    layout.title = band(10, {text(content, {0, 0, 100, 5}, format)});
    const LaidOutReport r = layOut(layout, sampleData());
    EXPECT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].texts.size(), 1u);
    return r.pages.at(0).texts.at(0);
}

class TemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateTest, EvaluatesTheTemplate) {
    const TemplateCase& c = GetParam();
    // The cases are UTF-8 byte literals with Cyrillic text, so they are decoded with fromUtf8.
    const PlacedText t = titleText(QString::fromUtf8(c.text), QString::fromUtf8(c.format));
    EXPECT_EQ(t.text, QString::fromUtf8(c.expected)) << c.text;
    EXPECT_EQ(t.number.has_value(), c.number.has_value()) << c.text;
    // The value is compared only when both sides have one; a mismatch in presence is already
    // reported by the check above.
    if (t.number && c.number) {
        EXPECT_DOUBLE_EQ(*t.number, *c.number) << c.text;
    }
}

// Names of tables and fields match regardless of case. An unknown table, field, variable or
// function prints nothing. Worked numbers: 3·2 + 0.5 = 6.5 reaches Echo as the text "6.5". Sum
// with no row read yet gives 0. −3/2 = −1.5. 3·0.18 = 0.54 prints as ".54" under "#.00", because
// "#" drops the leading zero. Division by zero prints nothing and carries no number.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateTest,
    ::testing::Values(
        // fields of the first row (none read yet), in each written form
        TemplateCase{"[T.\"Name\"]", "", "Кирпич", std::nullopt},
        TemplateCase{"[<T.\"Name\">]", "", "Кирпич", std::nullopt},
        TemplateCase{"[T.Name]", "", "Кирпич", std::nullopt},
        TemplateCase{"[t.\"name\"]", "", "Кирпич", std::nullopt},
        TemplateCase{"[T.\"Value\"]", "", "3", 3.0},
        TemplateCase{"[T.\"Value\"]", "#.00", "3.00", 3.0},
        TemplateCase{"[T.\"When\"]", "", "05.03.2026", std::nullopt},
        TemplateCase{"[T.\"Empty\"]", "0.##", "", std::nullopt},
        TemplateCase{"[T.\"Nope\"]", "", "", std::nullopt},
        TemplateCase{"[Nope.\"Name\"]", "", "", std::nullopt},
        // a number among text is written with the format but the text is no number
        TemplateCase{"Итого: [T.\"Value\"] шт", "%2.2f", "Итого: 3.00 шт", std::nullopt},
        // variables; a text reading as a number is one when a format is given
        TemplateCase{"[Who]", "", "Иванов", std::nullopt},
        TemplateCase{"[Num]", "", "12.5", std::nullopt},
        TemplateCase{"[Num]", "%2.2f", "12.50", 12.5},
        TemplateCase{"[Missing]", "", "", std::nullopt},
        // functions take the argument's value as text
        TemplateCase{"[Echo(T.\"Value\" * 2 + 0.5)]", "", "<6.5>", std::nullopt},
        TemplateCase{"[Upper(Who)]", "", "ИВАНОВ", std::nullopt},
        TemplateCase{"[Echo(Sum(<T.\"Value\">))]", "", "<0>", std::nullopt},
        TemplateCase{"[Unknown(1)]", "", "", std::nullopt},
        // arithmetic
        TemplateCase{"[1 + 2 * 3]", "", "7", 7.0}, TemplateCase{"[(1 + 2) * 3]", "", "9", 9.0},
        TemplateCase{"[-T.\"Value\" / 2]", "", "-1.5", -1.5},
        TemplateCase{"[T.\"Value\" * 0.18]", "#.00", ".54", 0.54},
        TemplateCase{"[10 / 0]", "", "", std::nullopt},
        TemplateCase{"[Who + \"!\"]", "", "Иванов!", std::nullopt},
        // page numbers
        TemplateCase{"Стр. [Page#] из [TotalPages#]", "", "Стр. 1 из 1", std::nullopt},
        // what is not an expression stays as written
        TemplateCase{"[не выражение]", "", "[не выражение]", std::nullopt},
        TemplateCase{"a [b", "", "a [b", std::nullopt},
        TemplateCase{"[Echo(1]", "", "[Echo(1]", std::nullopt},
        TemplateCase{"Просто текст", "0.##", "Просто текст", std::nullopt}));

// Date expands to the date at layout time, written as dd.MM.yyyy.
TEST(TemplateDateTest, DateIsTodayDayMonthYear) {
    EXPECT_EQ(
        titleText(QStringLiteral("Дата: [Date]"), {}).text,
        QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// A variable named like a text object replaces that object's designed text. The replacement is
// itself a template, so "[Who]" inside it becomes Иванов.
TEST(TemplateVariableTest, VariableOfTheMemoNameReplacesItsText) {
    ReportLayout layout;
    TextObject t = text(QStringLiteral("left as designed"), {0, 0, 100, 5});
    t.name = QStringLiteral("labPeriod");
    layout.title = band(10, {t});
    ReportData data = sampleData();
    data.variables[QStringLiteral("labPeriod")] = QStringLiteral("Период: [Who]");
    const LaidOutReport r = layOut(layout, data);
    ASSERT_EQ(r.pages.at(0).texts.size(), 1u);
    EXPECT_EQ(r.pages[0].texts[0].text, QStringLiteral("Период: Иванов"));
}

}  // namespace
