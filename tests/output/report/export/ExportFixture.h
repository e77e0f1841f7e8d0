#pragma once

// Laid-out reports made by hand for the exporters' tests, and the independent readers
// (unrtf, Python's zipfile, html.parser and csv, a small RTF reader of the tests' own)
// that look at what was written.

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include "output/report/ReportModel.h"

namespace report::testing {

// A page made band by band; positions in millimetres, x from the left margin and y
// from the band's top, as a layout gives them.
class PageBuilder {
public:
    explicit PageBuilder(const PageSetup& setup) : setup_(setup) {}

    // A band whose top is `topMm` from the paper's top; returns its index.
    int band(PlacedBandKind kind, double topMm, double heightMm);
    PlacedText& text(int band, double x, double y, double w, const QString& text);
    PlacedText& number(int band, double x, double y, double w, double value,
                       const QString& printed);
    void line(int band, double x1, double y1, double x2, double y2);

    LaidOutPage page;

private:
    PageSetup setup_;
};

// Two pages of a small works report: page header and footer on each page, a header band
// with a title and column labels (one label 0.3 mm lower), two data rows on the first
// page (one with an empty unit), one data row and a section footer with a sum on the
// second, a band holding only a rule. Texts are added out of their left-to-right order.
LaidOutReport sampleReport();
// The rows the sample prints, page by page: each row's texts left to right.
std::vector<std::vector<QStringList>> sampleRows();

// A report of `pages` pages, each with a page header "Смета «Дом 1»", one data row
// "Строка N" and a page footer "Подпись".
LaidOutReport pagesReport(int pages);

// A report of one page with one row of the given texts, 20 mm apart.
LaidOutReport oneRowReport(const QStringList& texts);

// Runs a reader of readers/ on the file; its JSON output. Fails the test (and gives an
// empty document) when python3 or the reader fails.
QJsonDocument readWithPython(const QString& reader, const QString& file);
// unrtf's HTML of the file, with numeric character references turned into characters.
QString unrtfHtml(const QString& file);

QByteArray fileBytes(const QString& path);

}  // namespace report::testing
