// The matrix text export: each page as a fixed-pitch printer prints it.

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "output/report/export/ExportFile.h"
#include "output/report/export/ExportRows.h"
#include "output/report/export/ReportExport.h"

namespace report {

namespace {

// One page as lines of characters; a character written later over an earlier one wins.
class CharPage {
public:
    CharPage(double leftMm, double topMm) : leftMm_(leftMm), topMm_(topMm) {}

    int column(double xMm) const {
        return std::max(0, static_cast<int>(std::lround((xMm - leftMm_) / kCharWidthMm)));
    }
    int line(double yMm) const {
        return std::max(0, static_cast<int>(std::lround((yMm - topMm_) / kLineHeightMm)));
    }

    void put(int line, int column, const QString& text, bool overBlanksOnly) {
        if (lines_.size() <= line)
            lines_.resize(line + 1);
        QString& l = lines_[line];
        if (l.size() < column + text.size())
            l.resize(column + text.size(), QLatin1Char(' '));
        for (qsizetype i = 0; i < text.size(); ++i)
            if (!overBlanksOnly || l[column + i] == QLatin1Char(' '))
                l[column + i] = text[i];
    }

    // The lines without trailing blanks, without the empty lines after the last one.
    QStringList lines() const {
        QStringList out;
        for (QString l : lines_) {
            while (!l.isEmpty() && l.back() == QLatin1Char(' '))
                l.chop(1);
            out << l;
        }
        while (!out.isEmpty() && out.back().isEmpty())
            out.removeLast();
        return out;
    }

private:
    double leftMm_;
    double topMm_;
    QStringList lines_;
};

// The text as it fits its box: on one line, cut to the box's width, placed by its
// alignment.
void putText(CharPage& page, const PlacedText& t) {
    const int first = page.column(t.rectMm.left());
    const int width = std::max(1, page.column(t.rectMm.right()) - first);
    QString text = exporting::singleLine(t.text);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (text.size() > width)
        text.truncate(width);
    int at = first;
    if (t.align == HAlign::Right)
        at = first + width - static_cast<int>(text.size());
    else if (t.align == HAlign::Center)
        at = first + (width - static_cast<int>(text.size())) / 2;
    page.put(page.line(t.rectMm.top()), at, text, false);
}

// A level rule as a run of "-" where nothing is written; other lines are left out.
void putRule(CharPage& page, const PlacedLine& l) {
    if (std::fabs(l.lineMm.y1() - l.lineMm.y2()) > 0.01)
        return;
    const int from = page.column(std::min(l.lineMm.x1(), l.lineMm.x2()));
    const int to = page.column(std::max(l.lineMm.x1(), l.lineMm.x2()));
    if (to > from)
        page.put(page.line(l.lineMm.y1()), from, QString(to - from, QLatin1Char('-')), true);
}

}  // namespace

bool exportMatrixText(const LaidOutReport& report, const QString& path) {
    QString out;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            out += QLatin1Char('\f');
        CharPage page(report.page.marginsMm.left(), report.page.marginsMm.top());
        for (const PlacedLine& l : report.pages[p].lines)
            putRule(page, l);
        for (const PlacedText& t : report.pages[p].texts)
            putText(page, t);
        for (const QString& line : page.lines())
            out += line + QLatin1Char('\n');
    }
    return exporting::writeWholeFile(path, out.toUtf8());
}

}  // namespace report
