/*
 * Builds the waybill's layout on a landscape page. The header band holds the company, recipient
 * and basis labels to fill in by hand, plus the column titles. One section prints a line per
 * frxWayBill row from its "Mat" field. The footer is printed right under the last row and carries
 * the total, the summed VAT, the total in words and two signature labels, each followed by a rule
 * to sign on.
 */
#include "output/report/data/layouts/LayoutParts.h"
#include "output/report/data/layouts/Layouts.h"

namespace report {

using namespace layout;
using namespace layout::goods;

namespace {

// The one source that the section, the sums and the words expression all read.
const QString kTable = QStringLiteral("frxWayBill");

}  // namespace

ReportLayout wayBillLayout() {
    ReportLayout r;
    r.name = QStringLiteral("Накладная");
    r.page.orientation = QPageLayout::Landscape;
    r.pageFooterUnderLastRow = true;

    // The header, its fields filled in by hand.
    Band& h = r.pageHeader;
    h.heightMm = 55;
    h.texts.push_back(boxed(bold(QStringLiteral("Название  компании:"), 0, 0, 198, 6, 10)));
    h.texts.push_back(boxed(bold(QStringLiteral("ИНН:"), 0, 7, 53, 6, 10)));
    h.texts.push_back(boxed(bold(QStringLiteral("Адрес:"), 55, 7, 143, 6, 10)));
    h.texts.push_back(bold(QStringLiteral("НАКЛАДНАЯ №"), 70, 15, 50, 7, 14));
    h.texts.push_back(bold(QStringLiteral("от"), 150, 15, 15, 7, 14));
    h.texts.push_back(bold(QStringLiteral("Получатель:"), 0, 24, 60, 5, 10));
    h.texts.push_back(bold(QStringLiteral("Через кого:"), 0, 29, 60, 5, 10));
    h.texts.push_back(bold(QStringLiteral("Доверенность №"), 0, 34, 40, 5, 10));
    h.texts.push_back(bold(QStringLiteral("от"), 80, 34, 10, 5, 10));
    h.texts.push_back(bold(QStringLiteral("Основание:"), 0, 39, 60, 5, 10));
    addTitles(h, {"Наименование и сорт товара", "Ед. ", "Кол-во", "Цена за единицу", "Сумма"}, 46);

    // A boxed line per row.
    Section goods;
    goods.name = r.name;
    goods.source = kTable;
    addLine(goods.data, kTable, QStringLiteral("Mat"));
    r.sections.push_back(std::move(goods));

    // Right under the last row: the running total, its VAT, the total in words and the
    // signatures.
    Band& f = r.pageFooter;
    f.heightMm = 34;
    addTotal(f, kTable, QStringLiteral("Итого"), 1);
    // The label starts 20 left of the kCost column and ends at that column's right edge, so it
    // stays on the same line as the VAT sum placed in the kSumma column.
    f.texts.push_back(bold(QStringLiteral("НДС в том числе"), kCost.x - 20, 7, kCost.w + 20, 6, 10,
                           HAlign::Right));
    // VAT is 18 % of the total: the running sum of each row's share.
    f.texts.push_back(named(formatted(bold(sumOf(kTable, QStringLiteral("VAT")), kSumma.x, 7,
                                           kSumma.w, 6, 10, HAlign::Right),
                                      kMoney),
                            QStringLiteral("VAT")));
    f.texts.push_back(bold(QStringLiteral("Сумма прописью"), 0, 14, 40, 6, 10));
    // The expression applies Propis to the sum of frxWayBill's "Summa", the same field the total
    // adds up.
    TextObject words =
        bold(QStringLiteral("[Propis(Sum(<frxWayBill.\"Summa\">))]"), 40, 14, 210, 6, 10);
    // The text object takes the name "Propis" and is marked to stretch.
    words.name = QStringLiteral("Propis");
    words.stretch = true;
    f.texts.push_back(words);
    f.texts.push_back(bold(QStringLiteral("Отпустил"), 0, 26, 25, 6, 10));
    // Each rule starts where its label ends (at 25, and at 155) and runs 75 across at height 31.
    f.lines.push_back(line(25, 31, 100, 31));
    f.texts.push_back(bold(QStringLiteral("Принял"), 130, 26, 25, 6, 10));
    f.lines.push_back(line(155, 31, 230, 31));
    return r;
}

}  // namespace report
