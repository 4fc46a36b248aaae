#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/griddef.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/settlement/latermethods.h"

namespace quorvel {

struct Session;

// "dwbh dwmc" per credit unit, in entry order.
QStringList creditUnitItems(Tdbhouse &db);
// The unit code of a list item: the text before its first blank.
QString creditUnitCodeOf(const QString &item);
// The unit's unpaid credit bills (headers with the unit's name), oldest first.
Rows creditBills(Tdbhouse &db, const QString &unitCode);
// How the picker lists them.
GridDef creditBillGrid();

// What the confirmation dialog is handed for one bill.
struct CreditHandover {
    QString reallsh;
    QString unitCode;
    QString boatNumber;
    QString boatName; // the bill's own when the boat no longer exists
    QString amountDue; // the bill's zkhje as money text
};
Result<CreditHandover> creditHandover(Tdbhouse &db, const QString &unitCode, const QString &reallsh);

// What the confirmation dialog collects.
struct CreditPayment {
    QString reallsh;
    QString unitCode;
    int methodIndex = -1;
    QString deduction; // as typed; the voucher amount on the voucher path
    bool invoiceWanted = false;
    QString invoiceAmount;
};

// The slip of a credit bill paid later: the plain slip, started at the first line's registration
// time; a voucher payment with nothing in the voucher box still prints the voucher line.
SettlementSlip creditSlipOf(const SettledBill &bill);
PageModel renderCreditLaterSlip(const SettledBill &bill, const QString &strleft, const QDateTime &printTime);

// Pays a credit bill later in one transaction: its lines and its header, in place, take the
// new method; the header is marked paid later. The bill keeps its number and business date.
Result<SettledBill> payCreditLater(Tdbhouse &db, const Session &session, const CreditPayment &input);

} // namespace quorvel
