/*
 * Settles the operator's staged boats in one database transaction and turns the result into a
 * printed slip. settleCheckout picks SettlementRules for the chosen payment path. settleWithRules
 * validates the typed amounts, locks and rechecks the staged boats, stamps their open lines in
 * ftjzmxlsb and copies them to ftxhmxb. It then writes one ftxhhzb header, books commission and
 * stock, deletes the staged rows and frees the boats, calling the rules' hooks after stamping and
 * before cleanup. Any Refusal or DbError returns a result carrying only a message; a committed
 * SettledBill feeds plainSlipOf and renderSettledBillSlip.
 */
#include "frontdesk/checkout.h"

#include <optional>

#include <QHash>
#include <QSet>

#include "core/clock.h"
#include "core/routines.h"
#include "core/session.h"
#include "frontdesk/board.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// A refusal found inside the transaction: rolls it back and shows its message.
struct Refusal {
    QString message;
};

CheckoutResult refused(const QString &message)
{
    CheckoutResult r;
    r.message = message;
    return r;
}

// Empty reads as 0; nothing for text that is not an amount.
std::optional<Money> amountOf(const QString &text)
{
    // An empty or all-blank text gives zero, "12.5" gives its amount and "abc" gives nullopt; a
    // caller that needs a blank to fail checks for it before calling, as the invoice does.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    bool ok = false;
    const Money m = Money::parse(t, &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

// Boat numbers come in the order the lines were staged (iid), with their names in the same
// positions when names is given.
QStringList stagedBoatNumbers(Tdbhouse &db, const Params &mine, QStringList *names = nullptr)
{
    QStringList numbers;
    for (const Row &r : db.select(u"select fjh,fjmc from zbjzfjb where czy= :czy  order by iid"_s, mine)) {
        numbers << dbText(r.value(0));
        if (names)
            *names << dbText(r.value(1));
    }
    return numbers;
}

// Sums one column of the operator's staged lines of one category (dl); the header uses it for its
// three per-category amounts.
Money categorySum(Tdbhouse &db, const QString &column, const QString &category, const QString &czy)
{
    return Tdbhouse::moneySum(
        db.scalar(u"select %1 as expr1001 from ftjzmxlsb  where dl= :dl and czy= :czy"_s.arg(db.moneySumSql(column)),
            {{u"dl"_s, category}, {u"czy"_s, czy}}));
}

// Commission and stock of every settled line, by its item.
void bookCommissionAndStock(Tdbhouse &db, const SettledBill &bill)
{
    // Items are cached by name, a missing one as an empty optional, so each item is read at most
    // once per bill.
    QHash<QString, std::optional<Row>> items;
    for (const Row &line : bill.lines) {
        const QString xmmc = dbText(line.value(u"xmmc"_s));
        auto it = items.find(xmmc);
        if (it == items.end())
            it = items.insert(xmmc, db.selectOne(u"select * from sfxmb where xmmc= :xmmc"_s, {{u"xmmc"_s, xmmc}}));
        if (!it.value()) // an item deleted meanwhile books neither
            continue;
        const Row &item = *it.value();
        const Money sl = Money::fromVariant(line.value(u"sl"_s));
        const Money perUnit = Money::fromVariant(item.value(u"Ygtc"_s));
        // Commission is booked only for items with a positive per-unit rate; e.g. Ygtc 2 and sl 3
        // give ztcje 6 for the line's fwy.
        if (perUnit > Money()) {
            db.exec(u"insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                    "values(:ygxm,:xmmc,:sl,:dwtcje,:ztcje,:rq,:zdlsh,:xmdj)"_s,
                {{u"ygxm"_s, dbText(line.value(u"fwy"_s))}, {u"xmmc"_s, dbText(line.value(u"xmmcbz"_s))},
                    {u"sl"_s, money(sl)}, {u"dwtcje"_s, money(perUnit)}, {u"ztcje"_s, money(perUnit.times(sl))},
                    {u"rq"_s, dbDateTime(line.value(u"djrq"_s))},
                    {u"zdlsh"_s, bill.combined ? bill.reallsh : dbText(line.value(u"zdlsh"_s))},
                    {u"xmdj"_s, money(Money::fromVariant(line.value(u"yfhdj"_s)))}});
        }
        // Stock drops by the sold quantity only for items flagged Sfcykc.
        if (dbFlag(item.value(u"Sfcykc"_s)))
            db.exec(u"update cpkcb set kcsl=kcsl- :kcsl8 where xmmc= :xmmc"_s,
                {{u"kcsl8"_s, money(sl)}, {u"xmmc"_s, xmmc}});
    }
}

// The value of a column on the last line, or on the last line before it that has one.
QVariant lastGiven(const Rows &lines, const QString &column)
{
    // Walks from the last line backwards, skipping null or blank values; a null QVariant comes
    // back when no line has one.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QVariant v = it->value(column);
        if (!v.isNull() && !dbText(v).trimmed().isEmpty())
            return v;
    }
    return {};
}

} // namespace

CheckoutResult settleCheckout(Tdbhouse &db, const Session &session, const CheckoutInput &input)
{
    // An unknown index and the None path are both refused before any database work.
    const auto method = paymentMethod(input.methodIndex);
    if (!method || method->path == PaymentPath::None)
        return refused(checkouttext::chooseMethod());

    SettlementRules rules;
    switch (method->path) {
    case PaymentPath::Card:
        // Stored-value cards settle through their own path, not offered here.
        return refused(checkouttext::cardNotAvailable());
    case PaymentPath::Voucher:
        // The deduction is the part paid by voucher: the bill keeps its full amount.
        rules.failureMessage = checkouttext::voucherFailed();
        rules.categorySumColumn = u"xsje"_s;
        rules.amounts = [](Tdbhouse &, const Money &total, const Money &voucher) {
            return HeaderAmounts {10, total, voucher, Money()};
        };
        break;
    case PaymentPath::Common:
    case PaymentPath::None:
        rules.failureMessage = checkouttext::failed();
        // The amounts carry total minus deduction, e.g. 120 - 20 = 100, and the deduction itself.
        rules.amounts = [](Tdbhouse &, const Money &total, const Money &deduction) {
            return HeaderAmounts {10, total - deduction, Money(), deduction};
        };
        break;
    }
    return settleWithRules(db, session, *method, input, rules);
}

CheckoutResult settleWithRules(Tdbhouse &db, const Session &session, const PaymentMethod &method,
    const CheckoutInput &input, const SettlementRules &rules)
{
    SettledBill bill;
    bill.method = method;
    // The deduction box is read only when the method shows it; otherwise the deduction stays zero
    // and its text is "0".
    if (method.showsDeduction) {
        const auto deduction = amountOf(input.deduction);
        if (!deduction)
            return refused(rules.failureMessage);
        bill.deduction = *deduction;
        // The text is kept as typed for the slip; a blank box becomes "0" so that plainSlipOf
        // hides the deduction lines, while a typed "0.00" still shows them.
        bill.deductionText = input.deduction.trimmed().isEmpty() ? u"0"_s : input.deduction.trimmed();
    } else {
        bill.deductionText = u"0"_s;
    }
    if (bill.deduction.isNegative())
        return refused(checkouttext::deductionOutOfRange());
    if (input.invoiceWanted) {
        // Unlike amountOf, a blank invoice amount fails here when an invoice is wanted.
        const auto invoice = input.invoiceAmount.trimmed().isEmpty() ? std::nullopt : amountOf(input.invoiceAmount);
        if (!invoice || invoice->isNegative())
            return refused(rules.failureMessage);
        bill.invoice = *invoice;
    }

    const QString czy = session.CurrentUserCode;
    const Params mine {{u"czy"_s, czy}};
    // The time is taken once, so every stamp, the header and the book month share the same moment.
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    try {
        Transaction tx(db);
        // The boats are locked before anything else (and before a number is reserved),
        // in boat-number order, so two settlements cannot deadlock.
        QStringList locked = stagedBoatNumbers(db, mine);
        if (locked.isEmpty())
            throw Refusal {checkouttext::nothingToSettle()};
        locked.sort();
        for (const QString &fjh : locked)
            db.selectOne(u"select fjh from ftb where fjh= :fjh"_s + db.forUpdate(), {{u"fjh"_s, fjh}});
        QStringList names;
        // The boats are read again after the locks, in staging order and with their names; only
        // the sorted copy is compared, so bill.boatNumber below is the first boat staged, not the
        // lowest number.
        const QStringList boats = stagedBoatNumbers(db, mine, &names);
        QStringList sortedBoats = boats;
        sortedBoats.sort();
        if (sortedBoats != locked) // the staging changed while we waited for the locks
            throw DbError(QString(), u"staged boats changed"_s);
        bill.boatNumber = boats.front();
        bill.boatName = names.front();

        bill.total = Tdbhouse::moneySum(
            db.scalar(u"select %1 as expr1001 from ftjzmxlsb where czy= :czy "_s.arg(db.moneySumSql(u"xsje"_s)), mine));
        // A zero deduction always passes; e.g. 50 against a total of 40 is refused.
        if (bill.deduction > Money() && bill.deduction > bill.total)
            throw Refusal {checkouttext::deductionOutOfRange()};

        // Two or more boats share a freshly reserved bill number written to every line and to
        // zdlshb; a single boat's lines take their own zdlsh as reallsh.
        bill.combined = boats.size() >= 2;
        Params stamp {
            {u"t0"_s, today}, {u"jzr"_s, session.CurrentOperatorName}, {u"jzfs"_s, method.text}, {u"czy"_s, czy}};
        QString card;
        if (!rules.cardNumber.isEmpty()) {
            card = u",khkh= :khkh"_s;
            stamp.insert(u"khkh"_s, rules.cardNumber);
        }
        if (bill.combined) {
            bill.reallsh = ReserveBillNumber(db, session.CurrentUserId, today);
            stamp.insert(u"reallsh"_s, bill.reallsh);
            db.exec(u"update ftjzmxlsb set djrq= :t0,jzr= :jzr,jzfs= :jzfs,reallsh= :reallsh%1,zkd=10  "
                    "where czy= :czy"_s.arg(card),
                stamp);
            db.exec(u"insert into zdlshb(zdlsh) values(:zdlsh)"_s, {{u"zdlsh"_s, bill.reallsh}});
        } else {
            db.exec(u"update ftjzmxlsb set djrq= :t0,jzr= :jzr,jzfs= :jzfs,reallsh=zdlsh%1,zkd=10  "
                    "where czy= :czy"_s.arg(card),
                stamp);
        }
        if (rules.afterStamping)
            rules.afterStamping(db);

        // Lines are read after stamping, ordered by xl then iid; the first one supplies the
        // header's per-bill values.
        bill.lines = db.select(u"select * from ftjzmxlsb where czy= :czy order by xl,iid"_s, mine);
        if (bill.lines.isEmpty())
            throw Refusal {checkouttext::nothingToSettle()};
        const Row &first = bill.lines.front();
        // For one boat, reallsh was set to zdlsh in the update, so the first line's zdlsh is that
        // same value.
        if (!bill.combined)
            bill.reallsh = dbText(first.value(u"zdlsh"_s));

        // select * copies the staged lines column by column, so ftxhmxb must list the same columns
        // in the same order as ftjzmxlsb.
        db.exec(u"insert into ftxhmxb select * from ftjzmxlsb where czy= :czy  order by iid"_s, mine);

        const HeaderAmounts amounts = rules.amounts(db, bill.total, bill.deduction);
        const auto v = [&](const char *column) { return first.value(QLatin1String(column)); };
        // The three category amounts sum rules.categorySumColumn per dl, and lsxje is written as
        // 0.
        db.exec(u"insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,"
                "qtje,lsxje,zjje,Sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf,scsj) values(:fjh,:fjmc,:zdlsh,:sgdh,:rs,"
                ":djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,:cbje,:qtje,:lsxje,:zjje,:sgsryhje,:fpje,"
                ":jzfs,:jzsj,:jzr,:reallsh,:nyf,:scsj)"_s,
            {{u"fjh"_s, bill.boatNumber}, {u"fjmc"_s, bill.boatName}, {u"zdlsh"_s, dbText(v("zdlsh"))},
                {u"sgdh"_s, dbText(v("sgdh"))}, {u"rs"_s, int(dbInt(v("rs")))}, {u"djsj"_s, dbDateTime(v("djsj"))},
                {u"djrq"_s, dbDateTime(v("djrq"))}, {u"czy"_s, dbText(v("czy"))},
                {u"yfhdj"_s, money(Money::fromVariant(v("yfhdj")))}, {u"xsje"_s, money(bill.total)},
                {u"zkd"_s, amounts.zkd}, {u"zkhje"_s, money(amounts.zkhje)}, {u"fwy"_s, dbText(v("fwy"))},
                {u"khkh"_s, dbText(v("khkh"))},
                {u"btje"_s, money(categorySum(db, rules.categorySumColumn, u"吧台"_s, czy))},
                {u"cbje"_s, money(categorySum(db, rules.categorySumColumn, u"厨部"_s, czy))},
                {u"qtje"_s, money(categorySum(db, rules.categorySumColumn, u"其它"_s, czy))}, {u"lsxje"_s, 0},
                {u"zjje"_s, money(amounts.zjje)}, {u"sgsryhje"_s, money(amounts.sgsryhje)},
                {u"fpje"_s, money(bill.invoice)}, {u"jzfs"_s, method.text}, {u"jzsj"_s, now},
                {u"jzr"_s, dbText(v("jzr"))}, {u"reallsh"_s, bill.reallsh}, {u"nyf"_s, today.toString(u"yyyyMM"_s)},
                {u"scsj"_s, dbText(v("scsj"))}});

        // It works from the lines read after stamping, so each commission row carries the stamped
        // djrq.
        bookCommissionAndStock(db, bill);
        if (rules.beforeCleanup)
            rules.beforeCleanup(db, bill);

        // Exactly the open lines that were staged: a line entered meanwhile stays open.
        db.exec(u"delete from ftxhmxlsb where iid in (select iid from ftjzmxlsb where czy= :czy)"_s, mine);
        db.exec(u"delete from ftjzmxlsb where czy= :czy"_s, mine);
        for (const QString &fjh : boats) {
            // Only a boat that is still occupied is freed; any other count of updated rows throws
            // and rolls back the whole settlement.
            const int freed = db.exec(u"update ftb set fjzt= :fjzt,yj= :yj,scsj= :scsj,jzsj= null "
                                      "where fjh= :fjh and fjzt= :occupied"_s,
                {{u"fjzt"_s, boatstate::free()}, {u"yj"_s, 0}, {u"scsj"_s, QString()}, {u"fjh"_s, fjh},
                    {u"occupied"_s, boatstate::occupied()}});
            if (freed != 1)
                throw DbError(QString(), u"boat %1 is not occupied"_s.arg(fjh));
        }
        db.exec(u"delete from zbjzfjb where czy= :czy"_s, mine);

        // The company name and remark come from the row selectOne returns; without one they stay
        // empty.
        if (const auto company = db.selectOne(u"select * from dycsb"_s)) {
            bill.companyName = dbText(company->value(u"gsmc"_s));
            bill.companyRemark = dbText(company->value(u"dz"_s));
        }
        tx.commit();
    } catch (const Refusal &r) {
        return refused(r.message);
    } catch (const DbError &e) {
        return refused(e.operatorText(rules.failureMessage));
    }
    CheckoutResult result;
    result.ok = true;
    result.bill = bill;
    return result;
}

QString changeText(const QString &received, const QString &deduction, const QString &total)
{
    if (received.trimmed().isEmpty())
        return {};
    const auto r = amountOf(received);
    const auto d = amountOf(deduction);
    const auto t = amountOf(total);
    if (!r || !d || !t)
        return {};
    // The change is received minus total plus the deduction, e.g. received 100, total 80 and
    // deduction 5 give "25.00"; any amount that fails to parse gives empty.
    return (*d + (*r - *t)).toString(2);
}

SettlementSlip plainSlipOf(const SettledBill &bill)
{
    SettlementSlip s;
    s.qgsmc = bill.companyName;
    s.qrbz = bill.companyRemark;
    s.qrfjh = bill.boatNumber;
    s.qrzt = bill.method.text;
    s.qsdje = bill.total.toString(2);
    if (!bill.lines.isEmpty()) {
        const Row &last = bill.lines.back();
        // Per-line fields come from the last line in xl, iid order; a combined bill shows the
        // shared reallsh.
        s.qzdlsh = bill.combined ? bill.reallsh : dbText(last.value(u"zdlsh"_s));
        s.qjzr = dbText(last.value(u"jzr"_s));
        s.qsgdh = dbText(last.value(u"sgdh"_s));
        // Only time-fee lines carry boarding and landing times: the last one that has them.
        s.qrsj = dbText(lastGiven(bill.lines, u"scsj"_s));
        const QDateTime landed = dbDateTime(lastGiven(bill.lines, u"jzsj"_s));
        s.qfwy = landed.isValid() ? landed.toString(u"yyyy-MM-dd HH:mm:ss"_s) : QString();
    }
    // The deduction lines show unless the box still holds its "0".
    if (bill.deductionText != u"0") {
        const bool voucher = bill.method.path == PaymentPath::Voucher;
        s.QRLabel22 = voucher ? u"其中赠卷金额"_s : u"优惠金额："_s;
        s.qyfje = bill.deductionText;
        s.QRLabel24 = u"优惠后总金额:"_s;
        // A voucher bill shows the full total and any other bill shows total minus deduction: a
        // total of 120 with 20 off shows "120.00" or "100.00".
        s.qzl = (voucher ? bill.total : bill.total - bill.deduction).toString(2);
    }
    return s;
}

// strleft and printTime pass straight through to renderPlainSettlementSlip, together with the
// settled lines.
PageModel renderSettledBillSlip(const SettledBill &bill, const QString &strleft, const QDateTime &printTime)
{
    return renderPlainSettlementSlip(plainSlipOf(bill), bill.lines, strleft, printTime);
}

} // namespace quorvel
