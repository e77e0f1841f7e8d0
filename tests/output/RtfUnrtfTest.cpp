// Our files as an independent reader (unrtf, installed with the build
// dependencies) sees them: the text of paragraphs and table cells arrives.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include "output/rtf/RtfDocumentWriter.h"
#include "output/rtf/RtfTableWriter.h"

using namespace output::rtf;

namespace {

// unrtf's HTML with numeric character references turned back into characters.
QString unrtfHtml(const QByteArray& rtf) {
    // Returns an empty string when unrtf is not on the path or the file cannot be written. unrtf
    // is given a path, so the bytes go through a temporary file that is closed before the process
    // starts.
    const QString exe = QStandardPaths::findExecutable("unrtf");
    if (exe.isEmpty())
        return {};
    QTemporaryDir dir;
    const QString path = dir.filePath("x.rtf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(rtf);
    f.close();
    QProcess p;
    p.start(exe, {"--html", path});
    // Waits up to 30 seconds; whatever reached standard output by then is used.
    p.waitForFinished(30000);
    QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Each decimal reference &#N; becomes the single UTF-16 unit N, and the text between matches
    // is copied unchanged.
    static const QRegularExpression ref("&#(\\d+);");
    QString out;
    qsizetype last = 0;
    for (auto it = ref.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toInt()));
        last = m.capturedEnd();
    }
    out += html.mid(last);
    // simplified() folds line breaks and runs of blanks into single spaces, so a phrase that unrtf
    // wraps still matches as one piece.
    return out.simplified();
}

TEST(RtfWithUnrtf, DocumentTextArrives) {
    if (QStandardPaths::findExecutable("unrtf").isEmpty())
        GTEST_SKIP() << "unrtf not installed";
    QTextDocument doc;
    doc.setPlainText(QString::fromUtf8("Смета на ремонт\nКухня: 12 м"));
    const QString html = unrtfHtml(writeDocument(doc));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Смета на ремонт"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QString::fromUtf8("Кухня: 12 м"))) << html.toStdString();
}

TEST(RtfWithUnrtf, TableCellsArriveInTheirCells) {
    if (QStandardPaths::findExecutable("unrtf").isEmpty())
        GTEST_SKIP() << "unrtf not installed";
    Table t;
    // Each string becomes one row, split at '|' into cells, giving three rows of two cells with
    // neither header flag nor widths set.
    for (const char* row : {"Работа|Сумма", "Кирпич|1 200", "Плитка|300"}) {
        TableRow r;
        for (const QString& text : QString::fromUtf8(row).split('|')) {
            TableCell c;
            c.text = text;
            r.cells.append(c);
        }
        t.rows.append(r);
    }
    const QString html = unrtfHtml(writeTable(t));
    // Captures the text after each <td> and any tags right behind it, up to the next '<', so the
    // cells are collected in order.
    static const QRegularExpression td("<td>(?:<[^>]*>)*([^<]*)");
    QStringList cells;
    for (auto it = td.globalMatch(html); it.hasNext();)
        cells << it.next().captured(1).trimmed();
    EXPECT_EQ(cells, QString::fromUtf8("Работа|Сумма|Кирпич|1 200|Плитка|300").split('|'))
        << html.toStdString();
}

}  // namespace
