/*
 * Holds the operator-facing messages of the front desk. Each is an inline function that builds and
 * returns a new QString, grouped in one namespace per window family. Several namespaces hold
 * identical text under separate functions: the data-failure text appears in rentaltext,
 * cashiertext, checkouttext, credittext, perpersontext and mergetext, so editing one copy leaves
 * the others as they were. Only cardpaytext::typeMissing is bound to another message, by
 * forwarding to it. The functions that take a QString splice it between fixed parts by plain
 * concatenation, with no formatting or escaping.
 */
#pragma once

#include <QString>

// The messages of the front desk, one namespace per window family.
namespace quorvel {

// Board messages.
namespace boardtext {
inline QString selectBoatFirst()
{
    return QStringLiteral("请您先选择船！");
}
// selectNumberFirst asks for a 台号 while selectBoatFirst asks for a boat; they are two separate
// texts.
inline QString selectNumberFirst()
{
    return QStringLiteral("请您先选择一个台号！");
}
inline QString occupied()
{
    return QStringLiteral("此船已占用！");
}
inline QString openFirst()
{
    return QStringLiteral("请先开台！");
}
} // namespace boardtext

namespace rentaltext {
inline QString badGuests()
{
    return QStringLiteral("消费人数格式不对，应为整数！");
}
inline QString badDeposit()
{
    return QStringLiteral("押金格式不对，应为数字！");
}
inline QString printQuestion()
{
    return QStringLiteral("您确定是否需要打印！");
}
inline QString notAdmin()
{
    return QStringLiteral("您不是admin用户不能取消开台！");
}
// rentaltext::staged refuses cancelling a staged number, while consumptiontext::staged refuses
// changing its lines; the wording differs.
inline QString staged()
{
    return QStringLiteral("此台号准备结帐了不能取消！");
}
inline QString alreadyFree()
{
    return QStringLiteral("此台号是空闲状态，不用取消！");
}
inline QString rentalClosed()
{
    return QStringLiteral("此船已结帐或已取消开台，不能修改！");
}
inline QString dataFailed()
{
    return QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
}
} // namespace rentaltext

namespace consumptiontext {
inline QString staged()
{
    return QStringLiteral("此船已准备结帐了，不能修改消费数据！");
}
inline QString badQuantity()
{
    return QStringLiteral("消费数量格式不对，应为数字！");
}
inline QString nothingToPrint()
{
    return QStringLiteral("没有您需要打印的数据！");
}
} // namespace consumptiontext

namespace returntext {
inline QString emptyQuantity()
{
    return QStringLiteral("退单数量不能为空！");
}
inline QString badQuantity()
{
    return QStringLiteral("退单数量格式不对，应为大于0的数字！");
}
// The caller formats the returnable quantity. For example, "2.5" gives "退单数量不能大于2.5！".
inline QString tooMany(const QString &returnable)
{
    return QStringLiteral("退单数量不能大于") + returnable + QStringLiteral("！");
}
inline QString returned()
{
    return QStringLiteral("退单成功！");
}
// The item name sits directly between the fixed parts with no space. For example, "A" gives
// "项目名称为：A已经退单了！". alreadyFree below builds its text the same way.
inline QString alreadyReturned(const QString &item)
{
    return QStringLiteral("项目名称为：") + item + QStringLiteral("已经退单了！");
}
inline QString alreadyFree(const QString &item)
{
    return QStringLiteral("项目名称为：") + item + QStringLiteral("已经赠送了！");
}
inline QString given()
{
    return QStringLiteral("赠送成功！");
}
inline QString lineGone()
{
    return QStringLiteral("此消费记录已被删除！");
}
inline QString choosePackage()
{
    return QStringLiteral("请先选择套餐！");
}
// overwriteChoice and appendChoice are option captions rather than messages, and neither ends in
// punctuation.
inline QString overwriteChoice()
{
    return QStringLiteral("覆盖原餐台的消费记录");
}
inline QString appendChoice()
{
    return QStringLiteral("添加在原餐台消费后面");
}
} // namespace returntext

namespace cashiertext {
inline QString alreadySettled()
{
    return QStringLiteral("此台号已经结过帐了！");
}
inline QString notLanded()
{
    return QStringLiteral("还没有下船刷卡，不能结算！");
}
inline QString stagedElsewhere()
{
    return QStringLiteral("该房间号，已经准备结帐了(其它电脑已经设置了准备结帐),不能再进行操作！");
}
inline QString dataFailed()
{
    return QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
}
inline QString enterBoatNumber()
{
    return QStringLiteral("请输入船号！");
}
// notFoundByButton and notFoundByEnter are two distinct texts for a search that finds nothing.
inline QString notFoundByButton()
{
    return QStringLiteral("没有找到此车号的消费记录！");
}
inline QString notFoundByEnter()
{
    return QStringLiteral("没有找到此号记录！");
}
inline QString nothingToSettle()
{
    // This has the same text as checkouttext::nothingToSettle, and both lack closing punctuation.
    return QStringLiteral("没有金额无需结帐");
}
} // namespace cashiertext

namespace checkouttext {
inline QString chooseMethod()
{
    return QStringLiteral("请先选择结帐方式！");
}
inline QString failed()
{
    return QStringLiteral("消费失败，请核对一下数据后，再重新消费");
}
inline QString voucherFailed()
{
    return QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
}
inline QString nothingToSettle()
{
    return QStringLiteral("没有金额无需结帐");
}
inline QString deductionOutOfRange()
{
    // One message covers both bounds of the deduction: below zero and above the consumption
    // amount.
    return QStringLiteral("优惠金额不能小于0，也不能大于消费金额！");
}
// A card whose type row is missing pays neither at checkout nor later.
inline QString cardTypeMissing()
{
    // cardpaytext::typeMissing returns this function's result, so changing this text changes both
    // messages.
    return QStringLiteral("此卡的卡类型不存在，不能结帐！");
}
} // namespace checkouttext

namespace credittext {
inline QString chooseUnit()
{
    return QStringLiteral("请选择挂帐单位！");
}
inline QString payQuestion(const QString &reallsh)
{
    // The serial number is appended last with nothing after it. For example, "123" gives
    // "您确定要补款流水号为123" with no question mark.
    return QStringLiteral("您确定要补款流水号为") + reallsh;
}
inline QString methodNotForCredit()
{
    return QStringLiteral("单位挂帐补帐不能选择这种结帐方式");
}
inline QString methodNotAllowed()
{
    return QStringLiteral("不能选择这种结帐方式");
}
inline QString failed()
{
    return QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
}
inline QString alreadyPaid()
{
    return QStringLiteral("该签单已经补交，不能重复补交！");
}
inline QString unitHasBills()
{
    return QStringLiteral("该单位还有未补交的签单，不能删除！");
}
inline QString duplicateUnitName()
{
    return QStringLiteral("签单单位名称相同不能保存！");
}
inline QString duplicateUnitCode()
{
    return QStringLiteral("签单单位编号相同不能保存！");
}
} // namespace credittext

namespace reopentext {
inline QString numberEmpty()
{
    return QStringLiteral("结帐单号不能为空！");
}
inline QString notFound()
{
    return QStringLiteral("没有找到您需要的数据！");
}
inline QString question(const QString &reallsh)
{
    // The number sits between two fixed parts. For example, "88" gives "您确定要把结帐号为：88单据置成未结帐状态吗？".
    return QStringLiteral("您确定要把结帐号为：") + reallsh + QStringLiteral("单据置成未结帐状态吗？");
}
inline QString boatBusy(const QString &fjh)
{
    // A space follows the boat number. For example, "8" gives "此结帐单中的餐台号：8 已经在消费或预订了，请结帐后再进行此操作！".
    return QStringLiteral("此结帐单中的餐台号：") + fjh + QStringLiteral(" 已经在消费或预订了，请结帐后再进行此操作！");
}
inline QString alreadyReopened()
{
    return QStringLiteral("此结帐单已经置成未结帐状态了！");
}
inline QString cardMissing()
{
    return QStringLiteral("此结帐单的会员卡不存在，不能置未结帐！");
}
inline QString failed()
{
    return QStringLiteral("转换失败！");
}
inline QString done()
{
    return QStringLiteral("转换成功！");
}
} // namespace reopentext

namespace reprinttext {
inline QString badDate()
{
    return QStringLiteral("日期格式不对！");
}
inline QString noData()
{
    return QStringLiteral("没有找到您需要的数据！");
}
} // namespace reprinttext

namespace arrearstext {
inline QString chooseBill()
{
    return QStringLiteral("请先选择欠款流水号！");
}
inline QString noBill()
{
    return QStringLiteral("没有欠款单！");
}
inline QString notAllowed()
{
    return QStringLiteral("不能选择这种结帐方式");
}
inline QString chooseMethodDot()
{
    // Unlike checkouttext::chooseMethod, this text ends in no punctuation.
    return QStringLiteral("请您先选择结帐方式");
}
inline QString alreadyPaid()
{
    return QStringLiteral("此欠款单已补交，不能重复补交！");
}
inline QString noSuchCard()
{
    // The card messages from here on repeat cardpaytext's texts word for word but are separate
    // functions.
    return QStringLiteral("不存在此会员卡号！");
}
inline QString wrongPassword()
{
    return QStringLiteral("卡号或密码不对！");
}
inline QString unknownCard()
{
    return QStringLiteral("卡号不存在,不能消费！");
}
inline QString lostCard()
{
    return QStringLiteral("此卡已挂失，不能消费！");
}
inline QString lowBalance()
{
    return QStringLiteral("会员余额不足,请先充值！");
}
} // namespace arrearstext

namespace reservationtext {
inline QString chooseBoat()
{
    return QStringLiteral("请选择餐台号！");
}
inline QString dateEmpty()
{
    return QStringLiteral("预定日期不能为空！");
}
inline QString badDate()
{
    return QStringLiteral("预定日期格式不对！");
}
inline QString badTime()
{
    return QStringLiteral("预定时间格式不对！");
}
inline QString recorded()
{
    return QStringLiteral("预订成功！");
}
inline QString datesEmpty()
{
    return QStringLiteral("日期不能为空！");
}
inline QString badDates()
{
    // This has the same text as reprinttext::badDate and perpersontext::badDate, each kept
    // separately.
    return QStringLiteral("日期格式不对！");
}
inline QString noData()
{
    return QStringLiteral("没有查询您需要的数据！");
}
inline QString cancelFailed()
{
    return QStringLiteral("取消失败！");
}
} // namespace reservationtext

namespace perpersontext {
// The item name and class a per-person line is stored under.
inline QString itemName()
{
    return QStringLiteral("按人收费");
}
inline QString typeEmpty()
{
    return QStringLiteral("船类型，不能为空！");
}
inline QString boatEmpty()
{
    return QStringLiteral("船号船名，不能为空！");
}
inline QString amountEmpty()
{
    return QStringLiteral("金额不能为空！");
}
inline QString methodEmpty()
{
    return QStringLiteral("收款方式，不能为空！");
}
inline QString badPersons()
{
    return QStringLiteral("消费人数格式不对，应为整数！");
}
inline QString badUnitPrice()
{
    return QStringLiteral("单价格式不对！");
}
inline QString badAmount()
{
    return QStringLiteral("金额格式不对！");
}
inline QString badDate()
{
    return QStringLiteral("日期格式不对！");
}
inline QString issued()
{
    return QStringLiteral("开票成功！");
}
inline QString notAdmin()
{
    return QStringLiteral("您不是admin操作员，没有此功能！");
}
inline QString deleteQuestion()
{
    return QStringLiteral("您确定要删除你选择的这条记录吗？");
}
inline QString notPerPersonBill()
{
    return QStringLiteral("只能删除按人收费的帐单！");
}
inline QString failed()
{
    return QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
}
} // namespace perpersontext

namespace mergetext {
inline QString sameBoat()
{
    return QStringLiteral("两个船号相同不能合并！");
}
inline QString chooseFirst()
{
    return QStringLiteral("请您先选择船号！");
}
inline QString mergeQuestion()
{
    return QStringLiteral("您确定要合并船吗？");
}
inline QString changeQuestion()
{
    return QStringLiteral("您确定要换台吗？");
}
inline QString merged()
{
    return QStringLiteral("合并船成功！");
}
inline QString changedWithoutLines()
{
    // The text of changedWithoutLines says 换台 while changed says 换船; they are two distinct
    // messages.
    return QStringLiteral("换台成功！");
}
inline QString changed()
{
    return QStringLiteral("换船成功！");
}
inline QString mergeFailed()
{
    return QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
}
inline QString changeFailed()
{
    return QStringLiteral("换船失败！");
}
inline QString totalCaption()
{
    // A caption rather than a message: it ends in a full-width colon so that a value can follow
    // it.
    return QStringLiteral("合计金额：");
}
} // namespace mergetext

namespace reductiontext {
inline QString minutesEmpty()
{
    return QStringLiteral("减少分钟不能为空！");
}
inline QString boatEmpty()
{
    return QStringLiteral("船号不能为空！");
}
inline QString badMinutes()
{
    return QStringLiteral("数据格式不对！");
}
inline QString tooMany()
{
    // The limit 60 is written into the text, not passed in.
    return QStringLiteral("分钟不能超过60");
}
inline QString notRunning()
{
    return QStringLiteral("没有此船号或此船号还没有开始计费！");
}
} // namespace reductiontext

namespace cardpaytext {
inline QString noSuchCard()
{
    return QStringLiteral("不存在此会员卡号！");
}
inline QString notStoredValue()
{
    return QStringLiteral("此卡不是储值卡！");
}
inline QString wrongPassword()
{
    return QStringLiteral("卡号或密码不对！");
}
inline QString unknownCard()
{
    return QStringLiteral("卡号不存在,不能消费！");
}
inline QString lost()
{
    return QStringLiteral("此卡已挂失，不能消费！");
}
inline QString balanceTooLow()
{
    return QStringLiteral("会员余额不足,请先充值！");
}
inline QString typeMissing()
{
    // Forwarding keeps the card-payment refusal identical to the checkout refusal for a card whose
    // type row is missing.
    return checkouttext::cardTypeMissing();
}
} // namespace cardpaytext

} // namespace quorvel
