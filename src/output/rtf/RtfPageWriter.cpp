/*
 * Builds a rich-text document from positioned table rows. rowText turns one PlacedRow into
 * \trowd…\row markup, filling gaps, trimming overlaps and registering fonts and colours in
 * tables_. The add and set methods store that markup, and document joins the tables, page
 * settings, header, footer and body, so it reflects only what was added before the call.
 */
#include "output/rtf/RtfPageWriter.h"

#include <algorithm>
#include <cmath>

#include "output/rtf/RtfEscape.h"

namespace output::rtf {

namespace {

// The narrowest cell written, so that cell edges always grow left to right.
constexpr int kMinCellWidth = 20;

QByteArray horizontal(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return "\\qc";
    if (a & Qt::AlignRight)
        return "\\qr";
    return "\\ql";
}

QByteArray vertical(Qt::Alignment a) {
    if (a & Qt::AlignVCenter)
        return "\\clvertalc";
    if (a & Qt::AlignBottom)
        return "\\clvertalb";
    return "\\clvertalt";
}

QByteArray borders(const PlacedCell& c) {
    QByteArray out;
    // Width in twips of a single-line border, kept between 1 and 75.
    const QByteArray width = "\\brdrs\\brdrw" + number(std::clamp(c.borderWidth, 1, 75));
    if (c.borders & BorderTop)
        out += "\\clbrdrt" + width;
    if (c.borders & BorderLeft)
        out += "\\clbrdrl" + width;
    if (c.borders & BorderBottom)
        out += "\\clbrdrb" + width;
    if (c.borders & BorderRight)
        out += "\\clbrdrr" + width;
    return out;
}

// Line breaks inside a cell as the escaper writes them (\line).
QString withLineBreaks(const QString& text) {
    // escapeText drops CR and LF, so every form of line break becomes U+2028. CRLF is replaced
    // first so that it gives one break, not two.
    QString out = text;
    out.replace(QLatin1String("\r\n"), QString(QChar(0x2028)));
    out.replace(QLatin1Char('\n'), QChar(0x2028));
    out.replace(QLatin1Char('\r'), QChar(0x2028));
    return out;
}

}  // namespace

QByteArray PagedWriter::rowText(const PlacedRow& row) {
    if (row.cells.isEmpty())
        return {};
    const CodePage cyrillic(1251);
    // The cells as written: the given ones and empty ones in the gaps.
    struct Out {
        int right;
        const PlacedCell* cell;  // null: a gap
    };
    QList<Out> cells;
    const int rowLeft = row.cells.front().left;
    int edge = rowLeft;
    for (qsizetype i = 0; i < row.cells.size(); ++i) {
        const PlacedCell& c = row.cells[i];
        // A gap of at least kMinCellWidth twips becomes an empty cell, and a smaller one is
        // absorbed into the cell. Example: cells 0–1000 and 1500–3000 give edges 1000, 1500 and
        // 3000.
        if (c.left >= edge + kMinCellWidth && i > 0) {
            cells.append({c.left, nullptr});
            edge = c.left;
        }
        int right = c.right;
        // An overlap is cut at the next cell's left edge, but each cell stays at least
        // kMinCellWidth wide. Example: 0–2000 followed by 1500–3000 gives edges 1500 and 3000.
        if (i + 1 < row.cells.size())
            right = std::min(right, std::max(row.cells[i + 1].left, edge + kMinCellWidth));
        right = std::max(right, edge + kMinCellWidth);
        cells.append({right, &c});
        edge = right;
    }

    QByteArray out = "\\trowd\\trgaph0\\trleft" + number(rowLeft);
    if (row.height > 0)
        out += "\\trrh" + number(row.height);
    // Each \cellx gives a cell's right edge; that cell's borders and vertical alignment must come
    // before it.
    for (const Out& o : cells) {
        if (o.cell)
            out += vertical(o.cell->alignment) + borders(*o.cell);
        out += "\\cellx" + number(o.right);
    }
    out += "\r\n";
    for (const Out& o : cells) {
        if (!o.cell) {
            // One-point text keeps a gap cell from making the row taller.
            out += "\\pard\\intbl{\\plain\\fs2 }\\cell\r\n";
            continue;
        }
        const PlacedCell& c = *o.cell;
        // The cell's group starts with \plain, so its formatting does not carry into the next
        // cell. Sizes under one point become two half-points.
        out += "\\pard\\intbl" + horizontal(c.alignment) + "{\\plain\\f" +
               number(tables_.fontIndex(c.fontFamily)) + "\\fs" +
               number(std::max(2, int(std::lround(c.pointSize * 2))));
        if (c.bold)
            out += "\\b";
        if (c.italic)
            out += "\\i";
        if (c.underline)
            out += "\\ul";
        // Black and invalid colours stay automatic and add no table entry.
        if (c.color.isValid() && c.color != QColor(Qt::black))
            out += "\\cf" + number(tables_.colorIndex(c.color));
        out += ' ' + escapeText(withLineBreaks(c.text), cyrillic) + "}\\cell\r\n";
    }
    out += "\\row\r\n";
    return out;
}

void PagedWriter::setHeader(const QList<PlacedRow>& rows) {
    header_.clear();
    for (const PlacedRow& r : rows)
        header_ += rowText(r);
}

void PagedWriter::setFooter(const QList<PlacedRow>& rows) {
    footer_.clear();
    for (const PlacedRow& r : rows)
        footer_ += rowText(r);
}

void PagedWriter::addRow(const PlacedRow& row) {
    body_ += rowText(row);
}

void PagedWriter::addSpace(int twips) {
    // A negative \sl with \slmult0 fixes the line at exactly that many twips, and the tiny font
    // keeps the text from raising it.
    if (twips > 0)
        body_ += "\\pard\\plain\\fs2\\sl-" + number(twips) + "\\slmult0\\par\r\n";
}

void PagedWriter::addPageBreak() {
    // The paragraph that carries the break is one point high on the next page.
    body_ += "\\pard\\plain\\fs2\\sl-20\\slmult0\\page\\par\r\n";
}

QByteArray PagedWriter::document() const {
    QByteArray out = tables_.header();
    out += "\\paperw" + number(format_.paperWidth) + "\\paperh" + number(format_.paperHeight) +
           "\\margl" + number(format_.marginLeft) + "\\margr" + number(format_.marginRight) +
           "\\margt" + number(format_.marginTop) + "\\margb" + number(format_.marginBottom);
    if (format_.landscape)
        out += "\\landscape";
    // With landscape, \lndscpsxn marks the section as landscape too.
    out += "\\viewkind4\\uc1\r\n\\sectd";
    if (format_.landscape)
        out += "\\lndscpsxn";
    out += "\r\n";
    // A table in a header or footer needs a paragraph after it.
    if (!header_.isEmpty())
        out += "{\\header " + header_ + "\\pard\\plain\\fs2\\par}\r\n";
    if (!footer_.isEmpty())
        out += "{\\footer " + footer_ + "\\pard\\plain\\fs2\\par}\r\n";
    out += body_;
    // The final brace closes the group that the header opened.
    out += "\\pard\\plain\\fs2\\par\r\n}\r\n";
    return out;
}

}  // namespace output::rtf
