/*
 * Holds the user-facing messages for the operator, rights and maintenance windows. Each message
 * comes from an inline function that returns a new QString, grouped by window in its own
 * namespace, so callers name the message rather than repeat the literal. Two entries share one
 * wording and differ only in the width of the closing exclamation mark.
 */
#pragma once

#include <QString>

// The messages of operators and rights.
namespace quorvel {

namespace operatortext {
inline QString superUser()
{
    return QStringLiteral("超级用户不能修改！");
}
inline QString duplicate()
{
    return QStringLiteral("用户重复，请重新输入!");
}
inline QString duplicateId()
{
    return QStringLiteral("用户ID不能重复！");
}
inline QString passwordRule()
{
    // TDialogfm shows this when a printable non-digit key is typed into its box.
    return QStringLiteral("密码为数字且最长为7位");
}
inline QString wrongOldPassword()
{
    return QStringLiteral("原密码输入不对！");
}
} // namespace operatortext

namespace righttext {
inline QString noCode()
{
    // Returned by grantUnderMain, grantAll and checkRevoke when the code is empty after trimming.
    return QStringLiteral("代号不能为空！");
}
inline QString noLevel()
{
    // Returned by grantUnderMain when the main function is not found in fcd.
    return QStringLiteral("没有选择权限等级，操作无效!");
}
} // namespace righttext

namespace maintenancetext {
inline QString initQuestion()
{
    // TFormcsh::runInitialisation asks this before it reads the date or the ticked groups, and
    // stops if the answer is no.
    return QStringLiteral("您确定要初始化吗？");
}
inline QString initWaiting()
{
    // Shown while initialise runs under whileWaiting.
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
    // TFormrzcx::clearLog asks this before it clears the log.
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

} // namespace quorvel
