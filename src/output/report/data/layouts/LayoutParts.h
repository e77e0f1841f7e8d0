#pragma once

// Small builders for the layouts: a text object at a place in millimetres.
#include <array>

#include "output/report/ReportModel.h"

namespace report::layout {

inline TextObject text(const QString& content, double x, double y, double w, double h,
                       double points = 6, bool bold = false, HAlign align = HAlign::Left) {
    TextObject t;
    t.text = content;
    t.rectMm = QRectF(x, y, w, h);
    t.font.pointSize = points;
    t.font.bold = bold;
    t.align = align;
    return t;
}

inline TextObject named(TextObject t, const QString& name) {
    t.name = name;
    return t;
}

inline TextObject boxed(TextObject t) {
    t.frames = FrameAll;
    return t;
}

inline TextObject formatted(TextObject t, const QString& format) {
    t.format = format;
    return t;
}

inline LineObject line(double x1, double y1, double x2, double y2, double width = 0.2) {
    LineObject l;
    l.lineMm = QLineF(x1, y1, x2, y2);
    l.widthMm = width;
    return l;
}

// A field of a table as a template: [<frxWork."Name_Post">].
inline QString field(const QString& table, const QString& name) {
    return QStringLiteral("[<%1.\"%2\">]").arg(table, name);
}
inline QString sumOf(const QString& table, const QString& name) {
    return QStringLiteral("[Sum(<%1.\"%2\">)]").arg(table, name);
}

// The boxed goods table that the waybill and the pay sheet share (A4 landscape, bold,
// 10 pt lines under 11 pt titles): its columns, x and width in millimetres.
namespace goods {

struct Col {
    double x, w;
};
inline constexpr Col kName{0, 133}, kUnit{133, 23}, kAmount{156, 19}, kCost{175, 35},
    kSumma{210, 40};
inline const QString kMoney = QStringLiteral("#.00");

inline TextObject bold(const QString& content, double x, double y, double w, double h,
                       double points, HAlign align = HAlign::Left) {
    return text(content, x, y, w, h, points, true, align);
}

// The five column titles, boxed and centred, with their tops at y.
inline void addTitles(Band& band, const std::array<const char*, 5>& titles, double y) {
    const Col cols[] = {kName, kUnit, kAmount, kCost, kSumma};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        TextObject t = boxed(
            bold(QString::fromUtf8(titles[i]), cols[i].x, y, cols[i].w, 9, 11, HAlign::Center));
        t.valign = VAlign::Center;
        band.texts.push_back(t);
    }
}

// A boxed line of a row of `table`: the first 58 characters of its name field, then
// Unit, Amount, Cost and Summa.
inline void addLine(Band& band, const QString& table, const QString& nameField) {
    band.heightMm = 6;
    TextObject name = boxed(bold(field(table, nameField), kName.x, 0, kName.w, 6, 10));
    name.maxChars = 58;
    band.texts.push_back(name);
    band.texts.push_back(boxed(
        bold(field(table, QStringLiteral("Unit")), kUnit.x, 0, kUnit.w, 6, 10, HAlign::Center)));
    band.texts.push_back(boxed(formatted(
        bold(field(table, QStringLiteral("Amount")), kAmount.x, 0, kAmount.w, 6, 10, HAlign::Right),
        QStringLiteral("0.##"))));
    band.texts.push_back(boxed(formatted(
        bold(field(table, QStringLiteral("Cost")), kCost.x, 0, kCost.w, 6, 10, HAlign::Right),
        kMoney)));
    band.texts.push_back(boxed(formatted(
        bold(field(table, QStringLiteral("Summa")), kSumma.x, 0, kSumma.w, 6, 10, HAlign::Right),
        kMoney)));
}

// The caption under the price column and, named "Total", the running total of Summa
// under the sum column, both with their tops at y.
inline void addTotal(Band& band, const QString& table, const QString& caption, double y) {
    band.texts.push_back(bold(caption, kCost.x, y, kCost.w, 6, 10, HAlign::Right));
    band.texts.push_back(named(formatted(bold(sumOf(table, QStringLiteral("Summa")), kSumma.x, y,
                                              kSumma.w, 6, 10, HAlign::Right),
                                         kMoney),
                               QStringLiteral("Total")));
}

}  // namespace goods

}  // namespace report::layout
