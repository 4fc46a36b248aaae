#pragma once

#include <QDateTime>
#include <QString>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"
#include "core/tdbhouse.h"

namespace quorvel {

struct Session;
struct StoredVoucher;
struct TopUpDone;

// The values of one printed voucher, by the names of its layout's labels.
struct TopUpVoucher {
    QString title = QStringLiteral("充值凭证表");
    QString czpzh;
    QString khkh;
    QString khmc;
    QString czrq;
    QString bcczje = QStringLiteral("充值金额"); // the caption of the amount row
    QString bccz;
    QString yye;
    QString xye;
    QString dx; // the new balance in capital numerals
    QString jz; // operator
};

// The voucher Tscpzfm: B5 portrait, one voucher per page.
ReportLayout topUpVoucherLayout();

// The voucher printed right after a top-up: the cash received and the stored
// balances before and after.
TopUpVoucher voucherOfTopUp(const TopUpDone &done, const Session &session);
// The voucher shown again by number: the amount credited and the stored figures.
TopUpVoucher voucherForReprint(const StoredVoucher &stored);

// strleft moves the voucher by the left-margin setting; empty keeps the design margin.
PageModel renderTopUpVoucher(const TopUpVoucher &voucher, const QString &strleft, const QDateTime &printTime);

// The day's voucher list Tbb_fm: one line per voucher and the cash total.
ReportLayout dailyTopUpListLayout();
// rows as dailyVouchers reads them; the operator line names the first row's operator.
// No rows: a model without pages.
PageModel renderDailyTopUpList(const Rows &rows, const QDateTime &printTime);

} // namespace quorvel
