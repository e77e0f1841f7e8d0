// The export by the file's extension, and files that cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "ExportFixture.h"
#include "output/report/export/ReportExport.h"

using namespace report;
using namespace report::testing;

namespace {

// The extension is matched regardless of case, since "RTF" gives the same output as "rtf". "xls"
// and "xml" give the same start as "xlsx". For csv and txt, the first line of page 1 shows the
// cell order and separators: semicolon and CRLF for csv, tab and LF for txt. "Стр. 1" comes second
// although the fixture adds it first.
TEST(ReportExportByExtension, WritesTheFormatOfTheExtension) {
    const struct {
        const char* ext;
        QByteArray start;
    } cases[] = {
        {"rtf", "{\\rtf1"},
        {"RTF", "{\\rtf1"},
        {"xlsx", "PK\x03\x04"},
        {"xls", "PK\x03\x04"},
        {"xml", "PK\x03\x04"},
        {"html", "<!DOCTYPE html>"},
        {"htm", "<!DOCTYPE html>"},
        {"csv",
         "\xEF\xBB\xBF"
         "Смета «Дом 1»;Стр. 1\r\n"},
        {"txt", "Смета «Дом 1»\tСтр. 1\n"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("report.") + c.ext);
        EXPECT_TRUE(exportByExtension(sampleReport(), path)) << c.ext;
        EXPECT_TRUE(fileBytes(path).startsWith(c.start)) << c.ext;
    }
}

// Skipped when the build defines the macro that leaves out the engine's PDF and JPEG writers.
TEST(ReportExportByExtension, PdfAndPagePictures) {
#ifdef MARVOLIN_REPORT_ENGINE_ABSENT
    GTEST_SKIP() << "the report engine's PDF and JPEG writers are not in this build";
#endif
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    EXPECT_TRUE(exportByExtension(sampleReport(), pdf));
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF"));
    const QString jpg = dir.filePath("report.jpg");
    // The two-page report becomes numbered files. The file "report.jpg" itself is not checked.
    EXPECT_TRUE(exportByExtension(sampleReport(), jpg));
    // Two pages: report_1.jpg and report_2.jpg.
    EXPECT_TRUE(fileBytes(dir.filePath("report_1.jpg")).startsWith("\xFF\xD8"));
    EXPECT_TRUE(fileBytes(dir.filePath("report_2.jpg")).startsWith("\xFF\xD8"));
}

// Only the last suffix counts, so "report.txt.bak" is unknown just like ".doc" or no extension at
// all. In each case, no file is created.
TEST(ReportExportByExtension, UnknownExtensionWritesNothing) {
    QTemporaryDir dir;
    for (const char* name : {"report.doc", "report", "report.txt.bak"}) {
        const QString path = dir.filePath(name);
        EXPECT_FALSE(exportByExtension(sampleReport(), path)) << name;
        EXPECT_FALSE(QFileInfo::exists(path)) << name;
    }
}

// Each exporter gets a path that is an existing directory and a path inside a missing folder. Both
// must give false, and the directory must survive.
TEST(ReportExport, AFileThatCannotBeWrittenGivesFalse) {
    const std::pair<const char*, std::function<bool(const QString&)>> exporters[] = {
        {"rtf wysiwyg",
         [](const QString& p) { return exportRtf(sampleReport(), p, RtfMode::Wysiwyg); }},
        {"rtf flowing",
         [](const QString& p) { return exportRtf(sampleReport(), p, RtfMode::Flowing); }},
        {"xlsx", [](const QString& p) { return exportXlsx(sampleReport(), p); }},
        {"html", [](const QString& p) { return exportHtml(sampleReport(), p); }},
        {"csv", [](const QString& p) { return exportCsv(sampleReport(), p); }},
        {"text", [](const QString& p) { return exportText(sampleReport(), p); }},
    };
    QTemporaryDir dir;
    // The folder's ".txt" name makes exportByExtension pick the text export, which then has to
    // fail at opening the path.
    const QString folder = dir.filePath("a folder.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = dir.filePath("no such folder/report.txt");
    for (const auto& [name, run] : exporters) {
        EXPECT_FALSE(run(folder)) << name << " into a folder";
        EXPECT_TRUE(QFileInfo(folder).isDir()) << name;
        EXPECT_FALSE(run(missing)) << name << " into a missing folder";
    }
    EXPECT_FALSE(exportByExtension(sampleReport(), folder));
}

// The second, shorter export must truncate the file: exactly "одна\n" remains, with nothing left
// over from the three-page report.
TEST(ReportExport, ReplacesAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    ASSERT_TRUE(exportText(pagesReport(3), path));
    ASSERT_TRUE(exportText(oneRowReport({QStringLiteral("одна")}), path));
    EXPECT_EQ(fileBytes(path), QByteArray("одна\n"));
}

}  // namespace
