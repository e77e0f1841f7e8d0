#pragma once

// Small layouts and tables for the report engine's tests.

#include <QString>

#include "output/report/ReportModel.h"

namespace report::testing {

inline TextObject text(const QString& content, QRectF rect, const QString& format = {}) {
    TextObject t;
    t.text = content;
    t.rectMm = rect;
    t.format = format;
    return t;
}

inline Band band(double heightMm, std::vector<TextObject> texts = {}) {
    Band b;
    b.heightMm = heightMm;
    b.texts = std::move(texts);
    return b;
}

// A table "T" with fields Name and Value: rows "r1".."rN" of values 1..N.
inline DataTable numberedTable(int rows) {
    DataTable t;
    t.fields = {QStringLiteral("Name"), QStringLiteral("Value")};
    for (int i = 1; i <= rows; ++i)
        t.rows.push_back({QStringLiteral("r%1").arg(i), i});
    return t;
}

// A section over table `source` with a data band of `rowHeight` printing Name and Value.
inline Section rowsSection(const QString& name, const QString& source, double rowHeight) {
    Section s;
    s.name = name;
    s.source = source;
    s.data = band(rowHeight, {text(QStringLiteral("[%1.\"Name\"]").arg(source), {0, 0, 40, 4}),
                              text(QStringLiteral("[%1.\"Value\"]").arg(source), {50, 0, 20, 4})});
    return s;
}

inline int countBands(const LaidOutPage& page, PlacedBandKind kind) {
    int n = 0;
    for (const PlacedBand& b : page.bands)
        n += b.kind == kind ? 1 : 0;
    return n;
}

// The texts of the page's bands of one kind, in order.
inline QStringList textsOf(const LaidOutPage& page, PlacedBandKind kind) {
    QStringList out;
    for (const PlacedText& t : page.texts)
        if (page.bands[static_cast<std::size_t>(t.band)].kind == kind)
            out << t.text;
    return out;
}

}  // namespace report::testing
