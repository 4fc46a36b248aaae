/*
 * Pays arrears bills later: it lists the unpaid arrears bills, previews the discounted total for a
 * card or a credit unit, records a payment and builds the printed slips. payArrearsLater checks
 * the method and the typed amounts, then checks a paying card before any transaction. Inside one
 * transaction it runs lockBill, a charge computation, writeLines, stampHeader and, for cards,
 * chargeCard. A Refusal thrown by any of these, or a DbError, turns into a refused result before
 * the commit. The ArrearsPayment it fills is what arrearsSlipOf reads back, while the preview
 * builds a plain slip straight from the stored header and lines.
 */
#include "frontdesk/settlement/arrearslater.h"

#include <cmath>

#include <QHash>

#include "cards/cardmodel.h"
#include "core/cardcipher.h"
#include "core/clock.h"
#include "core/dbvalue.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/vocabulary.h"
#include "frontdesk/settlement/cardcharge.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// A refusal found inside the transaction: rolls it back and shows its message.
using Refusal = SettlementRefused;

const QString kTimeFormat = u"yyyy-MM-dd HH:mm:ss"_s;

QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

bool isCardMethod(const LaterMethod &method)
{
    // Stored-value and plain card payments take the card path; every other method goes through
    // computeCharge.
    return method.path == LaterPath::StoredValueCard || method.path == LaterPath::PlainCard;
}

// A later payment discounts a bill already settled: lines of quantity 0 keep their amounts, the
// points come from the amounts as settled, and each amount is rounded once.
CardDiscount billDiscount(Tdbhouse &db, const Rows &lines, const QString &reallsh, const CardType &type)
{
    // The item flags are looked up by the names of the bill's own lines.
    return cardDiscount(lines, itemFlagsOf(db, u"select xmmc from ftxhmxb where reallsh= :r"_s, {{u"r"_s, reallsh}}),
        type,
        {.rounding = CardDiscountRules::Rounding::AmountOnly, .keepsQuantityZero = true, .pointsBeforeDiscount = true});
}

// The lines are sorted by class and then by iid, so front() is the first entry of the lowest
// class. lockBill, stampHeader and the slip all rely on that.
const QString kLines = u"select * from ftxhmxb where reallsh= :r order by xl,iid"_s;

} // namespace

QStringList arrearsBillNumbers(Tdbhouse &db)
{
    QStringList numbers;
    // Unpaid arrears are the bills with sfybz set to no and jzfs set to the arrears method, sorted
    // by zdlsh.
    for (const Row &r : db.select(u"select reallsh from ftxhhzb where sfybz= :sfybz and jzfs= :jzfs order by zdlsh"_s,
             {{u"sfybz"_s, yesno::no()}, {u"jzfs"_s, arrearsMethod()}}))
        numbers << dbText(r.value(0));
    return numbers;
}

std::optional<Row> arrearsBill(Tdbhouse &db, const QString &reallsh)
{
    return db.selectOne(u"select * from ftxhhzb where reallsh= :r and sfybz= :sfybz and jzfs= :jzfs"_s,
        {{u"r"_s, reallsh}, {u"sfybz"_s, yesno::no()}, {u"jzfs"_s, arrearsMethod()}});
}

Result<CardPreview> previewCard(Tdbhouse &db, const QString &reallsh, const QString &typedCard)
{
    // The typed text is normalised by cardNumber before the lookup.
    const QString khkh = cardNumber(typedCard);
    return guarded(checkouttext::failed(), [&]() -> Result<CardPreview> {
        const auto card = db.selectOne(u"select khmc,ye,klx from fkb where khkh= :k"_s, {{u"k"_s, khkh}});
        if (!card)
            return Outcome::refused(arrearstext::noSuchCard());
        CardPreview p;
        p.holder = dbText(card->value(0));
        p.balance = Money::fromVariant(card->value(1));
        // An unknown card type leaves discountedTotal empty, while the holder and balance still
        // show.
        if (const auto type = findCardType(db, dbText(card->value(2))))
            p.discountedTotal = billDiscount(db, db.select(kLines, {{u"r"_s, reallsh}}), reallsh, *type).total;
        return {Outcome::done(), p};
    });
}

QStringList arrearsUnitItems(Tdbhouse &db)
{
    QStringList items;
    for (const Row &r : db.select(u"select dwbh,dwmc from qddwb order by iid"_s))
        items << dbText(r.value(0)) + u' ' + dbText(r.value(1));
    return items;
}

std::optional<Money> unitDiscountedTotal(Tdbhouse &db, const QString &reallsh, const QString &unitItem)
{
    // The unit code is the text before the first blank. Example: "A01 Some Unit" looks up dwbh
    // "A01".
    const auto unit = db.selectOne(u"select zkd from qddwb where dwbh= :d"_s, {{u"d"_s, unitItem.section(u' ', 0, 0)}});
    if (!unit)
        return std::nullopt;
    CardType type;
    // A null zkd is read as 10, the value computeCharge writes for methods without a discount.
    type.zk = unit->value(0).isNull() ? 10 : dbDouble(unit->value(0));
    return billDiscount(db, db.select(kLines, {{u"r"_s, reallsh}}), reallsh, type).total;
}

namespace {

// The bill as the payment locked it.
struct LockedBill {
    Rows lines; // by class, then entry
    Money balance; // a card method's card, as locked
};

// Locks the bill's header first: of two PCs paying the bill, the second waits here and then finds it
// paid. Then, for a card method, the card.
LockedBill lockBill(Tdbhouse &db, ArrearsPayment &pay)
{
    const Params bill {{u"r"_s, pay.reallsh}};
    LockedBill locked;
    // A missing header, or one that is no longer unpaid arrears, is refused as already paid.
    const auto header = db.selectOne(u"select * from ftxhhzb where reallsh= :r"_s + db.forUpdate(), bill);
    if (!header || dbText(header->value(u"jzfs"_s)) != arrearsMethod()
        || dbText(header->value(u"sfybz"_s)) != yesno::no())
        throw Refusal {arrearstext::alreadyPaid()};
    // The lines are read after the header lock, so they belong to the bill as it was locked.
    locked.lines = db.select(kLines, bill);
    if (locked.lines.isEmpty())
        throw Refusal {arrearstext::noBill()};
    pay.boatNumber = dbText(header->value(u"fjh"_s));
    pay.boatName = laterBoatName(db, pay.boatNumber, dbText(header->value(u"fjmc"_s)));
    pay.due = Money::fromVariant(header->value(u"xsje"_s));
    // The first cashier is kept here because writeLines later overwrites jzr on card payments.
    pay.firstCashier = dbText(locked.lines.front().value(u"jzr"_s));
    if (isCardMethod(pay.method))
        locked.balance = lockPayingCard(db, pay.card);
    return locked;
}

// What the payment charges: the header's amounts and, for a card, its discount of the lines.
struct Charge {
    HeaderAmounts amounts;
    std::optional<CardDiscount> discount;
};

// What a card pays: the type's discount, less the deduction, within the balance of a stored-value
// card.
Charge computeCardCharge(Tdbhouse &db, const LockedBill &bill, const CardType &type, ArrearsPayment &pay)
{
    const CardDiscount d = billDiscount(db, bill.lines, pay.reallsh, type);
    pay.points = d.points;
    // Example: a discounted total of 123.456 is charged as 123.46, and with a deduction of 3, paid
    // is 120.46. The balance test below compares the unrounded total less the deduction.
    const Money charged = d.total.rounded(2);
    // A deduction equal to the charge is allowed and leaves paid at 0.
    if (pay.deduction > charged)
        throw Refusal {checkouttext::deductionOutOfRange()};
    pay.paid = charged - pay.deduction;
    if (pay.method.path == LaterPath::StoredValueCard) {
        pay.balanceBefore = bill.balance;
        if (pay.balanceBefore < d.total - pay.deduction)
            throw Refusal {arrearstext::lowBalance()};
        pay.balanceAfter = pay.balanceBefore - pay.paid;
    }
    // The deduction goes into the fourth amount, with the third left at zero. The voucher path of
    // computeCharge uses the third amount instead.
    return {{type.zk, pay.paid, Money(), pay.deduction}, d};
}

// What any other method pays: the bill's amount less the deduction; by voucher the whole amount,
// the deduction being the voucher's part.
Charge computeCharge(ArrearsPayment &pay)
{
    // Example: with due 200 and a deduction of 50, a voucher pays 200 and puts 50 in the third
    // amount, while any other method pays 150.
    if (pay.deduction > pay.due)
        throw Refusal {checkouttext::deductionOutOfRange()};
    if (pay.method.path == LaterPath::Voucher) {
        pay.paid = pay.due;
        return {{10, pay.due, pay.deduction, Money()}, std::nullopt};
    }
    pay.paid = pay.due - pay.deduction;
    return {{10, pay.paid, Money(), pay.deduction}, std::nullopt};
}

// The lines take the method and the remark; a card's also its discount, number and cashier.
void writeLines(Tdbhouse &db, const Session &session, const ArrearsPayment &pay, const Charge &charge, double zk)
{
    if (!charge.discount) {
        // Lines paid without a card get zkd set to 10.
        stampLaterLines(db, pay.reallsh, arrearsMethod(), pay.method.text, u",zkd=10"_s);
        return;
    }
    for (const CardLine &l : charge.discount->lines) {
        // Only discounted lines get zkd and zkhje rewritten; the other lines keep their amounts.
        if (l.discounted)
            db.exec(u"update ftxhmxb set zkd= :zkd,zkhje= :zkhje where reallsh= :r and iid= :iid"_s,
                {{u"zkd"_s, zk}, {u"zkhje"_s, money(l.amount)}, {u"r"_s, pay.reallsh}, {u"iid"_s, l.iid}});
    }
    // Card lines also take the current operator as jzr and the card number as khkh.
    stampLaterLines(db, pay.reallsh, arrearsMethod(), pay.method.text, u",jzr= :jzr,khkh= :khkh"_s,
        {{u"jzr"_s, session.CurrentOperatorName}, {u"khkh"_s, pay.card}});
}

// The header is rewritten in place and marked paid, and only while the bill is still unpaid arrears.
void stampHeader(Tdbhouse &db, const Session &session, const LockedBill &bill, const Charge &charge,
    const Money &invoice, const QDateTime &now, ArrearsPayment &pay)
{
    const bool byCard = isCardMethod(pay.method);
    // The lines are read again after writeLines so that the header sums see the rewritten zkhje.
    // pay.lines is also what the slip prints.
    pay.lines = db.select(kLines, {{u"r"_s, pay.reallsh}});
    // The sums of what the bill now charges: the card's discounted amounts, else the list prices.
    Params header = headerParams(bill.lines.front(), pay.lines,
        {.boatNumber = pay.boatNumber,
            .boatName = pay.boatName,
            .total = pay.due,
            .amounts = charge.amounts,
            .card = byCard ? pay.card : dbText(bill.lines.front().value(u"khkh"_s)),
            .invoice = invoice,
            .method = pay.method.text,
            .at = now,
            .cashier = byCard ? pay.firstCashier : session.CurrentOperatorName,
            .sumColumn = byCard ? u"zkhje"_s : u"xsje"_s});
    header.insert(u"paid"_s, yesno::yes());
    header.insert(u"r"_s, pay.reallsh);
    header.insert(u"arrears"_s, arrearsMethod());
    header.insert(u"unpaid"_s, yesno::no());
    // The WHERE clause repeats the unpaid-arrears test, so exactly one row must change.
    const int updated = db.exec(
        u"update ftxhhzb set fjh= :fjh,fjmc= :fjmc,zdlsh= :zdlsh,sgdh= :sgdh,rs= :rs,djsj= :djsj,djrq= :djrq,"
        "czy= :czy,yfhdj= :yfhdj,xsje= :xsje,zkd= :zkd,zkhje= :zkhje,fwy= :fwy,khkh= :khkh,btje= :btje,"
        "cbje= :cbje,qtje= :qtje,lsxje=0,zjje= :zjje,Sgsryhje= :sgsryhje,zhsxsje=null,fpje= :fpje,jzfs= :jzfs,"
        "jzsj= :jzsj,jzr= :jzr,nyf= :nyf,sfybz= :paid where reallsh= :r and jzfs= :arrears and sfybz= :unpaid"_s,
        header);
    // Any other count throws, and nothing in the transaction is committed.
    if (updated != 1)
        throw Refusal {arrearstext::alreadyPaid()};
}

// A card payment's points, voucher and, for stored value, the charge to the balance.
void chargeCard(Tdbhouse &db, const Session &session, const ArrearsPaymentInput &input, const LockedBill &bill,
    const CheckedCard &card, const QDateTime &now, const ArrearsPayment &pay)
{
    // Points are booked on today's date under the current operator's name.
    bookBillPoints(db, pay.reallsh, pay.card, pay.points, now.date(), session.CurrentOperatorName);
    const QString holder = dbText(db.scalar(u"select khmc from fkb where khkh= :k"_s, {{u"k"_s, pay.card}}));
    writeCardVoucher(db,
        {.reallsh = pay.reallsh,
            .card = pay.card,
            .holder = input.holderName.isEmpty() ? holder : input.holderName,
            .charged = pay.paid,
            .balanceBefore = pay.balanceBefore,
            .balanceAfter = pay.balanceAfter,
            .listAmount = pay.due,
            .cashier = session.CurrentOperatorName,
            .at = now,
            .businessDay = session.BusinessDate.date(),
            .slipNumber = dbText(bill.lines.front().value(u"sgdh"_s)),
            .branch = input.branchCode,
            .zk = card.type.zk,
            .kbz = card.kbz});
    // Only a stored-value card has its balance charged; a plain card gets points and a voucher
    // only.
    if (pay.method.path == LaterPath::StoredValueCard)
        chargeStoredValue(db, pay.card, pay.paid);
}

} // namespace

Result<ArrearsPayment> payArrearsLater(
    Tdbhouse &db, const Session &session, const CardCipher *cipher, const ArrearsPaymentInput &input)
{
    const auto method = laterMethod(input.methodIndex);
    // An unresolved method index is refused with chooseMethod.
    if (!method)
        return Outcome::refused(checkouttext::chooseMethod());
    if (method->path == LaterPath::Refused)
        return Outcome::refused(method->refusal);
    const bool byCard = isCardMethod(*method);
    // A voucher payment reports its failures with voucherFailed, both for the typed amounts and
    // for database errors.
    const QString failure = method->path == LaterPath::Voucher ? checkouttext::voucherFailed() : checkouttext::failed();
    const Result<TypedAmounts> typed = typedAmounts(input.deduction, input.invoiceWanted, input.invoiceAmount, failure);
    if (!typed.ok())
        return Outcome(typed);

    ArrearsPayment pay;
    pay.method = *method;
    pay.reallsh = input.reallsh;
    pay.deduction = typed.value.deduction;
    pay.deductionText = typed.value.deductionText;
    const QDateTime now = Clock::now();
    try {
        const SlipHeading heading = slipHeading(db);
        pay.companyName = heading.name;
        pay.companyRemark = heading.remark;
        // The card is checked as at checkout, before anything is written.
        CheckedCard card;
        // The password matches only when the cipher locks it to the stored mm. Without a cipher
        // every password fails.
        if (byCard) {
            pay.card = cardNumber(input.cardNumber);
            const Result<CheckedCard> checked = checkPayingCard(
                db, pay.card, [&](const QString &mm) { return cipher && cipher->lock(input.password) == mm; });
            if (!checked.ok())
                return Outcome(checked);
            card = checked.value;
        }

        Transaction tx(db);
        const LockedBill bill = lockBill(db, pay);
        const Charge charge = byCard ? computeCardCharge(db, bill, card.type, pay) : computeCharge(pay);
        // For methods without a card, card.type.zk is passed but not used, because charge.discount
        // is empty.
        writeLines(db, session, pay, charge, card.type.zk);
        stampHeader(db, session, bill, charge, typed.value.invoice, now, pay);
        if (byCard)
            chargeCard(db, session, input, bill, card, now, pay);
        tx.commit();
    } catch (const Refusal &r) {
        return Outcome::refused(r.message);
    } catch (const DbError &e) {
        return Outcome::refused(e.operatorText(failure));
    }
    return {Outcome::done(), pay};
}

SettlementSlip arrearsSlipOf(const ArrearsPayment &payment)
{
    SettlementSlip s;
    s.qgsmc = payment.companyName;
    s.qrbz = payment.companyRemark;
    s.qrfjh = payment.boatNumber;
    s.qrzt = payment.method.text;
    s.qzdlsh = payment.reallsh;
    // With no lines, the time, waiter, slip number, cashier and head count stay blank.
    if (!payment.lines.isEmpty()) {
        const Row &first = payment.lines.front();
        s.qrsj = dbDateTime(first.value(u"djsj"_s)).toString(kTimeFormat);
        s.qfwy = dbText(first.value(u"fwy"_s));
        s.qsgdh = dbText(first.value(u"sgdh"_s));
        s.qjzr = dbText(first.value(u"jzr"_s));
        s.qrs = dbText(first.value(u"rs"_s));
    }
    const bool byCard = isCardMethod(payment.method);
    // The deduction captions appear only when the typed deduction isn't "0".
    const bool shown = payment.deductionText != u"0";
    if (byCard) {
        // The card slip shows the bill's first cashier rather than the one read from the rewritten
        // lines.
        s.qjzr = payment.firstCashier;
        s.qfykh = payment.card;
        if (payment.method.path == LaterPath::StoredValueCard) {
            s.qyye = payment.balanceBefore.toString(2);
            s.qxye = payment.balanceAfter.toString(2);
        } else {
            // No stored value: no balances, and no captions for them.
            s.QRLabel25.clear();
            s.qyy.clear();
        }
        // A card slip shows what was paid, whereas the plain slip below shows the bill's due.
        s.qsdje = payment.paid.toString(2);
        if (shown) {
            s.qyfje = payment.deductionText;
            s.QRLabel22 = u"优惠金额："_s;
            s.QRLabel24 = u"优惠后总金额:"_s;
            s.qzl = payment.paid.toString(2);
        }
        return s;
    }
    s.qsdje = payment.due.toString(2);
    if (shown) {
        const bool voucher = payment.method.path == LaterPath::Voucher;
        s.qyfje = payment.deductionText;
        s.QRLabel22 = voucher ? u"其中赠卷金额"_s : u"优惠金额："_s;
        s.QRLabel24 = u"优惠后总金额:"_s;
        // Example: with due 200 and a deduction of 50, a voucher slip shows 200 and any other
        // method shows 150.
        s.qzl = (voucher ? payment.due : payment.due - payment.deduction).toString(2);
    }
    return s;
}

PageModel renderArrearsSlip(const ArrearsPayment &payment, const QString &strleft, const QDateTime &printTime)
{
    const SettlementSlip slip = arrearsSlipOf(payment);
    if (isCardMethod(payment.method))
        return renderCardSettlementSlip(slip, payment.lines, strleft, printTime);
    return renderPlainSettlementSlip(slip, payment.lines, strleft, printTime);
}

SettlementSlip arrearsPreviewSlipOf(const Row &header, const Rows &lines, const QString &gsmc, const QString &dz)
{
    SettlementSlip s;
    s.qgsmc = gsmc;
    s.qrbz = dz;
    // The method shown is whatever jzfs the header currently holds.
    s.qrzt = dbText(header.value(u"jzfs"_s));
    s.qsdje = Money::fromVariant(header.value(u"xsje"_s)).toString(2);
    if (!lines.isEmpty()) {
        const Row &first = lines.front();
        s.qrfjh = dbText(first.value(u"fjh"_s));
        s.qrsj = dbDateTime(first.value(u"djsj"_s)).toString(kTimeFormat);
        s.qzdlsh = dbText(first.value(u"zdlsh"_s));
        s.qfwy = dbText(first.value(u"fwy"_s));
        s.qjzr = dbText(first.value(u"jzr"_s));
        s.qsgdh = dbText(first.value(u"sgdh"_s));
    }
    const Money deduction = Money::fromVariant(header.value(u"sgsryhje"_s));
    // A zero sgsryhje leaves the deduction captions and amounts unset.
    if (!deduction.isZero()) {
        s.qyfje = deduction.toString(2);
        s.QRLabel22 = u"优惠金额："_s;
        s.QRLabel24 = u"优惠后总金额:"_s;
        s.qzl = Money::fromVariant(header.value(u"zkhje"_s)).toString(2);
    }
    return s;
}

PageModel renderArrearsPreview(Tdbhouse &db, const QString &reallsh, const QString &strleft, const QDateTime &printTime)
{
    const auto header = db.selectOne(u"select * from ftxhhzb where reallsh= :r"_s, {{u"r"_s, reallsh}});
    // A missing header gives an empty PageModel.
    if (!header)
        return {};
    // The preview sorts lines by class only, unlike kLines, which also sorts by iid.
    const Rows lines = db.select(u"select * from ftxhmxb where reallsh= :r order by xl"_s, {{u"r"_s, reallsh}});
    const SlipHeading heading = slipHeading(db);
    return renderPlainSettlementSlip(
        arrearsPreviewSlipOf(*header, lines, heading.name, heading.remark), lines, strleft, printTime);
}

} // namespace quorvel
