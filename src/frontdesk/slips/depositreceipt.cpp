/*
 * Builds the deposit receipt's layout, fills its values from the opening dialog and renders it.
 * The layout names one label per DepositReceipt field, and renderDepositReceipt passes a map with
 * the same seven names. A label added on one side must therefore be added on the other.
 */
#include "frontdesk/slips/depositreceipt.h"

#include "core/report/labeltexts.h"
#include "core/report/reportengine.h"
#include "core/session.h"
#include "core/tglobal.h"

namespace quorvel {

ReportLayout depositReceiptLayout()
{
    // Starts from the shared B5 receipt layout with this title.
    ReportLayout r = b5ReceiptLayout(QStringLiteral("押金收款收据"));

    ReportBand &lines = r.title();
    const struct {
        const char *caption;
        const char *name;
    } rows[] = {{"船名:", "kh"}, {"登记时间:", "ckr"}, {"单价:", "cxx"}, {"押金:", "cxd"}, {"救助电话:", "qhelptell"},
        {"售票地点:", "qcpdz"}, {"操作员:", "jbr"}};
    // Each line sits 34 units below the last, with the caption at x 40 and the value label at x
    // 140. Seven rows give a band height of 7 × 34 = 238.
    double y = 0;
    for (const auto &row : rows) {
        lines.addText({40, y, 100, 24}, QString::fromUtf8(row.caption));
        lines.addLabel(QString::fromLatin1(row.name), {140, y, 460, 24});
        y += 34;
    }
    lines.height = y;
    return r;
}

DepositReceipt makeDepositReceipt(const QString &caption, const QDate &date, const QTime &time,
    const QString &priceText, const QString &depositText, const Session &session, const TGlobal &settings)
{
    DepositReceipt d;
    d.kh = caption;
    // The date is yyyy-MM-dd, then a space, then the time with an unpadded hour, for example
    // 9:05:07.
    d.ckr = date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("H:mm:ss"));
    // "25" becomes "25元"; the callers pass the amount without the unit.
    d.cxx = priceText + QStringLiteral("元");
    d.cxd = depositText + QStringLiteral("元");
    d.jbr = session.CurrentOperatorName;
    d.qhelptell = settings.strhelptell;
    d.qcpdz = settings.strcpdz;
    return d;
}

// Only the price line changes; the receipt comes by value, so the caller's copy is untouched.
DepositReceipt withTariffText(DepositReceipt receipt, const QString &tariffText)
{
    receipt.cxx = tariffText;
    return receipt;
}

PageModel renderDepositReceipt(const DepositReceipt &receipt, const QString &strleft, const QDateTime &printTime)
{
    return renderWithTexts(depositReceiptLayout(),
        {{QStringLiteral("kh"), receipt.kh}, {QStringLiteral("ckr"), receipt.ckr}, {QStringLiteral("cxx"), receipt.cxx},
            {QStringLiteral("cxd"), receipt.cxd}, {QStringLiteral("qhelptell"), receipt.qhelptell},
            {QStringLiteral("qcpdz"), receipt.qcpdz}, {QStringLiteral("jbr"), receipt.jbr}},
        strleft, {}, printTime);
}

} // namespace quorvel
