#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/outcome.h"
#include "core/tdbhouse.h"

namespace quorvel {

// The groups of business tables the initialisation empties, in running order.
enum class InitGroup {
    Cards, // "办理新卡表"
    TopUps, // "充值凭证表"
    Replacements, // "换号和挂失补办"
    Consumption, // "消费表": frees every boat, dated rows up to the chosen day
    Packages, // "商品消费套餐表"
    Reservations, // "桌台预订表"
    BoatsAndItems, // "桌台表，收费项目表"
    Staff, // "员工初始化"
    Commission, // "服务员提成初始化"
    Stock, // "产品出入库表,库存表"
    CreditUnits, // "签单单位表"
};

struct InitGroupInfo {
    InitGroup group;
    QString caption; // the check box's text
    QString objectName; // the check box's objectName
};
const QList<InitGroupInfo> &initGroups();

struct InitRequest {
    QList<InitGroup> groups;
    QString dateText; // the date box; needed when Consumption is ticked
};

namespace maintenancetext {
inline QString initQuestion()
{
    return QStringLiteral("您确定要初始化吗？");
}
inline QString initWaiting()
{
    return QStringLiteral("系统正在初始化数据库,请稍候...");
}
inline QString backupWaiting()
{
    return QStringLiteral("系统正在进行数据备份,请稍候...");
}
inline QString restoreWaiting()
{
    return QStringLiteral("系统正在进行数据恢复,请稍候...");
}
inline QString initDone()
{
    return QStringLiteral("系统初始化完毕!");
}
inline QString initDateEmpty()
{
    return QStringLiteral("日期不能为空!");
}
inline QString badDate()
{
    return QStringLiteral("日期格式不对！");
}
inline QString initFailed()
{
    return QStringLiteral("系统初始化出错，数据没有任何改动！");
}
inline QString logDatesEmpty()
{
    return QStringLiteral("日期不能为空！");
}
inline QString logNoData()
{
    return QStringLiteral("没有查询到您需要的数据！");
}
inline QString logClearQuestion()
{
    return QStringLiteral("您确定要清空数据吗？");
}
inline QString chooseBackupPath()
{
    return QStringLiteral("请您先选择备份路径！");
}
inline QString pathMissing()
{
    return QStringLiteral("路径不存在，不能备份！");
}
inline QString wrongBackupPath()
{
    return QStringLiteral("备份路径不对，不能备份！");
}
inline QString pathNotWritable()
{
    return QStringLiteral("路径不可写，不能备份！");
}
inline QString backupDone()
{
    return QStringLiteral("数据备份完毕");
}
inline QString backupFailed()
{
    return QStringLiteral("数据备份出错，请确定退出了所有应用程序！");
}
inline QString chooseRestoreSource()
{
    return QStringLiteral("请您先选择需恢复的源数据路径！");
}
inline QString restoreQuestion()
{
    return QStringLiteral("您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!");
}
inline QString restoreSourceMissing()
{
    return QStringLiteral("以前备份的路径或文件找不到,不能恢复！");
}
inline QString notOurBackup()
{
    return QStringLiteral("所选文件不是本系统的数据备份，不能恢复！");
}
inline QString restoreDone()
{
    return QStringLiteral("数据已经恢复!");
}
inline QString restoreFailed()
{
    return QStringLiteral("出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!");
}
inline QString serverBackup()
{
    return QStringLiteral("数据库在PostgreSQL服务器上，请用服务器的备份工具（pg_dump、pg_restore）备份与恢复！");
}
} // namespace maintenancetext

// Refuses a request whose consumption group has no valid date, pointing at the date box.
Outcome checkInitialise(const InitRequest &request);
// Empties the chosen groups in one transaction: all of them or nothing. Who may
// run it is the operator's rights' affair, as for any other command. Freeing
// every boat also removes every open and staged line and staging row, so no
// free boat keeps a past rental's lines.
Outcome initialise(Tdbhouse &db, const InitRequest &request);

// The login log between two days, both included, in login order.
Result<Rows> loginLog(Tdbhouse &db, const QString &fromText, const QString &toText);
void clearLoginLog(Tdbhouse &db);

// The file of the database in use; empty on PostgreSQL.
QString liveDatabaseFile(Tdbhouse &db);
// The file a backup into folder writes.
QString backupFileIn(Tdbhouse &db, const QString &folder);
// A consistent copy of the live database into folder, written beside the
// target and renamed over it, so an earlier backup stays until the new one is
// complete.
Outcome backupDatabase(Tdbhouse &db, const QString &folder);
// Replaces the live data with a backup of this program, in one transaction; the
// data before it is kept beside the live file first.
Outcome restoreDatabase(Tdbhouse &db, const QString &sourceFile);
// Where restore keeps the data it replaced.
QString preRestoreFile(Tdbhouse &db);

} // namespace quorvel
