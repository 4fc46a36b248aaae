#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "admin/texts.h"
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
