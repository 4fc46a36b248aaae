#include "frontdesk/settlement/checkout.h"

#include <optional>

#include <QHash>
#include <QSet>

#include "core/clock.h"
#include "core/routines.h"
#include "core/session.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/settlement/cardpayment.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

using Refusal = SettlementRefused;

Result<SettledBill> refused(const QString &message)
{
    return Outcome::refused(message);
}

QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

// Commission of every settled line whose item carries one, under the bill's number the
// stamping gave every line. A line whose item was deleted meanwhile books none.
const QString kBookCommissionSql = u"insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                                   "select l.fwy,l.xmmcbz,l.sl,s.ygtc,round(l.sl*s.ygtc,4),l.djrq,l.reallsh,l.yfhdj "
                                   "from ftjzmxlsb l join sfxmb s on s.xmmc=l.xmmc "
                                   "where l.czy= :czy and s.ygtc>0 order by l.xl,l.iid"_s;

// The stock-kept items of the settled lines, each once.
const QString kSoldStockItemsSql = u"select l.xmmc from ftjzmxlsb l join sfxmb s on s.xmmc=l.xmmc "
                                   "where l.czy= :czy and s.sfcykc<>0"_s;

// Stock out of cpkcb, one row per item with what its lines sold (a return adds).
const QString kTakeStockSql = u"update cpkcb set kcsl=kcsl-d.sl from (select l.xmmc,sum(l.sl) as sl "
                              "from ftjzmxlsb l join sfxmb s on s.xmmc=l.xmmc where l.czy= :czy and s.sfcykc<>0 "
                              "group by l.xmmc) d where cpkcb.xmmc=d.xmmc"_s;

// Stock rows are shared by every counter: they are written last, just before the commit, and
// locked in item order first (PostgreSQL) so that two settlements cannot deadlock on them. The
// order is the characters' codes, whatever the server's collation: stock documents and their
// corrections update the rows in that order too.
void bookStock(Tdbhouse &db, const Params &mine)
{
    if (db.isPostgres())
        db.select(u"select xmmc from cpkcb where xmmc in ("_s + kSoldStockItemsSql + u") order by xmmc collate \"C\""_s
                + db.forUpdate(),
            mine);
    db.exec(kTakeStockSql, mine);
}

QString reserveNewBillNumber(Tdbhouse &db, const Session &session, const QDate &today)
{
    const QString number = ReserveBillNumber(db, session.CurrentUserId, today);
    db.exec(u"insert into zdlshb(zdlsh) values(:zdlsh)"_s, {{u"zdlsh"_s, number}});
    return number;
}

// A reopened combined bill leaves its number on each of its boats; settled a boat at a time,
// only one of them may file under it. One statement, so that a PC settling a sibling boat
// meanwhile is seen either still occupied or as the bill it filed, never as neither.
bool numberSharedOrUsed(Tdbhouse &db, const QString &number, const QString &boat)
{
    return dbInt(db.scalar(u"select (select count(*) from ftxhhzb where reallsh= :n)"
                           "+(select count(*) from ftb where zdlsh= :n and fjzt= :occupied and fjh<> :fjh)"_s,
               {{u"n"_s, number}, {u"occupied"_s, boatstate::occupied()}, {u"fjh"_s, boat}}))
        > 0;
}

// The value of a column on the last line, or on the last line before it that has one.
QVariant lastGiven(const Rows &lines, const QString &column)
{
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QVariant v = it->value(column);
        if (!v.isNull() && !dbText(v).trimmed().isEmpty())
            return v;
    }
    return {};
}

} // namespace

Money sumOfLines(const Rows &lines, const QString &column, const QString &category)
{
    Money sum;
    for (const Row &line : lines) {
        if (category.isNull() || dbText(line.value(u"dl"_s)) == category)
            sum += Money::fromVariant(line.value(column));
    }
    return sum;
}

SlipHeading slipHeading(Tdbhouse &db)
{
    SlipHeading h;
    if (const auto company = db.selectOne(u"select * from dycsb"_s)) {
        h.name = dbText(company->value(u"gsmc"_s));
        h.remark = dbText(company->value(u"dz"_s));
    }
    return h;
}

Result<TypedAmounts> typedAmounts(
    const QString &deduction, bool invoiceWanted, const QString &invoiceAmount, const QString &failure)
{
    TypedAmounts t;
    const auto typed = Money::fromTyped(deduction);
    if (!typed)
        return Outcome::refused(failure);
    t.deduction = *typed;
    t.deductionText = deduction.trimmed().isEmpty() ? u"0"_s : deduction.trimmed();
    if (t.deduction.isNegative())
        return Outcome::refused(checkouttext::deductionOutOfRange());
    if (invoiceWanted) {
        const auto invoice = invoiceAmount.trimmed().isEmpty() ? std::nullopt : Money::fromTyped(invoiceAmount);
        if (!invoice || invoice->isNegative())
            return Outcome::refused(failure);
        t.invoice = *invoice;
    }
    return {Outcome::done(), t};
}

Result<SettledBill> settleCheckout(
    Tdbhouse &db, const Session &session, const CheckoutInput &input, const TGlobal *settings)
{
    const auto method = paymentMethod(input.methodIndex);
    if (!method || method->path == PaymentPath::None)
        return refused(checkouttext::chooseMethod());

    SettlementRules rules;
    switch (method->path) {
    case PaymentPath::Card:
        if (!settings)
            return refused(checkouttext::failed());
        return settleByCard(db, session, *settings, *method, input);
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
        rules.amounts = [](Tdbhouse &, const Money &total, const Money &deduction) {
            return HeaderAmounts {10, total - deduction, Money(), deduction};
        };
        break;
    }
    return settleWithRules(db, session, *method, input, rules);
}

Result<SettledBill> settleWithRules(Tdbhouse &db, const Session &session, const PaymentMethod &method,
    const CheckoutInput &input, const SettlementRules &rules)
{
    // A method without the deduction box settles with its "0".
    const Result<TypedAmounts> typed = typedAmounts(method.showsDeduction ? input.deduction : u"0"_s,
        input.invoiceWanted, input.invoiceAmount, rules.failureMessage);
    if (!typed.ok())
        return Outcome(typed);
    SettledBill bill;
    bill.method = method;
    bill.deduction = typed.value.deduction;
    bill.deductionText = typed.value.deductionText;
    bill.invoice = typed.value.invoice;

    const QString czy = session.CurrentUserCode;
    const Params mine {{u"czy"_s, czy}};
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    try {
        const SlipHeading heading = slipHeading(db);
        bill.companyName = heading.name;
        bill.companyRemark = heading.remark;
        Transaction tx(db);
        // The boats are locked before anything else (and before a number is reserved),
        // in boat-number order, so two settlements cannot deadlock.
        QStringList locked;
        QHash<QString, QString> openingNumbers;
        QHash<QString, QString> boardingTimes;
        for (const Row &r :
            db.select(u"select fjh,zdlsh,scsj from ftb where fjh in (select fjh from zbjzfjb where czy= :czy) "
                      "order by fjh"_s
                    + db.forUpdate(),
                mine)) {
            locked << dbText(r.value(0));
            openingNumbers.insert(locked.back(), dbText(r.value(1)));
            boardingTimes.insert(locked.back(), dbText(r.value(2)));
        }
        QStringList boats;
        QStringList names;
        for (const Row &r : db.select(u"select fjh,fjmc from zbjzfjb where czy= :czy  order by iid"_s, mine)) {
            boats << dbText(r.value(0));
            names << dbText(r.value(1));
        }
        if (boats.isEmpty())
            throw Refusal {checkouttext::nothingToSettle()};
        QStringList sortedBoats = boats;
        sortedBoats.sort();
        locked.sort(); // the database's order of boat numbers need not be ours
        if (sortedBoats != locked) // the staging changed while we waited for the locks
            throw DbError(QString(), u"staged boats changed"_s);
        bill.boatNumber = boats.front();
        bill.boatName = names.front();

        bill.combined = boats.size() >= 2;
        Params stamp {
            {u"t0"_s, today}, {u"jzr"_s, session.CurrentOperatorName}, {u"jzfs"_s, method.text}, {u"czy"_s, czy}};
        QString card;
        if (!rules.cardNumber.isEmpty()) {
            card = u",khkh= :khkh"_s;
            stamp.insert(u"khkh"_s, rules.cardNumber);
        }
        // One number files the whole bill: a new one for several boats, else the boat's opening
        // number, also for lines that came over from another opening.
        if (bill.combined) {
            bill.reallsh = reserveNewBillNumber(db, session, today);
        } else {
            bill.reallsh = openingNumbers.value(bill.boatNumber);
            if (bill.reallsh.isEmpty())
                throw DbError(QString(), u"boat %1 has no opening number"_s.arg(bill.boatNumber));
            if (numberSharedOrUsed(db, bill.reallsh, bill.boatNumber))
                bill.reallsh = reserveNewBillNumber(db, session, today);
        }
        stamp.insert(u"reallsh"_s, bill.reallsh);
        db.exec(u"update ftjzmxlsb set djrq= :t0,jzr= :jzr,jzfs= :jzfs,reallsh= :reallsh%1,zkd=10  "
                "where czy= :czy"_s.arg(card),
            stamp);
        if (rules.afterStamping)
            rules.afterStamping(db);

        // Totals come from the lines as read, exactly as a sum in the database would give them.
        bill.lines = db.select(u"select * from ftjzmxlsb where czy= :czy order by xl,iid"_s, mine);
        bill.total = sumOfLines(bill.lines, u"xsje"_s);
        if (bill.lines.isEmpty())
            throw Refusal {checkouttext::nothingToSettle()};
        if (bill.deduction > Money() && bill.deduction > bill.total)
            throw Refusal {checkouttext::deductionOutOfRange()};
        const Row &first = bill.lines.front();

        db.exec(u"insert into ftxhmxb select * from ftjzmxlsb where czy= :czy  order by iid"_s, mine);

        const HeaderAmounts amounts = rules.amounts(db, bill.total, bill.deduction);
        const auto v = [&](const char *column) { return first.value(QLatin1String(column)); };
        // A bill without a time fee still keeps when its boat was boarded, so that it can be
        // reopened and timed again.
        QString boardingTime = dbText(v("scsj")).trimmed();
        if (boardingTime.isEmpty())
            boardingTime = boardingTimes.value(bill.boatNumber);
        Params header = headerParams(first, bill.lines,
            {.boatNumber = bill.boatNumber,
                .boatName = bill.boatName,
                .total = bill.total,
                .amounts = amounts,
                .card = dbText(v("khkh")),
                .invoice = bill.invoice,
                .method = method.text,
                .at = now,
                .cashier = dbText(v("jzr")),
                .sumColumn = rules.categorySumColumn});
        header.insert(u"lsxje"_s, 0);
        header.insert(u"reallsh"_s, bill.reallsh);
        header.insert(u"scsj"_s, boardingTime);
        db.exec(u"insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,"
                "qtje,lsxje,zjje,Sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf,scsj) values(:fjh,:fjmc,:zdlsh,:sgdh,:rs,"
                ":djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,:cbje,:qtje,:lsxje,:zjje,:sgsryhje,:fpje,"
                ":jzfs,:jzsj,:jzr,:reallsh,:nyf,:scsj)"_s,
            header);
        if (rules.beforeCleanup)
            rules.beforeCleanup(db, bill);

        // Exactly the open lines that were staged: a line entered meanwhile stays open.
        db.exec(u"delete from ftxhmxlsb where iid in (select iid from ftjzmxlsb where czy= :czy)"_s, mine);
        Params freeing = mine;
        freeing.insert(u"fjzt"_s, boatstate::free());
        freeing.insert(u"yj"_s, 0);
        freeing.insert(u"scsj"_s, QString());
        freeing.insert(u"occupied"_s, boatstate::occupied());
        const int freed = db.exec(u"update ftb set fjzt= :fjzt,yj= :yj,scsj= :scsj,jzsj= null "
                                  "where fjh in (select fjh from zbjzfjb where czy= :czy) and fjzt= :occupied"_s,
            freeing);
        if (freed != boats.size())
            throw DbError(QString(), u"a staged boat is not occupied"_s);
        db.exec(u"delete from zbjzfjb where czy= :czy"_s, mine);
        db.exec(kBookCommissionSql, mine);
        bookStock(db, mine);
        db.exec(u"delete from ftjzmxlsb where czy= :czy"_s, mine);
        tx.commit();
    } catch (const Refusal &r) {
        return refused(r.message);
    } catch (const DbError &e) {
        return refused(e.operatorText(rules.failureMessage));
    }
    return {Outcome::done(), bill};
}

Params headerParams(const Row &first, const Rows &lines, const HeaderValues &h)
{
    const auto v = [&](const char *column) { return first.value(QLatin1String(column)); };
    const auto category = [&](const QString &dl) { return money(sumOfLines(lines, h.sumColumn, dl)); };
    return {{u"fjh"_s, h.boatNumber}, {u"fjmc"_s, h.boatName}, {u"zdlsh"_s, dbText(v("zdlsh"))},
        {u"sgdh"_s, dbText(v("sgdh"))}, {u"rs"_s, int(dbInt(v("rs")))}, {u"djsj"_s, dbDateTime(v("djsj"))},
        {u"djrq"_s, dbDateTime(v("djrq"))}, {u"czy"_s, dbText(v("czy"))},
        {u"yfhdj"_s, money(Money::fromVariant(v("yfhdj")))}, {u"xsje"_s, money(h.total)}, {u"zkd"_s, h.amounts.zkd},
        {u"zkhje"_s, money(h.amounts.zkhje)}, {u"fwy"_s, dbText(v("fwy"))}, {u"khkh"_s, h.card},
        {u"btje"_s, category(u"吧台"_s)}, {u"cbje"_s, category(u"厨部"_s)}, {u"qtje"_s, category(u"其它"_s)},
        {u"zjje"_s, money(h.amounts.zjje)}, {u"sgsryhje"_s, money(h.amounts.sgsryhje)}, {u"fpje"_s, money(h.invoice)},
        {u"jzfs"_s, h.method}, {u"jzsj"_s, h.at}, {u"jzr"_s, h.cashier}, {u"nyf"_s, h.at.date().toString(u"yyyyMM"_s)}};
}

QString changeText(const QString &received, const QString &deduction, const QString &total)
{
    if (received.trimmed().isEmpty())
        return {};
    const auto r = Money::fromTyped(received);
    const auto d = Money::fromTyped(deduction);
    bool ok = false; // the total is the program's own figure, not typed
    const Money t = Money::parse(total, &ok);
    if (!r || !d || !ok)
        return {};
    return (*d + (*r - t)).toString(2);
}

void bookBillPoints(Tdbhouse &db, const QString &reallsh, const QString &card, double points, const QDate &day,
    const QString &operatorName)
{
    if (points <= 0)
        return;
    db.exec(u"insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values(:reallsh,:khkh,:bcjf,:rq,:czy)"_s,
        {{u"reallsh"_s, reallsh}, {u"khkh"_s, card}, {u"bcjf"_s, points}, {u"rq"_s, day}, {u"czy"_s, operatorName}});
    // A card whose points were never set starts from 0.
    db.exec(u"update fkb set kdhzjf=round(coalesce(kdhzjf,0)+ :tt,4) where khkh= :khkh"_s,
        {{u"tt"_s, points}, {u"khkh"_s, card}});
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
        s.qzdlsh = bill.reallsh;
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
        s.qzl = (voucher ? bill.total : bill.total - bill.deduction).toString(2);
    }
    return s;
}

PageModel renderSettledBillSlip(const SettledBill &bill, const QString &strleft, const QDateTime &printTime)
{
    if (bill.method.path == PaymentPath::Card)
        return renderCardSettlementSlip(cardSlipOf(bill), bill.lines, strleft, printTime);
    return renderPlainSettlementSlip(plainSlipOf(bill), bill.lines, strleft, printTime);
}

} // namespace quorvel
