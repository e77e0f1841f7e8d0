// Our PDF of the common report against the office suite's: the same laid-out report
// written as PDF by us (lay-out and PDF from the prepared data), written as HTML, and
// that HTML converted to PDF by `soffice --headless --convert-to pdf` (wall-clock time
// of the process, the HTML export not counted). The office suite's user profile is made
// and warmed once before its timing, so its first start is not counted; BM_SofficeCold
// gives that first start (a new profile each run) on its own.
// Without `soffice` on PATH the office benchmarks are skipped. With
// MARVOLIN_BENCH_KEEP=FOLDER the files compared (our PDF, the HTML, the office suite's
// PDF) are kept there to be looked at.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

#include "CommonReportDb.h"
#include "output/report/ReportEngine.h"
#include "output/report/data/layouts/Layouts.h"
#include "output/report/export/ReportExport.h"

namespace {

using namespace reportbench;

constexpr int kSofficeTimeoutMs = 30 * 60 * 1000;

// The pages pdfinfo counts in a file; -1 when it cannot read it.
int pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The common report over `rows` works, laid out once per row count.
const report::LaidOutReport& laidOut(int rows) {
    static std::map<int, report::LaidOutReport> made;
    auto it = made.find(rows);
    if (it == made.end()) {
        ensureGui();
        BenchDb& b = database(rows);
        const report::TDMReport module(*b.connection, kTexts);
        it = made.emplace(rows, report::layOut(report::commonReportLayout(request().sections, keys),
                                               module.common(request(), 2)))
                 .first;
    }
    return it->second;
}

// The report's HTML in a folder of its own, written once per row count.
QString htmlFile(int rows) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("common-%1.html").arg(rows));
    if (!QFile::exists(path) && !report::exportHtml(laidOut(rows), path))
        return {};
    return path;
}

QString sofficeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// One conversion of `html` into a PDF in `outDir` with the user profile in `profile`;
// the wall-clock seconds it took, nothing when it failed.
std::optional<double> convert(const QString& html, const QString& outDir, const QString& profile) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList args{
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
        QStringLiteral("--headless"),
        QStringLiteral("--convert-to"),
        QStringLiteral("pdf"),
        QStringLiteral("--outdir"),
        outDir,
        html};
    QElapsedTimer clock;
    clock.start();
    p.start(sofficeProgram(), args);
    if (!p.waitForFinished(kSofficeTimeoutMs) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0)
        return std::nullopt;
    return double(clock.nsecsElapsed()) / 1e9;
}

// Keeps a copy of `file` as `name` in the folder MARVOLIN_BENCH_KEEP names, if any.
void keep(const QString& file, const QString& name) {
    const QString folder = qEnvironmentVariable("MARVOLIN_BENCH_KEEP");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString target = folder + QLatin1Char('/') + name;
    QFile::remove(target);
    QFile::copy(file, target);
}

QString outputPdf(const QString& html, const QString& outDir) {
    return outDir + QLatin1Char('/') + QFileInfo(html).completeBaseName() + QStringLiteral(".pdf");
}

// The profile of the warm runs, made by a first conversion of a small page.
const QString& warmProfile() {
    static QTemporaryDir dir;
    static const QString profile = [] {
        const QString path = dir.filePath(QStringLiteral("profile"));
        const QString page = dir.filePath(QStringLiteral("warm.html"));
        QFile f(page);
        if (f.open(QIODevice::WriteOnly))
            f.write(
                "<html><head><meta charset=\"utf-8\"></head><body><p>Прогрев</p></body></html>");
        f.close();
        for (int i = 0; i < 2; ++i)
            convert(page, dir.path(), path);
        return path;
    }();
    return profile;
}

// Our path from the prepared data to the PDF file: lay-out and PDF.
void BM_OurPdf(benchmark::State& state) {
    ensureGui();
    const int rows = int(state.range(0));
    BenchDb& b = database(rows);
    const report::TDMReport module(*b.connection, kTexts);
    const report::ReportData data = module.common(request(), 2);
    const report::ReportLayout layout = report::commonReportLayout(request().sections, keys);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ours.pdf"));
    for (auto _ : state) {
        const report::LaidOutReport r = report::layOut(layout, data);
        if (!report::writePdf(r, file)) {
            state.SkipWithError("PDF not written");
            break;
        }
    }
    const int pages = pdfPages(file);
    if (pages < 1)
        state.SkipWithError("our PDF has no pages");
    keep(file, QStringLiteral("ours-%1.pdf").arg(rows));
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * rows);
}

// The HTML the office suite is given (not counted in its time).
void BM_Html(benchmark::State& state) {
    const int rows = int(state.range(0));
    const report::LaidOutReport& r = laidOut(rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.html"));
    for (auto _ : state) {
        if (!report::exportHtml(r, file)) {
            state.SkipWithError("HTML not written");
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.SetItemsProcessed(state.iterations() * rows);
}

// The office suite's PDF of that HTML: with its profile warmed up beforehand, or with a
// new profile each time (`cold`: its first start included).
void timeSoffice(benchmark::State& state, bool cold) {
    if (sofficeProgram().isEmpty()) {
        state.SkipWithError("soffice not installed");
        return;
    }
    const int rows = int(state.range(0));
    const QString html = htmlFile(rows);
    const QString warm = cold ? QString() : warmProfile();
    QTemporaryDir out;
    const QString pdf = outputPdf(html, out.path());
    int run = 0;
    for (auto _ : state) {
        QFile::remove(pdf);
        const QString profile = cold ? out.filePath(QStringLiteral("profile-%1").arg(run++)) : warm;
        const std::optional<double> seconds = convert(html, out.path(), profile);
        if (!seconds) {
            state.SkipWithError("soffice failed");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    const int pages = pdfPages(pdf);
    if (pages < 1)
        state.SkipWithError("the office suite's PDF has no pages");
    state.counters["pages"] = pages;
    if (cold)
        return;
    keep(html, QFileInfo(html).fileName());
    keep(pdf, QStringLiteral("soffice-%1.pdf").arg(rows));
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_Soffice(benchmark::State& state) {
    timeSoffice(state, false);
}

void BM_SofficeCold(benchmark::State& state) {
    timeSoffice(state, true);
}

}  // namespace

BENCHMARK(BM_OurPdf)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Soffice)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SofficeCold)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
