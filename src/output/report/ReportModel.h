#pragma once

// The banded report: what a layout says (bands of text objects and rules in
// millimetres), the data it runs over, and the laid-out pages the renderer paints and
// the exporters write. A layout is built in code (see the layouts folder); the engine
// (ReportEngine.h) turns a layout and its data into a LaidOutReport.

#include <QColor>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace report {

// ---------------------------------------------------------------- the layout

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{30, 20, 15, 20};  // left, top, right, bottom
};

struct TextFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 6;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

enum Frame {
    FrameNone = 0,
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15
};

// A text object of a band. Its text is a template: literal text with expressions in
// square brackets, replaced when the band prints:
//   [Source."Field"] or [<Source."Field">]   a field of the current row of that table
//   [Sum(<Source."Field">)]                  the sum of the field over the rows of the
//                                            band's section (in a section footer), or
//                                            every row printed so far (in a page footer
//                                            or the summary: the running total)
//   [PageSum(<Source."Field">)]              the sum over the rows of this page only
//   [Page#] [TotalPages#] [Date]             page number, page count, today dd.MM.yyyy
//   [Name]                                   a variable of the report data
//   [Func(expression)]                       a function of the report data (Propis)
// A text holding one expression alone that gives a number is a number: `format`
// applies and the exporters write it as a number.
struct TextObject {
    QString name;   // the memo name (labWork, TotalUE...); variables may set texts by it
    QRectF rectMm;  // inside the band: x from the left margin, y from the band's top
    QString text;
    TextFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    int frames = FrameNone;
    double frameWidthMm = 0.2;
    bool stretch = false;  // grows downwards to hold its text; the band grows with it
    bool wordWrap = true;
    int maxChars = 0;                  // > 0: only the first maxChars characters of the result
    QString format;                    // "0.##", "%2.2f", "#.00"; empty: numbers as they come
    bool blankUnlessPositive = false;  // a number not above 0 prints empty
    bool visible = true;
};

struct LineObject {
    QLineF lineMm;  // inside the band, as TextObject::rectMm
    double widthMm = 0.2;
};

struct Band {
    double heightMm = 0;  // 0 with no objects: the band is absent
    std::vector<TextObject> texts;
    std::vector<LineObject> lines;
    bool visible = true;

    bool present() const { return visible && (heightMm > 0 || !texts.empty() || !lines.empty()); }
};

// A section: a header, one data band printed per row of its table, optionally a detail
// band per row of a detail table whose `detailKey` equals the data row's `masterKey`,
// and a footer. An invisible section prints nothing and counts nothing. A section whose
// table has no rows prints nothing either, unless `printIfEmpty` (its header and footer
// then print); a section without a `source` prints its header and footer.
struct Section {
    QString name;    // shown in the preview's outline (the header's title)
    QString source;  // the table the data band runs over
    Band header;
    Band data;
    Band detail;
    QString detailSource, masterKey, detailKey;
    Band footer;
    bool visible = true;
    bool printIfEmpty = false;
};

struct ReportLayout {
    QString name;
    PageSetup page;
    Band title;       // once, on top of the first page
    Band pageHeader;  // on top of every page (under the title on the first)
    Band pageFooter;  // at the foot of every page, or right under the page's last row
    bool pageFooterUnderLastRow = false;
    std::vector<Section> sections;
    Band summary;  // once, after the last section
};

// ---------------------------------------------------------------- the data

struct DataTable {
    QStringList fields;
    std::vector<std::vector<QVariant>> rows;

    int fieldIndex(const QString& field) const;  // without regard to case; -1 when none
};

struct ReportData {
    std::map<QString, DataTable> tables;   // by name: frxWork, frxWayBill...
    std::map<QString, QString> variables;  // [Name] and texts of memos set by name
    std::map<QString, std::function<QString(const QString& argument)>> functions;
};

// ---------------------------------------------------------------- the laid-out pages

struct PlacedText {
    QRectF rectMm;                 // on the paper, from its top-left corner
    QString text;                  // as printed
    std::optional<double> number;  // set when the text is one numeric expression
    TextFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    int frames = FrameNone;
    double frameWidthMm = 0.2;
    bool wordWrap = true;
    int band = 0;  // index of the printed band on its page (the exporters' rows)
};

struct PlacedLine {
    QLineF lineMm;  // on the paper
    double widthMm = 0.2;
    int band = 0;
};

enum class PlacedBandKind { Title, PageHeader, PageFooter, Header, Data, Detail, Footer, Summary };

struct PlacedBand {
    PlacedBandKind kind = PlacedBandKind::Data;
    QRectF rectMm;  // on the paper
    int section = -1;
};

struct LaidOutPage {
    std::vector<PlacedBand> bands;
    std::vector<PlacedText> texts;
    std::vector<PlacedLine> lines;
};

struct LaidOutReport {
    QString name;
    PageSetup page;
    std::vector<LaidOutPage> pages;
    struct OutlineEntry {
        QString text;
        int page = 0;
    };
    std::vector<OutlineEntry> outline;
};

}  // namespace report
