#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <QThread>

#include "frontdesk/checkoutfixture.h"
#include "frontdesk/settlement/cashierdesk.h"
#include "support/otherpc.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CashierDeskTest : public CheckoutFixture {
protected:
    static QDateTime at(int h, int m, int s = 0) { return QDateTime(today(), QTime(h, m, s)); }
    qint64 stagedRows(const QString &fjh)
    {
        return count(u"select count(*) from zbjzfjb where fjh= :f"_s, {{u"f"_s, fjh}});
    }
    Rows lines() { return desk().stagedLines(); }
};

TEST_P(CashierDeskTest, StagingCopiesEveryOpenLineForTheStagerAndAddsTheTimeFeeLine)
{
    const QString bill = open(u"A01"_s, at(9, 5));
    const qint64 cola = addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);
    const qint64 rice = addOpenLine(u"A01"_s, u"炒饭"_s, u"1"_s, u"28.5"_s, u"002"_s); // entered by another operator
    CashierDesk d = desk();
    d.refillCandidates();
    ASSERT_EQ(d.candidates().size(), 1);
    EXPECT_EQ(d.candidates()[0].snr, u"C-A01");

    const Result<QString> r = d.stage(u"A01"_s);
    ASSERT_TRUE(r.ok()) << r.texts.join(u' ').toStdString();
    EXPECT_TRUE(r.texts.isEmpty());
    EXPECT_TRUE(d.candidates().isEmpty());
    ASSERT_EQ(d.stagedBoats().size(), 1);
    EXPECT_EQ(d.stagedBoats()[0].czy, u"admin");
    EXPECT_EQ(dbDateTime(boat(u"A01"_s).value(u"jzsj"_s)), now()); // landed when staged

    const Rows staged = lines();
    ASSERT_EQ(staged.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dbInt(staged[i].value(u"xh"_s)), i + 1);
        EXPECT_EQ(dbText(staged[i].value(u"czy"_s)), u"admin"); // every line of the boat is the stager's to settle
    }
    EXPECT_EQ(dbInt(staged[0].value(u"iid"_s)), cola);
    EXPECT_EQ(dbInt(staged[1].value(u"iid"_s)), rice);
    const Row fee = staged[2];
    const auto v = [&](const char *c) { return fee.value(QLatin1String(c)); };
    EXPECT_EQ(dbText(v("xmmc")), u"脚踏船");
    EXPECT_EQ(dbText(v("xmmcbz")), u"脚踏船");
    EXPECT_EQ(dbText(v("pyjsm")), u"JTC");
    EXPECT_EQ(Money::fromVariant(v("sl")), m("50")); // base price
    EXPECT_EQ(Money::fromVariant(v("yfhdj")), m("60")); // base minutes
    // 85 minutes: 60 + 10 grace, then one started unit of 30.
    EXPECT_EQ(Money::fromVariant(v("xsje")), m("70"));
    EXPECT_EQ(Money::fromVariant(v("zkhje")), m("70"));
    EXPECT_EQ(dbText(v("xhsj")), u"85");
    EXPECT_EQ(Money::fromVariant(v("tcje")), m("10")); // 15 % of 70 = 10.5, ties to even
    EXPECT_EQ(dbDouble(v("zkd")), 10.0);
    EXPECT_TRUE(Money::fromVariant(v("zkdj")).isZero());
    EXPECT_EQ(dbText(v("zdlsh")), bill);
    EXPECT_EQ(dbText(v("reallsh")), bill);
    EXPECT_EQ(dbText(v("sgdh")), u"S-A01");
    EXPECT_EQ(dbInt(v("rs")), 3);
    EXPECT_EQ(dbDateTime(v("djsj")), at(9, 5));
    EXPECT_EQ(dbDateTime(v("djrq")), QDateTime(today(), QTime(0, 0)));
    EXPECT_EQ(dbDateTime(v("jzsj")), now());
    EXPECT_EQ(dbText(v("scsj")), u"2026-07-14 09:05:00");
    EXPECT_EQ(dbText(v("fwy")), u"小王");
    EXPECT_EQ(dbText(v("jzr")), u"张三");
    EXPECT_EQ(dbText(v("dw")), u"小时");
    EXPECT_EQ(dbText(v("dl")), u"其它");
    EXPECT_EQ(dbText(v("xl")), u"计时费用");
    EXPECT_EQ(dbText(v("dyf")), u"否");
    EXPECT_EQ(d.stagedTotal(), m("113.5"));

    // The open lines stay as they were; the time-fee line's id is never handed to a new open line.
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A01' and czy='002'"_s), 1);
    const qint64 later = addOpenLine(u"A01"_s, u"可乐"_s, u"1"_s, u"5"_s);
    EXPECT_NE(later, dbInt(v("iid")));
    EXPECT_GT(dbInt(v("iid")), rice);

    // A second operator sees none of it.
    Session other = m_session;
    other.CurrentUserCode = u"002"_s;
    EXPECT_TRUE(desk(other).stagedLines().isEmpty());
    EXPECT_TRUE(desk(other).stagedTotal().isZero());
}

TEST_P(CashierDeskTest, RefusalsAndFailuresStageNothing)
{
    CashierDesk d = desk();
    // A boat that is not occupied.
    EXPECT_EQ(d.stage(u"A02"_s).texts, QStringList {u"此台号已经结过帐了！"_s});

    // Still within the minimum time: refused with the rollback message, and not even landed.
    open(u"A01"_s, now().addSecs(-(9 * 60 + 59)));
    EXPECT_EQ(d.stage(u"A01"_s).texts,
        (QStringList {
            u"10分时间之内，不能结算,要取消，请点取消开台！"_s, u"数据操作失败，请核对一下数据，再进行操作！"_s}));
    EXPECT_TRUE(boat(u"A01"_s).value(u"jzsj"_s).isNull());
    EXPECT_EQ(stagedRows(u"A01"_s), 0);
    Clock::set(now().addSecs(1)); // exactly 10 minutes
    EXPECT_TRUE(d.stage(u"A01"_s).ok());
    Clock::set(now());

    // Staged by another operator.
    Session other = m_session;
    other.CurrentUserCode = u"002"_s;
    EXPECT_EQ(desk(other).stage(u"A01"_s).texts,
        QStringList {u"该房间号，已经准备结帐了(其它电脑已经设置了准备结帐),不能再进行操作！"_s});

    // The card-swipe mode: not landed yet, and a boarding time that is no time.
    m_session.DepositStartsTiming = u"否"_s;
    open(u"A02"_s, now().addSecs(-3600));
    EXPECT_EQ(d.stage(u"A02"_s).texts, QStringList {u"还没有下船刷卡，不能结算！"_s});
    db().exec(u"update ftb set jzsj= :t, scsj='' where fjh='A02'"_s, {{u"t"_s, now()}});
    EXPECT_EQ(d.stage(u"A02"_s).texts, QStringList {u"数据操作失败，请核对一下数据，再进行操作！"_s});
    EXPECT_EQ(stagedRows(u"A02"_s), 0);
    EXPECT_EQ(count(u"select count(*) from ftjzmxlsb where fjh='A02'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from zbjzfjb"_s), 1);
}

// Another PC holding the boats past the wait, or a server that dropped the
// connection: one plain text, nothing staged, and the next try stages.
TEST_P(CashierDeskTest, BusyOrLostDatabaseStagesNothingAndTheNextTryWorks)
{
    open(u"A01"_s, at(9, 5));
    CashierDesk d = desk();
    db().setLockTimeout(200);
    {
        OtherPcWriting other(secondConnection(), u"ftb"_s);
        EXPECT_EQ(d.stage(u"A01"_s).texts, QStringList {u"数据库正忙，请稍后再试！"_s});
    }
    EXPECT_EQ(stagedRows(u"A01"_s), 0);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(boat(u"A01"_s).value(u"jzsj"_s).isNull());

    if (db().isPostgres()) {
        dropConnection(db(), *secondConnection());
        EXPECT_EQ(d.stage(u"A01"_s).texts, QStringList {u"数据库连接已断开，请重试！"_s});
        EXPECT_EQ(stagedRows(u"A01"_s), 0);
    }
    EXPECT_TRUE(d.stage(u"A01"_s).ok());
    EXPECT_EQ(stagedRows(u"A01"_s), 1);
}

TEST_P(CashierDeskTest, TimeFeeLineOnlyWhereTheTariffAndTheLinesCallForIt)
{
    // A tariff without an overtime unit: no line and no minimum time.
    addType(u"电动船"_s);
    addTariff(u"电动船"_s, u"是"_s, u"60"_s, u"80"_s, u"10"_s, u"0"_s, u"20"_s);
    addBoat(u"E01"_s, u"电动船"_s);
    open(u"E01"_s, now().addSecs(-60));
    ASSERT_TRUE(desk().stage(u"E01"_s).ok());
    EXPECT_TRUE(lines().isEmpty());

    // A line named like the boat type, typed in by hand, replaces the automatic one.
    open(u"A01"_s, now().addSecs(-3 * 3600));
    addOpenLine(u"A01"_s, u"脚踏船"_s, u"2"_s, u"30"_s);
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    EXPECT_EQ(count(u"select count(*) from ftjzmxlsb where fjh='A01'"_s), 1);
    EXPECT_EQ(desk().stagedTotal(), m("60"));
}

TEST_P(CashierDeskTest, StagedLinesAreNumberedByBoatNumberAsText)
{
    addBoat(u"3"_s, u"脚踏船"_s);
    addBoat(u"12"_s, u"脚踏船"_s);
    open(u"3"_s, now().addSecs(-3600));
    open(u"12"_s, now().addSecs(-3600));
    addOpenLine(u"3"_s, u"可乐"_s, u"1"_s, u"5"_s);
    addOpenLine(u"12"_s, u"可乐"_s, u"2"_s, u"5"_s);
    ASSERT_TRUE(desk().stage(u"3"_s).ok());
    ASSERT_TRUE(desk().stage(u"12"_s).ok());
    QStringList order;
    for (const Row &r : db().select(u"select xh, fjh, xl from ftjzmxlsb order by xh"_s))
        order << QString::number(dbInt(r.value(0))) + u':' + dbText(r.value(1)) + u':' + dbText(r.value(2));
    EXPECT_EQ(order, (QStringList {u"1:12:饮料"_s, u"2:12:计时费用"_s, u"3:3:饮料"_s, u"4:3:计时费用"_s}));
}

// The boarding and landing times written by the card-swipe station are the ones billed.
TEST_P(CashierDeskTest, SwipeStationTimesAreBilledWhenTheDepositDoesNotStartTheTiming)
{
    m_session.DepositStartsTiming = u"否"_s;
    open(u"A01"_s, at(7, 0));
    EXPECT_EQ(text(u"A01"_s, "scsj"), u"");
    db().exec(u"update ftb set scsj='2026-07-14 08:00:00', jzsj= :t where fjh='A01'"_s, {{u"t"_s, at(9, 41)}});
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    EXPECT_EQ(dbDateTime(boat(u"A01"_s).value(u"jzsj"_s)), at(9, 41));
    const Rows staged = lines();
    ASSERT_EQ(staged.size(), 1);
    EXPECT_EQ(Money::fromVariant(staged[0].value(u"xsje"_s)), m("90")); // 101 minutes: two started units
    EXPECT_EQ(dbText(staged[0].value(u"xhsj"_s)), u"101");
    EXPECT_EQ(dbDateTime(staged[0].value(u"jzsj"_s)), at(9, 41));
}

TEST_P(CashierDeskTest, SearchUnstageAndTheCandidateList)
{
    open(u"A01"_s, now().addSecs(-3600));
    open(u"A02"_s, now().addSecs(-3600));
    addOpenLine(u"A01"_s, u"可乐"_s, u"1"_s, u"5"_s);
    CashierDesk d = desk();
    d.refillCandidates();
    EXPECT_EQ(d.candidates().size(), 2);

    EXPECT_EQ(d.searchAndStage(u"  "_s, false).texts, QStringList {u"请输入船号！"_s});
    EXPECT_EQ(d.searchAndStage(u"X9"_s, false).texts, QStringList {u"没有找到此车号的消费记录！"_s});
    EXPECT_EQ(d.searchAndStage(u"X9"_s, true).texts, QStringList {u"没有找到此号记录！"_s});
    Result<QString> r = d.searchAndStage(u"C-A01"_s, true); // a card reader types the card ID
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, u"A01");
    EXPECT_EQ(d.candidates().size(), 1);
    EXPECT_EQ(lines().size(), 2);

    // Another operator cannot unstage it.
    Session other = m_session;
    other.CurrentUserCode = u"002"_s;
    EXPECT_FALSE(desk(other).unstage(u"A01"_s).ok());
    EXPECT_EQ(stagedRows(u"A01"_s), 1);

    r = d.unstage(u"A01"_s);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(stagedRows(u"A01"_s), 0);
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A01'"_s), 1);
    // Back in the list with its card ID, so the next swipe finds it.
    EXPECT_TRUE(d.searchAndStage(u"C-A01"_s, false).ok());

    // "刷新数据" adds the missing boats and keeps rows of boats no longer occupied.
    db().exec(u"update ftb set fjzt='空闲' where fjh='A02'"_s);
    addBoat(u"A09"_s, u"脚踏船"_s, u"占用"_s);
    d.addMissingCandidates();
    QStringList boats;
    for (const CandidateBoat &c : d.candidates())
        boats << c.fjh;
    EXPECT_EQ(boats, (QStringList {u"A02"_s, u"A09"_s}));
    d.refillCandidates();
    EXPECT_EQ(d.candidates().size(), 1); // A09; A01 is staged, A02 free
}

TEST_P(CashierDeskTest, HandoverCarriesTheTotalAndTheDeposits)
{
    EXPECT_EQ(desk().checkoutHandover().text(), u"没有金额无需结帐");
    open(u"A01"_s, now().addSecs(-3600), u"100"_s);
    open(u"A02"_s, now().addSecs(-3600), u"50.5"_s);
    CashierDesk d = desk();
    ASSERT_TRUE(d.stage(u"A02"_s).ok());
    ASSERT_TRUE(d.stage(u"A01"_s).ok());
    const Result<CheckoutHandover> h = d.checkoutHandover();
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.value.boatNumber, u"A02");
    EXPECT_EQ(h.value.boatName, u"A02 脚踏船");
    EXPECT_EQ(h.value.total, u"100.00");
    EXPECT_EQ(h.value.deposit, u"150.5");
}

// Two PCs, one after the other: the second is refused, and its attempt does not
// move the landing time the first one staged with.
TEST_P(CashierDeskTest, SecondPcCannotStageABoatStagedByTheFirst)
{
    open(u"A01"_s, now().addSecs(-3600));
    auto pc2db = secondConnection();
    Session pc2 = m_session;
    pc2.CurrentUserCode = u"002"_s;
    CashierDesk theirs = desk(pc2, pc2db.get());
    theirs.refillCandidates();
    ASSERT_TRUE(theirs.stage(u"A01"_s).ok());

    Clock::set(now().addSecs(120));
    CashierDesk mine = desk();
    EXPECT_EQ(mine.stage(u"A01"_s).texts,
        QStringList {u"该房间号，已经准备结帐了(其它电脑已经设置了准备结帐),不能再进行操作！"_s});
    EXPECT_EQ(dbDateTime(boat(u"A01"_s).value(u"jzsj"_s)), now());
    EXPECT_EQ(count(u"select count(*) from zbjzfjb where czy='002'"_s), 1);
    EXPECT_TRUE(mine.stagedLines().isEmpty());
}

// The first PC is inside its staging when the second one stages the same boat:
// the second waits for the boat's lock and is then refused.
TEST_P(CashierDeskTest, StagingWaitsForAStagingInProgressOnAnotherPc)
{
    open(u"A01"_s, now().addSecs(-3600));
    addOpenLine(u"A01"_s, u"可乐"_s, u"1"_s, u"5"_s);
    Transaction tx(db());
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());

    const Result<QString> theirs = secondPcWhileOpen(tx, [this](Tdbhouse &pc2db) {
        Session pc2 = m_session;
        pc2.CurrentUserCode = u"002"_s;
        return CashierDesk(pc2db, pc2, *m_settings).stage(u"A01"_s);
    });
    EXPECT_FALSE(theirs.ok());
    EXPECT_EQ(theirs.texts, QStringList {u"该房间号，已经准备结帐了(其它电脑已经设置了准备结帐),不能再进行操作！"_s});
    EXPECT_EQ(count(u"select count(*) from zbjzfjb"_s), 1);
    EXPECT_EQ(count(u"select count(*) from ftjzmxlsb where czy='admin'"_s), 2);
    EXPECT_EQ(count(u"select count(*) from ftjzmxlsb where czy<>'admin'"_s), 0);
}

// Two cashier windows opening at the same moment both rebuild the shared list:
// on PostgreSQL neither sees the other's rows, yet every boat is offered once.
TEST_P(CashierDeskTest, CandidateListRebuiltByTwoPcsAtOnceOffersEachBoatOnce)
{
    open(u"A01"_s, now().addSecs(-3600));
    open(u"A02"_s, now().addSecs(-3600));
    Transaction tx(db());
    desk().refillCandidates();

    secondPcWhileOpen(
        tx,
        [this](Tdbhouse &pc2db) {
            Session pc2 = m_session;
            pc2.CurrentUserCode = u"002"_s;
            CashierDesk(pc2db, pc2, *m_settings).refillCandidates();
            return true;
        },
        false);

    QStringList boats;
    for (const CandidateBoat &c : desk().candidates())
        boats << c.fjh;
    EXPECT_EQ(boats, (QStringList {u"A01"_s, u"A02"_s}));
    // Staging takes the boat out of the list whatever rows it had there.
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    boats.clear();
    for (const CandidateBoat &c : desk().candidates())
        boats << c.fjh;
    EXPECT_EQ(boats, QStringList {u"A02"_s});
}

TEST(TimeFeeCommission, WholeYuanTiesToEven)
{
    const struct {
        const char *fee;
        double rate;
        const char *commission;
    } cases[]
        = {{"70", 15, "10"}, {"90", 15, "14"}, {"33", 10, "3"}, {"50", 0, "0"}, {"25", 2.5, "1"}, {"100", 12.5, "12"}};
    for (const auto &c : cases)
        EXPECT_EQ(TimeFeeCommission(Money::fromString(QString::fromLatin1(c.fee)), c.rate),
            Money::fromString(QString::fromLatin1(c.commission)))
            << c.fee << " at " << c.rate;
}

QUORVEL_BACKENDS(CashierDeskTest);

} // namespace
