#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::test {

// What a program of the system printed; ok is false (error says why) when it
// could not start, timed out or ended with an error.
struct ToolOutput {
    bool ok = false;
    QString out;
    QString error;
};

// Runs an independent reader of our files (pdftotext, python with xlrd or
// openpyxl) so the tests see them as other programs do.
ToolOutput runTool(const QString &program, const QStringList &arguments);
// A python script run by the system's interpreter, where Debian puts its modules.
ToolOutput runPython(const QString &script, const QStringList &arguments);

} // namespace quorvel::test
