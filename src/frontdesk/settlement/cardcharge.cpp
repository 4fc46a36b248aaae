/*
 * Shared steps of a member-card payment: a read-only first check of the card, a locked second
 * look, the per-line discount and points worked out in memory, the voucher insert and a guarded
 * deduction from the balance. checkPayingCard runs before any transaction and returns its refusals
 * as Outcome values. settleByCard calls lockPayingCard, cardDiscount, writeCardVoucher and
 * chargeStoredValue inside its settlement transaction, where refusals throw SettlementRefused out
 * of it instead. The row lock taken first holds until the charge.
 */
#include "frontdesk/settlement/cardcharge.h"

#include <cmath>

#include "core/dbvalue.h"
#include "frontdesk/settlement/cardpayment.h"
#include "frontdesk/settlement/checkout.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

// The factor of a discount in tenths: 8.5 -> 0.85.
Money discountRate(double zk)
{
    // Printing zk with four decimals before parsing keeps the rate within what Money holds: 7.25
    // -> "7.2500" / 10 -> 0.725.
    return Money::fromString(QString::number(zk, 'f', 4)).dividedBy(10);
}

Money discounted(const Money &xsje, double zk, CardDiscountRules::Rounding rounding)
{
    if (rounding == CardDiscountRules::Rounding::RateFirst)
        return xsje.times(discountRate(zk));
    // AmountOnly multiplies the raw amount in double and rounds once: raw 1001 at zk 8.5 gives
    // 850.85, then 851. RateFirst fixes the rate at 0.85 first and leaves the rounding to
    // Money::times.
    return Money::fromRaw(std::llround(double(xsje.raw()) * zk / 10));
}

} // namespace

Result<CheckedCard> checkPayingCard(
    Tdbhouse &db, const QString &number, const std::function<bool(const QString &storedPassword)> &passwordMatches)
{
    // Read without a lock; lockPayingCard looks again under lock inside the transaction.
    const auto row = db.selectOne(u"select * from fkb where khkh= :khkh"_s, {{u"khkh"_s, number}});
    if (!row) // a replaced card's old number has no row either
        return Outcome::refused(cardpaytext::unknownCard());
    const auto type = findCardType(db, dbText(row->value(u"klx"_s)));
    if (!type)
        return Outcome::refused(cardpaytext::typeMissing());
    // The password is asked for only when the type's sfymm is set, so passwordMatches is not
    // called for other types.
    if (type->sfymm && !passwordMatches(dbText(row->value(u"mm"_s))))
        return Outcome::refused(cardpaytext::wrongPassword());
    // Checked after the password, so a wrong password is reported before the loss.
    if (isCardLost(db, number))
        return Outcome::refused(cardpaytext::lost());
    return {Outcome::done(), CheckedCard {number, dbText(row->value(u"khmc"_s)), dbText(row->value(u"kbz"_s)), *type}};
}

Money lockPayingCard(Tdbhouse &db, const QString &number)
{
    // forUpdate holds the card row until the transaction ends, so a loss report or another payment
    // on the same card waits here.
    const auto card = db.selectOne(u"select ye from fkb where khkh= :khkh"_s + db.forUpdate(), {{u"khkh"_s, number}});
    if (!card)
        throw SettlementRefused {cardpaytext::unknownCard()};
    if (isCardLost(db, number))
        throw SettlementRefused {cardpaytext::lost()};
    return Money::fromVariant(card->value(0));
}

QHash<QString, ItemFlags> itemFlagsOf(Tdbhouse &db, const QString &itemNamesSql, const Params &params)
{
    QHash<QString, ItemFlags> flags;
    // itemNamesSql is spliced into the IN list and must select one column of item names bound by
    // params. Names missing from sfxmb get no entry, and a name listed twice keeps the last row's
    // flags.
    for (const Row &r :
        db.select(u"select s.xmmc,s.Sfcyyf,s.sfcyjf from sfxmb s where s.xmmc in ("_s + itemNamesSql + u")"_s, params))
        flags.insert(dbText(r.value(0)), {dbInt(r.value(1)) != 0, dbInt(r.value(2)) != 0});
    return flags;
}

CardDiscount cardDiscount(
    const Rows &lines, const QHash<QString, ItemFlags> &flags, const CardType &type, const CardDiscountRules &rules)
{
    CardDiscount d;
    for (const Row &line : lines) {
        // An item without flags gets the defaults, so it is neither discounted nor earns points.
        const ItemFlags f = flags.value(dbText(line.value(u"xmmc"_s)));
        const Money before = Money::fromVariant(line.value(u"zkhje"_s));
        CardLine l;
        l.iid = dbInt(line.value(u"iid"_s));
        l.discounted = f.discountable && !(rules.keepsQuantityZero && Money::fromVariant(line.value(u"sl"_s)).isZero());
        l.amount
            = l.discounted ? discounted(Money::fromVariant(line.value(u"xsje"_s)), type.zk, rules.rounding) : before;
        if (f.earnsPoints)
            d.points += (rules.pointsBeforeDiscount ? before : l.amount).toDouble() * type.jfl / 100;
        d.total += l.amount;
        d.lines << l;
    }
    return d;
}

void writeCardVoucher(Tdbhouse &db, const CardVoucher &v)
{
    // t0..t16 bind the columns in order. yhje is always 0, sfzh two spaces and xhzt a fixed status
    // text.
    db.exec(u"insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,xhje,kzk,kbz) "
            "values (:t0,:t1,:t2,:t3,:t4,:t5,:t6,:t7,:t8,:t9,:t10,:t11,:t12,:t13,:t14,:t15,:t16)"_s,
        {{u"t0"_s, v.reallsh}, {u"t1"_s, v.card}, {u"t2"_s, v.holder}, {u"t3"_s, money(v.charged)},
            {u"t4"_s, money(v.balanceAfter)}, {u"t5"_s, v.cashier}, {u"t6"_s, v.at}, {u"t7"_s, money(v.balanceBefore)},
            {u"t8"_s, 0}, {u"t9"_s, u"  "_s}, {u"t10"_s, v.businessDay}, {u"t11"_s, u"正常消费"_s},
            {u"t12"_s, v.slipNumber}, {u"t13"_s, v.branch}, {u"t14"_s, money(v.listAmount)}, {u"t15"_s, v.zk},
            {u"t16"_s, v.kbz}});
}

void chargeStoredValue(Tdbhouse &db, const QString &number, const Money &amount)
{
    // The deduction is relative to the stored ye and applies only while the balance covers it
    // within 0.00005. Any row count but one, from a low balance or a vanished card, throws.
    if (db.exec(u"update fkb set ye=round(ye- :x,4) where khkh= :khkh and ye>= :x-0.00005"_s,
            {{u"x"_s, money(amount)}, {u"khkh"_s, number}})
        != 1)
        throw SettlementRefused {cardpaytext::balanceTooLow()};
}

} // namespace quorvel
