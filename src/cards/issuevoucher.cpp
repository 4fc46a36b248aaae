/*
 * Builds and lays out the card-issue voucher. makeIssueVoucher turns the card data and two amounts
 * into eight strings. issueVoucherLayout places labels named after those same eight fields on a B5
 * receipt. renderIssueVoucher fills the labels by name through renderWithTexts.
 */
#include "cards/issuevoucher.h"

#include "core/report/labeltexts.h"
#include "core/routines.h"

namespace quorvel {

IssueVoucher makeIssueVoucher(const QString &kh, const QString &ckr, const QString &bkrq, const QString &jbr,
    const Money &cash, const Money &balance)
{
    IssueVoucher v;
    v.kh = kh;
    v.ckr = ckr;
    v.bkrq = bkrq;
    v.jbr = jbr;
    // Each amount appears twice: in figures with two decimals, and in capital numerals built from
    // toPlainString.
    v.cxx = cash.toString(2);
    v.cxd = AmountToChineseUpper(cash.toPlainString());
    v.gzxx = balance.toString(2);
    v.gzdx = AmountToChineseUpper(balance.toPlainString());
    return v;
}

ReportLayout issueVoucherLayout()
{
    ReportLayout r = b5ReceiptLayout(QStringLiteral("办卡凭证表"));

    // Two columns of caption and value per line; the capital amounts sit beside their figures.
    ReportBand &band = r.title();
    const struct {
        const char *caption;
        const char *name;
        double x;
        double y;
        double width;
    } cells[] = {
        {"卡号", "kh", 20, 0, 200},
        {"日期:", "bkrq", 320, 0, 240},
        {"姓名", "ckr", 20, 40, 200},
        {"经办人:", "jbr", 320, 40, 240},
        {"充值金额:", "cxx", 20, 80, 140},
        {"(大写)", "cxd", 320, 80, 260},
        {"余额:", "gzxx", 20, 120, 140},
        {"(大写)", "gzdx", 320, 120, 260},
    };
    // Each caption is 80 wide at x, and its label starts at x + 80. For example, 卡号 at x 20 puts
    // the kh label at 100, 200 wide.
    for (const auto &c : cells) {
        band.addText({c.x, c.y, 80, 24}, QString::fromUtf8(c.caption));
        band.addLabel(QString::fromLatin1(c.name), {c.x + 80, c.y, c.width, 24});
    }
    // The signature caption sits under the right column, with a line from 400 to 580 just below
    // it.
    band.addText({320, 180, 80, 24}, QStringLiteral("签名"));
    band.addLine({400, 204, 580, 204});
    // A height of 220 keeps the signature line at 204 inside the band.
    band.height = 220;
    return r;
}

PageModel renderIssueVoucher(const IssueVoucher &voucher, const QString &strleft, const QDateTime &printTime)
{
    return renderWithTexts(issueVoucherLayout(),
        {{QStringLiteral("kh"), voucher.kh}, {QStringLiteral("bkrq"), voucher.bkrq},
            {QStringLiteral("ckr"), voucher.ckr}, {QStringLiteral("jbr"), voucher.jbr},
            {QStringLiteral("cxx"), voucher.cxx}, {QStringLiteral("cxd"), voucher.cxd},
            {QStringLiteral("gzxx"), voucher.gzxx}, {QStringLiteral("gzdx"), voucher.gzdx}},
        strleft, {}, printTime);
}

} // namespace quorvel
