/*
 * Helpers for the Jet import tests: they run an external program and collect its output, get the
 * sample database's path from a fetch script, and split mdb-export style CSV into fields and rows.
 * monitorMdb is built on runProgram. The tests then run the mdbtools programs through runProgram
 * and read their output with parseCsv.
 */
#include "MonitorFile.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace legacytest {

std::string runProgram(const std::string& program, const std::vector<std::string>& args,
                       int& status) {
    QStringList list;
    for (const auto& a : args) {
        list << QString::fromStdString(a);
    }
    QProcess p;
    p.start(QString::fromStdString(program), list);
    // If the program cannot start within 30 seconds, for example because it is not on the path,
    // the status is -1 and the output is empty.
    if (!p.waitForStarted(30000)) {
        status = -1;
        return {};
    }
    // Stdin is closed, so a program that reads it sees end of input at once instead of waiting.
    p.closeWriteChannel();
    p.waitForFinished(300000);
    // A crash counts as -1, so only a normal exit passes its own code through.
    status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    std::string out = p.readAllStandardOutput().toStdString();
    std::string err = p.readAllStandardError().toStdString();
    // Stderr is added only on failure. Successful output can then be compared exactly, and failed
    // output carries the program's own message into the assertion text.
    if (status != 0) {
        out += err;
    }
    return out;
}

std::string monitorMdb() {
    const std::string script =
        std::string(MARVOLIN_TEST_SOURCE_DIR) + "/tests/legacy/fetch-monitor.sh";
    int status = -1;
    std::string out = runProgram(script, {MARVOLIN_LEGACY_FIXTURE_DIR}, status);
    // The trailing line breaks are stripped so that the script's printed line is a usable path.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    if (status != 0) {
        ADD_FAILURE() << "Monitor.mdb (package mrtg-contrib) could not be fetched: " << out;
        return {};
    }
    return out;
}

std::vector<std::vector<CsvField>> parseCsv(const std::string& text) {
    std::vector<std::vector<CsvField>> rows;
    std::vector<CsvField> row;
    CsvField field;
    bool inQuotes = false;
    bool any = false;
    // Inside quotes, commas and line breaks are data, and a doubled quote is one literal quote:
    // "a""b" gives a"b.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inQuotes) {
            if (ch == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.text += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.text += ch;
            }
            continue;
        }
        // This is set by any character outside quotes on the current line. A last line with no
        // final newline is still stored, while text that ends in a newline adds no empty row.
        any = true;
        if (ch == '"') {
            inQuotes = true;
            field.quoted = true;
        } else if (ch == ',') {
            row.push_back(field);
            field = {};
        } else if (ch == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field = {};
            any = false;
        } else if (ch != '\r') {
            field.text += ch;
        }
    }
    if (any) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace legacytest
