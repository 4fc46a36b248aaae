/*
 * Starts an outside program, waits for it within fixed limits and collects its output as UTF-8 in
 * a ToolOutput; runPython chooses the interpreter and hands the script to runTool.
 */
#include "support/externaltool.h"

#include <QFileInfo>
#include <QProcess>

namespace quorvel::test {

ToolOutput runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8")); // we read UTF-8
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolOutput result;
    // The program gets ten seconds to start and sixty to finish; if either limit passes, error
    // names the program and out stays empty.
    if (!process.waitForStarted(10000)) {
        result.error
            = program + QStringLiteral(" did not start (scripts/setup.sh installs it): ") + process.errorString();
        return result;
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waiting again after the kill lets the killed process finish before the QProcess is
        // destroyed.
        process.waitForFinished();
        result.error = program + QStringLiteral(" timed out");
        return result;
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.error = QString::fromUtf8(process.readAllStandardError());
    // A crash can leave any exit code, so success needs a normal exit as well as code 0; stderr
    // lands in error even on success.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

ToolOutput runPython(const QString &script, const QStringList &arguments)
{
    // A python of a version manager earlier on PATH lacks Debian's python3-* modules.
    static const QString system = QStringLiteral("/usr/bin/python3");
    const QString python = QFileInfo::exists(system) ? system : QStringLiteral("python3");
    // With -c the script text runs, and the remaining arguments reach the script as its own.
    return runTool(python, QStringList {QStringLiteral("-c"), script} + arguments);
}

} // namespace quorvel::test
