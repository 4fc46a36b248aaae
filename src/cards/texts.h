/*
 * Holds the member-card windows' messages as inline functions returning QString literals, one
 * namespace per window family. Most take no arguments. A few join a passed value, a typed text or
 * a Money through toPlainString, between fixed fragments. Several families carry the same wording
 * under separate functions, so changing one leaves its twin as it was.
 */
#pragma once

#include <QString>

#include "core/money.h"

// The messages of the member cards, one namespace per window family.
namespace quorvel {

namespace issuetext {
// Only states the 20-character limit; nothing here checks a length.
inline QString numberTooLong()
{
    return QStringLiteral("卡号长度不能超过20位");
}
inline QString numberEmpty()
{
    return QStringLiteral("客户卡号不能为空！");
}
inline QString cashEmpty()
{
    return QStringLiteral("员工充值不能为空！");
}
inline QString chooseType()
{
    return QStringLiteral("请先选择会员类型！");
}
inline QString typeEmpty()
{
    return QStringLiteral("会员类型不能为空！");
}
inline QString duplicate()
{
    return QStringLiteral("卡号不能重复！");
}
inline QString spendableZero()
{
    return QStringLiteral("储值卡可消费金额不能为零");
}
inline QString badAmount()
{
    return QStringLiteral("金额格式不对！");
}
// Same wording as passwordtext::tooLong, kept as a separate function.
inline QString passwordTooLong()
{
    return QStringLiteral("密码长度错误(不能超过7位),请重输！");
}
// The stored-value issue failure and the plain one differ in wording, so callers pick by card
// kind.
inline QString issueFailedStoredValue()
{
    return QStringLiteral("发卡失败，请核对一下数据后，再重新发卡");
}
inline QString issueFailed()
{
    return QStringLiteral("操作失败，请核对一下数据后，再重新办卡");
}
// spendable is inserted exactly as the caller formatted it. Two \n\r pairs separate it from the
// success line.
inline QString issuedStoredValue(const QString &spendable)
{
    return QStringLiteral("您的卡存金额为:") + spendable + QStringLiteral("\n\r\n\r     发卡成功!");
}
inline QString issued()
{
    return QStringLiteral("发卡成功!");
}
inline QString findNumberEmpty()
{
    return QStringLiteral("查询客户卡号信息时，卡号不能为空!");
}
inline QString notFound()
{
    // Points to the chosen card type as well as the number.
    return QStringLiteral("没有找到您需要查询的数据，请您确认的选择的卡类型正确或卡号输入正确");
}
inline QString lost()
{
    return QStringLiteral("此卡已挂失！");
}
// Saving needs the card shown by "单个会员查询" first.
inline QString notLoaded()
{
    return QStringLiteral("请先查询此卡，再修改保存！");
}
inline QString wrongOldPassword()
{
    return QStringLiteral("旧密码输入错误!");
}
inline QString saveFailed()
{
    // Same wording as passwordtext::changeFailed.
    return QStringLiteral("数据修改失败，请核对一下数据后，再重新修改");
}
inline QString saved()
{
    return QStringLiteral("修改成功");
}
} // namespace issuetext

// Loss report, its withdrawal and the replacement of a lost card.
namespace losstext {
inline QString enterCardNumber()
{
    return QStringLiteral("请输入卡号！");
}
inline QString enterOldCardNumber()
{
    return QStringLiteral("请输入原卡号！");
}
inline QString enterNewCardNumber()
{
    return QStringLiteral("请输入新的卡号！");
}
inline QString noCardOrPassword()
{
    // Used where a password is also checked; noCard below is used where only the number is.
    return QStringLiteral("不存在此卡号或密码！");
}
inline QString noCard()
{
    return QStringLiteral("不存在此卡号！");
}
inline QString noData()
{
    return QStringLiteral("没有您需要查询的数据！");
}
// alreadyLost and notLost are the two refusals of the report and its withdrawal.
inline QString alreadyLost()
{
    return QStringLiteral("你已经挂失了此卡！");
}
inline QString notLost()
{
    return QStringLiteral("此卡没有挂失！");
}
inline QString duplicateNumber()
{
    return QStringLiteral("卡号不能重复!");
}
inline QString askReport()
{
    return QStringLiteral("你是否真的要挂失此卡?");
}
inline QString askWithdraw()
{
    return QStringLiteral("你是否要取消此卡的挂失");
}
// The three ask texts are confirmation questions, not refusals.
inline QString askReplace()
{
    return QStringLiteral("你是否真的要换卡吗?");
}
inline QString reported()
{
    return QStringLiteral("你已成功的挂失了此卡！");
}
inline QString withdrawn()
{
    return QStringLiteral("你已成功的取消了此卡的挂失！");
}
inline QString replaced()
{
    return QStringLiteral("挂失补办卡完毕!");
}
inline QString replaceFailed()
{
    return QStringLiteral("补办卡失败，请核对数据，再重新操作！");
}
// The remark of every row of the replacement log.
inline QString replacementRemark()
{
    return QStringLiteral("挂失");
}
} // namespace losstext

namespace topuptext {
inline QString noStoredValueCard()
{
    // Covers both a missing card and a card that is not stored-value.
    return QStringLiteral("没有您需要查询的数据(或者您输入的卡号不是储值卡)！");
}
inline QString findFirst()
{
    return QStringLiteral("请先进行查询！");
}
inline QString cardLost()
{
    return QStringLiteral("此卡已挂失!");
}
inline QString amountMissing()
{
    return QStringLiteral("本次充值金额不能为空!");
}
inline QString noSuchCard()
{
    return QStringLiteral("会员不存在!");
}
inline QString staleDisplay()
{
    // A fixed text; any detail of the error is left to the caller.
    return QStringLiteral("此卡存在错误，不能充值!");
}
inline QString failed()
{
    return QStringLiteral("充值失败，请核对一下数据后，再重新充值");
}
} // namespace topuptext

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
    // Returned when the confirmation and the new password differ.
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
    // Gives the rule of digits only and at most seven characters.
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

namespace refundtext {
inline QString passwordEmpty()
{
    // Same wording as passwordtext::oldEmpty; refundCard returns it with the Edit1 box.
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
    // The amount is the balance refundCard read before deleting the card.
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

namespace pointstext {
inline QString enterPassword()
{
    return QStringLiteral("请输入密码！");
}
inline QString notFound()
{
    // lookUpPointsCard returns this for a missing card and for a wrong password alike.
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
// Returned by checkExchange and also when exchangePoints' guarded update changes no row.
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
    // Same wording as refundtext::noCard. Used when the card row is gone, its issue time changed,
    // or a reversal finds no holder.
    return QStringLiteral("不存在此卡号！");
}
inline QString cardLost()
{
    return QStringLiteral("此卡已经挂失！");
}
inline QString askExchange(const QString &points)
{
    // points is the trimmed typed text, shown as typed rather than reformatted.
    return QStringLiteral("您确定准备兑换积分：") + points + QStringLiteral(" 吗？");
}
inline QString exchanged(const Money &points, const Money &left)
{
    // The same \n\r pair of breaks as issuedStoredValue, used twice.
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
    // khkh is the logged card number of the selected row.
    return QStringLiteral("您确定要冲正卡号为：") + khkh + QStringLiteral("选中的这条记录吗？");
}
inline QString reverseFailed()
{
    return QStringLiteral("冲正失败！");
}
inline QString alreadyReversed()
{
    // Returned when marking the row reversed changes no row.
    return QStringLiteral("此记录已经冲正！");
}
inline QString datesEmpty()
{
    // The three texts below belong to the exchange and earned-points lists.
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

namespace cardtypetext {
inline QString emptyName()
{
    return QStringLiteral("会员类型不能为空！");
}
inline QString duplicateName()
{
    return QStringLiteral("会员类型相同不能保存！");
}
// Deleting a type that cards still carry.
inline QString inUse()
{
    return QStringLiteral("此会员类型已有会员卡，不能删除！");
}
// Renaming one.
inline QString renameInUse()
{
    return QStringLiteral("此会员类型已有会员卡，不能修改名称！");
}
// A discount outside 0 to 10 tenths.
inline QString discountOutOfRange()
{
    return QStringLiteral("折扣(如：7.5折)必须在0到10之间！");
}
// The blue hint of the window.
inline QString discountHint()
{
    return QStringLiteral("提示：如不打折设置折扣为：10");
}
inline QString deleteQuestion(const QString &klx)
{
    // CardTypes::tableDef installs this function as the table's delete question; klx is joined in
    // as given.
    return QStringLiteral("您确定要删除会员类型为：") + klx + QStringLiteral("的记录吗？");
}
} // namespace cardtypetext

namespace cardtext {
// A card whose type row is missing is refused at every password check.
inline QString typeMissing()
{
    return QStringLiteral("此卡的卡类型不存在！");
}
// A birthday box holding anything but a day of the year.
inline QString badBirthday()
{
    return QStringLiteral("生日输入格式不对,应输入像如下格式(12-11)长度为5位");
}
} // namespace cardtext

namespace cardquerytext {
inline QString badDate()
{
    // The message for a date box that does not parse.
    return QStringLiteral("日期格式不对！");
}
inline QString exported()
{
    // Shown after a card query's rows are exported.
    return QStringLiteral("数据已经导出");
}
} // namespace cardquerytext

} // namespace quorvel
