/*
 * Builds the checkout's payment list once and serves it by position. build appends eleven entries
 * whose index equals their place, and paymentMethod looks one up, giving nothing outside 0 to 10.
 * Each entry also tells the dialog which boxes to show.
 */
#include "frontdesk/settlement/paymentmethod.h"

namespace quorvel {

namespace {

// Every entry starts with its deduction captioned 优惠金额; only the voucher entry changes the caption
// afterwards.
PaymentMethod method(int index, const char *text, PaymentPath path, bool received, bool deduction = true)
{
    PaymentMethod m;
    m.index = index;
    m.text = QString::fromUtf8(text);
    m.path = path;
    m.showsReceived = received;
    m.showsDeduction = deduction;
    m.deductionCaption = QStringLiteral("优惠金额");
    return m;
}

QList<PaymentMethod> build()
{
    QList<PaymentMethod> list;
    // Only cash and cash-plus-voucher show the received and change boxes.
    list << method(0, "现金结帐", PaymentPath::Common, true);
    // WeChat alone hides the deduction as well.
    list << method(1, "微信", PaymentPath::Common, false, false);
    list << method(2, "银联卡结帐", PaymentPath::Common, false);
    list << method(3, "支付宝", PaymentPath::Common, false);
    list << method(4, "招待", PaymentPath::Common, false);
    list << method(5, "信用卡", PaymentPath::Common, false);
    list << method(6, "支票", PaymentPath::Common, false);
    PaymentMethod card = method(7, "储值卡结帐", PaymentPath::Card, false);
    card.showsCardPanel = true;
    list << card;
    PaymentMethod none = method(8, ".", PaymentPath::None, false);
    none.changesLayout = false;
    list << none;
    list << method(9, "赠卷", PaymentPath::Common, false);
    PaymentMethod voucher = method(10, "现金+赠卷", PaymentPath::Voucher, true);
    voucher.deductionCaption = QStringLiteral("其中赠卷金额");
    list << voucher;
    return list;
}

} // namespace

const QList<PaymentMethod> &paymentMethods()
{
    static const QList<PaymentMethod> list = build();
    return list;
}

QStringList paymentMethodTexts()
{
    QStringList texts;
    for (const PaymentMethod &m : paymentMethods())
        texts << m.text;
    return texts;
}

std::optional<PaymentMethod> paymentMethod(int index)
{
    const auto &list = paymentMethods();
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list[index];
}

} // namespace quorvel
