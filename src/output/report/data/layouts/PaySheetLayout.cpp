/*
 * Builds the pay sheet's layout. The page is landscape, and its header band carries the title, the
 * date boxes to fill in by hand and the object title from frxPaySheet. Two sections follow in the
 * order pushed: first the workers from frxPersonPaySheet, then the assignment lines from
 * frxPaySheet. The footer is printed right under the last row and holds the total and a
 * five-column settlement grid.
 */
#include "output/report/data/layouts/LayoutParts.h"
#include "output/report/data/layouts/Layouts.h"

namespace report {

using namespace layout;
using namespace layout::goods;

namespace {

// The source of the assignment lines, of the footer's total and of the summed "Summa" field.
const QString kTable = QStringLiteral("frxPaySheet");
// The source of the worker names, one data line each.
const QString kPeople = QStringLiteral("frxPersonPaySheet");

}  // namespace

ReportLayout paySheetLayout() {
    ReportLayout r;
    r.name = QStringLiteral("Расчетный лист");
    r.page.orientation = QPageLayout::Landscape;
    r.pageFooterUnderLastRow = true;

    Band& h = r.pageHeader;
    h.heightMm = 22;
    h.texts.push_back(text(QStringLiteral("Расчетный лист"), 0, 0, 100, 7, 14));
    h.texts.push_back(boxed(bold(QStringLiteral("  Дата начала работ:"), 150, 0, 100, 6, 10)));
    h.texts.push_back(boxed(bold(QStringLiteral("  Дата окончания:"), 150, 6, 100, 6, 10)));
    // The bracketed part is an expression on frxPaySheet's "Title" field, filled when the report
    // runs.
    h.texts.push_back(
        bold(QStringLiteral(" Объект:  [<frxPaySheet.\"Title\">]"), 0, 15, 100, 6, 10));
    h.texts.push_back(bold(QStringLiteral(" Рабочие:"), 100, 15, 50, 6, 10));
    h.texts.push_back(bold(QStringLiteral(" Дата: [Date]"), 180, 15, 70, 6, 10));

    // The workers, each once, under " Рабочие:" between empty bordered cells.
    Section people;
    people.name = QStringLiteral("Рабочие");
    people.source = kPeople;
    people.data.heightMm = 6;
    // The empty boxed cells before (0 to 100) and after (180 to 250) the name make each worker
    // line run to 250, the same right end as the header's right-hand texts.
    people.data.texts.push_back(boxed(text(QString(), 0, 0, 100, 6, 10)));
    people.data.texts.push_back(
        boxed(bold(field(kPeople, QStringLiteral("FIO")), 100, 0, 80, 6, 10)));
    people.data.texts.push_back(boxed(text(QString(), 180, 0, 70, 6, 10)));
    r.sections.push_back(std::move(people));

    // The assignments.
    Section works;
    // The section shares the report's name.
    works.name = r.name;
    works.source = kTable;
    works.header.heightMm = 12;
    addTitles(works.header,
              {"Наименование работ:", "Ед. изм.", "Кол-во", "Цена за единицу", "Сумма"}, 3);
    addLine(works.data, kTable, QStringLiteral("Name_Post"));
    r.sections.push_back(std::move(works));

    // Right under the last row: the total and the settlement table to fill in by hand.
    Band& f = r.pageFooter;
    f.heightMm = 40;
    addTotal(f, kTable, QStringLiteral("  Итого:  "), 1);
    const char* headings[] = {"Итоговая сумма", "30%", "Аванс", "Остаток за пред. работы",
                              "К оплате"};
    // The grid is five columns of 50 across, from 0 to 250, and five rows of 5 down from 9: the
    // headings, then four rows. It ends at 9 + 5 × 5 = 34, inside the band's 40.
    constexpr double cellW = 50, cellH = 5, top = 9;
    for (int c = 0; c < 5; ++c) {
        f.texts.push_back(boxed(bold(QString::fromUtf8(headings[c]), c * cellW, top, cellW, cellH,
                                     10, HAlign::Center)));
        for (int row = 0; row < 4; ++row) {
            // Only the first column's first row holds a value, the sum of frxPaySheet's "Summa"
            // formatted as money. The other 19 cells stay empty to be filled by hand.
            const bool total = c == 0 && row == 0;
            TextObject cell =
                boxed(text(total ? sumOf(kTable, QStringLiteral("Summa")) : QString(), c * cellW,
                           top + cellH * (row + 1), cellW, cellH, 10, true, HAlign::Right));
            if (total)
                cell.format = kMoney;
            f.texts.push_back(cell);
        }
    }
    return r;
}

}  // namespace report
