#include <gtest/gtest.h>

#include "cards/points.h"
#include "cards/refundpasswordfixture.h"
#include "core/columnwidth.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class PointsTest : public CardCounterTest {
protected:
    // A card of a type without a password, holding points.
    PointsCard pointsCard(const QString &khkh, const QString &points, bool lost = false)
    {
        addCard(khkh, u"普通卡"_s, u"888"_s, u"0"_s, lost);
        setPoints(khkh, points);
        return lookUpPointsCard(db(), cipher(), khkh, {}).value;
    }
    void setPoints(const QString &khkh, const QString &points)
    {
        db().exec(u"update fkb set kdhzjf = :p where khkh = :k"_s, {{u"p"_s, points}, {u"k"_s, khkh}});
    }
    Money points(const QString &khkh)
    {
        return Money::fromVariant(db().scalar(u"select kdhzjf from fkb where khkh = :k"_s, {{u"k"_s, khkh}}));
    }
    qint64 lastExchange() { return dbInt(db().scalar(u"select max(iid) from jfdhmxb"_s)); }
    QString state(qint64 iid)
    {
        return dbText(db().scalar(u"select bz from jfdhmxb where iid = :i"_s, {{u"i"_s, iid}}));
    }
};

Money pts(const char *text)
{
    return Money::fromString(QString::fromLatin1(text));
}

TEST_P(PointsTest, LookUpAsksForThePasswordOnlyWhenTheTypeDoes)
{
    addCard(u"G1"_s, u"金卡"_s, u"123"_s);
    addCard(u"P1"_s, u"普通卡"_s, u"888"_s);
    setPoints(u"G1"_s, u"12.5"_s);
    const struct {
        QString number, password;
        QString refusal; // empty: found
    } cases[] {
        {u"P1"_s, {}, {}},
        {u" G1 "_s, u"123"_s, {}},
        {u"G1"_s, {}, u"请输入密码！"_s},
        {u"G1"_s, u"124"_s, u"没有查询到卡号或密码输入不对！"_s},
        {u"X9"_s, {}, u"没有查询到卡号或密码输入不对！"_s},
    };
    for (const auto &c : cases) {
        const auto found = lookUpPointsCard(db(), cipher(), c.number, c.password);
        EXPECT_EQ(found.text(), c.refusal) << c.number.toStdString();
        EXPECT_EQ(found.ok(), c.refusal.isEmpty());
    }
    const auto gold = lookUpPointsCard(db(), cipher(), u"G1"_s, u"123"_s).value;
    EXPECT_EQ(gold.khkh, u"G1"_s);
    EXPECT_EQ(gold.khmc, u"李四"_s);
    EXPECT_EQ(gold.kdhzjf, pts("12.5"));
}

TEST_P(PointsTest, ExchangeInputChecks)
{
    const PointsCard card = pointsCard(u"P1"_s, u"120"_s);
    PointsCard empty = card;
    empty.kdhzjf = Money();
    const struct {
        const PointsCard *card;
        QString points;
        QString text;
    } cases[] {
        {nullptr, u"1"_s, u"可兑换积分不能为空！"_s},
        {&empty, u"1"_s, u"可兑换积分不能0！"_s},
        {&card, u""_s, u"准备兑换积分不能为空！"_s},
        {&card, u"0"_s, u"准备兑换积分不能0！"_s},
        {&card, u"1.2.3"_s, u"准备兑换积分格式不对！"_s},
        {&card, u"-5"_s, u"准备兑换积分格式不对！"_s},
        {&card, u"120.5"_s, u"准备兑换积分大于可兑积分，不允许兑换！"_s},
    };
    for (const auto &c : cases) {
        const Outcome check = checkExchange(c.card, c.points);
        EXPECT_FALSE(check.ok()) << c.points.toStdString();
        EXPECT_EQ(check.text(), c.text);
    }
    const Outcome all = checkExchange(&card, u"120"_s);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.questions, QStringList {u"您确定准备兑换积分：120 吗？"_s});
}

TEST_P(PointsTest, ExchangeLogsTheRowAndTakesThePointsOff)
{
    const PointsCard card = pointsCard(u"P1"_s, u"120"_s);
    const auto done = exchangePoints(db(), m_session, card, u"120"_s, u"换水杯"_s);
    ASSERT_TRUE(done.ok()) << done.text().toStdString();
    EXPECT_EQ(done.text(), u"本次兑换积分为:120\n\r\n\r余积分：0\n\r\n\r    兑换成功!"_s);
    EXPECT_EQ(points(u"P1"_s), Money());
    const auto row = db().selectOne(u"select khkh, khmc, bcdhjf, yjf, rq, czy, bz, sm from jfdhmxb"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(dbText(row->value(u"khkh"_s)), u"P1"_s);
    EXPECT_EQ(dbText(row->value(u"khmc"_s)), u"李四"_s);
    EXPECT_EQ(Money::fromVariant(row->value(u"bcdhjf"_s)), pts("120"));
    EXPECT_EQ(Money::fromVariant(row->value(u"yjf"_s)), Money());
    EXPECT_EQ(dbDateTime(row->value(u"rq"_s)), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    EXPECT_EQ(dbText(row->value(u"czy"_s)), u"张三"_s);
    EXPECT_EQ(dbText(row->value(u"bz"_s)), u"正常"_s);
    EXPECT_EQ(dbText(row->value(u"sm"_s)), u"换水杯"_s);
}

// The remark is refused past the width of its column, with nothing written.
TEST_P(PointsTest, ExchangeRefusesARemarkLongerThanItsColumn)
{
    const PointsCard card = pointsCard(u"P1"_s, u"120"_s);
    const int width = columnWidth(u"jfdhmxb"_s, u"sm"_s);
    const auto refused = exchangePoints(db(), m_session, card, u"50"_s, QString(width + 1, u'备'));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.text(), u"备注长度不能超过%1个字符！"_s.arg(width));
    EXPECT_EQ(points(u"P1"_s), pts("120"));
    EXPECT_EQ(count(u"select count(*) from jfdhmxb"_s), 0);

    ASSERT_TRUE(exchangePoints(db(), m_session, card, u"50"_s, QString(width, u'备')).ok());
    EXPECT_EQ(count(u"select count(*) from jfdhmxb"_s), 1);
}

// The screen's figure may be stale; the card's own points decide, and a card
// that is lost or gone is refused, with nothing written.
TEST_P(PointsTest, ExchangeRefusesWhatTheCardNoLongerAllows)
{
    const PointsCard spent = pointsCard(u"P1"_s, u"100"_s);
    setPoints(u"P1"_s, u"30"_s);
    const PointsCard lost = pointsCard(u"P2"_s, u"100"_s, true);
    const PointsCard gone = pointsCard(u"P3"_s, u"100"_s);
    db().exec(u"delete from fkb where khkh = 'P3'"_s);

    EXPECT_EQ(exchangePoints(db(), m_session, spent, u"50"_s, {}).text(), u"准备兑换积分大于可兑积分，不允许兑换！"_s);
    EXPECT_EQ(exchangePoints(db(), m_session, lost, u"50"_s, {}).text(), u"此卡已经挂失！"_s);
    EXPECT_EQ(exchangePoints(db(), m_session, gone, u"50"_s, {}).text(), u"不存在此卡号！"_s);
    EXPECT_EQ(points(u"P1"_s), pts("30"));
    EXPECT_EQ(points(u"P2"_s), pts("100"));
    EXPECT_EQ(count(u"select count(*) from jfdhmxb"_s), 0);
}

TEST_P(PointsTest, TwoPcsExchangingTheSamePointsOnlyOneLands)
{
    const PointsCard card = pointsCard(u"P1"_s, u"80"_s);
    Transaction first(db());
    ASSERT_TRUE(exchangePoints(db(), m_session, card, u"60"_s, {}).ok());
    const Session session = m_session;
    const auto theirs
        = secondPcWhileOpen(first, [&](Tdbhouse &pc2) { return exchangePoints(pc2, session, card, u"60"_s, {}); });
    EXPECT_FALSE(theirs.ok());
    EXPECT_EQ(theirs.text(), u"准备兑换积分大于可兑积分，不允许兑换！"_s);
    EXPECT_EQ(points(u"P1"_s), pts("20"));
    EXPECT_EQ(count(u"select count(*) from jfdhmxb"_s), 1);
}

TEST_P(PointsTest, ReversalGivesThePointsBackOnce)
{
    const PointsCard card = pointsCard(u"P1"_s, u"120"_s);
    ASSERT_TRUE(exchangePoints(db(), m_session, card, u"50"_s, {}).ok());
    const qint64 iid = lastExchange();
    const Outcome first = reverseExchange(db(), iid);
    ASSERT_TRUE(first.ok()) << first.text().toStdString();
    EXPECT_EQ(state(iid), u"冲正"_s);
    EXPECT_EQ(points(u"P1"_s), pts("120"));

    const Outcome again = reverseExchange(db(), iid);
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.text(), u"此记录已经冲正！"_s);
    EXPECT_EQ(points(u"P1"_s), pts("120"));
}

TEST_P(PointsTest, TwoPcsReversingOneRowCreditOnce)
{
    const PointsCard card = pointsCard(u"P1"_s, u"120"_s);
    ASSERT_TRUE(exchangePoints(db(), m_session, card, u"50"_s, {}).ok());
    const qint64 iid = lastExchange();
    Transaction first(db());
    ASSERT_TRUE(reverseExchange(db(), iid).ok());
    const Outcome theirs = secondPcWhileOpen(first, [&](Tdbhouse &pc2) { return reverseExchange(pc2, iid); });
    EXPECT_FALSE(theirs.ok());
    EXPECT_EQ(points(u"P1"_s), pts("120"));
}

// A replaced card's points go to its new number; a number refunded since the
// exchange and issued again belongs to someone else and gets nothing.
TEST_P(PointsTest, ReversalFollowsTheCardToItsCurrentNumber)
{
    const PointsCard old = pointsCard(u"A1"_s, u"100"_s);
    ASSERT_TRUE(exchangePoints(db(), m_session, old, u"40"_s, {}).ok());
    const qint64 replacedExchange = lastExchange();
    db().exec(u"update fkb set khkh = 'B1' where khkh = 'A1'"_s);
    db().exec(u"insert into gzkgs(ybh, xbh, khmc, hkrq) values('A1', 'B1', '李四', '2024-05-06 15:00:00')"_s);
    ASSERT_TRUE(reverseExchange(db(), replacedExchange).ok());
    EXPECT_EQ(points(u"B1"_s), pts("100"));

    const PointsCard refunded = pointsCard(u"R1"_s, u"100"_s);
    ASSERT_TRUE(exchangePoints(db(), m_session, refunded, u"40"_s, {}).ok());
    const qint64 refundedExchange = lastExchange();
    db().exec(u"delete from fkb where khkh = 'R1'"_s);
    db().exec(u"insert into tkb(khkh, khmc, tkje, tkrq, czy) values('R1', '李四', 0, '2024-05-06 00:00:00', '张三')"_s);
    EXPECT_EQ(reverseExchange(db(), refundedExchange).text(), u"不存在此卡号！"_s);
    db().exec(u"insert into fkb(khkh, khmc, kdhzjf) values('R1', '王五', 0)"_s);
    EXPECT_EQ(reverseExchange(db(), refundedExchange).text(), u"不存在此卡号！"_s);
    EXPECT_EQ(points(u"R1"_s), Money());
    EXPECT_EQ(state(refundedExchange), u"正常"_s);
}

TEST_P(PointsTest, ExchangeListFiltersByDaysCardAndState)
{
    const PointsCard p1 = pointsCard(u"P1"_s, u"100"_s);
    const PointsCard p2 = pointsCard(u"P2"_s, u"100"_s);
    for (const auto &[card, day, amount] :
        {std::tuple {&p1, 1, "10"}, std::tuple {&p1, 31, "20"}, std::tuple {&p2, 15, "5"}, std::tuple {&p1, 32, "7"}}) {
        Clock::set(QDateTime(QDate(2026, 3, 1).addDays(day - 1), QTime(9, 0)));
        ASSERT_TRUE(exchangePoints(db(), m_session, *card, QString::fromLatin1(amount), {}).ok());
    }
    ASSERT_TRUE(reverseExchange(db(), lastExchange() - 1).ok()); // P2's 5 on the 15th

    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const struct {
        ExchangeFilter filter;
        QStringList amounts;
        Money total;
    } cases[] {
        {{from, to, {}, false}, {u"10"_s, u"20"_s}, pts("30")},
        {{from, to, {}, true}, {u"5"_s}, pts("5")},
        {{from, to, u"P2"_s, false}, {}, Money()},
        {{from, QDate(2026, 4, 1), u"P1"_s, false}, {u"10"_s, u"20"_s, u"7"_s}, pts("37")},
    };
    for (const auto &c : cases) {
        const PointsList list = exchangeList(db(), c.filter);
        QStringList amounts;
        for (const Row &r : list.rows)
            amounts << Money::fromVariant(r.value(u"bcdhjf"_s)).toPlainString();
        EXPECT_EQ(amounts, c.amounts);
        EXPECT_EQ(list.total, c.total);
    }
}

TEST_P(PointsTest, EarnedPointsTotalAndListAgree)
{
    addCard(u"P1"_s, u"普通卡"_s, u"888"_s);
    db().exec(u"insert into xfjfhzb(reallsh, khkh, bcjf, rq, czy) values"
              "('B2', 'P1', 2.5, '2024-05-02 18:20:00', '张三'), ('B1', 'P1', 10, '2024-05-01 10:00:00', '张三'),"
              "('B3', 'GONE', 99, '2024-05-02 10:00:00', '张三'), ('B4', 'P1', 1, '2024-05-03 10:00:00', '张三')"_s);
    const PointsList earned = earnedPoints(db(), {QDate(2024, 5, 1), QDate(2024, 5, 2), {}});
    QStringList bills;
    for (const Row &r : earned.rows)
        bills << dbText(r.value(u"reallsh"_s));
    EXPECT_EQ(bills, (QStringList {u"B1"_s, u"B2"_s}));
    EXPECT_EQ(earned.total, pts("12.5"));
    EXPECT_EQ(dbText(earned.rows.first().value(u"khmc"_s)), u"李四"_s);
    EXPECT_EQ(earnedPoints(db(), {QDate(2024, 5, 1), QDate(2024, 5, 3), u"GONE"_s}).rows.size(), 0);
}

QUORVEL_BACKENDS(PointsTest);

} // namespace
