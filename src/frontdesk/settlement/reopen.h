#pragma once

#include <QDate>
#include <QString>

#include "core/griddef.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "frontdesk/texts.h"

namespace quorvel {

struct Session;

// A settled bill as the reopening window shows it.
struct FoundBill {
    QString reallsh;
    Rows lines; // by iid
    QString boatNumber; // fjh of the first line
    Money charged; // the lines' zkhje less the header's sgsryhje
    QString method; // jzfs
    QString cardNumber; // khkh: a card, or a credit unit's code
    Money deduction; // sgsryhje
    Money voucher; // zjje
    Money invoice; // fpje
    Money cardBalance; // ye of the card, 0 without one
};

// The grid of the found bill's lines.
GridDef reopenGridDef();

// How the window's information panel shows a found bill; depends on its payment method.
struct ReopenPanel {
    QString cardCaption = QStringLiteral("会员卡号");
    bool balanceShown = true;
    QString balance; // the card's balance
    QString deduction; // "优惠金额"
    QString extraCaption; // empty: the extra box is hidden
    QString extra = QStringLiteral("0");
};
ReopenPanel reopenPanel(const FoundBill &bill);

// The lines of a settled bill and its header, the lines limited to the business dates given
// (a null date: no limit). Refuses an empty number and a bill without lines.
Result<FoundBill> findSettledBill(Tdbhouse &db, const QString &number, const QDate &from, const QDate &to);

// Turns the settled bill back into open rentals on its boats, all or nothing: the lines
// reopen with every column and without the settlement's stamps, the boats are occupied again
// under the bill's number, and commission, stock, the card's balance and points are given back.
Outcome reopenBill(Tdbhouse &db, const Session &session, const QString &reallsh);

} // namespace quorvel
