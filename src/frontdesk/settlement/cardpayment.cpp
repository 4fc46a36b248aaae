/*
 * Card settlement at checkout, built on the shared settleWithRules flow. previewCardPayment shows
 * holder, balance and discounted total for a typed number without writing. settleByCard checks the
 * card outside the transaction, then fills three hooks run inside it. afterStamping locks the card
 * and rewrites the discounted staged lines. amounts turns the discounted total and the deduction
 * into header amounts. beforeCleanup charges the balance, writes the voucher and books points. The
 * hooks share locals captured by reference, so amounts relies on afterStamping having set
 * discountedTotal. cardSlipOf prints the card figures settleByCard copied into the bill.
 */
#include "frontdesk/settlement/cardpayment.h"

#include <QDate>

#include "cards/cardmodel.h"
#include "core/clock.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "core/vocabulary.h"
#include "frontdesk/settlement/cardcharge.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The operator's staged lines under the type's discount: checkout discounts every line of a
// discountable item, whatever its quantity, and earns points on the discounted amounts.
CardDiscount discountedLines(Tdbhouse &db, const QString &czy, const CardType &type)
{
    const Params mine {{u"czy"_s, czy}};
    // {} picks the default CardDiscountRules. Both queries are limited to this operator's staged
    // lines by the same czy parameter.
    return cardDiscount(db.select(u"select * from ftjzmxlsb where czy= :czy order by xl,iid"_s, mine),
        itemFlagsOf(db, u"select xmmc from ftjzmxlsb where czy= :czy"_s, mine), type, {});
}

QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

// Password, loss flag and stored value, in that order; reads only.
Result<CheckedCard> checkCard(Tdbhouse &db, const TGlobal &settings, const CheckoutInput &input)
{
    const QString number = cardNumber(input.cardNumber);
    if (number.isEmpty())
        return Outcome::refused(cardpaytext::unknownCard());
    // The typed password is put through the settings' card cipher and compared with the stored mm,
    // so mm is never unlocked here.
    Result<CheckedCard> card = checkPayingCard(
        db, number, [&](const QString &mm) { return mm == cardCipher(settings).lock(input.cardPassword); });
    // Only a card that passed every earlier check reaches this, so their refusals come first.
    if (card.ok() && card.value.kbz != yesno::yes())
        return Outcome::refused(cardpaytext::notStoredValue());
    return card;
}

} // namespace

Result<CardPreview> previewCardPayment(Tdbhouse &db, const Session &session, const QString &typedNumber)
{
    CardPreview p;
    const QString number = cardNumber(typedNumber);
    if (number.isEmpty())
        return {Outcome::done(), p};
    const auto row = db.selectOne(u"select * from fkb where khkh= :khkh"_s, {{u"khkh"_s, number}});
    if (!row)
        return Outcome::refused(cardpaytext::noSuchCard());
    p.found = true;
    p.holder = dbText(row->value(u"khmc"_s));
    p.balance = Money::fromVariant(row->value(u"ye"_s)).toString(2);
    // Refusals from here on still return p, so holder and balance show even for a card that cannot
    // pay.
    if (dbText(row->value(u"kbz"_s)) != yesno::yes())
        return {Outcome::refused(cardpaytext::notStoredValue()), p};
    const auto type = findCardType(db, dbText(row->value(u"klx"_s)));
    if (!type)
        return {Outcome::refused(cardpaytext::typeMissing()), p};
    // Only the total is used; nothing is written to the staged lines.
    p.discounted = discountedLines(db, session.CurrentUserCode, *type).total.toString(2);
    return {Outcome::done(), p};
}

Result<SettledBill> settleByCard(Tdbhouse &db, const Session &session, const TGlobal &settings,
    const PaymentMethod &method, const CheckoutInput &input)
{
    // A refusal here returns before settleWithRules, so nothing is written.
    const Result<CheckedCard> checked = checkCard(db, settings, input);
    if (!checked.ok())
        return Outcome(checked);
    const CheckedCard &card = checked.value;
    const QString czy = session.CurrentUserCode;

    // Worked out inside the transaction by the hooks, for the header, voucher and slip.
    Money discountedTotal; // R
    double points = 0; // P
    Money before; // B
    Money after;
    Money charge; // R - E

    SettlementRules rules;
    rules.failureMessage = checkouttext::failed();
    rules.cardNumber = card.number;
    rules.afterStamping = [&](Tdbhouse &d) {
        // Taken before the lines are discounted. The balance it returns is not used, because the
        // charge later is guarded on its own.
        lockPayingCard(d, card.number);
        const CardDiscount discount = discountedLines(d, czy, card.type);
        for (const CardLine &l : discount.lines) {
            // Only lines the card discounted are rewritten, each matched by iid and this
            // operator's czy.
            if (l.discounted)
                d.exec(u"update ftjzmxlsb set zkd= :zkd,zkhje= :zkhje where iid= :iid and czy= :czy"_s,
                    {{u"zkd"_s, card.type.zk}, {u"zkhje"_s, money(l.amount)}, {u"iid"_s, l.iid}, {u"czy"_s, czy}});
        }
        points = discount.points;
        // Rounded to cents here, so the deduction check, the charge and the slip all use the same
        // two-decimal total.
        discountedTotal = discount.total.rounded(2);
    };
    rules.amounts = [&](Tdbhouse &, const Money &, const Money &deduction) {
        // A deduction above the discounted total throws, stopping the settlement inside its
        // transaction.
        if (deduction > discountedTotal)
            throw SettlementRefused {checkouttext::deductionOutOfRange()};
        // Example: a discounted total of 120.00 with 20.00 deducted charges 100.00 to the card.
        charge = discountedTotal - deduction;
        return HeaderAmounts {card.type.zk, charge, Money(), deduction};
    };
    rules.beforeCleanup = [&](Tdbhouse &d, const SettledBill &bill) {
        chargeStoredValue(d, card.number, charge);
        // ye is read back after the guarded charge, so the figures reflect the balance as actually
        // left.
        after = Money::fromVariant(d.scalar(u"select ye from fkb where khkh= :khkh"_s, {{u"khkh"_s, card.number}}));
        // before is derived from the balance after the charge: 50.00 left after charging 30.00
        // gives 80.00.
        before = after + charge;
        const QDateTime now = Clock::now();
        writeCardVoucher(d,
            {.reallsh = bill.reallsh,
                .card = card.number,
                .holder = card.holder,
                .charged = charge,
                .balanceBefore = before,
                .balanceAfter = after,
                .listAmount = bill.total,
                .cashier = session.CurrentOperatorName,
                .at = now,
                .businessDay = session.BusinessDate.isValid() ? session.BusinessDate.date() : now.date(),
                .slipNumber = dbText(bill.lines.back().value(u"sgdh"_s)),
                .branch = settings.strfd,
                .zk = card.type.zk,
                .kbz = card.kbz});
        bookBillPoints(d, bill.reallsh, card.number, points, now.date(), session.CurrentOperatorName);
    };

    Result<SettledBill> r = settleWithRules(db, session, method, input, rules);
    // The card figures go onto the bill only on success; cardSlipOf reads them from there.
    if (r.ok()) {
        r.value.cardNumber = card.number;
        r.value.balanceBefore = before;
        r.value.balanceAfter = after;
        r.value.charged = charge;
    }
    return r;
}

SettlementSlip cardSlipOf(const SettledBill &bill)
{
    SettlementSlip s = plainSlipOf(bill);
    // The card slip shows the waiter and guests where the plain slip shows the landing time.
    s.qfwy = bill.lines.isEmpty() ? QString() : dbText(bill.lines.front().value(u"fwy"_s));
    s.qrs = bill.lines.isEmpty() ? QString() : dbText(bill.lines.front().value(u"rs"_s));
    s.qfykh = bill.cardNumber;
    s.qyye = bill.balanceBefore.toString(2);
    s.qxye = bill.balanceAfter.toString(2);
    s.qsdje = bill.charged.toString(2);
    // Deduction text "0" means no deduction. Otherwise the two labels are relabelled and qzl shows
    // the charged amount.
    if (bill.deductionText != u"0") {
        s.QRLabel22 = u"优惠金额："_s;
        s.QRLabel24 = u"优惠后总金额:"_s;
        s.qzl = bill.charged.toString(2);
    }
    return s;
}

} // namespace quorvel
