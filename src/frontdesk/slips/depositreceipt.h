#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"

namespace quorvel {

class TGlobal;
struct Session;

// The values of one deposit receipt, by the names of its layout's labels.
struct DepositReceipt {
    QString kh; // boat: the board's caption
    QString ckr; // opening date and time
    QString cxx; // price: the hourly price, or the tariff text in the preview
    QString cxd; // deposit
    QString qhelptell; // help phone
    QString qcpdz; // ticket office
    QString jbr; // operator
};

// The receipt layout Tcxbbfmyj: B5 portrait, title and seven lines of labels.
ReportLayout depositReceiptLayout();

// Fills a receipt from the opening dialog's values. price is the text before "元".
DepositReceipt makeDepositReceipt(const QString &caption, const QDate &date, const QTime &time,
    const QString &priceText, const QString &depositText, const Session &session, const TGlobal &settings);
// The price line of the preview: the tariff of the boat type for the holiday flag in force.
DepositReceipt withTariffText(DepositReceipt receipt, const QString &tariffText);

PageModel renderDepositReceipt(const DepositReceipt &receipt, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
