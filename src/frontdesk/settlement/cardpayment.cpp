#include "frontdesk/settlement/cardpayment.h"

#include <QDate>

#include "cards/cardmodel.h"
#include "core/clock.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "core/vocabulary.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// A staged line as the card discount sees it.
struct CardLine {
    qint64 iid = 0;
    Money amount; // zkhje after the card's discount
    bool discounted = false; // its item takes the card's discount
    bool earnsPoints = false;
};

// The factor of a discount in tenths: 8.5 -> 0.85.
Money discountRate(double zk)
{
    return Money::fromString(QString::number(zk, 'f', 4)).dividedBy(10);
}

// The operator's staged lines with the type's discount applied in memory; writes nothing.
QList<CardLine> discountedLines(Tdbhouse &db, const QString &czy, double zk)
{
    const Money rate = discountRate(zk);
    QList<CardLine> lines;
    for (const Row &r : db.select(u"select l.iid,l.xsje,l.zkhje,s.Sfcyyf,s.sfcyjf from ftjzmxlsb l "
                                  "left join sfxmb s on s.xmmc=l.xmmc where l.czy= :czy order by l.xl,l.iid"_s,
             {{u"czy"_s, czy}})) {
        CardLine line;
        line.iid = dbInt(r.value(0));
        line.discounted = dbInt(r.value(3)) != 0;
        line.earnsPoints = dbInt(r.value(4)) != 0;
        line.amount = line.discounted ? Money::fromVariant(r.value(1)).times(rate) : Money::fromVariant(r.value(2));
        lines << line;
    }
    return lines;
}

Money sumOf(const QList<CardLine> &lines)
{
    Money sum;
    for (const CardLine &l : lines)
        sum += l.amount;
    return sum;
}

QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

// The card and its type as the password check found them.
struct CheckedCard {
    QString number;
    QString holder;
    QString kbz;
    CardType type;
};

// Password, loss flag and stored value, in that order; reads only.
Result<CheckedCard> checkCard(Tdbhouse &db, const TGlobal &settings, const CheckoutInput &input)
{
    const QString number = cardNumber(input.cardNumber);
    const Params byNumber {{u"khkh"_s, number}};
    const auto row = number.isEmpty() ? std::nullopt : db.selectOne(u"select * from fkb where khkh= :khkh"_s, byNumber);
    if (!row) // a replaced card's old number has no row either
        return Outcome::refused(cardpaytext::unknownCard());
    const auto type = findCardType(db, dbText(row->value(u"klx"_s)));
    if (!type)
        return Outcome::refused(cardpaytext::typeMissing());
    if (type->sfymm && dbText(row->value(u"mm"_s)) != cardCipher(settings).lock(input.cardPassword))
        return Outcome::refused(cardpaytext::wrongPassword());
    if (isCardLost(db, number))
        return Outcome::refused(cardpaytext::lost());
    const QString kbz = dbText(row->value(u"kbz"_s));
    if (kbz != yesno::yes())
        return Outcome::refused(cardpaytext::notStoredValue());
    return {Outcome::done(), CheckedCard {number, dbText(row->value(u"khmc"_s)), kbz, *type}};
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
    if (dbText(row->value(u"kbz"_s)) != yesno::yes())
        return {Outcome::refused(cardpaytext::notStoredValue()), p};
    const auto type = findCardType(db, dbText(row->value(u"klx"_s)));
    if (!type)
        return {Outcome::refused(cardpaytext::typeMissing()), p};
    p.discounted = sumOf(discountedLines(db, session.CurrentUserCode, type->zk)).toString(2);
    return {Outcome::done(), p};
}

Result<SettledBill> settleByCard(Tdbhouse &db, const Session &session, const TGlobal &settings,
    const PaymentMethod &method, const CheckoutInput &input)
{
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
        // Locked as a loss report locks it, and looked at again: a loss reported on another PC
        // since the check above refuses the payment.
        if (!d.selectOne(u"select khkh from fkb where khkh= :khkh"_s + d.forUpdate(), {{u"khkh"_s, card.number}}))
            throw SettlementRefused {cardpaytext::unknownCard()};
        if (isCardLost(d, card.number))
            throw SettlementRefused {cardpaytext::lost()};
        const QList<CardLine> lines = discountedLines(d, czy, card.type.zk);
        for (const CardLine &l : lines) {
            if (l.discounted)
                d.exec(u"update ftjzmxlsb set zkd= :zkd,zkhje= :zkhje where iid= :iid and czy= :czy"_s,
                    {{u"zkd"_s, card.type.zk}, {u"zkhje"_s, money(l.amount)}, {u"iid"_s, l.iid}, {u"czy"_s, czy}});
            if (l.earnsPoints)
                points += l.amount.toDouble() * card.type.jfl / 100;
        }
        discountedTotal = sumOf(lines).rounded(2);
    };
    rules.amounts = [&](Tdbhouse &, const Money &, const Money &deduction) {
        if (deduction > discountedTotal)
            throw SettlementRefused {checkouttext::deductionOutOfRange()};
        charge = discountedTotal - deduction;
        return HeaderAmounts {card.type.zk, charge, Money(), deduction};
    };
    rules.beforeCleanup = [&](Tdbhouse &d, const SettledBill &bill) {
        const Params byNumber {{u"khkh"_s, card.number}};
        // Relative and guarded: a top-up or another payment committed meanwhile is kept,
        // and two counters can never spend the same money.
        if (d.exec(u"update fkb set ye=round(ye- :charge,4) where khkh= :khkh and ye>= :charge-0.00005"_s,
                {{u"charge"_s, money(charge)}, {u"khkh"_s, card.number}})
            != 1)
            throw SettlementRefused {cardpaytext::balanceTooLow()};
        after = Money::fromVariant(d.scalar(u"select ye from fkb where khkh= :khkh"_s, byNumber));
        before = after + charge;
        const QDateTime now = Clock::now();
        const QDate business = session.BusinessDate.isValid() ? session.BusinessDate.date() : now.date();
        d.exec(u"insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,xhje,kzk,kbz) "
               "values(:t0,:t1,:t2,:t3,:t4,:t5,:t6,:t7,:t8,:t9,:t10,:t11,:t12,:t13,:t14,:t15,:t16)"_s,
            {{u"t0"_s, bill.reallsh}, {u"t1"_s, card.number}, {u"t2"_s, card.holder}, {u"t3"_s, money(charge)},
                {u"t4"_s, money(after)}, {u"t5"_s, session.CurrentOperatorName}, {u"t6"_s, now},
                {u"t7"_s, money(before)}, {u"t8"_s, 0}, {u"t9"_s, u"  "_s}, {u"t10"_s, business},
                {u"t11"_s, u"正常消费"_s}, {u"t12"_s, dbText(bill.lines.back().value(u"sgdh"_s))},
                {u"t13"_s, settings.strfd}, {u"t14"_s, money(bill.total)}, {u"t15"_s, card.type.zk},
                {u"t16"_s, card.kbz}});
        bookBillPoints(d, bill.reallsh, card.number, points, now.date(), session.CurrentOperatorName);
    };

    Result<SettledBill> r = settleWithRules(db, session, method, input, rules);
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
    if (bill.deductionText != u"0") {
        s.QRLabel22 = u"优惠金额："_s;
        s.QRLabel24 = u"优惠后总金额:"_s;
        s.qzl = bill.charged.toString(2);
    }
    return s;
}

} // namespace quorvel
