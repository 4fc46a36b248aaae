/*
 * Tests opening a boat rental and the work that follows on it. openRental validates the input,
 * takes a bill number and marks the boat in ftb; for a reservation's guest it also removes that
 * day's reservation. loadGuestData and saveGuestData edit the open rental. checkCancelOpening asks
 * the question, and performCancelOpening frees the boat and removes its open lines.
 * secondConnection and secondPcWhileOpen act as another PC, showing that refusals are decided from
 * the rows at save time, not from what the dialog showed.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>

#include "frontdesk/rental/opening.h"
#include "frontdesk/rentalfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Two free boats, A01 and A02, of one type, and two waiters for the dialog.
class RentalTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"脚踏船"_s);
        addBoat(u"A01"_s, u"脚踏船"_s);
        addBoat(u"A02"_s, u"脚踏船"_s);
        addWaiter(u"小李"_s);
        addWaiter(u"小王"_s);
    }

    // A valid opening at 10:05:30 today; guests and deposit can be replaced to test their checks.
    OpeningInput input(const QString &boat, const QString &guests = u"3"_s, const QString &deposit = u"100"_s)
    {
        OpeningInput in;
        in.boatNumber = boat;
        in.slipNo = u"S001"_s;
        in.waiter = u"小王"_s;
        in.guests = guests;
        in.deposit = deposit;
        in.openedAt = QDateTime(today(), QTime(10, 5, 30));
        return in;
    }
    qint64 bills() { return count(u"select count(*) from zdlshb"_s); }
};

TEST_P(RentalTest, OpeningWritesTheRentalAndItsBillNumber)
{
    EXPECT_EQ(waiterNames(db()), (QStringList {u"小李"_s, u"小王"_s}));
    OpeningInput in = input(u"A01"_s);
    // Asking for the shown number does not take it, since the opening below gets the same one.
    in.shownBillNumber = shownBillNumber(db(), m_session);
    EXPECT_EQ(in.shownBillNumber, u"XH26071400100001");

    const Result<Opening> r = openRental(db(), m_session, in);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.value.billNumber, u"XH26071400100001");
    // No other opening took the shown number in the meantime, so it is not replaced.
    EXPECT_FALSE(r.value.billNumberChanged);

    const Row b = boat(u"A01"_s);
    EXPECT_EQ(dbText(b.value(u"fjzt"_s)), u"占用");
    EXPECT_EQ(dbInt(b.value(u"xhrs"_s)), 3);
    EXPECT_EQ(dbText(b.value(u"sgdh"_s)), u"S001");
    EXPECT_EQ(dbText(b.value(u"zdlsh"_s)), u"XH26071400100001");
    EXPECT_EQ(dbText(b.value(u"fwy"_s)), u"小王");
    // rq holds the opening day at midnight, and djsj holds the full opening time.
    EXPECT_EQ(dbDateTime(b.value(u"rq"_s)), QDateTime(today(), QTime(0, 0)));
    EXPECT_EQ(dbDateTime(b.value(u"djsj"_s)), in.openedAt);
    EXPECT_EQ(Money::fromVariant(b.value(u"yj"_s)), Money::fromString(u"100"));
    EXPECT_EQ(dbText(b.value(u"scsj"_s)), u"2026-07-14 10:05:30"); // the opening starts the timing
    EXPECT_TRUE(b.value(u"jzsj"_s).isNull());
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(text(u"A02"_s, "fjzt"), u"空闲");

    // In the other mode the boarding swipe fills the time later.
    m_session.DepositStartsTiming = u"否"_s;
    // Empty guests and deposit are accepted and stored as 0 in xhrs and yj, and the next number is
    // taken.
    const Result<Opening> second = openRental(db(), m_session, input(u"A02"_s, u""_s, u""_s));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.value.billNumber, u"XH26071400100002");
    EXPECT_EQ(text(u"A02"_s, "scsj"), u"");
    EXPECT_EQ(dbInt(boat(u"A02"_s).value(u"xhrs"_s)), 0);
    EXPECT_TRUE(Money::fromVariant(boat(u"A02"_s).value(u"yj"_s)).isZero());
}

TEST_P(RentalTest, BadInputAndOccupiedBoatsAreRefusedWithoutWriting)
{
    struct Case {
        QString guests;
        QString deposit;
        QString message;
    };
    // 40000 gets the same refusal as a malformed count, so size is checked as well as form.
    for (const Case &c : {Case {u"2.5"_s, u"0"_s, u"消费人数格式不对，应为整数！"_s},
             Case {u"abc"_s, u"0"_s, u"消费人数格式不对，应为整数！"_s},
             Case {u"-1"_s, u"0"_s, u"消费人数格式不对，应为整数！"_s},
             Case {u"40000"_s, u"0"_s, u"消费人数格式不对，应为整数！"_s},
             Case {u"2"_s, u"1.2.3"_s, u"押金格式不对，应为数字！"_s}}) {
        const Result<Opening> r = openRental(db(), m_session, input(u"A01"_s, c.guests, c.deposit));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message) << c.guests.toStdString();
    }
    // An empty deposit counts as zero, and so does 0.00.
    EXPECT_TRUE(depositIsZero(u""_s));
    EXPECT_TRUE(depositIsZero(u"0.00"_s));
    EXPECT_FALSE(depositIsZero(u"0.01"_s));

    // An occupied boat is refused before a number is taken: zdlsh is kept, and neither zdlshb nor
    // docnum gets a row.
    db().exec(u"update ftb set fjzt='占用', zdlsh='XH-OLD' where fjh='A01'"_s);
    const Result<Opening> r = openRental(db(), m_session, input(u"A01"_s));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text(), u"此船已占用！");
    EXPECT_EQ(text(u"A01"_s, "zdlsh"), u"XH-OLD");
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(count(u"select count(*) from docnum"_s), 0);
}

TEST_P(RentalTest, AFailedOpeningLeavesNothingBehind)
{
    // A reservation guest's opening deletes the day's reservation. Making that delete fail shows
    // the status change and the number are rolled back with it.
    addReservation(u"A01"_s, today(), QTime(10, 0), QTime(11, 0));
    db().exec(u"update ftb set fjzt='预订' where fjh='A01'"_s);
    OpeningInput in = input(u"A01"_s);
    in.reservationGuest = true;
    db().failMatching(QRegularExpression(u"^delete from ftydb"_s));
    // This failure is thrown as DbError rather than returned as a refused Result.
    EXPECT_THROW(openRental(db(), m_session, in), DbError);
    // Needed before the retry, whose own delete from ftydb would match the pattern and fail again.
    db().clearFailure();
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"预订");
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(count(u"select count(*) from ftydb"_s), 1);
    // The number held back by the failure is handed out again.
    EXPECT_EQ(openRental(db(), m_session, in).value.billNumber, u"XH26071400100001");
}

TEST_P(RentalTest, OpeningTheReservationsGuestUsesUpThatDaysReservation)
{
    addReservation(u"A01"_s, today(), QTime(10, 0), QTime(11, 0));
    addReservation(u"A01"_s, today().addDays(-1), QTime(10, 0), QTime(11, 0));
    addReservation(u"A02"_s, today(), QTime(10, 0), QTime(11, 0));
    db().exec(u"update ftb set fjzt='预订' where fjh in ('A01', 'A02')"_s);

    // A walk-in guest on a reserved boat leaves the reservation alone.
    ASSERT_TRUE(openRental(db(), m_session, input(u"A02"_s)).ok());
    EXPECT_EQ(count(u"select count(*) from ftydb where fjh='A02'"_s), 1);

    OpeningInput in = input(u"A01"_s);
    in.reservationGuest = true;
    ASSERT_TRUE(openRental(db(), m_session, in).ok());
    // Only the reservation dated today is removed, so yesterday's row for A01 stays.
    EXPECT_EQ(count(u"select count(*) from ftydb where fjh='A01'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from ftydb where fjh='A01' and drq=:d"_s, {{u"d"_s, today()}}), 0);
}

// Two PCs open the same boat: the second is refused and the first rental stays.
TEST_P(RentalTest, SecondOpeningOfTheSameBoatIsRefused)
{
    auto pc2db = secondConnection();
    Session pc2 = m_session;
    // A different CurrentUserId makes pc2's opening take a different number from this PC's.
    pc2.CurrentUserId = u"002"_s;

    OpeningInput mine = input(u"A01"_s);
    mine.shownBillNumber = shownBillNumber(db(), m_session);
    OpeningInput theirs = input(u"A01"_s, u"5"_s, u"200"_s);
    theirs.shownBillNumber = shownBillNumber(*pc2db, pc2);

    // pc2 saves first, and this PC's opening then finds the boat occupied.
    ASSERT_TRUE(openRental(*pc2db, pc2, theirs).ok());
    const Result<Opening> r = openRental(db(), m_session, mine);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text(), u"此船已占用！");
    // The boat keeps pc2's number and its 5 guests, and only pc2's opening left a zdlshb row.
    EXPECT_EQ(text(u"A01"_s, "zdlsh"), u"XH26071400200001");
    EXPECT_EQ(dbInt(boat(u"A01"_s).value(u"xhrs"_s)), 5);
    EXPECT_EQ(bills(), 1);
}

// The first PC is inside its opening when the second one saves: the second
// waits for it and is then refused.
TEST_P(RentalTest, OpeningWaitsForAnOpeningInProgressOnAnotherPc)
{
    // tx keeps the first opening uncommitted while the lambda runs on the second PC's connection.
    Transaction tx(db());
    ASSERT_TRUE(openRental(db(), m_session, input(u"A01"_s)).ok());

    const Result<Opening> theirs = secondPcWhileOpen(tx, [this](Tdbhouse &pc2db) {
        Session pc2 = m_session;
        pc2.CurrentUserId = u"002"_s;
        return openRental(pc2db, pc2, input(u"A01"_s, u"5"_s));
    });
    EXPECT_FALSE(theirs.ok());
    EXPECT_EQ(theirs.text(), u"此船已占用！");
    // These reads go through the first connection, which still shows the first opening's number
    // and 3 guests.
    EXPECT_EQ(text(u"A01"_s, "zdlsh"), u"XH26071400100001");
    EXPECT_EQ(dbInt(boat(u"A01"_s).value(u"xhrs"_s)), 3);
    EXPECT_EQ(bills(), 1);
}

// The same operator id on two PCs: both dialogs show the same number; the
// second save gets the next one.
TEST_P(RentalTest, BillNumberTakenMeanwhileIsReplaced)
{
    // Both connections use the same session, so both dialogs are shown the same number.
    auto pc2db = secondConnection();
    OpeningInput mine = input(u"A01"_s);
    mine.shownBillNumber = shownBillNumber(db(), m_session);
    OpeningInput theirs = input(u"A02"_s);
    theirs.shownBillNumber = shownBillNumber(*pc2db, m_session);
    ASSERT_EQ(mine.shownBillNumber, theirs.shownBillNumber);

    // pc2 takes the shown number. This PC's save then gets the next one and reports the change,
    // while A02 keeps the first.
    ASSERT_TRUE(openRental(*pc2db, m_session, theirs).ok());
    const Result<Opening> r = openRental(db(), m_session, mine);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value.billNumberChanged);
    EXPECT_EQ(r.value.billNumber, u"XH26071400100002");
    EXPECT_EQ(text(u"A01"_s, "zdlsh"), u"XH26071400100002");
    EXPECT_EQ(text(u"A02"_s, "zdlsh"), u"XH26071400100001");
    EXPECT_EQ(bills(), 2);
}

TEST_P(RentalTest, GuestDataKeepTheOpeningAndBoardingTimes)
{
    ASSERT_TRUE(openRental(db(), m_session, input(u"A01"_s)).ok());
    // The clock moves an hour on, yet openedAt still reads the stored opening time.
    Clock::set(now().addSecs(3600));
    const auto g = loadGuestData(db(), u"A01"_s);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->billNumber, u"XH26071400100001");
    EXPECT_EQ(g->boatName, u"A01 脚踏船");
    EXPECT_EQ(g->waiter, u"小王");
    EXPECT_EQ(g->guests, 3);
    EXPECT_EQ(g->openedAt, QDateTime(today(), QTime(10, 5, 30)));

    EXPECT_EQ(saveGuestData(db(), {u"A01"_s, g->billNumber, u"S002"_s, u"小李"_s, u"4.5"_s}).text(),
        u"消费人数格式不对，应为整数！");
    // Empty guests are stored as 0, and sgdh and fwy change. djsj, rq, scsj and yj keep the values
    // from the opening.
    const Outcome r = saveGuestData(db(), {u"A01"_s, g->billNumber, u"S002"_s, u"小李"_s, u""_s});
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    const Row b = boat(u"A01"_s);
    EXPECT_EQ(dbInt(b.value(u"xhrs"_s)), 0);
    EXPECT_EQ(dbText(b.value(u"sgdh"_s)), u"S002");
    EXPECT_EQ(dbText(b.value(u"fwy"_s)), u"小李");
    EXPECT_EQ(dbDateTime(b.value(u"djsj"_s)), QDateTime(today(), QTime(10, 5, 30)));
    EXPECT_EQ(dbDateTime(b.value(u"rq"_s)), QDateTime(today(), QTime(0, 0)));
    EXPECT_EQ(dbText(b.value(u"scsj"_s)), u"2026-07-14 10:05:30");
    EXPECT_EQ(Money::fromVariant(b.value(u"yj"_s)), Money::fromString(u"100"));
}

// The dialog is open on one PC while another checks the boat out, or checks
// it out and opens it again: saving changes neither.
TEST_P(RentalTest, GuestDataOfARentalClosedMeanwhileAreRefused)
{
    ASSERT_TRUE(openRental(db(), m_session, input(u"A01"_s)).ok());
    const auto g = loadGuestData(db(), u"A01"_s);
    ASSERT_TRUE(g);
    auto pc2db = secondConnection();

    // The second connection frees the boat directly in ftb, as if it had been checked out.
    pc2db->exec(u"update ftb set fjzt='空闲', yj=0, scsj='' where fjh='A01'"_s);
    Outcome r = saveGuestData(db(), {u"A01"_s, g->billNumber, u"S9"_s, u"小李"_s, u"9"_s});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text(), u"此船已结帐或已取消开台，不能修改！");
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"空闲");

    Session pc2 = m_session;
    pc2.CurrentUserId = u"002"_s;
    // pc2 reopens the boat under a new number. Saving with the number loaded earlier is refused,
    // and the new rental's 6 guests stay.
    ASSERT_TRUE(openRental(*pc2db, pc2, input(u"A01"_s, u"6"_s)).ok());
    r = saveGuestData(db(), {u"A01"_s, g->billNumber, u"S9"_s, u"小李"_s, u"9"_s});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(dbInt(boat(u"A01"_s).value(u"xhrs"_s)), 6);
}

TEST_P(RentalTest, CancellingChecksTheOperatorAndTheStaging)
{
    // A non-admin code is refused by both the check and the perform call, so skipping the question
    // does not get round it.
    m_session.CurrentUserCode = u"kw01"_s;
    Result<QString> c = checkCancelOpening(db(), m_session, u"A01"_s, u"A01 脚踏船"_s);
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.text(), u"您不是admin用户不能取消开台！");
    EXPECT_EQ(performCancelOpening(db(), m_session, u"A01"_s, today()).text(), u"您不是admin用户不能取消开台！");
    // With no boat given, the selection message wins over the admin refusal, so that check comes
    // first.
    EXPECT_EQ(checkCancelOpening(db(), m_session, u""_s, u""_s).text(), u"请您先选择一个台号！");

    // The code Admin passes the admin check.
    m_session.CurrentUserCode = u"Admin"_s;
    c = checkCancelOpening(db(), m_session, u"A01"_s, u"A01 脚踏船"_s);
    EXPECT_TRUE(c.ok());
    EXPECT_EQ(c.questions.value(0), u"您确定要取消台号为：A01 脚踏船的开台吗");
    // The check passed on a free boat, but performing the cancel on it is refused.
    EXPECT_EQ(performCancelOpening(db(), m_session, u"A01"_s, today()).text(), u"此台号是空闲状态，不用取消！");

    ASSERT_TRUE(openRental(db(), m_session, input(u"A01"_s)).ok());
    // A row for A01 in zbjzfjb makes the check refuse the cancel.
    db().exec(u"insert into zbjzfjb(fjh, fjmc, czy) values('A01', 'A01 脚踏船', 'admin')"_s);
    c = checkCancelOpening(db(), m_session, u"A01"_s, u"A01 脚踏船"_s);
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.text(), u"此台号准备结帐了不能取消！");
}

TEST_P(RentalTest, CancellingFreesTheBoatAndRemovesOnlyItsLinesAndTodaysReservation)
{
    ASSERT_TRUE(openRental(db(), m_session, input(u"A01"_s)).ok());
    ASSERT_TRUE(openRental(db(), m_session, input(u"A02"_s)).ok());
    // Both boats get lines and reservations, so the cancel can be shown to touch only A01's rows.
    addLine(u"A01"_s, u"5"_s);
    addLine(u"A02"_s, u"6"_s);
    addReservation(u"A01"_s, today(), QTime(18, 0), QTime(19, 0));
    addReservation(u"A01"_s, today().addDays(-1), QTime(18, 0), QTime(19, 0));
    addReservation(u"A02"_s, today(), QTime(18, 0), QTime(19, 0));

    ASSERT_TRUE(checkCancelOpening(db(), m_session, u"A01"_s, u"A01 脚踏船"_s).ok());
    const Outcome r = performCancelOpening(db(), m_session, u"A01"_s, today());
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    const Row b = boat(u"A01"_s);
    EXPECT_EQ(dbText(b.value(u"fjzt"_s)), u"空闲");
    EXPECT_TRUE(Money::fromVariant(b.value(u"yj"_s)).isZero());
    EXPECT_EQ(dbText(b.value(u"scsj"_s)), u"");
    EXPECT_TRUE(b.value(u"jzsj"_s).isNull());
    EXPECT_EQ(dbText(b.value(u"zdlsh"_s)), u"XH26071400100001"); // kept until the next opening
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A01'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A02'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from ftydb where fjh='A01'"_s), 1); // yesterday's stays
    EXPECT_EQ(count(u"select count(*) from ftydb where fjh='A02'"_s), 1);
    // Both zdlshb rows stay, so cancelling does not give the number back.
    EXPECT_EQ(bills(), 2);
    EXPECT_EQ(text(u"A02"_s, "fjzt"), u"占用");

    // All or nothing: a failing last write keeps the lines.
    addLine(u"A02"_s, u"1"_s);
    // The reservation is also still there afterwards, so the rollback covers the earlier deletes
    // too.
    db().failMatching(QRegularExpression(u"^update ftb"_s));
    EXPECT_THROW(performCancelOpening(db(), m_session, u"A02"_s, today()), DbError);
    db().clearFailure();
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A02'"_s), 2);
    EXPECT_EQ(count(u"select count(*) from ftydb where fjh='A02'"_s), 1);
}

// The operator confirmed the cancel while another PC staged the boat: refused.
TEST_P(RentalTest, BoatStagedAfterTheQuestionIsNotCancelled)
{
    ASSERT_TRUE(openRental(db(), m_session, input(u"A01"_s)).ok());
    addLine(u"A01"_s, u"5"_s);
    ASSERT_TRUE(checkCancelOpening(db(), m_session, u"A01"_s, u"A01 脚踏船"_s).ok());

    // Another PC stages it, holding the boat's row until its commit.
    auto pc2db = secondConnection();
    // pc2 locks A01's ftb row with forUpdate inside its transaction and inserts the staging row.
    auto staging = std::make_unique<Transaction>(*pc2db);
    pc2db->selectOne(u"select fjzt from ftb where fjh='A01'"_s + pc2db->forUpdate());
    pc2db->exec(u"insert into zbjzfjb(fjh, fjmc, czy) values('A01', 'A01 脚踏船', 'kw02')"_s);

    // The refusal shows that performCancelOpening checks zbjzfjb itself rather than relying on the
    // earlier question.
    const Outcome mine = secondPcWhileOpen(
        *staging, [this](Tdbhouse &pc1) { return performCancelOpening(pc1, m_session, u"A01"_s, today()); });
    // Ends pc2's transaction only after the cancel has returned.
    staging.reset();
    EXPECT_FALSE(mine.ok());
    EXPECT_EQ(mine.text(), u"此台号准备结帐了不能取消！");
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"占用");
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A01'"_s), 1);
}

// While the operator reads the question, the rental asked about is settled and
// a new guest opens the boat: that new rental is not the one to cancel.
TEST_P(RentalTest, CancelLeavesARentalOpenedAfterTheQuestion)
{
    ASSERT_TRUE(openRental(db(), m_session, input(u"A01"_s)).ok());
    const Result<QString> c = checkCancelOpening(db(), m_session, u"A01"_s, u"A01 脚踏船"_s);
    ASSERT_TRUE(c.ok());
    // The check returns the number of the rental it asked about, for the perform call.
    EXPECT_EQ(c.value, u"XH26071400100001");

    // Another PC settles it and opens the boat for the next guest, who orders a drink.
    db().exec(u"update ftb set fjzt='空闲' where fjh='A01'"_s);
    const Result<Opening> next = openRental(db(), m_session, input(u"A01"_s));
    ASSERT_TRUE(next.ok());
    addLine(u"A01"_s, u"5"_s);

    // Given that number, the cancel compares it with the boat's current zdlsh. They differ, so the
    // new rental and its line stay.
    const Outcome r = performCancelOpening(db(), m_session, u"A01"_s, today(), c.value);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text(), u"此船已结帐或已取消开台，不能修改！");
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"占用");
    EXPECT_EQ(text(u"A01"_s, "zdlsh"), next.value.billNumber);
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A01'"_s), 1);

    // The rental the question was about is cancelled as before.
    EXPECT_TRUE(performCancelOpening(db(), m_session, u"A01"_s, today(), next.value.billNumber).ok());
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"空闲");
}

// Instantiates this fixture's TEST_P cases, which gtest runs only through an instantiation.
QUORVEL_BACKENDS(RentalTest);

} // namespace
