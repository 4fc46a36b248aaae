#pragma once

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "cards/cardmodel.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"

// What a member-card payment does alike at checkout and when arrears are paid later.
namespace quorvel {

// The card and its type as the payment's first look found them.
struct CheckedCard {
    QString number;
    QString holder; // khmc
    QString kbz; // stored value: 是
    CardType type;
};

// The card of that number for a payment: its row, its type, its password (when the type asks for
// one; passwordMatches is handed the stored mm) and its loss flag, refused in that order. Reads only.
Result<CheckedCard> checkPayingCard(
    Tdbhouse &db, const QString &number, const std::function<bool(const QString &storedPassword)> &passwordMatches);

// Locks the card as a loss report locks it and looks at it again: a card gone or reported lost on
// another PC since the first look throws SettlementRefused. Its balance as locked.
Money lockPayingCard(Tdbhouse &db, const QString &number);

struct ItemFlags {
    bool discountable = false; // Sfcyyf
    bool earnsPoints = false; // sfcyjf
};
// The flags of the items the statement selects by name (one xmmc column), by item name.
QHash<QString, ItemFlags> itemFlagsOf(Tdbhouse &db, const QString &itemNamesSql, const Params &params);

// Where the payments apply a card type's discount differently.
struct CardDiscountRules {
    enum class Rounding {
        RateFirst, // the rate zk / 10 to four decimals, then the amount half to even
        AmountOnly, // xsje × zk / 10 rounded once, half away from zero
    };
    Rounding rounding = Rounding::RateFirst;
    bool keepsQuantityZero = false; // a line of quantity 0 keeps its amounts
    bool pointsBeforeDiscount = false; // points on the amounts as read, else as discounted
};

// A line under the card's discount.
struct CardLine {
    qint64 iid = 0;
    Money amount; // zkhje after the discount
    bool discounted = false; // rewritten with the card's rate
};
struct CardDiscount {
    QList<CardLine> lines; // in the order given
    Money total; // the sum of the discounted amounts, not rounded
    double points = 0;
};
// The type's discount and points over the lines (iid, xmmc, sl, xsje, zkhje); writes nothing.
CardDiscount cardDiscount(
    const Rows &lines, const QHash<QString, ItemFlags> &flags, const CardType &type, const CardDiscountRules &rules);

// The card payment voucher xhpzhhz of one bill.
struct CardVoucher {
    QString reallsh; // xhpzh
    QString card;
    QString holder;
    Money charged; // yhhje
    Money balanceBefore; // yye
    Money balanceAfter; // xye
    Money listAmount; // xhje: the bill before discount
    QString cashier; // jsr
    QDateTime at; // rq
    QDate businessDay; // drq
    QString slipNumber; // djh: the manual slip number
    QString branch; // fd
    double zk = 10; // kzk
    QString kbz;
};
void writeCardVoucher(Tdbhouse &db, const CardVoucher &v);

// Takes the amount off a stored-value card, relative and guarded, so that a top-up or another
// payment committed meanwhile is kept and the same money is never spent twice: a balance too low
// throws SettlementRefused.
void chargeStoredValue(Tdbhouse &db, const QString &number, const Money &amount);

} // namespace quorvel
