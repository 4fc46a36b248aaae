#include <QApplication>
#include <QDir>

#include "app/tformmain.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "widgets/qtmessages.h"

using namespace quorvel;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("游船计时收费管理系统"));

    QtMessages messages;
    Messages::install(&messages);

    TGlobal settings;
    Session session;

    std::unique_ptr<Tdbhouse> db;
    if (settings.database.driver.compare(QStringLiteral("postgres"), Qt::CaseInsensitive) != 0) {
        try {
            const QString file = QDir(QApplication::applicationDirPath()).absoluteFilePath(settings.database.file);
            db = Tdbhouse::openSqlite(file);
        } catch (const DbError &) {
            messages.error(QStringLiteral("SQL数据库连接不对！"));
            return 1;
        }
    }

    TFormmain window(settings, session);
    messages.setParentWidget(&window);
    window.showMaximized();
    const int rc = app.exec();

    try {
        settings.Save();
    } catch (const std::exception &e) {
        messages.error(QString::fromStdString(e.what()));
    }
    Messages::install(nullptr);
    return rc;
}
