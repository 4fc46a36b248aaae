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
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// A refusal found inside the transaction: rolls it back and shows its message.
struct Refusal {
    QString message;
};

const QString kTimeFormat = u"yyyy-MM-dd HH:mm:ss"_s;

QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

// xsje × zk / 10 at the currency's four decimals.
Money discounted(const Money &amount, double zk)
{
    return Money::fromRaw(std::llround(double(amount.raw()) * zk / 10));
}

struct ItemFlags {
    bool discountable = false; // Sfcyyf
    bool earnsPoints = false; // sfcyjf
};

QHash<QString, ItemFlags> itemFlags(Tdbhouse &db, const QString &reallsh)
{
    QHash<QString, ItemFlags> flags;
    for (const Row &r : db.select(u"select s.xmmc,s.Sfcyyf,s.sfcyjf from sfxmb s where s.xmmc in "
                                  "(select xmmc from ftxhmxb where reallsh= :r)"_s,
             {{u"r"_s, reallsh}}))
        flags.insert(dbText(r.value(0)), {dbInt(r.value(1)) != 0, dbInt(r.value(2)) != 0});
    return flags;
}

// The card discount of the bill's lines: the new zkhje by iid, the total and the points
// (earned on the amounts before this discount).
struct CardDiscount {
    QHash<qint64, Money> zkhje;
    Money total;
    double points = 0;
};

CardDiscount cardDiscount(Tdbhouse &db, const Rows &lines, const QString &reallsh, const CardType &type)
{
    const QHash<QString, ItemFlags> flags = itemFlags(db, reallsh);
    CardDiscount d;
    for (const Row &line : lines) {
        const ItemFlags f = flags.value(dbText(line.value(u"xmmc"_s)));
        const Money before = Money::fromVariant(line.value(u"zkhje"_s));
        Money after = before;
        // A line of quantity 0 keeps its amounts.
        if (f.discountable && !Money::fromVariant(line.value(u"sl"_s)).isZero()) {
            after = discounted(Money::fromVariant(line.value(u"xsje"_s)), type.zk);
            d.zkhje.insert(dbInt(line.value(u"iid"_s)), after);
        }
        if (f.earnsPoints)
            d.points += before.toDouble() * type.jfl / 100;
        d.total += after;
    }
    return d;
}

const QString kLines = u"select * from ftxhmxb where reallsh= :r order by xl,iid"_s;

} // namespace

QStringList arrearsBillNumbers(Tdbhouse &db)
{
    QStringList numbers;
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
    const QString khkh = cardNumber(typedCard);
    return guarded(checkouttext::failed(), [&]() -> Result<CardPreview> {
        const auto card = db.selectOne(u"select khmc,ye,klx from fkb where khkh= :k"_s, {{u"k"_s, khkh}});
        if (!card)
            return Outcome::refused(arrearstext::noSuchCard());
        CardPreview p;
        p.holder = dbText(card->value(0));
        p.balance = Money::fromVariant(card->value(1));
        if (const auto type = findCardType(db, dbText(card->value(2))))
            p.discountedTotal = cardDiscount(db, db.select(kLines, {{u"r"_s, reallsh}}), reallsh, *type).total;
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
    const auto unit = db.selectOne(u"select zkd from qddwb where dwbh= :d"_s, {{u"d"_s, unitItem.section(u' ', 0, 0)}});
    if (!unit)
        return std::nullopt;
    CardType type;
    type.zk = unit->value(0).isNull() ? 10 : dbDouble(unit->value(0));
    return cardDiscount(db, db.select(kLines, {{u"r"_s, reallsh}}), reallsh, type).total;
}

Result<ArrearsPayment> payArrearsLater(
    Tdbhouse &db, const Session &session, const CardCipher *cipher, const ArrearsPaymentInput &input)
{
    const auto method = laterMethod(input.methodIndex);
    if (!method)
        return Outcome::refused(checkouttext::chooseMethod());
    if (method->path == LaterPath::Refused)
        return Outcome::refused(method->refusal);
    const bool byCard = method->path == LaterPath::StoredValueCard || method->path == LaterPath::PlainCard;
    const bool storedValue = method->path == LaterPath::StoredValueCard;
    const QString failure = method->path == LaterPath::Voucher ? checkouttext::voucherFailed() : checkouttext::failed();

    ArrearsPayment pay;
    pay.method = *method;
    pay.reallsh = input.reallsh;
    const auto deduction = Money::fromTyped(input.deduction);
    if (!deduction)
        return Outcome::refused(failure);
    pay.deduction = *deduction;
    pay.deductionText = input.deduction.trimmed().isEmpty() ? u"0"_s : input.deduction.trimmed();
    if (pay.deduction.isNegative())
        return Outcome::refused(checkouttext::deductionOutOfRange());
    Money invoice;
    if (input.invoiceWanted) {
        const auto typed
            = input.invoiceAmount.trimmed().isEmpty() ? std::nullopt : Money::fromTyped(input.invoiceAmount);
        if (!typed || typed->isNegative())
            return Outcome::refused(failure);
        invoice = *typed;
    }

    const QDateTime now = Clock::now();
    const Params bill {{u"r"_s, input.reallsh}};
    try {
        if (const auto company = db.selectOne(u"select * from dycsb"_s)) {
            pay.companyName = dbText(company->value(u"gsmc"_s));
            pay.companyRemark = dbText(company->value(u"dz"_s));
        }
        // The card is checked as at checkout, before anything is written.
        CardType type;
        QString kbz;
        if (byCard) {
            pay.card = cardNumber(input.cardNumber);
            const auto card = db.selectOne(u"select klx,kbz,mm from fkb where khkh= :k"_s, {{u"k"_s, pay.card}});
            if (!card)
                return Outcome::refused(arrearstext::unknownCard());
            const auto found = findCardType(db, dbText(card->value(0)));
            if (!found)
                return Outcome::refused(checkouttext::cardTypeMissing());
            type = *found;
            kbz = dbText(card->value(1));
            if (type.sfymm && (!cipher || cipher->lock(input.password) != dbText(card->value(2))))
                return Outcome::refused(arrearstext::wrongPassword());
            if (isCardLost(db, pay.card))
                return Outcome::refused(arrearstext::lostCard());
        }

        Transaction tx(db);
        // The header is locked first: of two PCs paying the bill, the second waits here and then
        // finds it paid.
        const auto header = db.selectOne(u"select * from ftxhhzb where reallsh= :r"_s + db.forUpdate(), bill);
        if (!header || dbText(header->value(u"jzfs"_s)) != arrearsMethod()
            || dbText(header->value(u"sfybz"_s)) != yesno::no())
            throw Refusal {arrearstext::alreadyPaid()};
        const Rows lines = db.select(kLines, bill);
        if (lines.isEmpty())
            throw Refusal {arrearstext::noBill()};
        const Row &first = lines.front();
        pay.boatNumber = dbText(header->value(u"fjh"_s));
        pay.boatName = laterBoatName(db, pay.boatNumber, dbText(header->value(u"fjmc"_s)));
        pay.due = Money::fromVariant(header->value(u"xsje"_s));
        pay.firstCashier = dbText(first.value(u"jzr"_s));

        // The card is locked as a loss report locks it, and looked at again: a loss reported on
        // another PC since the check above refuses the payment.
        std::optional<Row> lockedCard;
        if (byCard) {
            lockedCard = db.selectOne(u"select ye from fkb where khkh= :k"_s + db.forUpdate(), {{u"k"_s, pay.card}});
            if (!lockedCard)
                throw Refusal {arrearstext::unknownCard()};
            if (isCardLost(db, pay.card))
                throw Refusal {arrearstext::lostCard()};
        }

        const QString remark = arrearsMethod() + u" --> "_s + method->text;
        HeaderAmounts amounts;
        QString headerCard = dbText(first.value(u"khkh"_s));
        QString headerCashier = session.CurrentOperatorName;
        Params rewrite {{u"r"_s, input.reallsh}, {u"jzfs"_s, method->text}, {u"bz"_s, remark}};
        if (byCard) {
            const CardDiscount d = cardDiscount(db, lines, input.reallsh, type);
            pay.points = d.points;
            const Money charged = d.total.rounded(2);
            if (pay.deduction > charged)
                throw Refusal {checkouttext::deductionOutOfRange()};
            pay.paid = charged - pay.deduction;
            if (storedValue) {
                pay.balanceBefore = Money::fromVariant(lockedCard->value(0));
                if (pay.balanceBefore < d.total - pay.deduction)
                    throw Refusal {arrearstext::lowBalance()};
                pay.balanceAfter = pay.balanceBefore - pay.paid;
            }
            for (auto it = d.zkhje.cbegin(); it != d.zkhje.cend(); ++it)
                db.exec(u"update ftxhmxb set zkd= :zkd,zkhje= :zkhje where reallsh= :r and iid= :iid"_s,
                    {{u"zkd"_s, type.zk}, {u"zkhje"_s, money(it.value())}, {u"r"_s, input.reallsh},
                        {u"iid"_s, it.key()}});
            rewrite.insert(u"jzr"_s, session.CurrentOperatorName);
            rewrite.insert(u"khkh"_s, pay.card);
            db.exec(u"update ftxhmxb set jzfs= :jzfs,"_s + laterRemarkAssignment()
                    + u",jzr= :jzr,khkh= :khkh where reallsh= :r"_s,
                rewrite);
            amounts = {type.zk, pay.paid, Money(), pay.deduction};
            headerCard = pay.card;
            headerCashier = pay.firstCashier;
        } else {
            if (pay.deduction > pay.due)
                throw Refusal {checkouttext::deductionOutOfRange()};
            db.exec(u"update ftxhmxb set jzfs= :jzfs,"_s + laterRemarkAssignment() + u",zkd=10 where reallsh= :r"_s,
                rewrite);
            if (method->path == LaterPath::Voucher) {
                pay.paid = pay.due;
                amounts = {10, pay.due, pay.deduction, Money()};
            } else {
                pay.paid = pay.due - pay.deduction;
                amounts = {10, pay.paid, Money(), pay.deduction};
            }
        }
        pay.lines = db.select(kLines, bill);
        // The sums of what the bill now charges: the card's discounted amounts, else the list prices.
        const QString sumColumn = byCard ? u"zkhje"_s : u"xsje"_s;
        const auto category = [&](const QString &dl) { return money(sumOfLines(pay.lines, sumColumn, dl)); };
        const auto v = [&](const char *column) { return first.value(QLatin1String(column)); };
        // In place, and only while the bill is still unpaid arrears.
        const int updated = db.exec(
            u"update ftxhhzb set fjh= :fjh,fjmc= :fjmc,zdlsh= :zdlsh,sgdh= :sgdh,rs= :rs,djsj= :djsj,djrq= :djrq,"
            "czy= :czy,yfhdj= :yfhdj,xsje= :xsje,zkd= :zkd,zkhje= :zkhje,fwy= :fwy,khkh= :khkh,btje= :btje,"
            "cbje= :cbje,qtje= :qtje,lsxje=0,zjje= :zjje,Sgsryhje= :sgsryhje,zhsxsje=null,fpje= :fpje,jzfs= :jzfs,"
            "jzsj= :jzsj,jzr= :jzr,nyf= :nyf,sfybz= :paid where reallsh= :r and jzfs= :arrears and sfybz= :unpaid"_s,
            {{u"fjh"_s, pay.boatNumber}, {u"fjmc"_s, pay.boatName}, {u"zdlsh"_s, dbText(v("zdlsh"))},
                {u"sgdh"_s, dbText(v("sgdh"))}, {u"rs"_s, int(dbInt(v("rs")))}, {u"djsj"_s, dbDateTime(v("djsj"))},
                {u"djrq"_s, dbDateTime(v("djrq"))}, {u"czy"_s, dbText(v("czy"))},
                {u"yfhdj"_s, money(Money::fromVariant(v("yfhdj")))}, {u"xsje"_s, money(pay.due)},
                {u"zkd"_s, amounts.zkd}, {u"zkhje"_s, money(amounts.zkhje)}, {u"fwy"_s, dbText(v("fwy"))},
                {u"khkh"_s, headerCard}, {u"btje"_s, category(u"吧台"_s)}, {u"cbje"_s, category(u"厨部"_s)},
                {u"qtje"_s, category(u"其它"_s)}, {u"zjje"_s, money(amounts.zjje)},
                {u"sgsryhje"_s, money(amounts.sgsryhje)}, {u"fpje"_s, money(invoice)}, {u"jzfs"_s, method->text},
                {u"jzsj"_s, now}, {u"jzr"_s, headerCashier}, {u"nyf"_s, now.date().toString(u"yyyyMM"_s)},
                {u"paid"_s, yesno::yes()}, {u"r"_s, input.reallsh}, {u"arrears"_s, arrearsMethod()},
                {u"unpaid"_s, yesno::no()}});
        if (updated != 1)
            throw Refusal {arrearstext::alreadyPaid()};

        if (byCard) {
            bookBillPoints(db, input.reallsh, pay.card, pay.points, now.date(), session.CurrentOperatorName);
            const QString holder = dbText(db.scalar(u"select khmc from fkb where khkh= :k"_s, {{u"k"_s, pay.card}}));
            db.exec(u"insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,xhje,kzk,kbz) "
                    "values (:t0,:t1,:t2,:t3,:t4,:t5,:t6,:t7,:t8,:t9,:t10,:t11,:t12,:t13,:t14,:t15,:t16)"_s,
                {{u"t0"_s, input.reallsh}, {u"t1"_s, pay.card},
                    {u"t2"_s, input.holderName.isEmpty() ? holder : input.holderName}, {u"t3"_s, money(pay.paid)},
                    {u"t4"_s, money(pay.balanceAfter)}, {u"t5"_s, session.CurrentOperatorName}, {u"t6"_s, now},
                    {u"t7"_s, money(pay.balanceBefore)}, {u"t8"_s, 0}, {u"t9"_s, u"  "_s},
                    {u"t10"_s, QDateTime(session.BusinessDate.date(), QTime(0, 0))}, {u"t11"_s, u"正常消费"_s},
                    {u"t12"_s, dbText(v("sgdh"))}, {u"t13"_s, input.branchCode}, {u"t14"_s, money(pay.due)},
                    {u"t15"_s, type.zk}, {u"t16"_s, kbz}});
            // Relative and guarded: a payment of the same card elsewhere is never overwritten.
            if (storedValue
                && db.exec(u"update fkb set ye=round(ye- :x,4) where khkh= :k and ye>= :x-0.00005"_s,
                       {{u"x"_s, money(pay.paid)}, {u"k"_s, pay.card}})
                    != 1)
                throw Refusal {arrearstext::lowBalance()};
        }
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
    if (!payment.lines.isEmpty()) {
        const Row &first = payment.lines.front();
        s.qrsj = dbDateTime(first.value(u"djsj"_s)).toString(kTimeFormat);
        s.qfwy = dbText(first.value(u"fwy"_s));
        s.qsgdh = dbText(first.value(u"sgdh"_s));
        s.qjzr = dbText(first.value(u"jzr"_s));
        s.qrs = dbText(first.value(u"rs"_s));
    }
    const bool byCard
        = payment.method.path == LaterPath::StoredValueCard || payment.method.path == LaterPath::PlainCard;
    const bool shown = payment.deductionText != u"0";
    if (byCard) {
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
        s.qzl = (voucher ? payment.due : payment.due - payment.deduction).toString(2);
    }
    return s;
}

PageModel renderArrearsSlip(const ArrearsPayment &payment, const QString &strleft, const QDateTime &printTime)
{
    const SettlementSlip slip = arrearsSlipOf(payment);
    if (payment.method.path == LaterPath::StoredValueCard || payment.method.path == LaterPath::PlainCard)
        return renderCardSettlementSlip(slip, payment.lines, strleft, printTime);
    return renderPlainSettlementSlip(slip, payment.lines, strleft, printTime);
}

SettlementSlip arrearsPreviewSlipOf(const Row &header, const Rows &lines, const QString &gsmc, const QString &dz)
{
    SettlementSlip s;
    s.qgsmc = gsmc;
    s.qrbz = dz;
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
    if (!header)
        return {};
    const Rows lines = db.select(u"select * from ftxhmxb where reallsh= :r order by xl"_s, {{u"r"_s, reallsh}});
    QString gsmc;
    QString dz;
    if (const auto company = db.selectOne(u"select * from dycsb"_s)) {
        gsmc = dbText(company->value(u"gsmc"_s));
        dz = dbText(company->value(u"dz"_s));
    }
    return renderPlainSettlementSlip(arrearsPreviewSlipOf(*header, lines, gsmc, dz), lines, strleft, printTime);
}

} // namespace quorvel
