// marvolin3-cli report DB --kind common|waybill|paysheet [--object ID] [--sections 0,5,...]
// [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--last-days N] [--sort date|name] [--month YYYY-MM]
// [--rows ID,...] [--lang FILE] --out FILE: one of the three reports prepared as the
// window prepares it, written by the file's extension (.pdf .rtf .xlsx .html .csv .txt).
// A report the window would refuse writes its error text on standard error, exit 1,
// and no file.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <ostream>

#include "browse/core/DateConditions.h"
#include "cli/Command.h"
#include "cli/LanguageOption.h"
#include "cli/ObjectArgs.h"
#include "cli/OnDatabase.h"
#include "db/IniTexts.h"
#include "output/report/ReportEngine.h"
#include "output/report/data/DMReport.h"
#include "output/report/data/PaySheetData.h"
#include "output/report/data/ReportRefused.h"
#include "output/report/data/layouts/Layouts.h"
#include "output/report/export/ReportExport.h"
#include "output/words/InWord.h"

namespace cli {

namespace {

// Parsed options with their defaults: object 1, all sections on (set in readArgs), no date bounds,
// sort by date and the current month.
struct ReportArgs {
    std::string kind;
    std::int64_t object = 1;
    std::array<bool, report::kAllSections> sections{};
    std::optional<QDate> from, to;
    int lastDays = 0;
    // 0 sorts by date, 1 by name.
    int sort = 0;
    // Without --month this is today's date, not the first day of the month.
    QDate month = QDate::currentDate();
    // Keys for the waybill and paysheet rows; empty when --rows is not given.
    std::vector<int> rows;
    QString out;
};

// Splits on commas and skips empty parts, so "0,,5" gives {0, 5}. Any part that is not an int
// after trimming fails the whole list, while an empty text gives an empty list.
std::optional<std::vector<int>> numberList(const std::string& text) {
    std::vector<int> out;
    const QStringList parts = QString::fromStdString(text).split(u',', Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        out.push_back(n);
    }
    return out;
}

// Reads the options; an error message, empty when they are good.
std::string readArgs(const std::vector<std::string>& args, ReportArgs& r,
                     std::vector<std::string>& rest) {
    // All sections start on; a --sections option replaces this with only the listed ones.
    r.sections.fill(true);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool valued = a == "--kind" || a == "--object" || a == "--sections" ||
                            a == "--from" || a == "--to" || a == "--last-days" || a == "--sort" ||
                            a == "--month" || a == "--rows" || a == "--out";
        // Options without a value here are passed to the language parser; --lang carries its value
        // along so the file name is not left as a positional argument.
        if (!valued) {
            rest.push_back(a);
            if (a == "--lang" && i + 1 < args.size())
                rest.push_back(args[++i]);
            continue;
        }
        // A valued option given as the last argument has no value to take.
        if (i + 1 >= args.size())
            return a + " needs a value";
        const std::string v = args[++i];
        const QString q = QString::fromStdString(v);
        if (a == "--kind") {
            if (v != "common" && v != "waybill" && v != "paysheet")
                return "the kind is common, waybill or paysheet: " + v;
            r.kind = v;
        } else if (a == "--object") {
            if (!parseWhole(v, r.object))
                return "not an object number: " + v;
        } else if (a == "--sections") {
            const auto list = numberList(v);
            if (!list)
                return "the sections are numbers 0 to 15: " + v;
            // The set is cleared first, so a later --sections replaces an earlier one.
            r.sections.fill(false);
            for (int s : *list) {
                // Each number must lie from 0 to below kAllSections.
                if (s < 0 || s >= report::kAllSections)
                    return "the sections are numbers 0 to 15: " + v;
                r.sections[s] = true;
            }
        } else if (a == "--from" || a == "--to") {
            const QDate d = QDate::fromString(q, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid())
                return "not a date YYYY-MM-DD: " + v;
            (a == "--from" ? r.from : r.to) = d;
        } else if (a == "--last-days") {
            std::int64_t n = 0;
            if (!parseWhole(v, n) || n < 1)
                return "not a number of days: " + v;
            r.lastDays = int(n);
        } else if (a == "--sort") {
            if (v != "date" && v != "name")
                return "the sort is date or name: " + v;
            r.sort = v == "name" ? 1 : 0;
        } else if (a == "--month") {
            // A month is checked by appending day 01, so YYYY-MM becomes YYYY-MM-01; anything that
            // is not a valid year and month fails.
            r.month = QDate::fromString(q + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
            if (!r.month.isValid())
                return "not a month YYYY-MM: " + v;
        } else if (a == "--rows") {
            const auto list = numberList(v);
            if (!list)
                return "the rows are keys separated by commas: " + v;
            r.rows = *list;
        } else {
            // The only valued option left here is --out.
            r.out = q;
        }
    }
    // The required and conflict checks come after the loop, so the order of the options does not
    // matter.
    if (r.kind.empty() || r.out.isEmpty())
        return "--kind and --out are required";
    // --last-days excludes both bounds, so "--last-days 7 --to D" is refused.
    if (r.lastDays > 0 && (r.from || r.to))
        return "--last-days goes without --from and --to";
    return {};
}

// The period as the reports sheet's date panel gives it.
browse::PeriodCondition period(const ReportArgs& r, const db::Texts& texts) {
    const QString periodFormat = texts.text(QStringLiteral("TNS_DATEFILTER_PERIOD"));
    const QString lastFormat = texts.text(QStringLiteral("TNS_DATEFILTER_LAST"));
    // readArgs already forbids mixing last days with bounds, so this branch sees neither bound.
    if (r.lastDays > 0)
        return browse::periodCondition(browse::PeriodKind::LastDays, {}, {}, r.lastDays,
                                       periodFormat, lastFormat);
    // Without bounds the condition is empty, and the report gets no date condition.
    if (!r.from && !r.to)
        return {};
    // Bounds go to the panel's function as dd.MM.yyyy, and an absent one as an empty string, so a
    // period may have only one side.
    auto dotted = [](const std::optional<QDate>& d) {
        return d ? d->toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
    return browse::periodCondition(browse::PeriodKind::FromTo, dotted(r.from), dotted(r.to), 0,
                                   periodFormat, lastFormat);
}

// The amount-in-words converter loads Ruble.lng from the program's directory when that file
// exists. A load error only prints a warning, and the converter is returned as it stands.
std::shared_ptr<words::TInWord> amountWords(const Io& io) {
    auto words = std::make_shared<words::TInWord>();
    const QString standard =
        QDir(QString::fromStdString(io.programDir)).filePath(QStringLiteral("Ruble.lng"));
    if (QFileInfo::exists(standard)) {
        try {
            words->setFileName(standard);
        } catch (const words::InWordError& e) {
            io.err << "marvolin3-cli: warning: " << e.message().toStdString() << '\n';
        }
    }
    return words;
}

}  // namespace

int runReport(const std::vector<std::string>& args, Io& io) {
    const Command& self = commandNamed("report");
    ReportArgs r;
    std::vector<std::string> rest;
    const std::string error = readArgs(args, r, rest);
    if (!error.empty()) {
        // The specific error goes to standard error before the usage text; the status returned is
        // usageError's.
        fail(io, error);
        return usageError(io, self);
    }
    const ArgsWithLanguage a = splitLanguageOption(rest);
    // After the options, only the database path may remain.
    if (!a.ok || a.positional.size() != 1)
        return usageError(io, self);
    db::IniTexts texts;
    if (!loadLanguage(a, io, texts))
        return 1;
    // Text is measured and drawn with the GUI's fonts; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt needs argc and argv to stay valid for the application's lifetime, so they live in this
    // function along with app, which outlives the report work.
    int argc = 1;
    char name[] = "marvolin3-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    return onDatabase(io, a.positional[0], [&](jet::Connection& connection) {
        const report::TextOf textOf = [&texts](const QString& key) { return texts.text(key); };
        report::TDMReport module(connection, texts, amountWords(io));
        report::LaidOutReport pages;
        try {
            // Only the common report checks the object and uses sections, period, month and object
            // path; waybill and paysheet use the row keys and the sort.
            if (r.kind == "common") {
                if (!objectExists(connection, r.object))
                    return fail(io, "no object " + std::to_string(r.object));
                report::CommonReportRequest request;
                request.sections = r.sections;
                request.objectPath = objectPath(connection, r.object);
                const browse::PeriodCondition p = period(r, texts);
                request.dateCondition = p.condition;
                request.dateDescription = p.description;
                request.sort = r.sort;
                request.tabelDate = r.month;
                pages = report::layOut(report::commonReportLayout(r.sections, textOf),
                                       module.common(request, r.object));
            } else if (r.kind == "waybill") {
                pages =
                    report::layOut(report::wayBillLayout(),
                                   module.wayBill({QStringLiteral("SupplyView"), r.rows}, r.sort));
            } else {
                report::PaySheetTables tables;
                // The paysheet tables are rebuilt from the rows read for the given keys before
                // they are laid out.
                tables.rebuild(report::readPaySheetRows(connection, r.rows));
                pages = report::layOut(report::paySheetLayout(),
                                       report::paySheetData(tables, r.sort, module.propis()));
            }
        } catch (const report::ReportRefused& refused) {
            io.err << texts.text(refused.key()).toStdString() << '\n';
            return 1;
        }
        // The extension test ignores case, so ".RTF" also takes the RTF path.
        const bool rtf =
            QFileInfo(r.out).suffix().compare(QStringLiteral("rtf"), Qt::CaseInsensitive) == 0;
        // The common report flows in a word processor; a separate document keeps its pages.
        const bool written = rtf ? report::exportRtf(pages, r.out,
                                                     r.kind == "common" ? report::RtfMode::Flowing
                                                                        : report::RtfMode::Wysiwyg)
                                 : report::exportByExtension(pages, r.out);
        if (!written) {
            // The output path is removed after a failed export, so no file is left there.
            QFile::remove(r.out);
            return fail(io, "cannot write " + r.out.toStdString());
        }
        return 0;
    });
}

}  // namespace cli
