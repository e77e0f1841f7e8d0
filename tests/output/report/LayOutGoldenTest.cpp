// A report of many kinds of texts laid out in full and compared with the lay-out
// recorded in golden/layout.txt: every page, band, text, number and position must stay
// the same while the engine's inner workings change. Set MARVOLIN_WRITE_GOLDEN=1 to
// record the file anew (only when a change of the lay-out is meant).
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QTextStream>
#include <cstdint>

#include "ReportTestUtil.h"
#include "output/report/ReportEngine.h"

using namespace report;
using namespace report::testing;

namespace {

// The path is joined at compile time from the MARVOLIN_TEST_SOURCE_DIR macro and a literal. Both
// the recording run and the comparing run therefore use the same file, whatever directory the test
// binary starts in.
const QString kGolden =
    QStringLiteral(MARVOLIN_TEST_SOURCE_DIR "/tests/output/report/golden/layout.txt");

// A small fixed generator: the table is the same on every machine.
struct Lcg {
    // This is the whole generator state. Every draw in nameOf and amountOf advances it, so the
    // data depends on the seed and on the exact order of the calls. Adding or moving one draw
    // changes every row after it, and the recorded lay-out changes with them.
    std::uint64_t state;
    std::uint32_t next() {
        // Unsigned 64-bit arithmetic wraps modulo 2^64 by the language's rules. Each step
        // therefore gives the same result on every compiler and machine.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Shifting by 33 keeps the top 31 bits of the state, so the result is always below 2^31.
        return static_cast<std::uint32_t>(state >> 33);
    }
    // Gives 0 to n - 1, and n must be positive, since n = 0 would divide by zero. For example, a
    // draw of 20 with n = 6 gives 2.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// Chooses one of six cases: 0, 1 and 2 once each, while 3, 4 and 5 all fall to the default, so
// word lists come up half the time. The cases use different numbers of draws, which shifts
// everything drawn after them.
QString nameOf(Lcg& g, int row) {
    static const char* const words[] = {"Кладка",      "стен",       "из",         "кирпича",
                                        "Plaster",     "of",         "ceilings",   "штукатурка",
                                        "откосов",     "окон",       "Монтаж",     "перегородок",
                                        "гипсокартон", "в два слоя", "ÄÖÜ — 中文", "(М-150)"};
    switch (g.below(6)) {
        case 0:
            // row % 37 makes rows 37 apart share a name: rows 5 and 42 both give "Работа 5" when
            // both land here. This puts repeated texts into the lay-out.
            return QStringLiteral("Работа %1").arg(row % 37);  // repeats
        case 1:
            // A null text, so that empty fields are laid out too.
            return QString();
        case 2:
            // A line break inside the value. dump writes it as \n, so the recorded file keeps one
            // line per text.
            return QStringLiteral("Строка\nвторая строка");
        default: {
            QStringList parts;
            // One to fourteen words, each drawn from the sixteen entries. The entries mix scripts
            // and include a dash, multi-word entries and parentheses, so wrapping meets long and
            // short words alike.
            const int n = 1 + g.below(14);
            for (int i = 0; i < n; ++i)
                parts << QString::fromUtf8(words[g.below(16)]);
            return parts.join(QLatin1Char(' '));
        }
    }
}

// Draws one of eight kinds of value. Cases 5, 6 and 7 share the default, so plain two-decimal
// numbers are the most common.
QVariant amountOf(Lcg& g) {
    switch (g.below(8)) {
        case 0:
            // An empty value.
            return QVariant();
        case 1:
            // An int from -100 to 99.
            return g.below(200) - 100;  // an int, negatives and 0
        case 2:
            // Thousandths from -1000 to 999.999. A draw of 1216135 gives 216.135, whose third
            // decimal is a 5 that any format with fewer decimals has to round.
            return (g.below(2000000) - 1000000) / 1000.0;  // halves at the third decimal
        case 3:
            // A number held as text.
            return QStringLiteral("12.5");  // a text that reads as a number
        case 4:
            // The value FormatNumberTest expects to print as "216.14" under "#.00".
            return 216.135;
        default:
            // Up to 999999.99 in hundredths, never negative.
            return g.below(100000000) / 100.0;
    }
}

// Builds the data with a fixed seed: 260 Works rows, a varying number of Params rows keyed to
// them, one variable and one function.
ReportData fixtureData() {
    Lcg g{20261213};
    ReportData d;
    DataTable works;
    works.fields = {QStringLiteral("ID"),   QStringLiteral("Name"), QStringLiteral("Amount"),
                    QStringLiteral("Cost"), QStringLiteral("When"), QStringLiteral("Who")};
    DataTable params;
    params.fields = {QStringLiteral("Master"), QStringLiteral("Param"), QStringLiteral("Value")};
    // Braced initializer lists evaluate their elements left to right, so the draws for name,
    // amount, cost and person happen in this order on every compiler. The date always stays valid,
    // with months 1 to 12 and days 1 to 28.
    for (int r = 0; r < 260; ++r) {
        works.rows.push_back({r, nameOf(g, r), amountOf(g), amountOf(g),
                              QDate(2024, 1 + r % 12, 1 + r % 28),
                              g.below(3) == 0 ? QVariant(QStringLiteral("Иванов И.И."))
                                              : QVariant(QStringLiteral("Петров"))});
        // When below(4) gives 0, the row gets 1 to 3 detail rows keyed by its ID r; otherwise it
        // gets none. The detail names use r + k, so they do not repeat the row's own name.
        for (int k = g.below(4) == 0 ? 1 + g.below(3) : 0; k > 0; --k)
            params.rows.push_back({r, nameOf(g, r + k), amountOf(g)});
    }
    d.tables[QStringLiteral("Works")] = works;
    d.tables[QStringLiteral("Params")] = params;
    // The value itself holds square brackets, the same marks the layout's texts put around
    // expressions. It reaches the title through [Period].
    d.variables[QStringLiteral("Period")] = QStringLiteral("с [01.01.2024] по 31.12.2024");
    // Called from the summary as [Words(...)]. It receives the argument's text, and its return
    // value is what prints.
    d.functions[QStringLiteral("Words")] = [](const QString& a) {
        return QStringLiteral("«%1» прописью").arg(a);
    };
    return d;
}

// Wraps the text helper and sets an alignment, which stays Left unless one is given.
TextObject textAt(const QString& content, QRectF rect, const QString& format = {},
                  HAlign align = HAlign::Left) {
    TextObject t = text(content, rect, format);
    t.align = align;
    return t;
}

// The layout uses each kind of band: a title, page header and footer, one section with header,
// data, detail and footer bands, and a summary.
ReportLayout fixtureLayout() {
    ReportLayout l;
    l.name = QStringLiteral("Образец");
    TextObject title = textAt(QStringLiteral("Отчёт за [Period] на [Date]"), {0, 0, 120, 6});
    title.font.pointSize = 10;
    title.font.bold = true;
    title.stretch = true;
    l.title = band(10, {title});
    // The page number and page count, right-aligned in a 45 mm box starting at x 120.
    l.pageHeader = band(6, {textAt(QStringLiteral("Стр. [Page#] из [TotalPages#]"), {120, 0, 45, 4},
                                   {}, HAlign::Right)});
    // The sum of Cost over this page's rows, printed with thousands separators.
    TextObject pageSum = textAt(QStringLiteral("[PageSum(<Works.\"Cost\">)]"), {120, 0, 45, 4},
                                QStringLiteral("#,##0.00"), HAlign::Right);
    pageSum.frames = FrameTop;
    l.pageFooter = band(5, {textAt(QStringLiteral("Итого на странице"), {0, 0, 60, 4}), pageSum});

    Section s;
    s.name = QStringLiteral("Работы");
    s.source = QStringLiteral("Works");
    TextObject heading = textAt(QStringLiteral("Работы"), {0, 0, 80, 5});
    heading.font.underline = true;
    heading.font.pointSize = 8;
    s.header = band(6, {heading});
    // Boxes lower than a line: one-line heights show too.
    TextObject name = textAt(QStringLiteral("[Works.\"Name\"]"), {4, 0, 66, 2});
    name.stretch = true;
    name.frames = FrameLeft | FrameBottom;
    // Stretched, with word wrapping turned off.
    TextObject who = textAt(QStringLiteral("[<Works.\"Who\">]"), {70, 0, 20, 2});
    who.stretch = true;
    who.wordWrap = false;
    TextObject amount = textAt(QStringLiteral("[Works.\"Amount\"]"), {90, 0, 14, 4},
                               QStringLiteral("0.##"), HAlign::Right);
    amount.frames = FrameAll;
    TextObject cost = textAt(QStringLiteral("[Works.\"Cost\"]"), {104, 0, 16, 4},
                             QStringLiteral("%2.2f"), HAlign::Right);
    // Zero and negative costs print as blank.
    cost.blankUnlessPositive = true;
    // Plain field values and a product expression in one text, under the "#.00" format.
    TextObject both = textAt(QStringLiteral("[Works.\"Amount\"] × [Works.\"Cost\"] = "
                                            "[<Works.\"Amount\"> * <Works.\"Cost\">]"),
                             {120, 0, 30, 4}, QStringLiteral("#.00"));
    both.stretch = true;
    both.font.italic = true;
    TextObject when = textAt(QStringLiteral("[Works.\"When\"]"), {150, 0, 15, 4});
    // Cuts the printed date to its first five characters.
    when.maxChars = 5;
    // Only 1.5 mm high, lower than one line of text, like the name and who boxes.
    TextObject id = textAt(QStringLiteral("[Works.\"ID\"]"), {0, 0, 4, 1.5});
    id.stretch = true;
    s.data = band(4, {name, who, amount, cost, both, when, id});
    // A 0.1 mm rule along the top of each data row, across the full 165 mm width.
    s.data.lines.push_back({QLineF(0, 0, 165, 0), 0.1});
    // Params rows follow the Works row whose ID equals their Master.
    s.detailSource = QStringLiteral("Params");
    s.masterKey = QStringLiteral("ID");
    s.detailKey = QStringLiteral("Master");
    TextObject param = textAt(QStringLiteral("– [Params.\"Param\"]"), {15, 0, 50, 3.5});
    param.stretch = true;
    param.font.pointSize = 5;
    s.detail = band(3.5, {param, textAt(QStringLiteral("[Params.\"Value\"]"), {66, 0, 20, 3.5},
                                        QStringLiteral("0.####"), HAlign::Right)});
    TextObject total = textAt(QStringLiteral("[Sum(<Works.\"Cost\">)]"), {104, 1, 16, 4},
                              QStringLiteral("%2.2f"), HAlign::Right);
    total.font.bold = true;
    s.footer = band(6, {textAt(QStringLiteral("Итого"), {60, 1, 40, 4}), total});
    l.sections.push_back(s);

    // A registered function applied to a total, and a total divided by 3 printed with up to three
    // decimals.
    l.summary =
        band(12, {textAt(QStringLiteral("[Words(Sum(<Works.\"Amount\">))]"), {0, 0, 165, 4}),
                  textAt(QStringLiteral("[Sum(<Works.\"Amount\">) / 3]"), {0, 5, 60, 4},
                         QStringLiteral("0.###"))});
    return l;
}

QString num(double v) {
    // Seventeen significant digits round-trip any double, so even a tiny shift in a position
    // changes the recorded line.
    return QString::number(v, 'g', 17);
}

QString rectText(const QRectF& r) {
    return num(r.x()) + QLatin1Char(' ') + num(r.y()) + QLatin1Char(' ') + num(r.width()) +
           QLatin1Char(' ') + num(r.height());
}

// The whole lay-out, one line per page, band, text, rule and outline entry; today's
// date (the title) is written as a mark.
QStringList dump(const LaidOutReport& r) {
    // The title prints [Date], which is today's date. Writing a mark in its place keeps the
    // recorded file the same on any day.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QStringList out;
    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        const LaidOutPage& page = r.pages[p];
        // Pages are numbered from 0.
        out << QStringLiteral("page %1").arg(p);
        for (const PlacedBand& b : page.bands)
            out << QStringLiteral("band %1 %2 %3")
                       .arg(int(b.kind))
                       .arg(b.section)
                       .arg(rectText(b.rectMm));
        for (const PlacedText& t : page.texts) {
            QString text = t.text;
            text.replace(today, QStringLiteral("<today>"));
            text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            // Bold, italic and underline as three characters, with a dash for each style that is
            // off.
            const QChar style[] = {t.font.bold ? QLatin1Char('b') : QLatin1Char('-'),
                                   t.font.italic ? QLatin1Char('i') : QLatin1Char('-'),
                                   t.font.underline ? QLatin1Char('u') : QLatin1Char('-')};
            // The fields come in groups split by "|": band index and box, then font, then
            // alignment and frames, then the number carried with the text (or "-"), and last the
            // text.
            out << QStringList{QStringLiteral("text"),
                               QString::number(t.band),
                               rectText(t.rectMm),
                               QStringLiteral("|"),
                               t.font.family,
                               num(t.font.pointSize),
                               QString(style, 3),
                               t.font.color.name(),
                               QStringLiteral("|"),
                               QString::number(int(t.align)),
                               QString::number(int(t.valign)),
                               QString::number(t.frames),
                               num(t.frameWidthMm),
                               t.wordWrap ? QStringLiteral("w") : QStringLiteral("-"),
                               QStringLiteral("|"),
                               t.number ? num(*t.number) : QStringLiteral("-"),
                               QStringLiteral("|"),
                               text}
                       .join(QLatin1Char(' '));
        }
        for (const PlacedLine& l : page.lines)
            out << QStringLiteral("line %1 %2 %3 %4 %5 %6")
                       .arg(l.band)
                       .arg(num(l.lineMm.x1()))
                       .arg(num(l.lineMm.y1()))
                       .arg(num(l.lineMm.x2()))
                       .arg(num(l.lineMm.y2()))
                       .arg(num(l.widthMm));
    }
    // Outline entries come after all pages, each with its page index and its text.
    for (const auto& o : r.outline)
        out << QStringLiteral("outline %1 %2").arg(o.page).arg(o.text);
    return out;
}

// The heights were measured with the font the machine gives for Arial (Qt may add its
// foundry, "Nimbus Sans [urw]"); the set-up script
// installs it (its metric twin) with the fallback font for the Chinese texts.
const QString kRecordedArial = QStringLiteral("Nimbus Sans");

TEST(LayOutGoldenTest, EveryPageTextAndPositionAsRecorded) {
    // QFontInfo reports the family this machine actually gives for Arial, and that family decides
    // the measured text heights.
    const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    // Another font would give other heights, so the comparison is skipped. A recording run goes
    // ahead whatever the font.
    if (!arial.startsWith(kRecordedArial) &&
        qEnvironmentVariableIntValue("MARVOLIN_WRITE_GOLDEN") != 1)
        GTEST_SKIP() << "recorded with " << kRecordedArial.toStdString()
                     << " for Arial; this machine gives " << arial.toStdString()
                     << " (scripts/install-deps.sh installs it)";
    const QStringList lines = dump(layOut(fixtureLayout(), fixtureData()));
    // Requires more than 1500 lines, so an empty or nearly empty lay-out is never recorded or
    // compared.
    ASSERT_GT(lines.size(), 1500);
    // Recording writes the current lay-out over the file and then ends as skipped, so a recording
    // run is never reported as a pass.
    if (qEnvironmentVariableIntValue("MARVOLIN_WRITE_GOLDEN") == 1) {
        QFile f(kGolden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        GTEST_SKIP() << "recorded " << kGolden.toStdString();
    }
    QFile f(kGolden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kGolden.toStdString();
    QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The file ends in a line break, which split turns into an empty last element.
    if (!expected.isEmpty() && expected.back().isEmpty())
        expected.pop_back();
    // Compares line by line up to the shorter list and stops at the first difference, reporting
    // its 1-based line. The count check after the loop catches extra or missing lines at the end.
    const qsizetype common = std::min(lines.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i)
        ASSERT_EQ(lines[i].toStdString(), expected[i].toStdString())
            << "line " << i + 1 << " of the recorded lay-out";
    EXPECT_EQ(lines.size(), expected.size());
}

}  // namespace
