/*
 * Starts the program: it installs Qt's Chinese texts and the message sink, loads the settings and
 * the session, and gives the main window a connector that opens PostgreSQL or SQLite according to
 * the configured driver. It then runs the event loop and saves the settings. The window and the
 * print service live in their own block, so both are destroyed before the settings are saved and
 * the message sink is removed.
 */
#include <QApplication>
#include <QDir>

#include "app/qttranslations.h"
#include "app/tformmain.h"
#include "core/installdefaults.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "widgets/printservice.h"
#include "widgets/qtmessages.h"

using namespace quorvel;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wendrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wendrel"));
    installQtTranslations(app);

    QtMessages messages;
    Messages::install(&messages);

    TGlobal settings;
    Session session;
    InstallDefaults::current().adminPassword = settings.database.adminpassword;
    InstallDefaults::current().defaultPassword = settings.database.defaultpassword;

    // The server typed at login is used on PostgreSQL; SQLite is the file beside the program.
    const DatabaseSettings dbSettings = settings.database;
    // The lambda captures a copy of the database settings, so later changes to `settings` do not
    // affect it. Any driver other than "postgres" (compared case-insensitively) falls back to
    // SQLite.
    auto connector = [dbSettings](const QString &server) {
        if (dbSettings.driver.compare(QStringLiteral("postgres"), Qt::CaseInsensitive) == 0)
            return Tdbhouse::openPostgres(
                server, dbSettings.port.toInt(), dbSettings.database, dbSettings.user, dbSettings.password);
        return Tdbhouse::openSqlite(QDir(QApplication::applicationDirPath()).absoluteFilePath(dbSettings.file));
    };

    int rc = 0;
    {
        TFormmain window(settings, session, connector);
        messages.setParentWidget(&window);
        QtPrintService printing;
        printing.setParentWidget(&window);
        PrintService::install(&printing);
        window.showMaximized();
        rc = app.exec();
        PrintService::install(nullptr);
    }

    try {
        settings.Save();
    } catch (const std::exception &e) {
        messages.error(QString::fromStdString(e.what()));
    }
    Messages::install(nullptr);
    return rc;
}
