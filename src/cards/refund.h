#pragma once

#include <QString>

#include "core/money.h"
#include "core/outcome.h"

namespace quorvel {

class CardCipher;
class Tdbhouse;
struct Session;

// What the refund window holds when "确定" is pressed.
struct RefundInput {
    QString cardNumber; // Edit2, as typed
    QString password; // Edit1, as typed
};

// A card refunded: what the operator pays back.
struct RefundDone {
    QString khkh;
    QString khmc;
    Money amount; // the balance the card held when it was removed
};

// Refunds a card: checks the card, its loss flag and (when its type asks for
// one) its password, then removes the card, its loss flag, its issue record
// and its issue voucher and records the refund in tkb, all in one
// transaction. The amount is read from the card row inside that transaction,
// locked until the end, so a second PC refunding the same card finds it gone.
Result<RefundDone> refundCard(Tdbhouse &db, const Session &session, const CardCipher &cipher, const RefundInput &input);

namespace refundtext {
inline QString passwordEmpty()
{
    return QStringLiteral("原始密码框不能为空!");
}
inline QString noCard()
{
    return QStringLiteral("不存在此卡号！");
}
inline QString lost()
{
    return QStringLiteral("此卡已经挂失！不能退卡");
}
inline QString wrongPassword()
{
    return QStringLiteral("你所输入的原始密码不对！");
}
inline QString done(const Money &amount)
{
    return QStringLiteral("退卡完成!应退金额为：") + amount.toPlainString();
}
inline QString failed()
{
    return QStringLiteral("退卡失败，请核对数据，再重新操作！");
}
// The wait box while the card is read.
inline QString waitCaption()
{
    return QStringLiteral("电脑正在读卡...");
}
inline QString waitText()
{
    return QStringLiteral("电脑正在读您的卡,请稍等...");
}
} // namespace refundtext

} // namespace quorvel
