/*
 * Finds help/index.html beside the program, or in helpOpener().programDir, and opens it through
 * the function in helpOpener, telling the operator when the file is missing or did not open.
 * helpOpener returns one function-local static shared by every caller, so a change to it affects
 * all later calls to showHelp.
 */
#include "widgets/helpbutton.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

#include "core/commontext.h"
#include "core/messages.h"
#include "widgets/formhelpers.h"

namespace quorvel {

HelpOpener &helpOpener()
{
    // By default programDir is empty and openUrl goes to QDesktopServices.
    static HelpOpener opener {{}, [](const QUrl &url) { return QDesktopServices::openUrl(url); }};
    return opener;
}

QString helpIndexFile()
{
    const QString dir
        = helpOpener().programDir.isEmpty() ? QCoreApplication::applicationDirPath() : helpOpener().programDir;
    return QDir(dir).filePath(QStringLiteral("help/index.html"));
}

void showHelp()
{
    const QString index = helpIndexFile();
    if (!QFileInfo(index).isFile()) {
        Messages::instance().info(QStringLiteral("帮助文件不存在！"));
        return;
    }
    // No browser installed: xdg-open is missing or refuses.
    if (!helpOpener().openUrl(QUrl::fromLocalFile(index)))
        Messages::instance().info(commontext::helpNotOpened(QDir::toNativeSeparators(index)));
}

QPushButton *makeHelpButton(QWidget *window)
{
    auto *b = makeButton(window, QStringLiteral("btnHelp"), QStringLiteral("帮助&H"));
    // The window is the connection's context, so the connection ends when the window is destroyed;
    // the clicked bool is ignored.
    QObject::connect(b, &QPushButton::clicked, window, [] { showHelp(); });
    return b;
}

} // namespace quorvel
