#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// How a payment method settles a bill.
enum class PaymentPath {
    Common, // the amount due less the deduction, discounts as the lines carry them
    Voucher, // "现金+赠卷": the deduction is the part paid by voucher
    Card, // stored-value member card
    None, // the "." entry: no method
};

// One entry of the checkout's payment list and how it lays the dialog out.
struct PaymentMethod {
    int index = -1;
    QString text; // stored as jzfs
    PaymentPath path = PaymentPath::None;
    bool changesLayout = true; // "." leaves the dialog as it is
    bool showsReceived = false; // "收到" and "应找"
    bool showsDeduction = true; // the deduction box and its label
    bool showsCardPanel = false; // panel fy
    QString deductionCaption; // "优惠金额" or "其中赠卷金额"
};

// The list in its order; the index is what the dialog and the settlement use.
const QList<PaymentMethod> &paymentMethods();
QStringList paymentMethodTexts();
// Nothing for no selection or an index outside the list.
std::optional<PaymentMethod> paymentMethod(int index);

namespace paymentindex {
constexpr int Cash = 0;
constexpr int WeChat = 1;
constexpr int Card = 7;
constexpr int None = 8;
constexpr int CashAndVoucher = 10;
} // namespace paymentindex

} // namespace quorvel
