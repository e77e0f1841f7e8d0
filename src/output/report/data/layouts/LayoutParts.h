#pragma once

// Small builders for the layouts: a text object at a place in millimetres.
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

}  // namespace report::layout
