#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"
#include "core/tdbhouse.h"

namespace quorvel {

// The label values of a settlement slip, by the names of the layouts' labels.
// The card slip uses the card fields; the plain slip ignores them.
struct SettlementSlip {
    QString qgsmc; // company name
    QString qrbz; // remark line
    QString qrfjh; // boat
    QString qzdlsh; // settled bill number
    QString qrzt; // payment method
    QString qrsj; // start (boarding) time
    QString qfwy; // plain slip: end time; card slip: waiter
    QString qjzr; // cashier
    QString qsgdh; // manual slip number
    QString QRLabel5 = QStringLiteral("数量"); // plain slip: the caption above "价格"
    QString QRLabel22; // deduction caption
    QString qyfje; // deduction
    std::optional<QString> QRLabel23; // caption of qsdje; unset: the slip's own (see slipcaption)
    QString qsdje; // total
    QString QRLabel24; // caption of qzl
    QString qzl; // amount after the deduction
    // Card slip only.
    QString qrs; // guests
    QString qfykh; // card number
    QString QRLabel25 = QStringLiteral("原余额："); // caption of qyye
    QString qyye; // balance before
    QString qyy = QStringLiteral("现余额："); // caption of qxye
    QString qxye; // balance after
};

namespace slipcaption {
// What qsdje is called: the plain slip shows the bill's total, the card slip what the card paid.
inline QString plainTotal()
{
    return QStringLiteral("消费总金额");
}
inline QString cardCharged()
{
    return QStringLiteral("折扣后总金额：");
}
} // namespace slipcaption

// The plain slip TFormjzdy and the card slip TFormfyjzdy: A4, a receipt-wide
// strip at the left edge, lines grouped by category (qqd.dl).
ReportLayout plainSettlementSlipLayout();
ReportLayout cardSettlementSlipLayout();

// Renders a slip over the settled lines (the rows read inside the settlement,
// ordered by class, then entry). A bad left-margin setting keeps the design margin.
PageModel renderPlainSettlementSlip(
    const SettlementSlip &slip, const Rows &lines, const QString &strleft, const QDateTime &printTime);
PageModel renderCardSettlementSlip(
    const SettlementSlip &slip, const Rows &lines, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
