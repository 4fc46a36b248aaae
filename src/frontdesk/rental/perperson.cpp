/*
 * Sells a per-person ticket straight into a settled bill, with no open rental. checkPerPersonSale
 * validates and normalizes the typed fields, naming the widget to focus for each refusal.
 * issuePerPersonBill builds the printed ticket, then in one transaction reserves a bill number and
 * writes one settled line to ftxhmxb, one summary row to ftxhhzb and the number to zdlshb.
 * settledLines lists settled lines in a date range with their discounted total. A bill is deleted
 * only when every one of its lines carries the per-person item class.
 */
#include "frontdesk/rental/perperson.h"

#include <limits>

#include "core/clock.h"
#include "core/guarded.h"
#include "core/routines.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "core/vocabulary.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

std::optional<int> parsePersons(const QString &text)
{
    bool ok = false;
    // Unlike parseGuests, an empty text fails toInt and is refused. checkPerPersonSale puts "1" in
    // its place first.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > std::numeric_limits<qint16>::max()) // rs is a smallint
        return std::nullopt;
    return n;
}

} // namespace

QStringList perPersonBoatTypes(Tdbhouse &db)
{
    QStringList types;
    // Distinct boat types from x_csb, in no set order.
    for (const Row &r : db.select(u"select   distinct clx from x_csb "_s))
        types << dbText(r.value(0));
    return types;
}

QStringList perPersonBoats(Tdbhouse &db, const QString &boatType)
{
    QStringList boats;
    // Names are trimmed and ordered by boat number, then name.
    for (const Row &r :
        db.select(u"select fjmc from ftb where ftlx= :ftlx order by fjh,fjmc "_s, {{u"ftlx"_s, boatType}}))
        boats << dbText(r.value(0)).trimmed();
    return boats;
}

QStringList perPersonMethods()
{
    // No "签单": a credit bill needs a unit's code, and a per-person sale names none.
    return {u"现金结帐"_s, u"微信"_s, u"银联卡结帐"_s, u"支付宝"_s, u"其它"_s, QString()};
}

// Nothing is returned when either box is empty or exactly "0". For 3 persons at 12.5 the result is
// 12.5 times 3 as Money's plain text. A typed "0.0" passes the "0" test and yields a zero amount.
std::optional<QString> perPersonAmount(const QString &persons, const QString &unitPrice)
{
    const QString p = persons.trimmed();
    const QString u = unitPrice.trimmed();
    if (p.isEmpty() || u.isEmpty() || p == u"0" || u == u"0")
        return std::nullopt;
    const auto n = parsePersons(p);
    const auto price = Money::typedNonNegative(u);
    if (!n || !price)
        return std::nullopt;
    return price->times(*n).toPlainString();
}

Result<PerPersonSale> checkPerPersonSale(const PerPersonInput &input)
{
    // The first empty field found decides the refusal and the widget that gets focus.
    if (input.boatType.trimmed().isEmpty())
        return Outcome::refused(perpersontext::typeEmpty(), u"ComboBox1"_s);
    if (input.boatText.trimmed().isEmpty())
        return Outcome::refused(perpersontext::boatEmpty(), u"ComboBox2"_s);
    if (input.amount.trimmed().isEmpty())
        return Outcome::refused(perpersontext::amountEmpty(), u"Edit3"_s);
    if (input.method.trimmed().isEmpty())
        return Outcome::refused(perpersontext::methodEmpty(), u"ComboBox3"_s);

    PerPersonSale sale;
    sale.boatText = input.boatText.trimmed();
    // The boat text is split at its first blank: "12 Swan" gives number "12" and name "Swan". With
    // no blank, the number is empty and the whole text is the name.
    const qsizetype blank = sale.boatText.indexOf(u' ');
    sale.boatNumber = blank < 0 ? QString() : sale.boatText.left(blank).trimmed();
    sale.boatName = blank < 0 ? sale.boatText : sale.boatText.mid(blank + 1).trimmed();
    // An empty persons box reads as 1 and an empty price as 0. The typed amount is stored as it
    // stands, not recomputed from them.
    sale.personsText = input.persons.trimmed().isEmpty() ? u"1"_s : input.persons.trimmed();
    sale.unitPriceText = input.unitPrice.trimmed().isEmpty() ? u"0"_s : input.unitPrice.trimmed();
    sale.amountText = input.amount.trimmed();
    sale.method = input.method.trimmed();

    // Parsing comes after those defaults, so only typed text that is not a number reaches these
    // refusals.
    const auto persons = parsePersons(sale.personsText);
    if (!persons)
        return Outcome::refused(perpersontext::badPersons(), u"Edit1"_s);
    const auto unitPrice = Money::typedNonNegative(sale.unitPriceText);
    if (!unitPrice)
        return Outcome::refused(perpersontext::badUnitPrice(), u"Edit2"_s);
    const auto amount = Money::typedNonNegative(sale.amountText);
    if (!amount)
        return Outcome::refused(perpersontext::badAmount(), u"Edit3"_s);
    sale.persons = *persons;
    sale.unitPrice = *unitPrice;
    sale.amount = *amount;
    return {Outcome::done(), sale};
}

PerPersonTicket perPersonTicket(
    Tdbhouse &db, const PerPersonSale &sale, const Session &session, const TGlobal &settings, const QDateTime &now)
{
    PerPersonTicket t;
    // The company name comes from a dycsb row when there is one; otherwise it stays empty.
    if (const auto company = db.selectOne(u"select * from dycsb "_s))
        t.gsmc = dbText(company->value(u"gsmc"_s));
    t.boat = sale.boatText;
    t.startTime = now.toString(u"yyyy-MM-dd HH:mm"_s);
    // The price line is built from the amount text, while unitPrice holds the typed unit price.
    t.priceLine = u"    单价:"_s + sale.amountText + u"元"_s;
    t.persons = sale.personsText + u"人"_s;
    t.unitPrice = sale.unitPriceText;
    t.amount = sale.amountText + u"元"_s;
    t.helpTell = settings.strhelptell;
    t.office = settings.strcpdz;
    t.operatorName = session.CurrentOperatorName;
    return t;
}

Result<PerPersonBill> issuePerPersonBill(
    Tdbhouse &db, const Session &session, const TGlobal &settings, const PerPersonInput &input)
{
    const Result<PerPersonSale> checked = checkPerPersonSale(input);
    // A refusal keeps its message and focus widget.
    if (!checked.ok())
        return Outcome(checked);
    const PerPersonSale &sale = checked.value;
    // now is read once, so the ticket, both rows and the summary's settle time all share one
    // instant and one date.
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    return guarded(perpersontext::failed(), [&]() -> Result<PerPersonBill> {
        PerPersonBill bill;
        // The ticket is built before the transaction and is returned with the bill number reserved
        // inside it.
        bill.ticket = perPersonTicket(db, sale, session, settings, now);

        Transaction tx(db);
        bill.number = ReserveBillNumber(db, session.CurrentUserId, today);
        // The item name fills xmmc, xmmcbz and xl. xl is the mark deletePerPersonBill checks
        // before it deletes a bill.
        const QString item = perpersontext::itemName();
        const QVariant unitPrice = sale.unitPrice.toVariant();
        const QVariant amount = sale.amount.toVariant();
        // Settled lines number their rows from the open lines' identity, as checkout's copies do.
        db.exec(u"insert into ftxhmxb(iid,fjh,fjmc,zdlsh,reallsh,sgdh,rs,djsj,djrq,czy,xmmc,xmmcbz,pyjsm,sl,dw,"
                "yfhdj,zkdj,xsje,zkhje,zkd,fwy,dyf,dl,xl) values(:iid,:fjh,:fjmc,:zdlsh,:zdlsh,'',:rs,:djsj,:djrq,"
                ":czy,:xmmc,:xmmc,'',1,:dw,:yfhdj,:yfhdj,:xsje,:xsje,10,'',:dyf,:dl,:xmmc)"_s,
            {{u"iid"_s, db.allocateId(u"ftxhmxlsb"_s)}, {u"fjh"_s, sale.boatNumber}, {u"fjmc"_s, sale.boatName},
                {u"zdlsh"_s, bill.number}, {u"rs"_s, sale.persons}, {u"djsj"_s, now}, {u"djrq"_s, today},
                {u"czy"_s, session.CurrentOperatorName}, {u"xmmc"_s, item}, {u"dw"_s, u"个"_s}, {u"yfhdj"_s, unitPrice},
                {u"xsje"_s, amount}, {u"dyf"_s, yesno::no()}, {u"dl"_s, u"其它"_s}});
        // The whole amount counts as category "其它".
        db.exec(u"insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,"
                "qtje,lsxje,zjje,Sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf) values(:fjh,:fjmc,:zdlsh,'',:rs,:djsj,"
                ":djrq,:czy,:yfhdj,:xsje,10,:xsje,'','',0,0,:xsje,0,0,0,0,:jzfs,:djsj,:czy,:zdlsh,:nyf)"_s,
            {{u"fjh"_s, sale.boatNumber}, {u"fjmc"_s, sale.boatName}, {u"zdlsh"_s, bill.number},
                {u"rs"_s, sale.persons}, {u"djsj"_s, now}, {u"djrq"_s, today}, {u"czy"_s, session.CurrentOperatorName},
                {u"yfhdj"_s, unitPrice}, {u"xsje"_s, amount}, {u"jzfs"_s, sale.method},
                {u"nyf"_s, today.toString(u"yyyyMM"_s)}});
        // The bill number is recorded in zdlshb, as openRental does when it opens a rental.
        db.exec(u"insert into zdlshb(zdlsh) values(:zdlsh)"_s, {{u"zdlsh"_s, bill.number}});
        tx.commit();
        return {Outcome::done(perpersontext::issued()), bill};
    });
}

Result<SettledLineList> settledLines(Tdbhouse &db, const QString &from, const QString &to)
{
    const QDate first = QDate::fromString(from.trimmed(), u"yyyy-MM-dd"_s);
    // Both ends use the yyyy-MM-dd form, and a bad one focuses its own edit box.
    const QDate last = QDate::fromString(to.trimmed(), u"yyyy-MM-dd"_s);
    if (!first.isValid())
        return Outcome::refused(perpersontext::badDate(), u"Edit4"_s);
    if (!last.isValid())
        return Outcome::refused(perpersontext::badDate(), u"Edit5"_s);
    // The upper bound is the day after the last one, exclusive, so a range of one day covers that
    // whole day.
    const Params range {{u"rq0"_s, first}, {u"rq1"_s, last.addDays(1)}};
    SettledLineList list;
    list.rows = db.select(u"select * from ftxhmxb where djrq>= :rq0 and djrq< :rq1 order by iid"_s, range);
    // The total adds up zkhje, the amounts after discount, over the same range as the rows.
    list.total = Tdbhouse::moneySum(db.scalar(
        u"select %1 as expr1001 from ftxhmxb where djrq>= :rq0 and djrq< :rq1"_s.arg(db.moneySumSql(u"zkhje"_s)),
        range));
    return {Outcome::done(), list};
}

Outcome checkDeletePerPersonBill(const Session &session, const QString &billNumber)
{
    // Administrator rights come before the empty-bill test, so a non-administrator is refused even
    // with no bill selected.
    if (!session.isAdmin())
        return Outcome::refused(perpersontext::notAdmin());
    if (billNumber.isEmpty())
        return Outcome::silent();
    return Outcome::ask(perpersontext::deleteQuestion());
}

Outcome deletePerPersonBill(Tdbhouse &db, const Session &session, const QString &billNumber)
{
    // Administrator rights are checked again, since deletion can be called without the check.
    if (!session.isAdmin())
        return Outcome::refused(perpersontext::notAdmin());
    return guarded(perpersontext::failed(), [&]() -> Outcome {
        const Params bill {{u"t0"_s, billNumber}, {u"xl"_s, perpersontext::itemName()}};
        Transaction tx(db);
        // The first value counts all of the bill's lines; the second counts those whose xl is not
        // the per-person item. For example, three lines that include one snack give 3 and 1, and
        // the bill is refused.
        const auto counts = db.selectOne(u"select count(*), sum(case when xl= :xl then 0 else 1 end) from ftxhmxb "
                                         "where zdlsh= :t0"_s,
            bill);
        // A zero count means no line is left to delete, and the sum is read only after the count
        // is known to be nonzero.
        if (!counts || dbInt(counts->value(0)) == 0)
            return Outcome::silent(); // deleted meanwhile
        // A bill that went through checkout may have moved stock, commission and
        // card values: only reopening it undoes those.
        if (dbInt(counts->value(1)) != 0)
            return Outcome::refused(perpersontext::notPerPersonBill());
        // Lines and summary are deleted together in one transaction; the zdlshb entry is kept.
        db.exec(u"delete from ftxhmxb where zdlsh= :t0 "_s, {{u"t0"_s, billNumber}});
        db.exec(u"delete from ftxhhzb where zdlsh= :t0 "_s, {{u"t0"_s, billNumber}});
        tx.commit();
        return Outcome::done();
    });
}

} // namespace quorvel
