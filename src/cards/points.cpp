/*
 * Serves the points-exchange window and its lists. lookUpPointsCard finds a card, with its
 * password when the type asks for one, and returns a PointsCard. checkExchange checks the typed
 * points and yields the confirmation question. exchangePoints repeats that check, then debits the
 * card and logs a jfdhmxb row in one transaction. reverseExchange marks a logged row reversed and
 * credits its points back to the card traceCard finds. exchangeList and earnedPoints build their
 * rows and their total from one where clause and one parameter set.
 */
#include "cards/points.h"

#include "cards/cardloss.h"
#include "cards/cardmodel.h"
#include "core/cardcipher.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dbvalue.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/vocabulary.h"

namespace quorvel {

namespace {
// Box names are passed with the refusals that concern those boxes.
const QString kPasswordBox = QStringLiteral("Edit2");
const QString kPointsBox = QStringLiteral("Edit7");
const QString kRemarkBox = QStringLiteral("Edit8");

QString text(const Row &row, const char *column)
{
    return dbText(row.value(QString::fromLatin1(column)));
}

// Date ranges take the whole of their last day, whatever time a row carries.
Params dateRange(const QDate &from, const QDate &to)
{
    // The upper bound is the day after to and is compared with <, so from equal to to still covers
    // that whole day.
    return {{QStringLiteral("rq0"), dbDateText(from)}, {QStringLiteral("rq1"), dbDateText(to.addDays(1))}};
}
} // namespace

Result<PointsCard> lookUpPointsCard(
    Tdbhouse &db, const CardCipher &cipher, const QString &number, const QString &password)
{
    const QString khkh = cardNumber(number);
    const Params byCard {{QStringLiteral("khkh"), khkh}};
    const auto card = db.selectOne(QStringLiteral("select khkh, khmc, tell, addr, kdhzjf, klx, mm, bkrq from fkb "
                                                  "where khkh = :khkh"),
        byCard);
    if (!card)
        return Outcome::refused(pointstext::notFound());
    // Unknown means the card's type row is missing; Needed means the locked password must match
    // the stored mm.
    const PasswordNeed need = passwordNeed(db, text(*card, "klx"));
    if (need == PasswordNeed::Unknown)
        return Outcome::refused(cardtext::typeMissing());
    if (need == PasswordNeed::Needed) {
        if (password.isEmpty())
            return Outcome::refused(pointstext::enterPassword(), kPasswordBox);
        // A wrong password gets the same message as a missing card.
        if (cipher.lock(password) != text(*card, "mm"))
            return Outcome::refused(pointstext::notFound());
    }
    return {Outcome::done(),
        PointsCard {text(*card, "khkh"), text(*card, "khmc"), text(*card, "tell"), text(*card, "addr"),
            Money::fromVariant(card->value(QStringLiteral("kdhzjf"))),
            dbDateTime(card->value(QStringLiteral("bkrq")))}};
}

Outcome checkExchange(const PointsCard *card, const QString &points)
{
    if (!card)
        return Outcome::refused(pointstext::availableEmpty());
    // The card checks come before the typed points are read, so an empty box on a zero-point card
    // reports the zero first.
    if (card->kdhzjf.isZero())
        return Outcome::refused(pointstext::availableZero());
    if (card->khkh.isEmpty())
        return Outcome::refused(pointstext::cardEmpty(), kPointsBox);
    const QString typed = points.trimmed();
    if (typed.isEmpty())
        return Outcome::refused(pointstext::pointsEmpty(), kPointsBox);
    const auto p = Money::typedNonNegative(typed, 4);
    if (!p)
        return Outcome::refused(pointstext::badPoints(), kPointsBox);
    if (p->isZero())
        return Outcome::refused(pointstext::pointsZero(), kPointsBox);
    // Compared with the points read at look-up; exchangePoints compares again with the row it
    // re-reads.
    if (*p > card->kdhzjf)
        return Outcome::refused(pointstext::tooMany(), kPointsBox);
    return Outcome::ask(pointstext::askExchange(typed));
}

Result<Money> exchangePoints(
    Tdbhouse &db, const Session &session, const PointsCard &card, const QString &points, const QString &remark)
{
    const Outcome check = checkExchange(&card, points);
    if (!check.ok())
        return check;
    QString sm = remark;
    // Any non-empty message refuses the exchange and points to the remark box.
    if (const QString tooLong = fitText(sm, QStringLiteral("jfdhmxb"), QStringLiteral("sm"), QStringLiteral("备注"));
        !tooLong.isEmpty())
        return Outcome::refused(tooLong, kRemarkBox);
    // The text has already passed checkExchange, so it parses as a non-negative amount.
    const Money p = Money::fromString(points.trimmed());
    return guarded(pointstext::exchangeFailed(), [&]() -> Result<Money> {
        Transaction tx(db);
        const Params byCard {{QStringLiteral("khkh"), card.khkh}};
        const auto row
            = db.selectOne(QStringLiteral("select kdhzjf, bkrq from fkb where khkh = :khkh") + db.forUpdate(), byCard);
        // Refunded or replaced and the number issued again since the look-up: another holder's card.
        if (!row || dbDateTime(row->value(1)) != card.bkrq)
            return Outcome::refused(pointstext::cardGone());
        if (isCardLost(db, card.khkh))
            return Outcome::refused(pointstext::cardLost());
        const Money available = Money::fromVariant(row->value(0));
        // Never below zero: a second exchange of the same points changes no row. On SQLite the
        // points are binary fractions that may fall short of the shown figure by a trace.
        if (p > available
            || db.exec(QStringLiteral("update fkb set kdhzjf = round(kdhzjf - :p, 4) "
                                      "where khkh = :khkh and kdhzjf >= :p - 0.00005"),
                   {{QStringLiteral("p"), p.toVariant()}, {QStringLiteral("khkh"), card.khkh}})
                != 1)
            return Outcome::refused(pointstext::tooMany(), kPointsBox);
        // left comes from the value read in this transaction. For example, 10 available minus 3.5
        // stores 6.5 as yjf.
        const Money left = available - p;
        // The row is logged with the normal state, which reverseExchange and exchangeList select
        // on.
        db.exec(QStringLiteral("insert into jfdhmxb(khkh, khmc, addr, tell, bcdhjf, yjf, rq, czy, bz, sm) "
                               "values(:khkh, :khmc, :addr, :tell, :bcdhjf, :yjf, :rq, :czy, :bz, :sm)"),
            {{QStringLiteral("khkh"), card.khkh}, {QStringLiteral("khmc"), card.khmc},
                {QStringLiteral("addr"), card.addr}, {QStringLiteral("tell"), card.tell},
                {QStringLiteral("bcdhjf"), p.toVariant()}, {QStringLiteral("yjf"), left.toVariant()},
                {QStringLiteral("rq"), dbDateText(Clock::today())},
                {QStringLiteral("czy"), session.CurrentOperatorName}, {QStringLiteral("bz"), exchangestate::normal()},
                {QStringLiteral("sm"), sm}});
        tx.commit();
        return {Outcome::done(pointstext::exchanged(p, left)), left};
    });
}

Outcome reverseExchange(Tdbhouse &db, qint64 iid)
{
    return guarded(pointstext::reverseFailed(), [&]() -> Outcome {
        Transaction tx(db);
        const auto row = db.selectOne(
            QStringLiteral("select khkh, bcdhjf, rq from jfdhmxb where iid = :iid"), {{QStringLiteral("iid"), iid}});
        if (!row)
            return Outcome::refused(pointstext::reverseFailed());
        // Only the first reversal of a row changes it.
        if (db.exec(QStringLiteral("update jfdhmxb set bz = :to where iid = :iid and bz = :from"),
                {{QStringLiteral("to"), exchangestate::reversed()}, {QStringLiteral("iid"), iid},
                    {QStringLiteral("from"), exchangestate::normal()}})
            != 1)
            return Outcome::refused(pointstext::alreadyReversed());
        // The card that made the exchange, followed through its replacements; a number
        // refunded or issued again since belongs to someone else.
        const CardTrace holder
            = traceCard(db, text(*row, "khkh"), dbDateTime(row->value(QStringLiteral("rq"))), EventTime::Day);
        if (!holder.held())
            return Outcome::refused(pointstext::cardGone());
        // Credits holder.number, which can differ from the logged khkh after a replacement. On 0
        // rows, commit is not reached.
        if (db.exec(QStringLiteral("update fkb set kdhzjf = round(kdhzjf + :p, 4) where khkh = :khkh"),
                {{QStringLiteral("p"), Money::fromVariant(row->value(QStringLiteral("bcdhjf"))).toVariant()},
                    {QStringLiteral("khkh"), holder.number}})
            != 1)
            return Outcome::refused(pointstext::cardGone());
        tx.commit();
        return Outcome::done();
    });
}

PointsList exchangeList(Tdbhouse &db, const ExchangeFilter &filter)
{
    // One where clause serves the list and the total, so the two cover the same rows.
    QString where = QStringLiteral(" from jfdhmxb where rq >= :rq0 and rq < :rq1 and bz = :bz");
    Params params = dateRange(filter.from, filter.to);
    params.insert(QStringLiteral("bz"), filter.reversed ? exchangestate::reversed() : exchangestate::normal());
    if (!filter.card.isEmpty()) {
        where += QStringLiteral(" and khkh = :khkh");
        params.insert(QStringLiteral("khkh"), filter.card);
    }
    // Rows are listed by iid; the total sums bcdhjf through the database's own sum expression.
    return {db.select(QStringLiteral("select *") + where + QStringLiteral(" order by iid"), params),
        Tdbhouse::moneySum(
            db.scalar(QStringLiteral("select ") + db.moneySumSql(QStringLiteral("bcdhjf")) + where, params))};
}

PointsList earnedPoints(Tdbhouse &db, const EarnedFilter &filter)
{
    // List and total share one join, so bills of a card no longer held are in neither.
    QString where = QStringLiteral(" from xfjfhzb join fkb on xfjfhzb.khkh = fkb.khkh "
                                   "where xfjfhzb.rq >= :rq0 and xfjfhzb.rq < :rq1");
    // Same date rule as the exchange list, applied to the bill date.
    Params params = dateRange(filter.from, filter.to);
    if (!filter.card.isEmpty()) {
        where += QStringLiteral(" and xfjfhzb.khkh = :khkh");
        params.insert(QStringLiteral("khkh"), filter.card);
    }
    // Rows are ordered by reallsh, and the card holder's name comes from fkb through the join.
    return {db.select(QStringLiteral("select xfjfhzb.khkh, fkb.khmc, xfjfhzb.reallsh, xfjfhzb.bcjf, xfjfhzb.rq, "
                                     "xfjfhzb.czy")
                    + where + QStringLiteral(" order by xfjfhzb.reallsh"),
                params),
        Tdbhouse::moneySum(
            db.scalar(QStringLiteral("select ") + db.moneySumSql(QStringLiteral("xfjfhzb.bcjf")) + where, params))};
}

} // namespace quorvel
