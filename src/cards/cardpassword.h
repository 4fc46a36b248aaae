#pragma once

#include <QString>

#include "core/outcome.h"

namespace quorvel {

class CardCipher;
class Tdbhouse;

// What the password-change window holds when "确定" is pressed.
struct CardPasswordChange {
    QString cardNumber; // Edit4, as typed
    QString oldPassword; // Edit1
    QString newPassword; // Edit2
    QString confirmation; // Edit3
};

// The boxes of the password-change window that Enter checks before moving on.
enum class PasswordChangeBox { Old, New, Confirmation };

// Enter in one of the password boxes: refused (pointing at the box) when the
// box is empty or, for the confirmation, differs from the new password.
Outcome checkPasswordChangeBox(PasswordChangeBox box, const CardPasswordChange &typed);

// The card-issue rule for a password a card is given: at most seven digits or points.
// Empty when the password passes, otherwise the refusal.
QString newCardPasswordRefusal(const QString &password);

// Changes a card's password after checking the old one. The card is found and
// changed by one conditional update, so of two PCs changing the same card with
// the same old password exactly one succeeds; the other is told the old
// password is wrong.
Outcome changeCardPassword(Tdbhouse &db, const CardCipher &cipher, const CardPasswordChange &typed);

namespace passwordtext {
inline QString oldEmpty()
{
    return QStringLiteral("原始密码框不能为空!");
}
inline QString newEmpty()
{
    return QStringLiteral("修改密码框不能为空!");
}
inline QString confirmationEmpty()
{
    return QStringLiteral("确认密码框不能为空!");
}
inline QString mismatch()
{
    return QStringLiteral("确认口令与修改口令不相同!");
}
inline QString wrongOld()
{
    return QStringLiteral("原始密码不对！");
}
inline QString tooLong()
{
    return QStringLiteral("密码长度错误(不能超过7位),请重输！");
}
inline QString digitsOnly()
{
    return QStringLiteral("密码为数字且最长为7位");
}
inline QString changed()
{
    return QStringLiteral("你的个人密码已经成功修改!");
}
inline QString changeFailed()
{
    return QStringLiteral("数据修改失败，请核对一下数据后，再重新修改");
}
} // namespace passwordtext

} // namespace quorvel
