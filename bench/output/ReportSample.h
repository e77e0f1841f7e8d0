/*
 * Builds one report layout and, separately, a table of synthetic rows that it reads. The layout's
 * placeholders name the table "frxWork", its fields and the variables ObjectPath and Period, so
 * worksData must supply exactly those names for the laid-out text to be filled. worksLayout places
 * every object in millimetres on a page with fixed margins. The title's currency labels, the row
 * cells and the footer sums share the x positions 118, 134 and 150, so the sum columns line up
 * across bands. Both functions return new values on each call and keep no state of their own,
 * apart from worksData's static list of names.
 */
#pragma once

// A plain one-section report like the works section of the common report: a title, a
// page header with the page number, a section header with column labels, one line per
// row (the name stretched), a footer with three sums. For the benchmark and the
// screenshot.

#include <QDate>

#include "output/report/ReportModel.h"

namespace report::sample {

// Builds a cell whose rectangle is relative to its band, at top 0 and 4 mm high. Header callers
// shift it down with moveTop. By default it is right-aligned with the "0.##" format; label cells
// pass an empty format.
inline TextObject cell(const QString& text, double x, double w, HAlign align = HAlign::Right,
                       const QString& format = QStringLiteral("0.##")) {
    TextObject t;
    t.text = text;
    t.rectMm = QRectF(x, 0, w, 4);
    t.align = align;
    t.format = format;
    return t;
}

inline ReportLayout worksLayout() {
    ReportLayout l;
    l.name = QStringLiteral("Общий отчёт");
    // Left, top, right and bottom margins in millimetres: a 30 mm binding side, 15 mm on the
    // right.
    l.page.marginsMm = QMarginsF(30, 20, 15, 20);

    TextObject path;
    path.text = QStringLiteral("[ObjectPath]");
    path.rectMm = QRectF(1, 1, 115, 5);
    path.font.pointSize = 8;
    path.font.bold = true;
    path.font.color = QColor(0, 0, 128);
    TextObject period;
    period.text = QStringLiteral("Период: [Period]");
    period.rectMm = QRectF(1, 6, 115, 4);
    l.title.heightMm = 12;
    l.title.texts = {path, period};
    // Labels for the three sum columns, each 14 mm wide, at the same x as the data and footer sums
    // below.
    for (const auto& [label, x] :
         {std::pair{QStringLiteral("у.е."), 118.0}, std::pair{QStringLiteral("$"), 134.0},
          std::pair{QStringLiteral("€"), 150.0}}) {
        TextObject h = cell(label, x, 14, HAlign::Right, {});
        // Puts the labels at 8–12 mm, the last row of the 12 mm title band, under the period line
        // at 6–10.
        h.rectMm.moveTop(8);
        h.font.bold = true;
        l.title.texts.push_back(h);
    }

    // Spans x 100–165 mm, so its right edge meets the end of the footer rule.
    TextObject pageNo = cell(QStringLiteral("Страница [Page#] из [TotalPages#]"), 100, 65);
    l.pageFooter.heightMm = 6;
    l.pageFooter.texts = {pageNo};

    Section s;
    s.name = QStringLiteral("Работы");
    s.source = QStringLiteral("frxWork");
    TextObject title;
    title.text = QStringLiteral("Работы");
    title.rectMm = QRectF(0, 8, 60, 5);
    title.font.pointSize = 8;
    title.font.underline = true;
    // 18 mm holds the underlined title at 8–13 mm and the bold column labels moved to 13–17 mm.
    s.header.heightMm = 18;
    s.header.texts = {title};
    const std::vector<std::tuple<QString, double, double, HAlign>> labels = {
        {QStringLiteral("Наименование"), 4, 64, HAlign::Left},
        {QStringLiteral("Ед."), 70, 13, HAlign::Center},
        {QStringLiteral("Кол-во"), 85, 9, HAlign::Right},
        {QStringLiteral("Цена"), 96, 14, HAlign::Right}};
    for (const auto& [label, x, w, align] : labels) {
        TextObject t = cell(label, x, w, align, {});
        t.rectMm.moveTop(13);
        t.font.bold = true;
        s.header.texts.push_back(t);
    }

    // Only the name stretches, so a long name wraps and makes its row taller. The other cells keep
    // the 4 mm band height.
    TextObject name = cell(QStringLiteral("[frxWork.\"Name_Post\"]"), 4, 64, HAlign::Left, {});
    name.stretch = true;
    s.data.heightMm = 4;
    // Columns in mm: name 4–68, unit 70–83, amount 85–94, cost 96–110, currency 111–117, then the
    // sums at 118, 134 and 150, each 14 wide.
    s.data.texts = {name,
                    cell(QStringLiteral("[frxWork.\"Unit\"]"), 70, 13, HAlign::Center, {}),
                    cell(QStringLiteral("[frxWork.\"Amount\"]"), 85, 9),
                    cell(QStringLiteral("[frxWork.\"Cost\"]"), 96, 14),
                    cell(QStringLiteral("[frxWork.\"Name_Currency\"]"), 111, 6, HAlign::Right, {}),
                    cell(QStringLiteral("[frxWork.\"SummaUE\"]"), 118, 14),
                    cell(QStringLiteral("[frxWork.\"SummaDoll\"]"), 134, 14),
                    cell(QStringLiteral("[frxWork.\"SummaEuro\"]"), 150, 14)};

    s.footer.heightMm = 6;
    TextObject sumLabel = cell(QStringLiteral("Сумма"), 96, 14, HAlign::Left, {});
    sumLabel.font.bold = true;
    s.footer.texts = {sumLabel};
    for (const auto& [field, x] : {std::pair{QStringLiteral("SummaUE"), 118.0},
                                   std::pair{QStringLiteral("SummaDoll"), 134.0},
                                   std::pair{QStringLiteral("SummaEuro"), 150.0}}) {
        // Each footer cell totals one sum field of frxWork over the section. It uses the
        // printf-style "%2.2f" format instead of the rows' "0.##".
        TextObject t = cell(QStringLiteral("[Sum(<frxWork.\"%1\">)]").arg(field), x, 14,
                            HAlign::Right, QStringLiteral("%2.2f"));
        t.font.bold = true;
        s.footer.texts.push_back(t);
    }
    // The rule runs from the "Сумма" label at x 96 to 165 mm, 0.5 mm below the band's top.
    s.footer.lines.push_back({QLineF(96, 0.5, 165, 0.5), 0.2});
    l.sections = {s};
    return l;
}

// Fills one table with rows in the order of t.fields. For example, i = 40 gives amount 1 + 40 % 37
// = 4 and cost 10.5 + 40 = 50.5. That row's SummaDoll is 202, SummaEuro 181.8 and SummaUE 222.2.
inline ReportData worksData(int rows) {
    static const QStringList kNames = {
        QStringLiteral("Штукатурка стен"),
        QStringLiteral("Монтаж гипсокартонных перегородок в два слоя с утеплением"),
        QStringLiteral("Укладка плитки"), QStringLiteral("Покраска потолка"),
        QStringLiteral("Электромонтажные работы: прокладка кабеля ВВГнг 3x2,5 в гофре, "
                       "установка подрозетников и распаечных коробок")};
    ReportData d;
    DataTable t;
    t.fields = {"Name_Post",     "Unit",      "Amount",    "Cost",
                "Name_Currency", "SummaDoll", "SummaEuro", "SummaUE"};
    t.rows.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const double amount = 1 + i % 37;
        const double cost = 10.5 + i % 101;
        // Every name differs, as in real postings: no measured height is reused.
        const QString name = kNames[i % kNames.size()] + QStringLiteral(", участок %1").arg(i + 1);
        t.rows.push_back({name, QStringLiteral("м2"), amount, cost, QStringLiteral("$"),
                          amount * cost, amount * cost * 0.9, amount * cost * 1.1});
    }
    // The key must equal the section's source and the prefix of its field references.
    d.tables["frxWork"] = std::move(t);
    // These fill the [ObjectPath] and [Period] placeholders of the title.
    d.variables["ObjectPath"] = QStringLiteral("Дом 1/Квартира 5");
    d.variables["Period"] = QStringLiteral("01.03.2026 - 31.03.2026");
    return d;
}

}  // namespace report::sample
