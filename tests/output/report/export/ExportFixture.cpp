/*
 * Builds laid-out reports by hand, without the layout engine, for the export tests, and reads
 * exported files back with outside tools. PageBuilder appends bands, texts and lines to its page,
 * placing each text and line relative to the rectangle of the band whose index it is given, so a
 * band must exist before anything refers to it. sampleReport gives two pages whose content
 * sampleRows restates as rows of cells in left-to-right order. pagesReport and oneRowReport give
 * smaller reports. readWithPython, unrtfHtml and fileBytes read results back, and the first two
 * record a test failure when their tool is missing or fails.
 */
#include "ExportFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace report::testing {

// Every band starts at the left margin of the page setup and is 165 mm wide. The returned index is
// what text(), number() and line() take as `band`.
int PageBuilder::band(PlacedBandKind kind, double topMm, double heightMm) {
    PlacedBand b;
    b.kind = kind;
    b.rectMm = QRectF(setup_.marginsMm.left(), topMm, 165, heightMm);
    page.bands.push_back(b);
    return static_cast<int>(page.bands.size()) - 1;
}

// The position is relative to the band's top-left corner, and the height is always 4 mm. The
// returned reference points into page.texts, so it must be used before the next text is added.
PlacedText& PageBuilder::text(int band, double x, double y, double w, const QString& text) {
    PlacedText t;
    const QRectF& b = page.bands[static_cast<size_t>(band)].rectMm;
    t.rectMm = QRectF(b.left() + x, b.top() + y, w, 4);
    t.text = text;
    t.band = band;
    page.texts.push_back(t);
    return page.texts.back();
}

// Stores the numeric value next to the printed text and right-aligns it, as number cells are.
PlacedText& PageBuilder::number(int band, double x, double y, double w, double value,
                                const QString& printed) {
    PlacedText& t = text(band, x, y, w, printed);
    t.number = value;
    t.align = HAlign::Right;
    return t;
}

// Both ends are offsets from the band's top-left corner, turned into page millimetres.
void PageBuilder::line(int band, double x1, double y1, double x2, double y2) {
    const QRectF& b = page.bands[static_cast<size_t>(band)].rectMm;
    PlacedLine l;
    l.lineMm = QLineF(b.left() + x1, b.top() + y1, b.left() + x2, b.top() + y2);
    l.band = band;
    page.lines.push_back(l);
}

namespace {

// The page number at x 150 is added before the title at x 0. The order of addition is therefore
// not the left-to-right order listed in sampleRows.
void pageHeader(PageBuilder& b, int number) {
    const int h = b.band(PlacedBandKind::PageHeader, 20, 8);
    b.text(h, 150, 0, 15, QStringLiteral("Стр. %1").arg(number));
    PlacedText& title = b.text(h, 0, 0, 100, QStringLiteral("Смета «Дом 1»"));
    title.font.bold = true;
    title.font.underline = true;
    title.font.pointSize = 8;
}

// The signature footer sits at 270 mm on every page built here.
void pageFooter(PageBuilder& b) {
    const int f = b.band(PlacedBandKind::PageFooter, 270, 6);
    b.text(f, 0, 0, 60, QStringLiteral("Подпись: ________"));
}

}  // namespace

LaidOutReport sampleReport() {
    LaidOutReport r;
    r.name = QStringLiteral("Смета");
    {
        PageBuilder b(r.page);
        pageHeader(b, 1);
        const int h = b.band(PlacedBandKind::Header, 28, 10);
        PlacedText& title = b.text(h, 0, 0, 60, QStringLiteral("Работы"));
        title.font.underline = true;
        for (auto [x, y, w, label] :
             {std::tuple{134.0, 5.0, 14.0, "Сумма"}, std::tuple{4.0, 5.0, 60.0, "Наименование"},
              std::tuple{70.0, 5.3, 13.0, "Ед."}, std::tuple{85.0, 5.0, 9.0, "Кол-во"}}) {
            b.text(h, x, y, w, QString::fromUtf8(label)).font.bold = true;
        }
        const int d1 = b.band(PlacedBandKind::Data, 38, 4);
        b.number(d1, 134, 0, 14, 15.5, QStringLiteral("15.50"));
        b.text(d1, 4, 0, 60, QStringLiteral("Кирпич; красный"));
        b.number(d1, 85, 0, 9, 1200, QStringLiteral("1200"));
        b.text(d1, 70, 0, 13, QStringLiteral("шт")).align = HAlign::Center;
        const int d2 = b.band(PlacedBandKind::Data, 42, 4);
        b.text(d2, 4, 0, 60, QStringLiteral("Плитка \"Кафель\""));
        // An empty unit text gives the empty cell that sampleRows writes as "||".
        b.text(d2, 70, 0, 13, QString());
        b.number(d2, 85, 0, 9, 30, QStringLiteral("30"));
        b.number(d2, 134, 0, 14, 450.25, QStringLiteral("450.25"));
        pageFooter(b);
        r.pages.push_back(b.page);
    }
    {
        PageBuilder b(r.page);
        pageHeader(b, 2);
        const int d = b.band(PlacedBandKind::Data, 28, 4);
        b.text(d, 4, 0, 60, QStringLiteral("Окно <ПВХ> & {рама}\\"));
        b.text(d, 70, 0, 13, QStringLiteral("м²"));
        b.number(d, 85, 0, 9, 2, QStringLiteral("2"));
        b.number(d, 134, 0, 14, 99.9, QStringLiteral("99.90"));
        // A 1 mm band holding only a line and no texts has no row in sampleRows.
        const int rule = b.band(PlacedBandKind::Footer, 32, 1);
        b.line(rule, 96, 0.5, 165, 0.5);
        const int f = b.band(PlacedBandKind::Footer, 33, 5);
        b.number(f, 134, 0, 14, 565.65, QStringLiteral("565.65")).font.bold = true;
        b.text(f, 96, 0, 20, QStringLiteral("Сумма"));
        pageFooter(b);
        r.pages.push_back(b.page);
    }
    return r;
}

// One list per page, one QStringList per row, with cells split on '|'.
std::vector<std::vector<QStringList>> sampleRows() {
    auto row = [](const char* cells) { return QString::fromUtf8(cells).split('|'); };
    return {
        {row("Смета «Дом 1»|Стр. 1"), row("Работы"), row("Наименование|Ед.|Кол-во|Сумма"),
         row("Кирпич; красный|шт|1200|15.50"), row("Плитка \"Кафель\"||30|450.25"),
         row("Подпись: ________")},
        {row("Смета «Дом 1»|Стр. 2"), row("Окно <ПВХ> & {рама}\\|м²|2|99.90"), row("Сумма|565.65"),
         row("Подпись: ________")},
    };
}

// Each page has the header with its own page number, one data row "Строка p" and the footer.
LaidOutReport pagesReport(int pages) {
    LaidOutReport r;
    r.name = QStringLiteral("Страницы");
    for (int p = 1; p <= pages; ++p) {
        PageBuilder b(r.page);
        pageHeader(b, p);
        const int d = b.band(PlacedBandKind::Data, 28, 4);
        b.text(d, 4, 0, 60, QStringLiteral("Строка %1").arg(p));
        pageFooter(b);
        r.pages.push_back(b.page);
    }
    return r;
}

// All the texts sit in one data band at 20 mm, 20 mm apart and 18 mm wide. The report has no name.
LaidOutReport oneRowReport(const QStringList& texts) {
    LaidOutReport r;
    PageBuilder b(r.page);
    const int d = b.band(PlacedBandKind::Data, 20, 4);
    for (int i = 0; i < texts.size(); ++i)
        b.text(d, 20.0 * i, 0, 18, texts[i]);
    r.pages.push_back(b.page);
    return r;
}

// Runs the named script from EXPORT_READERS_DIR on the file and waits up to 60 s. A missing
// python3, a timeout or a non-zero exit records a non-fatal failure and returns an empty document.
// A JSON parse error is recorded but the parsed document is still returned.
QJsonDocument readWithPython(const QString& reader, const QString& file) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 is not installed (scripts/install-deps.sh)";
        return {};
    }
    QProcess p;
    p.start(python, {QStringLiteral(EXPORT_READERS_DIR "/") + reader, file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << reader.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        ADD_FAILURE() << reader.toStdString() << ": " << error.errorString().toStdString();
    return doc;
}

// The exit code of unrtf is not checked, and whatever it wrote to standard output is used. Numeric
// references such as "&#1040;" become the character with that code.
QString unrtfHtml(const QString& file) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (exe.isEmpty()) {
        ADD_FAILURE() << "unrtf is not installed (scripts/install-deps.sh)";
        return {};
    }
    QProcess p;
    p.start(exe, {QStringLiteral("--html"), file});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression ref(QStringLiteral("&#(\\d+);"));
    QString out;
    qsizetype last = 0;
    // Copies the text between matches and puts the decoded character where each reference stood.
    for (auto it = ref.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toInt()));
        last = m.capturedEnd();
    }
    out += html.mid(last);
    // The named references unrtf writes for characters of the Cyrillic page; &amp;
    // &lt; &gt; &quot; stay, as in any HTML.
    for (auto [name, c] : {std::pair{"&laquo;", u'\u00ab'}, std::pair{"&raquo;", u'\u00bb'},
                           std::pair{"&sup2;", u'\u00b2'}, std::pair{"&nbsp;", u'\u00a0'}})
        out.replace(QLatin1String(name), QChar(c));
    return out;
}

// Returns an empty array when the file cannot be opened, so startsWith and equality checks fail.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace report::testing
