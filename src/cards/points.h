#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"

namespace quorvel {

class CardCipher;
struct Session;

// A card found for an exchange: what the window shows and the number the
// exchange is bound to, whatever the card box holds later.
struct PointsCard {
    QString khkh;
    QString khmc;
    QString tell;
    QString addr;
    Money kdhzjf; // exchangeable points when looked up
    QDateTime bkrq; // issue time: tells this card from a later one of the same number
};

// Finds a card by number and, when its type asks for one, by its password.
Result<PointsCard> lookUpPointsCard(
    Tdbhouse &db, const CardCipher &cipher, const QString &number, const QString &password);

// The input checks of an exchange and its question; nothing is written.
Outcome checkExchange(const PointsCard *card, const QString &points);
// Writes the exchange: the card is re-read (a lost or refunded card is
// refused) and debited only while it still holds the points; a remark
// longer than its column is refused.
Result<Money> exchangePoints(
    Tdbhouse &db, const Session &session, const PointsCard &card, const QString &points, const QString &remark);

// Gives an exchange's points back, once, to the card's current number.
Outcome reverseExchange(Tdbhouse &db, qint64 iid);

// The exchange list and its total.
struct ExchangeFilter {
    QDate from;
    QDate to;
    QString card; // exact; empty: every card
    bool reversed = false; // "冲正" rows, else "正常" ones
};
struct PointsList {
    Rows rows;
    Money total;
};
PointsList exchangeList(Tdbhouse &db, const ExchangeFilter &filter);

// Points earned by settled bills of cards still held; total and list agree.
struct EarnedFilter {
    QDate from;
    QDate to;
    QString card;
};
PointsList earnedPoints(Tdbhouse &db, const EarnedFilter &filter);

namespace pointstext {
inline QString enterPassword()
{
    return QStringLiteral("请输入密码！");
}
inline QString notFound()
{
    return QStringLiteral("没有查询到卡号或密码输入不对！");
}
inline QString availableEmpty()
{
    return QStringLiteral("可兑换积分不能为空！");
}
inline QString availableZero()
{
    return QStringLiteral("可兑换积分不能0！");
}
inline QString cardEmpty()
{
    return QStringLiteral("卡号不能为空！");
}
inline QString pointsEmpty()
{
    return QStringLiteral("准备兑换积分不能为空！");
}
inline QString pointsZero()
{
    return QStringLiteral("准备兑换积分不能0！");
}
inline QString tooMany()
{
    return QStringLiteral("准备兑换积分大于可兑积分，不允许兑换！");
}
inline QString badPoints()
{
    return QStringLiteral("准备兑换积分格式不对！");
}
inline QString cardGone()
{
    return QStringLiteral("不存在此卡号！");
}
inline QString cardLost()
{
    return QStringLiteral("此卡已经挂失！");
}
inline QString askExchange(const QString &points)
{
    return QStringLiteral("您确定准备兑换积分：") + points + QStringLiteral(" 吗？");
}
inline QString exchanged(const Money &points, const Money &left)
{
    const QString lines = QStringLiteral("\n\r\n\r");
    return QStringLiteral("本次兑换积分为:") + points.toPlainString() + lines + QStringLiteral("余积分：")
        + left.toPlainString() + lines + QStringLiteral("    兑换成功!");
}
inline QString exchangeFailed()
{
    return QStringLiteral("兑换积分失败！");
}
inline QString askReverse(const QString &khkh)
{
    return QStringLiteral("您确定要冲正卡号为：") + khkh + QStringLiteral("选中的这条记录吗？");
}
inline QString reverseFailed()
{
    return QStringLiteral("冲正失败！");
}
inline QString alreadyReversed()
{
    return QStringLiteral("此记录已经冲正！");
}
inline QString datesEmpty()
{
    return QStringLiteral("日期不能为空！");
}
inline QString noExchanges()
{
    return QStringLiteral("没有查询到您需要的数据！");
}
inline QString noEarned()
{
    return QStringLiteral("没有找到您需要的数据！");
}
} // namespace pointstext

} // namespace quorvel
