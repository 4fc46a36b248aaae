/*
 * The operator's side of checkout before payment, in three tables keyed by his user code: a shared
 * candidate list of occupied boats (dxjzfjb), the boats he has staged (zbjzfjb) and copies of
 * their open lines (ftjzmxlsb). refillCandidates and addMissingCandidates fill the list from ftb.
 * stage locks a boat and moves it from the list into his staging. It brings the boat's lines and,
 * when missing, a computed time-fee line, then renumbers all his staged lines; unstage reverses
 * that. Each staging change runs through inOneTransaction, so a refusal leaves the tables as they
 * were. checkoutHandover sums what was staged for the checkout dialog.
 */
#include "frontdesk/settlement/cashierdesk.h"

#include <cmath>
#include <optional>

#include <QSet>

#include "core/clock.h"
#include "core/guarded.h"
#include "core/schema.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "core/vocabulary.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/consumption.h"
#include "frontdesk/rental/timefee.h"
#include "masterdata/boattypeservice.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Runs a staging change in one transaction. change returns its refusal, or
// nothing to commit; a refusal or a database failure writes nothing.
template<typename Change> Result<QString> inOneTransaction(Tdbhouse &db, const QString &fjh, Change change)
{
    // dataFailed is the text guarded is given for a failure inside the body.
    return guarded(cashiertext::dataFailed(), [&]() -> Result<QString> {
        Transaction tx(db);
        // A refusal returns before commit, so the transaction's changes are not kept.
        if (std::optional<Outcome> refusal = change())
            return *refusal;
        tx.commit();
        // On success the value is the trimmed boat number the caller passed.
        return {Outcome::done(), fjh};
    });
}

// The whole-row copy of a boat's open lines into the staged lines, every
// copy keyed by the staging operator so that all of the boat's lines are his to settle.
QString copyOpenLinesSql()
{
    // Built once from the schema on first use and reused. Every column of ftjzmxlsb is selected by
    // the same name from ftxhmxlsb, so the source table must have each of those columns.
    static const QString sql = [] {
        const TableDef *table = Schema::table(u"ftjzmxlsb"_s);
        QStringList names;
        QStringList values;
        for (const ColumnDef &c : table->columns) {
            names << c.name;
            // czy is the one column not copied. It takes the staging operator's code, cast to the
            // column's declared size.
            values << (c.name.compare(u"czy"_s, Qt::CaseInsensitive) == 0
                    ? QStringLiteral("cast(:czy as varchar(%1))").arg(c.size)
                    : c.name);
        }
        return u"insert into ftjzmxlsb("_s + names.join(u',') + u") select "_s + values.join(u',')
            + u" from ftxhmxlsb where fjh= :fjh order by iid"_s;
    }();
    return sql;
}

Money minutesAsMoney(double minutes)
{
    // Minutes stored in a money column: 30 minutes become 30.00, raw 30 × Scale.
    return Money::fromRaw(std::llround(minutes * double(Money::Scale)));
}

CandidateBoat candidateOf(const Row &r)
{
    CandidateBoat c;
    c.iid = dbInt(r.value(u"iid"_s));
    c.fjh = dbText(r.value(u"fjh"_s));
    c.fjmc = dbText(r.value(u"fjmc"_s));
    c.czy = dbText(r.value(u"czy"_s));
    c.snr = dbText(r.value(u"snr"_s));
    return c;
}

} // namespace

Money TimeFeeCommission(const Money &fee, double ratePercent)
{
    // Rate and fee in ten-thousandths: the product is exact before the one rounding to whole yuan.
    const qint64 rate = std::llround(ratePercent * double(Money::Scale));
    // Example at 10 %: a fee of 35.00 gives 350 × Scale² over Scale² × 100 = 3.5, rounded to even
    // 4 yuan. A fee of 25.00 gives 2.5, rounded to 2.
    const qint64 yuan = roundedDivide(fee.raw() * rate, Money::Scale * Money::Scale * 100, Rounding::HalfEven);
    // The whole yuan scaled back to money, so the result never has a fraction.
    return Money::fromRaw(yuan * Money::Scale);
}

// Keeps references only, so db, session and settings must outlive the desk.
CashierDesk::CashierDesk(Tdbhouse &db, const Session &session, const TGlobal &settings)
    : m_db(db)
    , m_session(session)
    , m_settings(settings)
{
}

void CashierDesk::insertMissingCandidates()
{
    // Boats staged by any operator or already listed are collected first, so neither is listed
    // again.
    QSet<QString> present;
    for (const Row &r : m_db.select(u"select fjh from zbjzfjb"_s))
        present.insert(dbText(r.value(0)));
    for (const Row &r : m_db.select(u"select fjh from dxjzfjb"_s))
        present.insert(dbText(r.value(0)));
    const Rows boats = m_db.select(
        u"select fjh,fjmc,snr from ftb where fjzt= :fjzt order by iid"_s, {{u"fjzt"_s, boatstate::occupied()}});
    for (const Row &b : boats) {
        const QString fjh = dbText(b.value(0));
        // present also grows below, so a boat number repeated among occupied ftb rows is inserted
        // once.
        if (present.contains(fjh))
            continue;
        // The row carries the current operator's code, though the list is shared by all desks.
        m_db.exec(u"insert into dxjzfjb(fjh,fjmc,czy,snr) values(:fjh,:fjmc,:czy,:snr)"_s,
            {{u"fjh"_s, fjh}, {u"fjmc"_s, dbText(b.value(1))}, {u"czy"_s, m_session.CurrentUserCode},
                {u"snr"_s, b.value(2)}});
        present.insert(fjh);
    }
}

void CashierDesk::refillCandidates()
{
    Transaction tx(m_db);
    // The whole shared list is cleared, rows from other desks included, then rebuilt in the same
    // transaction.
    m_db.exec(u"delete from dxjzfjb"_s);
    insertMissingCandidates();
    tx.commit();
}

void CashierDesk::addMissingCandidates()
{
    Transaction tx(m_db);
    insertMissingCandidates();
    tx.commit();
}

QList<CandidateBoat> CashierDesk::candidates()
{
    // Two desks rebuilding the shared list at the same moment (PostgreSQL) each
    // add every boat, as neither sees the other's rows: a boat is offered once.
    QList<CandidateBoat> list;
    QSet<QString> listed;
    for (const Row &r : m_db.select(u"select * from dxjzfjb order by iid"_s)) {
        CandidateBoat c = candidateOf(r);
        // Rows come in iid order, so a boat's first row is kept and later duplicates dropped.
        if (!listed.contains(c.fjh)) {
            listed.insert(c.fjh);
            list << c;
        }
    }
    return list;
}

QList<StagedBoat> CashierDesk::stagedBoats()
{
    QList<StagedBoat> list;
    for (const Row &r :
        m_db.select(u"select * from zbjzfjb where czy= :czy order by iid"_s, {{u"czy"_s, m_session.CurrentUserCode}})) {
        StagedBoat b;
        b.iid = dbInt(r.value(u"iid"_s));
        b.fjh = dbText(r.value(u"fjh"_s));
        b.fjmc = dbText(r.value(u"fjmc"_s));
        b.czy = dbText(r.value(u"czy"_s));
        list << b;
    }
    return list;
}

Rows CashierDesk::stagedLines()
{
    return m_db.select(
        u"select * from ftjzmxlsb where czy= :czy order by fjh,iid"_s, {{u"czy"_s, m_session.CurrentUserCode}});
}

Money CashierDesk::stagedTotal()
{
    // The sum is built and decoded by Tdbhouse's money helpers. Only this operator's staged lines
    // count.
    return Tdbhouse::moneySum(
        m_db.scalar(u"select %1 as expr1001 from ftjzmxlsb where czy= :czy "_s.arg(m_db.moneySumSql(u"xsje"_s)),
            {{u"czy"_s, m_session.CurrentUserCode}}));
}

Result<QString> CashierDesk::stage(const QString &boatNumber)
{
    const QString fjh = boatNumber.trimmed();
    // A blank number returns silently without touching the database.
    if (fjh.isEmpty())
        return Outcome::silent();
    const QString czy = m_session.CurrentUserCode;
    const Params byBoat {{u"fjh"_s, fjh}};
    return inOneTransaction(m_db, fjh, [&]() -> std::optional<Outcome> {
        // The boat's row is locked first: consumption entry, cancelling and another
        // cashier desk wait here, and every check below holds until the commit.
        auto boat = m_db.selectOne(u"select * from ftb where fjh= :fjh"_s + m_db.forUpdate(), byBoat);
        // A missing boat, or one whose trimmed state is no longer occupied, is treated as already
        // settled.
        if (!boat || dbText(boat->value(u"fjzt"_s)).trimmed() != boatstate::occupied())
            return Outcome::refused(cashiertext::alreadySettled());
        // Checked under the boat's lock, so the answer holds until the commit.
        if (boatIsStaged(m_db, fjh))
            return Outcome::refused(cashiertext::stagedElsewhere());
        if (m_session.DepositStartsTiming == u"是") {
            // Landing is the staging time in this mode.
            m_db.exec(u"update ftb set jzsj= :jzsj where fjh= :fjh "_s, {{u"jzsj"_s, Clock::now()}, {u"fjh"_s, fjh}});
            // Reread so that landed below sees the new jzsj; the row is already locked.
            boat = m_db.selectOne(u"select * from ftb where fjh= :fjh "_s, byBoat);
        }
        const QDateTime landed = dbDateTime(boat->value(u"jzsj"_s));
        if (!landed.isValid())
            return Outcome::refused(cashiertext::notLanded());

        // on conflict (fjh) makes a second staging of the same boat insert nothing. Any count but
        // 1 is refused, and nothing is committed.
        const int inserted = m_db.exec(u"insert into zbjzfjb(fjh,fjmc,czy) values(:fjh,:fjmc,:czy) "
                                       "on conflict (fjh) do nothing"_s,
            {{u"fjh"_s, fjh}, {u"fjmc"_s, dbText(boat->value(u"fjmc"_s))}, {u"czy"_s, czy}});
        if (inserted != 1)
            return Outcome::refused(cashiertext::stagedElsewhere());
        // The boat's open lines are copied under this operator's czy, in iid order.
        m_db.exec(copyOpenLinesSql(), {{u"fjh"_s, fjh}, {u"czy"_s, czy}});

        const QString type = dbText(boat->value(u"ftlx"_s)).trimmed();
        // The time-fee line added below carries the boat type as xmmc. A copied line of that name
        // means one is already there, so none is computed.
        const qint64 namedLikeType
            = dbInt(m_db.scalar(u"select count(*) as expr1001 from ftjzmxlsb where xmmc= :xmmc and fjh= :fjh"_s,
                {{u"xmmc"_s, type}, {u"fjh"_s, fjh}}));
        if (namedLikeType == 0) {
            const QString scsj = dbText(boat->value(u"scsj"_s));
            const QDateTime start = ParseBoardingTime(scsj);
            // An unparseable boarding time refuses the staging, so the copy above is not committed
            // either.
            if (!start.isValid())
                return Outcome::refused(cashiertext::dataFailed());
            const TimeFee fee = ComputeTimeFee(m_db, start, landed, type, m_settings.strsfjr);
            // A stay under the tariff's minimum is refused with the minimum-time message followed
            // by dataFailed.
            if (BelowMinimumTime(fee))
                return Outcome {
                    Outcome::Status::Refused, {MinimumTimeMessage(*fee.tariff), cashiertext::dataFailed()}, {}, {}};
            // No line is added when the tariff does not apply or the fee is zero; the boat is
            // still staged.
            if (fee.applicable && fee.fee > Money()) {
                const QString zdlsh = dbText(boat->value(u"zdlsh"_s));
                // sl carries the tariff's jbjg, and yfhdj its jbsj in minutes as money. xsje and
                // zkhje both take the fee at zkd 10, the full-price factor in tenths. reallsh
                // repeats zdlsh, and xhsj holds the minutes as text.
                m_db.exec(u"insert into ftjzmxlsb(fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,pyjsm,sl,yfhdj,"
                          "xsje,zkd,zkhje,fwy,dyf,kwsm,xhsj ,khkh,jzfs,jzsj,dw,tdyy,xmmcbz,zkdj,dl,xl,jzr,bz,iid,scsj,"
                          "tcje) values(:fjh,:fjmc,:zdlsh,:sgdh,:reallsh,:rs,:djsj,:djrq,:czy,:xmmc,:pyjsm,:sl,:yfhdj,"
                          ":xsje,:zkd,:zkhje,:fwy,:dyf,:kwsm,:xhsj,:khkh,:jzfs,:jzsj,:dw,:tdyy,:xmmcbz,:zkdj,:dl,:xl,"
                          ":jzr,:bz,:iid,:scsj,:tcje)"_s,
                    {{u"fjh"_s, fjh}, {u"fjmc"_s, dbText(boat->value(u"fjmc"_s))}, {u"zdlsh"_s, zdlsh},
                        {u"sgdh"_s, dbText(boat->value(u"sgdh"_s))}, {u"reallsh"_s, zdlsh},
                        {u"rs"_s, int(dbInt(boat->value(u"xhrs"_s)))}, {u"djsj"_s, dbDateTime(boat->value(u"djsj"_s))},
                        {u"djrq"_s, dbDateTime(boat->value(u"rq"_s))}, {u"czy"_s, czy}, {u"xmmc"_s, type},
                        {u"pyjsm"_s, BoatTypeInitials(type)}, {u"sl"_s, QVariant::fromValue(fee.tariff->jbjg)},
                        {u"yfhdj"_s, QVariant::fromValue(minutesAsMoney(fee.tariff->jbsj))},
                        {u"xsje"_s, QVariant::fromValue(fee.fee)}, {u"zkd"_s, 10},
                        {u"zkhje"_s, QVariant::fromValue(fee.fee)}, {u"fwy"_s, dbText(boat->value(u"fwy"_s))},
                        {u"dyf"_s, u"否"_s}, {u"kwsm"_s, QString()}, {u"xhsj"_s, QString::number(fee.minutes)},
                        {u"khkh"_s, QString()}, {u"jzfs"_s, QString()}, {u"jzsj"_s, landed}, {u"dw"_s, u"小时"_s},
                        {u"tdyy"_s, QString()}, {u"xmmcbz"_s, type}, {u"zkdj"_s, 0}, {u"dl"_s, u"其它"_s},
                        {u"xl"_s, itemclass::timeFee()}, {u"jzr"_s, m_session.CurrentOperatorName},
                        {u"bz"_s, QString()},
                        // From the identity of the line chain: never one an open line has or will get.
                        {u"iid"_s, m_db.allocateId(u"ftxhmxlsb"_s)}, {u"scsj"_s, scsj},
                        {u"tcje"_s, QVariant::fromValue(TimeFeeCommission(fee.fee, m_session.CommissionRate))}});
            }
        }

        // One numbering across all of the operator's staged boats.
        m_db.exec(u"update ftjzmxlsb set xh=n.xh from (select iid,row_number() over (order by fjh,iid) as xh "
                  "from ftjzmxlsb where czy= :czy) n where ftjzmxlsb.iid=n.iid and ftjzmxlsb.czy= :czy"_s,
            {{u"czy"_s, czy}});
        // A staged boat leaves the candidate list; every row for this fjh goes, duplicates
        // included.
        m_db.exec(u"delete from dxjzfjb where fjh= :fjh"_s, byBoat);
        // nullopt tells inOneTransaction to commit.
        return std::nullopt;
    });
}

Result<QString> CashierDesk::unstage(const QString &boatNumber)
{
    const QString fjh = boatNumber.trimmed();
    if (fjh.isEmpty())
        return Outcome::silent();
    const Params mine {{u"fjh"_s, fjh}, {u"czy"_s, m_session.CurrentUserCode}};
    return inOneTransaction(m_db, fjh, [&]() -> std::optional<Outcome> {
        // The boat row is locked as in stage. It may be gone, and then the candidate gets no card
        // ID.
        const auto boat
            = m_db.selectOne(u"select fjh,fjmc,snr from ftb where fjh= :fjh"_s + m_db.forUpdate(), {{u"fjh"_s, fjh}});
        const auto staged = m_db.selectOne(u"select fjh,fjmc from zbjzfjb where fjh= :fjh and czy= :czy"_s, mine);
        if (!staged) // settled or unstaged meanwhile on another PC under the same code
            return Outcome::refused(cashiertext::dataFailed());
        // Removes only this operator's copies of the boat's lines; the open lines in ftxhmxlsb
        // were copied, not moved.
        m_db.exec(u"delete from ftjzmxlsb where fjh= :fjh and czy= :czy"_s, mine);
        // Any candidate rows for the boat are cleared first, so the reinserted one is its only
        // entry.
        m_db.exec(u"delete from dxjzfjb where fjh= :fjh  "_s, {{u"fjh"_s, fjh}});
        // The card ID comes along, so a swipe finds the boat again.
        m_db.exec(u"insert into dxjzfjb(fjh,fjmc,czy,snr) values(:fjh,:fjmc,:czy,:snr)"_s,
            {{u"fjh"_s, fjh}, {u"fjmc"_s, dbText(staged->value(1))}, {u"czy"_s, m_session.CurrentUserCode},
                {u"snr"_s, boat ? boat->value(2) : QVariant()}});
        // Deleted last in the transaction, so a failure before the commit leaves the boat staged.
        m_db.exec(u"delete from zbjzfjb where fjh= :fjh and czy= :czy"_s, mine);
        return std::nullopt;
    });
}

Result<QString> CashierDesk::searchAndStage(const QString &text, bool byEnter)
{
    const QString key = text.trimmed();
    if (key.isEmpty())
        return Outcome::refused(cashiertext::enterBoatNumber());
    const auto found = m_db.selectOne(
        u"select * from dxjzfjb where (fjh= :fjh    or snr= :snr ) order by iid"_s, {{u"fjh"_s, key}, {u"snr"_s, key}});
    if (!found)
        return Outcome::refused(byEnter ? cashiertext::notFoundByEnter() : cashiertext::notFoundByButton());
    Result<QString> r = stage(dbText(found->value(u"fjh"_s)));
    // The found boat number is set on the result whether staging succeeded or was refused.
    r.value = dbText(found->value(u"fjh"_s));
    return r;
}

Result<CheckoutHandover> CashierDesk::checkoutHandover()
{
    CheckoutHandover h;
    // The total is filled in before any check, so a refusal still carries it.
    const Money total = stagedTotal();
    h.total = total.toString(2);
    const QList<StagedBoat> boats = stagedBoats();
    // Refused when nothing is staged or the staged xsje sum to zero.
    if (total.isZero() || boats.isEmpty()) {
        return {Outcome::refused(cashiertext::nothingToSettle()), h};
    }
    Money deposit;
    // Deposits come from each staged boat's ftb row, one query per boat.
    for (const StagedBoat &b : boats)
        deposit += Money::fromVariant(m_db.scalar(u"select yj from ftb where fjh= :fjh "_s, {{u"fjh"_s, b.fjh}}));
    h.boatName = boats.front().fjmc;
    h.boatNumber = boats.front().fjh;
    // Name and number come from the first staged boat; the deposit is summed over all of them.
    h.deposit = deposit.toPlainString();
    return {Outcome::done(), h};
}

} // namespace quorvel
