/*
 * Opens, edits and cancels a boat's rental on its ftb row. openRental validates the typed guests,
 * deposit, slip and waiter before touching the database. In one transaction it then locks the row,
 * reserves a bill number, records it in zdlshb and marks the boat occupied, and that update
 * succeeds only while the state is still the one read under the lock. saveGuestData and
 * performCancelOpening also write through updates that name the expected state or bill and treat a
 * missed row as a refusal. checkCancelOpening runs before the question and hands its bill number
 * on to performCancelOpening.
 */
#include "frontdesk/rental/opening.h"

#include <limits>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/routines.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/consumption.h"
#include "frontdesk/rental/reservations.h"
#include "frontdesk/rental/timefee.h"

namespace quorvel {

namespace {

std::optional<Money> parseDeposit(const QString &text)
{
    const QString t = text.trimmed();
    // An empty box is a zero deposit. Text that typedNonNegative rejects comes back empty, and
    // openRental refuses it as a bad deposit.
    if (t.isEmpty())
        return Money();
    return Money::typedNonNegative(t);
}

QDateTime wholeSeconds(const QDateTime &t)
{
    const QTime time = t.time();
    // Milliseconds are dropped: 10:15:30.750 becomes 10:15:30.
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()));
}

// The slip number and the waiter as the boat's row stores them; the refusal when one is too long.
QString fitSlipAndWaiter(QString &slip, QString &waiter)
{
    // Only the waiter is trimmed here. The slip is checked first, so when both are too long, the
    // slip's refusal is the one returned.
    waiter = waiter.trimmed();
    if (const QString tooLong
        = fitText(slip, QStringLiteral("ftb"), QStringLiteral("sgdh"), QStringLiteral("手工单号"));
        !tooLong.isEmpty())
        return tooLong;
    return fitText(waiter, QStringLiteral("ftb"), QStringLiteral("fwy"), QStringLiteral("服务员"));
}

// The boat's state and the bill number of its (last) rental.
struct RentalState {
    QString state;
    QString billNumber;
};

// Read under the boat's row lock (PostgreSQL); SQLite's write transaction
// already keeps other PCs out. Nothing when the boat is gone.
std::optional<RentalState> lockedState(Tdbhouse &db, const QString &boatNumber)
{
    const auto row = db.selectOne(QStringLiteral("select fjzt,zdlsh from ftb where fjh= :fjh") + db.forUpdate(),
        {{QStringLiteral("fjh"), boatNumber}});
    if (!row)
        return std::nullopt;
    // Column 0 is fjzt, trimmed for the state comparisons; column 1 is zdlsh, kept as stored.
    return RentalState {dbText(row->value(0)).trimmed(), dbText(row->value(1))};
}

} // namespace

std::optional<int> parseGuests(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    // The value is kept within the smallint range: " 12 " gives 12, while "-1" and "40000" are
    // refused.
    if (!ok || n < 0 || n > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return n;
}

QStringList waiterNames(Tdbhouse &db)
{
    QStringList names;
    // The waiters come from fwydjb in iid order.
    for (const Row &r : db.select(QStringLiteral("select ygxm from fwydjb order by iid")))
        names << dbText(r.value(0));
    return names;
}

QString shownBillNumber(Tdbhouse &db, const Session &session)
{
    // Uses the same user id and date that openRental later passes to ReserveBillNumber.
    return NextBillNumber(db, session.CurrentUserId, Clock::today());
}

bool depositIsZero(const QString &deposit)
{
    const auto m = parseDeposit(deposit);
    // Unparsable text does not count as zero. Such a deposit skips the question and is refused by
    // openRental instead.
    return m && m->isZero();
}

QString zeroDepositQuestion()
{
    return QStringLiteral("押金为0，您确定吗？");
}

Result<Opening> openRental(Tdbhouse &db, const Session &session, const OpeningInput &input)
{
    // All typed values are checked before the transaction starts, so a refusal here writes
    // nothing.
    const auto guests = parseGuests(input.guests);
    if (!guests)
        return Outcome::refused(rentaltext::badGuests());
    const auto deposit = parseDeposit(input.deposit);
    if (!deposit)
        return Outcome::refused(rentaltext::badDeposit());
    QString slip = input.slipNo;
    QString waiter = input.waiter;
    if (const QString tooLong = fitSlipAndWaiter(slip, waiter); !tooLong.isEmpty())
        return Outcome::refused(tooLong);
    const QString boat = input.boatNumber.trimmed();
    // An invalid openedAt means the opening time is now.
    const QDateTime openedAt = wholeSeconds(input.openedAt.isValid() ? input.openedAt : Clock::now());
    // The boarding time is written only when the session's DepositStartsTiming is "是". Otherwise
    // scsj is cleared.
    const QString boarding = session.DepositStartsTiming == u"是" ? BoardingTimeText(openedAt) : QString();

    Transaction tx(db);
    const auto locked = lockedState(db, boat);
    if (!locked)
        return Outcome::refused(rentaltext::dataFailed());
    // Only an occupied boat is refused here. Every other state goes on to the update, which
    // expects that same state.
    if (boatStateOf(locked->state) == BoatState::Occupied)
        return Outcome::refused(boardtext::occupied());

    // The number is reserved here, not when the dialog showed it: another PC
    // may have taken that one meanwhile.
    const QString bill = ReserveBillNumber(db, session.CurrentUserId, Clock::today());
    db.exec(QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)"), {{QStringLiteral("zdlsh"), bill}});
    // Nothing gets this far unless the row was read under its lock. The guarded update still
    // catches a change of state, and it also clears any landing time left from the last rental.
    const int changed
        = db.exec(QStringLiteral(
                      "update ftb set fjzt= :fjzt,xhrs= :xhrs,sgdh= :sgdh,zdlsh= :zdlsh,fwy= :fwy,rq= :rq ,djsj= :djsj,"
                      "yj= :yj,scsj= :scsj,jzsj= null where fjh= :fjh and fjzt= :expected"),
            {{QStringLiteral("fjzt"), boatstate::occupied()}, {QStringLiteral("xhrs"), *guests},
                {QStringLiteral("sgdh"), slip}, {QStringLiteral("zdlsh"), bill}, {QStringLiteral("fwy"), waiter},
                {QStringLiteral("rq"), openedAt.date()}, {QStringLiteral("djsj"), openedAt},
                {QStringLiteral("yj"), QVariant::fromValue(*deposit)}, {QStringLiteral("scsj"), boarding},
                {QStringLiteral("fjh"), boat}, {QStringLiteral("expected"), locked->state}});
    // Returning here skips tx.commit, so the bill reservation and the zdlshb insert above are not
    // committed with it.
    if (changed != 1)
        return Outcome::refused(boardtext::occupied());
    // The reservation's guest has come: the boat's reservation for today is used up.
    if (input.reservationGuest)
        deleteReservationsFor(db, boat, Clock::today());
    tx.commit();

    Result<Opening> r;
    r.value.billNumber = bill;
    // When the dialog showed no number, the result never reports a change.
    r.value.billNumberChanged = !input.shownBillNumber.isEmpty() && input.shownBillNumber != bill;
    r.value.deposit = *deposit;
    r.value.guests = *guests;
    return r;
}

std::optional<GuestData> loadGuestData(Tdbhouse &db, const QString &boatNumber)
{
    const auto row = db.selectOne(
        QStringLiteral("select * from ftb where fjh= :fjh "), {{QStringLiteral("fjh"), boatNumber.trimmed()}});
    if (!row)
        return std::nullopt;
    const auto v = [&](const char *column) { return row->value(QLatin1String(column)); };
    GuestData g;
    g.boatNumber = dbText(v("fjh")).trimmed();
    g.boatName = dbText(v("fjmc"));
    g.billNumber = dbText(v("zdlsh"));
    g.slipNo = dbText(v("sgdh"));
    g.waiter = dbText(v("fwy"));
    g.guests = int(dbInt(v("xhrs")));
    g.openingDate = dbDateTime(v("rq")).date();
    g.openedAt = dbDateTime(v("djsj"));
    return g;
}

Outcome saveGuestData(Tdbhouse &db, const GuestDataInput &input)
{
    const auto guests = parseGuests(input.guests);
    if (!guests)
        return Outcome::refused(rentaltext::badGuests());
    QString slip = input.slipNo;
    QString waiter = input.waiter;
    if (const QString tooLong = fitSlipAndWaiter(slip, waiter); !tooLong.isEmpty())
        return Outcome::refused(tooLong);
    // Only the rental the dialog was opened for: a boat checked out or cancelled
    // meanwhile (or already opened again) is left alone.
    const int changed = db.exec(QStringLiteral("update ftb set xhrs= :xhrs,sgdh= :sgdh,fwy= :fwy where fjh= :fjh "
                                               "and fjzt= :fjzt and coalesce(zdlsh, '')= :zdlsh"),
        {{QStringLiteral("xhrs"), *guests}, {QStringLiteral("sgdh"), slip}, {QStringLiteral("fwy"), waiter},
            {QStringLiteral("fjh"), input.boatNumber.trimmed()}, {QStringLiteral("fjzt"), boatstate::occupied()},
            {QStringLiteral("zdlsh"), input.billNumber}});
    // coalesce lets an empty bill number match a null zdlsh. Zero rows means the dialog's rental
    // is no longer open.
    if (changed != 1)
        return Outcome::refused(rentaltext::rentalClosed());
    return Outcome::done();
}

Result<QString> checkCancelOpening(
    Tdbhouse &db, const Session &session, const QString &boatNumber, const QString &caption)
{
    const QString boat = boatNumber.trimmed();
    // The checks run in this order: a boat chosen, then administrator, then staging. An empty
    // selection is reported even to a non-administrator.
    if (boat.isEmpty())
        return Outcome::refused(boardtext::selectNumberFirst());
    if (!session.isAdmin())
        return Outcome::refused(rentaltext::notAdmin());
    if (boatIsStaged(db, boat))
        return Outcome::refused(rentaltext::staged());
    // The bill number is read without a lock; performCancelOpening compares it again under the
    // lock.
    return {Outcome::ask(QStringLiteral("您确定要取消台号为：") + caption + QStringLiteral("的开台吗")),
        dbText(db.scalar(QStringLiteral("select zdlsh from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), boat}}))};
}

Outcome performCancelOpening(
    Tdbhouse &db, const Session &session, const QString &boatNumber, const QDate &today, const QString &billNumber)
{
    // Administrator rights are checked again, since perform can be called without the check.
    if (!session.isAdmin())
        return Outcome::refused(rentaltext::notAdmin());
    const QString boat = boatNumber.trimmed();
    const Params byBoat {{QStringLiteral("fjh"), boat}};

    Transaction tx(db);
    // Locked first, so staging on another PC cannot slip in between the checks and the writes.
    const auto locked = lockedState(db, boat);
    if (!locked)
        return Outcome::refused(rentaltext::dataFailed());
    if (boatIsStaged(db, boat))
        return Outcome::refused(rentaltext::staged());
    // Only a free boat counts as already free. A reserved boat's opening is cancelled like an
    // occupied one.
    if (boatStateOf(locked->state) == BoatState::Free)
        return Outcome::refused(rentaltext::alreadyFree());
    // The question named the rental of that moment: one opened since is another guest's.
    if (!billNumber.isEmpty() && locked->billNumber != billNumber)
        return Outcome::refused(rentaltext::rentalClosed());

    // All of the boat's open lines are deleted, along with its reservations for the given day.
    db.exec(QStringLiteral("delete from ftxhmxlsb where fjh= :fjh "), byBoat);
    deleteReservationsFor(db, boat, today);
    // The deposit and boarding time are reset and the landing time nulled. The bill number,
    // guests, slip and waiter stay as stored.
    const int changed = db.exec(QStringLiteral("update ftb set fjzt= :fjzt,yj= :yj,scsj= :scsj,jzsj= null where "
                                               "fjh= :fjh and fjzt= :expected"),
        {{QStringLiteral("fjzt"), boatstate::free()}, {QStringLiteral("yj"), 0}, {QStringLiteral("scsj"), QString()},
            {QStringLiteral("fjh"), boat}, {QStringLiteral("expected"), locked->state}});
    // A missed row means the state changed after the lock read; the deletes above are not
    // committed.
    if (changed != 1)
        return Outcome::refused(rentaltext::dataFailed());
    tx.commit();
    return Outcome::done();
}

} // namespace quorvel
