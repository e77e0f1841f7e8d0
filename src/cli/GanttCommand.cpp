// marvolin3-cli gantt DB OBJECT YEAR MONTH [--supply] [--today YYYY-MM-DD]
// (--codes | --out F.png|F.pdf) [--lang FILE]: the month chart of an object, the month
// view generated as the chart sheet does. --codes prints the key, the text columns and
// the day codes of the month's days, one row per work (or supply) by key; --out writes
// the whole chart as a picture, or the printout as a PDF.
#include <QDate>
#include <QGuiApplication>
#include <ostream>

#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/ObjectArgs.h"
#include "cli/OnDatabase.h"
#include "data/ZarnADODataSet.h"
#include "db/IniTexts.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"
#include "summary/GanttPainter.h"
#include "summary/GanttRows.h"
#include "summary/GanttView.h"

namespace cli {

namespace {

// The gantt options taken out of the argument list. rest keeps the other words for
// splitLanguageOption. ok turns false on a missing or invalid value, or when not exactly one
// output is chosen. today defaults to the current date.
struct GanttArgs {
    bool supply = false;
    bool codes = false;
    QString out;
    QDate today = QDate::currentDate();
    std::vector<std::string> rest;
    bool ok = true;
};

// --out and --today take the next word. At the end of the list with no value, either one clears
// ok, and a --today that is not an ISO date (YYYY-MM-DD) clears it too. A repeated option keeps
// its last value.
GanttArgs splitGanttOptions(const std::vector<std::string>& args) {
    GanttArgs g;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--supply") {
            g.supply = true;
        } else if (a == "--codes") {
            g.codes = true;
        } else if ((a == "--out" || a == "--today") && i + 1 < args.size()) {
            const QString v = QString::fromStdString(args[++i]);
            if (a == "--out") {
                g.out = v;
            } else {
                g.today = QDate::fromString(v, Qt::ISODate);
                g.ok = g.ok && g.today.isValid();
            }
        } else if (a == "--out" || a == "--today") {
            g.ok = false;
        } else {
            g.rest.push_back(a);
        }
    }
    // Exactly one output.
    g.ok = g.ok && (g.codes != !g.out.isEmpty());
    return g;
}

// Writes a header of the key field, the text fields and the day numbers 1 to days, then one line
// per row. A day without a code is an empty cell. Each row's codes are indexed from 0 to days-1,
// so they need at least that many entries.
void printCodes(Io& io, summary::ChartKind kind, const std::vector<summary::GanttRow>& rows,
                int days) {
    QStringList header{summary::chartKeyField(kind)};
    header << summary::chartTextFields(kind);
    for (int d = 1; d <= days; ++d)
        header << QString::number(d);
    io.out << header.join(QLatin1Char('\t')).toStdString() << '\n';
    for (const summary::GanttRow& r : rows) {
        QStringList cells{QString::number(r.key)};
        cells << r.texts;
        for (int d = 0; d < days; ++d)
            cells << (r.codes[d] ? QString::number(*r.codes[d]) : QString());
        io.out << cells.join(QLatin1Char('\t')).toStdString() << '\n';
    }
}

}  // namespace

// Every argument is checked before the database is opened: the options, then object, year and
// month, each with its own message, then the output name and the language file.
int runGantt(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("gantt");
    const GanttArgs g = splitGanttOptions(args);
    const ArgsWithLanguage a = splitLanguageOption(g.rest);
    if (!g.ok || !a.ok || a.positional.size() != 4)
        return usageError(io, self);
    std::int64_t object = 0, year = 0, month = 0;
    if (!parseWhole(a.positional[1], object))
        return fail(io, "not an object number: " + a.positional[1]);
    if (!parseWhole(a.positional[2], year) || year < summary::kMinYear || year > summary::kMaxYear)
        return fail(io, "the year must be a whole number from 1900 to 3000: " + a.positional[2]);
    if (!parseWhole(a.positional[3], month) || month < 1 || month > 12)
        return fail(io, "the month must be a whole number from 1 to 12: " + a.positional[3]);
    // The extension picks the output, in any letter case: .pdf writes the printout and .png the
    // picture. Any other name is refused unless --codes is used, in which case out is empty.
    const bool pdf = g.out.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    if (!g.codes && !pdf && !g.out.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return fail(io, "the output must be a .png or .pdf file");
    // Texts are loaded even for --codes, so an unreadable --lang file fails the command in both
    // modes.
    db::IniTexts texts;
    if (!loadLanguage(a, io, texts))
        return 1;
    const summary::ChartKind kind =
        g.supply ? summary::ChartKind::Supply : summary::ChartKind::Work;
    const summary::YearMonth ym{static_cast<int>(year), static_cast<int>(month)};
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        if (!objectExists(connection, object))
            return fail(io, "no object " + a.positional[1]);
        db::SqlRunner runner(connection);
        // The month view for the chart kind and month is made in the database before the statement
        // reads it; a false return ends the run with "refused".
        if (!summary::createMonthView(runner, kind, ym))
            return fail(io, "refused");
        data::TZarnADODataSet ds;
        ds.setConnection(&connection);
        ds.setCommandText(summary::chartViewStatement(kind));
        ds.setParam("ID_Object", jet::Value::integer(object));
        ds.open();
        // Sorting by the chart's key field lists works or supplies by key, in both --codes and the
        // drawn chart.
        ds.setSort(summary::chartKeyField(kind).toStdString());
        const std::vector<summary::GanttRow> rows = summary::chartRows(ds, kind);
        if (g.codes) {
            printCodes(io, kind, rows, summary::daysInMonth(ym));
            return 0;
        }
        // Text needs the GUI's fonts; the tool draws without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv for its whole life. Both live on the
        // stack until the lambda returns, with a writable name and a null-terminated argv.
        int argc = 1;
        char name[] = "marvolin3-cli";
        char* argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        // The titles head the text columns: one for works, and two for supplies (material name and
        // supply state).
        QStringList titles;
        if (kind == summary::ChartKind::Work)
            titles << texts.text(QStringLiteral("TNS_NAME"));
        else
            titles << texts.text(QStringLiteral("TNS_MATERIAL_NAME"))
                   << texts.text(QStringLiteral("TNS_SUPPLY_STATE"));
        summary::GanttPainter painter(kind, ym, rows, titles);
        // --today lets the chart be drawn for a fixed date instead of the current one.
        painter.today = g.today;
        // The PDF gets a page header built from the object's path and the month; the PNG is the
        // painter's image saved as it is. If either write fails, the run fails naming the file.
        const bool written = pdf ? painter.writePdf(g.out, summary::chartPageHeader(
                                                               objectPath(connection, object), ym))
                                 : painter.image().save(g.out, "PNG");
        if (!written)
            return fail(io, "cannot write " + g.out.toStdString());
        return 0;
    });
}

}  // namespace cli
