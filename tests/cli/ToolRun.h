#pragma once

// Runs the built marvolin3-cli as a user or a script would: arguments, standard input,
// exit status and both outputs.
#include <QProcess>
#include <QStringList>
#include <string>

namespace clitest {

struct ToolRun {
    int status = -1;  // -1 when the tool crashed or did not finish
    std::string out;
    std::string err;
};

inline ToolRun tool(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(qEnvironmentVariable("MARVOLIN_BIN_DIR") + "/marvolin3-cli", args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    ToolRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

}  // namespace clitest
