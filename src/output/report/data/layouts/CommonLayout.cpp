/*
 * Builds the page layout of the common report. The title carries the object's path, the period and
 * the currency headings. Then comes one section per data section in the order of kSectionTables,
 * and finally a summary with grand totals and exchange rates. Most sections come from a table of
 * SectionDef columns, turned into header labels, data fields and an optional footer of money sums.
 * The timesheet is laid out apart with 31 day columns, and the explication gets a detail band of
 * parameter lines. Every section is built, and the ticked flags only set visibility.
 */
#include "output/report/data/layouts/LayoutParts.h"
#include "output/report/data/layouts/Layouts.h"

#include <algorithm>
#include <string_view>

namespace report {

using namespace layout;

namespace {

// Sizes and places are in millimetres; the last money column ends at 164, just inside this width.
constexpr double kWidth = 165;    // the band width between the margins
constexpr double kHeader = 18;    // a section's header band
constexpr double kTitleTop = 8;   // its title
constexpr double kLabelTop = 13;  // its column labels
constexpr double kLine = 4;       // a data line
constexpr double kSummaX = 96;    // the footer's label and rule
// kNumber drops trailing zeros in amounts and line values; kSum is the format of the footers'
// money totals.
const QString kNumber = QStringLiteral("0.##");
const QString kSum = QStringLiteral("%2.2f");

// A column of a section: the field, its place, whether it is a number, its label key.
struct Column {
    const char* field;
    double x, w;
    const char* label;
    HAlign align = HAlign::Left;
    bool number = false;
};

// The money grid shared by the sections with money columns.
const Column kUnit{"Unit", 70, 13, "TNS_UNIT", HAlign::Center};
// The grid's columns sit left to right with small gaps: Unit 70–83, Amount 85–94, Cost 96–110, UE
// 118–132, dollar 134–148, euro 150–164.
const Column kAmount{"Amount", 85, 9, "TNS_AMOUNT", HAlign::Right, true};
const Column kCost{"Cost", 96, 14, "TNS_COST", HAlign::Right, true};
// The currency's name starts at its place and may use the room before the UE column's
// figures (the names are wider than its 6 mm).
const Column kCurrency{"Name_Currency", 111, 9, ""};
// The three money columns have no label of their own; their headings are the title's labSumUE,
// labSumDoll and labSumEuro, at the same x and width.
const Column kUE{"SummaUE", 118, 14, "", HAlign::Right, true};
const Column kDoll{"SummaDoll", 134, 14, "", HAlign::Right, true};
const Column kEuro{"SummaEuro", 150, 14, "", HAlign::Right, true};

// titleMemo names the title object so the report can address it, and titleKey is looked up through
// textOf.
struct SectionDef {
    const char* titleMemo;
    const char* titleKey;
    std::vector<Column> columns;
    bool footer = true;  // the three money sums
};

// Appends the money grid after a section's own text columns. A section may pass its own unit
// column, as the device section does with a narrower one at 73.
std::vector<Column> withGrid(std::vector<Column> texts, const Column& unit = kUnit) {
    for (const Column& c : {unit, kAmount, kCost, kCurrency, kUE, kDoll, kEuro})
        texts.push_back(c);
    return texts;
}

// Only the three money columns, for sections that list no unit, amount, cost or currency.
std::vector<Column> withMoney(std::vector<Column> texts) {
    for (const Column& c : {kUE, kDoll, kEuro})
        texts.push_back(c);
    return texts;
}

// The sections in the order of the reports sheet's list (the timesheet is built apart).
std::vector<SectionDef> sectionDefs() {
    // The default name column spans 4 to 70, up to the grid's unit column; nameOf narrows it for
    // sections that have more text columns.
    const Column name{"Name_Post", 4, 66, "TNS_NAME"};
    auto nameOf = [](double w) { return Column{"Name_Post", 4, w, "TNS_NAME"}; };
    // commonReportLayout reads these entries by CommonSection index, so their order must match the
    // enum. The empty timesheet entry only holds its place.
    return {
        {"labWork", "TNS_WORKS", withGrid({name})},
        {"labPersonWork", "TNS_GIVINGWORKS",
         withGrid({nameOf(41), {"FIO", 47, 21, "TNS_PERFORMER"}})},
        {"labRasMat", "TNS_CATEGORY_MATERIAL_DISTRIBUTION", withGrid({name})},
        {"labSupply", "TNS_CATEGORY_MATERIAL_SUPPLY", withGrid({name})},
        {"labPerson", "TNS_PERSONAL",
         withGrid({{"FIO", 4, 28, "TNS_FIO"},
                   {"Name_PersonStatus", 33, 17, "TNS_STATUS"},
                   {"Name_Post", 51, 18, "TNS_TAXKIND"}})},
        {"labPay", "TNS_PAY",
         withMoney({nameOf(42), {"NDate", 48, 17, "TNS_DATE"}, {"FIO", 67, 46, "TNS_FIO"}})},
        {"labIncoming", "TNS_INCOMING",
         withMoney({nameOf(56), {"NDate", 62, 15, "TNS_DATE"}, {"FIO", 79, 36, "TNS_FIO"}})},
        {"labProblem",
         "TNS_DEFECTS",
         {{"Name_Defect", 4, 56, "TNS_NAME"},
          {"Ndate", 62, 17, "TNS_DEFECT_DATE"},
          {"BriefCase", 81, 43, "TNS_DEFECT_CASE"},
          {"Action", 126, 37, "TNS_DEFECT_ACTION"}},
         false},
        {"labTabel", "", {}},
        {"labDevice", "TNS_DEVICE",
         withGrid({nameOf(39), {"FIO", 46, 24, "TNS_FIO"}},
                  Column{"Unit", 73, 10, "TNS_UNIT", HAlign::Center})},
        {"labWorkRest",
         "TNS_WORKPIVOT",
         {nameOf(114),
          {"Unit", 120, 22, "TNS_UNIT"},
          {"Rest", 145, 18, "TNS_REST", HAlign::Right, true}},
         false},
        {"labMaterialRest",
         "TNS_MATPIVOT",
         {nameOf(114),
          {"Unit", 120, 22, "TNS_UNIT"},
          {"Rest", 145, 18, "TNS_REST", HAlign::Right, true}},
         false},
        {"labBalance", "TNS_BALANCE",
         withMoney({nameOf(56), {"NDate", 62, 18, "TNS_DATE"}, {"FIO", 82, 33, "TNS_FIO"}})},
        {"labExplic", "TNS_EXPLICATION",
         withGrid({{"Name_Post", 4, 28.6, "TNS_NAME"},
                   {"Name_PersonStatus", 34, 17.6, "TNS_CATEGORY2"},
                   {"NDate", 53, 14.8, "TNS_DATE"}})},
    };
}

TextObject sectionTitle(const QString& memo, const QString& content) {
    TextObject t = named(text(content, 4, kTitleTop, 120, 4.5, 8, true), memo);
    t.font.underline = true;
    return t;
}

// Each money column's total is the table's sum of that field, printed with kSum. Only when
// worksDollar is set is the dollar total marked to print blank unless it is above zero.
Band footerBand(const QString& table, const TextOf& textOf, bool worksDollar) {
    Band b;
    b.heightMm = 5;
    b.texts.push_back(text(textOf(QStringLiteral("TNS_SUMMA")), kSummaX, 1, 20, 3.5, 6, true));
    b.lines.push_back(line(kSummaX, 0.5, kWidth, 0.5));
    for (const Column& c : {kUE, kDoll, kEuro}) {
        TextObject t = formatted(text(sumOf(table, QString::fromLatin1(c.field)), c.x, 1, c.w, 3.5,
                                      6, true, HAlign::Right),
                                 kSum);
        // The works' dollar sum prints only when it is above nothing.
        t.blankUnlessPositive = worksDollar && std::string_view(c.field) == kDoll.field;
        b.texts.push_back(t);
    }
    return b;
}

// The source ties the bands to the table of the same name in ReportData; the section is named by
// its translated title.
Section gridSection(const SectionDef& def, const QString& table, const TextOf& textOf) {
    Section s;
    s.source = table;
    const QString title = textOf(QString::fromLatin1(def.titleKey));
    s.name = title;
    s.header.heightMm = kHeader;
    s.header.texts.push_back(sectionTitle(QString::fromLatin1(def.titleMemo), title));
    s.data.heightMm = kLine;
    for (const Column& c : def.columns) {
        // Columns with an empty label, currency and money, get no header text.
        if (*c.label) {
            // A label over a narrow right-aligned column reaches further left, whole.
            const double w = c.align == HAlign::Right ? std::max(c.w, 16.0) : c.w;
            s.header.texts.push_back(text(textOf(QString::fromLatin1(c.label)), c.x + c.w - w,
                                          kLabelTop, w, 4, 6, true, c.align));
        }
        TextObject t =
            text(field(table, QString::fromLatin1(c.field)), c.x, 0, c.w, kLine, 6, false, c.align);
        // Names and other long texts grow their line; short columns (unit, currency) do not.
        t.stretch = !c.number && c.w >= 20;
        if (c.number)
            t.format = kNumber;
        s.data.texts.push_back(t);
    }
    if (def.footer)
        s.footer = footerBand(table, textOf, def.titleMemo == std::string_view("labWork"));
    return s;
}

// Day columns are 3.4 mm wide from 17.4, so day 31 spans 119.4 to 122.8; the row total extSum sits
// at 160 under the label "+". The title shows the labTabel report variable.
Section tabelSection(const TextOf& textOf) {
    const QString table = QString::fromLatin1(kSectionTables[SecTabel]);
    Section s;
    s.source = table;
    s.name = textOf(QStringLiteral("TNS_TABEL"));
    s.header.heightMm = kHeader;
    s.header.texts.push_back(
        sectionTitle(QStringLiteral("labTabel"), QStringLiteral("[labTabel]")));
    s.header.texts.push_back(named(
        text(textOf(QStringLiteral("TNS_FIO")), 0.8, kLabelTop, 16.6, 4, 6, true), "labTabelFIO"));
    s.data.heightMm = kLine;
    // A thin 0.1 mm rule above each worker's line separates the rows.
    s.data.lines.push_back(line(0, 0, kWidth, 0, 0.1));
    TextObject fio = text(field(table, QStringLiteral("FIO")), 0.8, 0, 16.6, kLine);
    fio.stretch = true;
    s.data.texts.push_back(fio);
    for (int d = 1; d <= 31; ++d) {
        const double x = 17.4 + (d - 1) * 3.4;
        s.header.texts.push_back(
            text(QString::number(d), x, kLabelTop, 3.4, 4, 6, true, HAlign::Center));
        s.data.texts.push_back(formatted(text(field(table, QStringLiteral("ext%1").arg(d)), x, 0,
                                              3.4, kLine, 6, false, HAlign::Center),
                                         kNumber));
    }
    s.header.texts.push_back(
        text(QStringLiteral("+"), 160, kLabelTop, 5, 4, 6, true, HAlign::Center));
    s.data.texts.push_back(formatted(
        text(field(table, QStringLiteral("extSum")), 160, 0, 5, kLine, 6, false, HAlign::Right),
        kNumber));
    s.footer.heightMm = 5;
    s.footer.texts.push_back(named(
        text(textOf(QStringLiteral("TNS_SUMMA")), kSummaX, 1, 20, 3.5, 6, true), "labTabelSumma"));
    s.footer.lines.push_back(line(kSummaX, 0.5, kWidth, 0.5));
    // The footer totals extSum only, right-aligned to end at 165 under the total column.
    s.footer.texts.push_back(formatted(
        text(sumOf(table, QStringLiteral("extSum")), 145, 1, 20, 3.5, 6, true, HAlign::Right),
        kNumber));
    return s;
}

// Links each explication row to its parameter lines: the frxExplicParam rows whose ID_ExplicElem
// equals the row's ID.
void addExplicationDetail(Section& s) {
    const QString params = QStringLiteral("frxExplicParam");
    s.data.lines.push_back(line(0, 0, kWidth, 0, 0.1));  // a thin rule above each element
    s.detailSource = params;
    s.masterKey = QStringLiteral("ID");
    s.detailKey = QStringLiteral("ID_ExplicElem");
    s.detail.heightMm = 3.5;
    s.detail.texts.push_back(text(field(params, QStringLiteral("Name_Parameter")), 15, 0, 30, 3.5));
    s.detail.texts.push_back(formatted(text(field(params, QStringLiteral("Value_ExplicParam")), 46,
                                            0, 14, 3.5, 6, false, HAlign::Right),
                                       kNumber));
    // The dimension prints after the value.
    s.detail.texts.push_back(text(field(params, QStringLiteral("Name_Dimention")), 61, 0, 20, 3.5));
}

}  // namespace

// sections holds kAllSections flags: the first 14 switch the data sections, and SecSummary and
// SecCourse switch the summary's two lines.
ReportLayout commonReportLayout(const std::array<bool, kAllSections>& sections,
                                const TextOf& textOf) {
    ReportLayout r;
    r.name = textOf(QStringLiteral("TNS_COMMON_REPORT"));
    // Title: the object's path, the period, the currency headings over the money columns.
    r.title.heightMm = 14;
    // The path comes from the frxObject table's Path field and stretches to hold a long path.
    TextObject path = text(QStringLiteral("[<frxObject.\"Path\">]"), 1, 0, 115, 4.5, 8, true);
    path.font.color = QColor(Qt::darkBlue);
    path.stretch = true;
    r.title.texts.push_back(path);
    r.title.texts.push_back(named(text(QStringLiteral("[labPeriod]"), 1, 5, 115, 4), "labPeriod"));
    r.title.texts.push_back(
        named(text(textOf(QStringLiteral("TNS_UE")), kUE.x, 10, kUE.w, 4, 6, true, HAlign::Right),
              "labSumUE"));
    r.title.texts.push_back(named(
        text(textOf(QStringLiteral("TNS_DOLL")), kDoll.x, 10, kDoll.w, 4, 6, true, HAlign::Right),
        "labSumDoll"));
    r.title.texts.push_back(named(
        text(textOf(QStringLiteral("TNS_EURO")), kEuro.x, 10, kEuro.w, 4, 6, true, HAlign::Right),
        "labSumEuro"));

    const std::vector<SectionDef> defs = sectionDefs();
    for (int i = 0; i < kDataSections; ++i) {
        const QString table = QString::fromLatin1(kSectionTables[i]);
        // defs is indexed by section number; for the timesheet, tabelSection replaces the
        // placeholder entry.
        Section s = i == SecTabel ? tabelSection(textOf) : gridSection(defs[i], table, textOf);
        if (i == SecExplication)
            addExplicationDetail(s);
        // Every section is added, so the layout's section list keeps the enum's indexes; an
        // unticked section is only hidden.
        s.visible = sections[i];
        r.sections.push_back(std::move(s));
    }

    // Summary: the grand totals and, under them, the object's special rates.
    const bool totals = sections[SecSummary], course = sections[SecCourse];
    r.summary.heightMm = 12;
    // The band shows when either line is wanted, and each line's texts are then hidden separately;
    // the band keeps its 12 mm height either way.
    r.summary.visible = totals || course;
    r.summary.lines.push_back(line(0, 0.5, kWidth, 0.5));
    auto add = [&r](TextObject t, bool shown) {
        t.visible = shown;
        r.summary.texts.push_back(t);
    };
    add(named(text(textOf(QStringLiteral("TNS_PIVOT_TOTAL")), kSummaX, 1.5, 20, 4, 6, true),
              "labTotal"),
        totals);
    // The totals and rates are the report variables of the same names, written in brackets.
    add(named(text(QStringLiteral("[TotalUE]"), kUE.x, 1.5, kUE.w, 4, 6, true, HAlign::Right),
              "TotalUE"),
        totals);
    add(named(text(QStringLiteral("[TotalDoll]"), kDoll.x, 1.5, kDoll.w, 4, 6, true, HAlign::Right),
              "TotalDoll"),
        totals);
    add(named(text(QStringLiteral("[TotalEuro]"), kEuro.x, 1.5, kEuro.w, 4, 6, true, HAlign::Right),
              "TotalEuro"),
        totals);
    add(named(text(textOf(QStringLiteral("TNS_COURSE")), kSummaX, 6.5, 20, 4, 6, true),
              "labCourse"),
        course);
    // The rates print in plain type and only under the dollar and euro columns; the UE column gets
    // no rate.
    add(named(
            text(QStringLiteral("[CourseUSD]"), kDoll.x, 6.5, kDoll.w, 4, 6, false, HAlign::Right),
            "CourseUSD"),
        course);
    add(named(
            text(QStringLiteral("[CourseEURO]"), kEuro.x, 6.5, kEuro.w, 4, 6, false, HAlign::Right),
            "CourseEURO"),
        course);
    return r;
}

}  // namespace report
