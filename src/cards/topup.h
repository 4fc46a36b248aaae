#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "cards/texts.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"

namespace quorvel {

struct Session;

// A stored-value card as the top-up window shows it.
struct TopUpCard {
    QString khkh;
    QString khmc;
    QString tell;
    Money cvalue; // total paid in
    Money ye; // balance
    double kzk = 0;
};

// The stored-value cards whose number starts with the typed text (trimmed);
// refused when there is none.
Result<QList<TopUpCard>> findTopUpCards(Tdbhouse &db, const QString &typed);

// What the window holds when "充值" is pressed.
struct TopUpInput {
    QString cardNumber; // as typed; trimmed here
    QString shownBalance; // the balance box, filled by the search
    QString cash; // "收    现"; empty counts as 0
    QString credited; // "可消费金额"
    QString branch; // strfd of this PC
};

// A written top-up voucher. The balances are the stored ones, read inside the
// transaction that wrote the voucher.
struct TopUpDone {
    QString czpzh;
    QString khkh;
    QString khmc;
    Money before;
    Money after;
    Money cash;
    Money credited;
    QDateTime czrq;
};

// Credits a stored-value card: one voucher in czpzb, the balance and the total
// paid in raised relative to what is stored, in one transaction. A balance
// shown 50.00 or more above the stored one is refused as a stale display.
Result<TopUpDone> topUp(Tdbhouse &db, const Session &session, const TopUpInput &input);

// "卡原余额为:..." up to "充值成功!", the box shown after a top-up.
QString topUpSummary(const TopUpDone &done);

// A voucher of czpzb, issue or top-up.
struct StoredVoucher {
    QString czpzh;
    QString khkh;
    QString khmc;
    Money yye;
    Money xye;
    Money czje;
    Money xsje;
    QDateTime czrq;
    QString jsr;
};

// The number a typed reprint answer stands for: trimmed, upper case, "CZ" in front.
QString voucherNumber(const QString &typed);
// The voucher of that number (as voucherNumber makes it); nullopt when none.
std::optional<StoredVoucher> findVoucher(Tdbhouse &db, const QString &typed);

// Every voucher of the business date, issue vouchers included, of all
// operators and branches, in number order.
Rows dailyVouchers(Tdbhouse &db, const QDate &businessDate);

} // namespace quorvel
