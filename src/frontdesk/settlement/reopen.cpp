#include "frontdesk/settlement/reopen.h"

#include "frontdesk/settlement/latermethods.h"

#include <algorithm>

#include "cards/cardloss.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/vocabulary.h"
#include "frontdesk/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// A refusal found inside the transaction: rolls it back and shows its message.
struct Refusal {
    QString message;
};

const QString kStoredValueCard = u"储值卡结帐"_s;
const QString kStoredValueCardAndCash = u"储值卡+现金"_s;
const QString kOtherCard = u"非储值卡结帐"_s;

// Every column of a line but its identity, which the open lines number themselves.
const QString kLineColumns = u"xh,Fjh,Fjmc,Zdlsh,Sgdh,Rs,Djsj,Djrq,Czy,Xmmc,Pyjsm,Sl,Yfhdj,Xsje,Zkd,Zkhje,Fwy,Dyf,Kwsm,"
                             "Khkh,Jzfs,Jzsj,dw,tdyy,xmmcbz,zkdj,dl,xl,jzr,reallsh,bz,xhsj,scsj,tcje"_s;
// The same list as copied back: the settlement's card, method, settler and later-payment
// remark cleared, the discount the settlement gave undone.
const QString kReopenedColumns = u"xh,Fjh,Fjmc,Zdlsh,Sgdh,Rs,Djsj,Djrq,Czy,Xmmc,Pyjsm,Sl,Yfhdj,Xsje,10,Xsje,Fwy,Dyf,"
                                 "Kwsm,'','',Jzsj,dw,tdyy,xmmcbz,zkdj,dl,xl,'',reallsh,"
                                 "case when bz like :arrearsremark or bz like :creditremark then null else bz end,"
                                 "xhsj,scsj,tcje"_s;

// The stock-kept items the bill sold, with what its lines sold of each (a return counts back).
const QString kSoldStockSql = u"select l.xmmc,sum(l.sl) as sl from ftxhmxb l join sfxmb s on s.xmmc=l.xmmc "
                              "where l.reallsh= :reallsh and s.sfcykc<>0 group by l.xmmc"_s;

Money moneyOf(const Row &row, const QString &column)
{
    return Money::fromVariant(row.value(column));
}

Money linesTotal(const Rows &lines)
{
    Money total;
    for (const Row &line : lines)
        total += moneyOf(line, u"zkhje"_s);
    return total;
}

// What a bill shows as charged: its lines' amounts less the header's deduction.
Money chargedBy(const Rows &lines, const Row &header)
{
    return linesTotal(lines) - moneyOf(header, u"sgsryhje"_s);
}

// The value a boat gets back: from its time-fee line when it has one that carries it, else the fallback.
QVariant fromTimeFee(const Row *timeFee, const QString &column, const QVariant &fallback)
{
    if (timeFee) {
        const QVariant v = timeFee->value(column);
        if (!v.isNull() && !dbText(v).trimmed().isEmpty())
            return v;
    }
    return fallback;
}

void occupyBoats(Tdbhouse &db, const QString &reallsh, const Rows &lines, const Row &header)
{
    QStringList boats;
    for (const Row &line : lines) {
        const QString fjh = dbText(line.value(u"fjh"_s));
        if (!boats.contains(fjh))
            boats << fjh;
    }
    // In boat-number order, so two reopenings cannot deadlock on the boats.
    std::sort(boats.begin(), boats.end());
    const Row &first = lines.front();
    for (const QString &fjh : boats) {
        const Row *timeFee = nullptr;
        for (const Row &line : lines) {
            if (dbText(line.value(u"fjh"_s)) == fjh && dbText(line.value(u"xl"_s)).trimmed() == itemclass::timeFee()) {
                timeFee = &line;
                break;
            }
        }
        const QString scsj = dbText(fromTimeFee(timeFee, u"scsj"_s, header.value(u"scsj"_s)));
        const QDateTime landed = dbDateTime(fromTimeFee(timeFee, u"jzsj"_s, header.value(u"jzsj"_s)));
        const QDateTime opened = dbDateTime(fromTimeFee(timeFee, u"djsj"_s, first.value(u"djsj"_s)));
        // Only a boat still free is taken: one opened or reserved meanwhile keeps its rental.
        const int taken = db.exec(u"update ftb set zdlsh= :zdlsh,sgdh= :sgdh,fwy= :fwy,xhrs=0,fjzt= :occupied,"
                                  "djsj= :djsj,scsj= :scsj,jzsj= :jzsj where fjh= :fjh and fjzt= :free"_s,
            {{u"zdlsh"_s, reallsh}, {u"sgdh"_s, dbText(first.value(u"sgdh"_s))},
                {u"fwy"_s, dbText(first.value(u"fwy"_s))}, {u"occupied"_s, boatstate::occupied()}, {u"djsj"_s, opened},
                {u"scsj"_s, scsj}, {u"jzsj"_s, landed}, {u"fjh"_s, fjh}, {u"free"_s, boatstate::free()}});
        if (taken != 1)
            throw Refusal {reopentext::boatBusy(fjh)};
    }
}

void returnStock(Tdbhouse &db, const Params &bill)
{
    // Stock rows are shared by every counter: locked in item order first, as checkout does.
    if (db.isPostgres())
        db.select(u"select xmmc from cpkcb where xmmc in (select l.xmmc from ftxhmxb l join sfxmb s on "
                  "s.xmmc=l.xmmc where l.reallsh= :reallsh and s.sfcykc<>0) order by xmmc collate \"C\""_s
                + db.forUpdate(),
            bill);
    db.exec(u"update cpkcb set kcsl=kcsl+d.sl from ("_s + kSoldStockSql + u") d where cpkcb.xmmc=d.xmmc"_s, bill);
}

// Gives the card back what the bill's payment took: the voucher's charge for a stored-value
// card, the points the bill earned for any card. The voucher and points rows go with the bill.
void reverseCard(Tdbhouse &db, const Params &bill, const Rows &lines, const Row &header)
{
    const QString method = dbText(header.value(u"jzfs"_s)).trimmed();
    const bool storedValue = method == kStoredValueCard || method == kStoredValueCardAndCash;
    if (!storedValue && method != kOtherCard)
        return;
    QString card = dbText(header.value(u"khkh"_s)).trimmed();
    Money refund;
    if (const auto voucher = db.selectOne(u"select khkh,yhhje from xhpzhhz where xhpzh= :reallsh"_s, bill)) {
        const QString charged = dbText(voucher->value(u"khkh"_s)).trimmed();
        if (!charged.isEmpty())
            card = charged;
        if (storedValue)
            refund = moneyOf(*voucher, u"yhhje"_s);
    } else if (storedValue) {
        // An initialisation deletes vouchers and bills by different dates, so a bill may have lost
        // its voucher: the card gets back what the bill shows it charged, and the cash part too
        // when cash made up for a short balance.
        refund = method == kStoredValueCardAndCash ? linesTotal(lines) : chargedBy(lines, header);
    }
    const Money points
        = Money::fromVariant(db.scalar(u"select coalesce(sum(bcjf),0) from xfjfhzb where reallsh= :reallsh"_s, bill));
    if (card.isEmpty())
        throw Refusal {reopentext::cardMissing()};
    // The card as it was when the bill was settled, followed through its replacements since.
    const CardTrace holder = traceCard(db, card, dbDateTime(header.value(u"jzsj"_s)), EventTime::Exact);
    if (!holder.held())
        throw Refusal {reopentext::cardMissing()};
    const int cards = db.exec(u"update fkb set ye=coalesce(ye,0)+ :ye,kdhzjf=coalesce(kdhzjf,0)- :jf "
                              "where khkh= :khkh"_s,
        {{u"ye"_s, QVariant::fromValue(refund)}, {u"jf"_s, QVariant::fromValue(points)}, {u"khkh"_s, holder.number}});
    if (cards != 1)
        throw Refusal {reopentext::cardMissing()};
    db.exec(u"delete from xhpzhhz where xhpzh= :reallsh"_s, bill);
    db.exec(u"delete from xfjfhzb where reallsh= :reallsh"_s, bill);
}

} // namespace

GridDef reopenGridDef()
{
    GridDef g;
    g.columns = {
        {.name = u"xh"_s, .caption = u"序号"_s, .kind = CellKind::Number, .width = 50},
        {.name = u"xmmc"_s, .caption = u"消费项目名称"_s, .width = 140},
        {.name = u"sl"_s, .caption = u"数量"_s, .kind = CellKind::Quantity, .width = 60},
        {.name = u"yfhdj"_s, .caption = u"销售价"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"xsje"_s, .caption = u"消费金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"zkd"_s, .caption = u"打几折"_s, .kind = CellKind::Quantity, .width = 60},
        {.name = u"zkhje"_s, .caption = u"打折后金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"jzsj"_s, .caption = u"记帐时间"_s, .kind = CellKind::DateTime, .width = 140},
        {.name = u"fjh"_s, .caption = u"餐台编号"_s, .hidden = true},
        {.name = u"fjmc"_s, .caption = u"餐台名称"_s, .hidden = true},
    };
    return g;
}

ReopenPanel reopenPanel(const FoundBill &bill)
{
    ReopenPanel p;
    p.balance = bill.cardBalance.toPlainString();
    p.deduction = bill.deduction.toPlainString();
    const QString method = bill.method.trimmed();
    if (method == kStoredValueCardAndCash) {
        p.extraCaption = u"卡余额不足补收金额"_s;
        p.extra = p.deduction;
        p.deduction = u"0"_s;
    } else if (method == u"现金+赠卷") {
        p.extraCaption = u"赠卷金额不足补收金额"_s;
    } else if (method == u"签单") {
        p.cardCaption = u"单位编号"_s;
        p.balanceShown = false;
        p.balance = u"0"_s;
    }
    return p;
}

Result<FoundBill> findSettledBill(Tdbhouse &db, const QString &number, const QDate &from, const QDate &to)
{
    if (number.isEmpty())
        return Outcome::refused(reopentext::numberEmpty(), u"Edit1"_s);
    return guarded(rentaltext::dataFailed(), [&]() -> Result<FoundBill> {
        Params p {{u"reallsh"_s, number}};
        QString filter;
        if (from.isValid()) {
            filter += u" and djrq>= :djrq0"_s;
            p.insert(u"djrq0"_s, QDateTime(from, QTime(0, 0)));
        }
        if (to.isValid()) {
            filter += u" and djrq<= :djrq1"_s;
            p.insert(u"djrq1"_s, QDateTime(to, QTime(0, 0)));
        }
        FoundBill bill;
        bill.lines = db.select(u"select * from ftxhmxb where reallsh= :reallsh "_s + filter + u" order by iid"_s, p);
        if (bill.lines.isEmpty())
            return Outcome::refused(reopentext::notFound());
        bill.reallsh = dbText(bill.lines.front().value(u"reallsh"_s));
        bill.boatNumber = dbText(bill.lines.front().value(u"fjh"_s));
        bill.charged = linesTotal(bill.lines);
        if (const auto header
            = db.selectOne(u"select * from ftxhhzb where reallsh= :reallsh"_s, {{u"reallsh"_s, bill.reallsh}})) {
            bill.method = dbText(header->value(u"jzfs"_s));
            bill.cardNumber = dbText(header->value(u"khkh"_s));
            bill.deduction = moneyOf(*header, u"sgsryhje"_s);
            bill.voucher = moneyOf(*header, u"zjje"_s);
            bill.invoice = moneyOf(*header, u"fpje"_s);
            bill.charged = chargedBy(bill.lines, *header);
        }
        if (!bill.cardNumber.isEmpty())
            bill.cardBalance = Money::fromVariant(
                db.scalar(u"select ye from fkb where khkh= :khkh"_s, {{u"khkh"_s, bill.cardNumber}}));
        return {Outcome::done(), bill};
    });
}

Outcome reopenBill(Tdbhouse &db, const Session &, const QString &reallsh)
{
    const Params bill {{u"reallsh"_s, reallsh}};
    try {
        Transaction tx(db);
        // Read again under the lock: another PC may have reopened the bill since it was shown.
        const auto header = db.selectOne(u"select * from ftxhhzb where reallsh= :reallsh"_s + db.forUpdate(), bill);
        if (!header)
            throw Refusal {reopentext::alreadyReopened()};
        const Rows lines = db.select(u"select * from ftxhmxb where reallsh= :reallsh order by iid"_s, bill);
        if (lines.isEmpty())
            throw Refusal {reopentext::alreadyReopened()};

        occupyBoats(db, reallsh, lines, *header);
        Params copy = bill;
        copy.insert(u"arrearsremark"_s, arrearsMethod() + u" --> %"_s);
        copy.insert(u"creditremark"_s, creditMethod() + u" --> %"_s);
        const int copied = db.exec(u"insert into ftxhmxlsb("_s + kLineColumns + u") select "_s + kReopenedColumns
                + u" from ftxhmxb where reallsh= :reallsh order by iid"_s,
            copy);
        if (copied != lines.size())
            throw DbError(QString(), u"not every line was reopened"_s);
        db.exec(u"delete from ygtcb where zdlsh= :reallsh"_s, bill);
        // The card before the stock, as checkout takes them: stock rows are locked last.
        reverseCard(db, bill, lines, *header);
        returnStock(db, bill);
        db.exec(u"delete from ftxhmxb where reallsh= :reallsh"_s, bill);
        db.exec(u"delete from ftxhhzb where reallsh= :reallsh"_s, bill);
        tx.commit();
    } catch (const Refusal &r) {
        return Outcome::refused(r.message);
    } catch (const DbError &e) {
        return Outcome::refused(e.operatorText(reopentext::failed()));
    }
    return Outcome::done(reopentext::done());
}

} // namespace quorvel
