#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include "widgets/helpbutton.h"

namespace quorvel::test {

// Points the help opener at a program folder of the test's own, with or
// without the guide, and records what it is asked to open instead of
// starting a browser. Window tests only: it needs the ui library.
class RecordingHelp {
public:
    explicit RecordingHelp(bool withGuide = true, bool viewerOpens = true)
    {
        if (withGuide) {
            QDir(m_dir.path()).mkpath(QStringLiteral("help"));
            QFile page(indexFile());
            if (page.open(QIODevice::WriteOnly))
                page.write("<html></html>");
        }
        helpOpener() = {m_dir.path(), [this, viewerOpens](const QUrl &url) {
                            opened << url;
                            return viewerOpens;
                        }};
    }
    ~RecordingHelp() { helpOpener() = m_saved; }
    RecordingHelp(const RecordingHelp &) = delete;
    RecordingHelp &operator=(const RecordingHelp &) = delete;

    QString indexFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("help/index.html")); }

    QList<QUrl> opened;

private:
    HelpOpener m_saved = helpOpener();
    QTemporaryDir m_dir;
};

} // namespace quorvel::test
