#pragma once

#include <QDateTime>
#include <QString>

#include "core/money.h"
#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"

namespace quorvel {

// The values of one card-issue voucher, by the names of its layout's labels.
struct IssueVoucher {
    QString kh; // card number
    QString bkrq; // date as the voucher shows it
    QString ckr; // holder name
    QString jbr; // operator
    QString cxx; // cash "0.00"
    QString cxd; // cash in capital numerals
    QString gzxx; // balance "0.00"
    QString gzdx; // balance in capital numerals
};

// A voucher of these amounts: both in figures and in capital numerals.
IssueVoucher makeIssueVoucher(const QString &kh, const QString &ckr, const QString &bkrq, const QString &jbr,
    const Money &cash, const Money &balance);

// The issue voucher layout Tcxbbfm: B5 portrait, a header and one title band of labels.
ReportLayout issueVoucherLayout();

// strleft moves the layout by the left-margin setting; empty keeps the design margin.
PageModel renderIssueVoucher(const IssueVoucher &voucher, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
