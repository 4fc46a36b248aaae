/*
 * Exercises the points-card operations against each database backend: looking a card up, checking
 * and performing a points exchange, reversing one, and listing exchanges and earned points.
 * PointsTest extends CardCounterTest, which sets the clock and operator and seeds the card types;
 * its own helpers write and read fkb.kdhzjf and jfdhmxb rows with plain SQL, so tests can make the
 * table differ from a PointsCard looked up earlier. Each exchange test gets a card from
 * lookUpPointsCard, passes it to exchangePoints or reverseExchange, then checks both the Outcome
 * text and the tables, because a refusal must write nothing. The concurrency tests hold a
 * Transaction open on the first connection and repeat the call on a second one through
 * secondPcWhileOpen.
 */
#include <gtest/gtest.h>

#include "cards/points.h"
#include "cards/refundpasswordfixture.h"
#include "core/columnwidth.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Seeds and reads points behind the back of the code under test, so a PointsCard taken before a
// change keeps the old figure; the stale-card tests depend on that.
class PointsTest : public CardCounterTest {
protected:
    // A card of a type without a password, holding points.
    PointsCard pointsCard(const QString &khkh, const QString &points, bool lost = false)
    {
        // The fixture seeds this type with sfymm 0, so the look-up below succeeds with an empty
        // password; the balance ye is 0 because only points matter here.
        addCard(khkh, u"普通卡"_s, u"888"_s, u"0"_s, lost);
        setPoints(khkh, points);
        // The look-up result is not checked, so this helper assumes the card it has just added is
        // found.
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
    // The newest exchange is taken to be the row with the largest iid; the listing test also steps
    // back by one from it to reach the exchange before.
    qint64 lastExchange() { return dbInt(db().scalar(u"select max(iid) from jfdhmxb"_s)); }
    QString state(qint64 iid)
    {
        // bz holds the row's state: the exchange writes 正常 and a reversal turns it into 冲正.
        return dbText(db().scalar(u"select bz from jfdhmxb where iid = :i"_s, {{u"i"_s, iid}}));
    }
};

Money pts(const char *text)
{
    // Lets expectations compare Money with Money, e.g. pts("12.5") against the kdhzjf a look-up
    // returns, instead of comparing text.
    return Money::fromString(QString::fromLatin1(text));
}

// The typed number is trimmed (" G1 " is found), a password is demanded only for a type seeded
// with sfymm 1, and a wrong password gets the same refusal as an unknown number.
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
        // text() must be empty exactly when ok() is true, so a found card carries no message and a
        // refusal always carries one.
        EXPECT_EQ(found.text(), c.refusal) << c.number.toStdString();
        EXPECT_EQ(found.ok(), c.refusal.isEmpty());
    }
    // G1's 12.5 points come from setPoints above; khmc is the holder name addCard writes for every
    // card.
    const auto gold = lookUpPointsCard(db(), cipher(), u"G1"_s, u"123"_s).value;
    EXPECT_EQ(gold.khkh, u"G1"_s);
    EXPECT_EQ(gold.khmc, u"李四"_s);
    EXPECT_EQ(gold.kdhzjf, pts("12.5"));
}

TEST_P(PointsTest, ExchangeInputChecks)
{
    // A null card and a card whose kdhzjf is zero are refused even with a valid amount of 1; the
    // remaining cases are refused on the typed amount alone: empty, zero, malformed, negative, or
    // 120.5 against 120 available.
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
    // Exactly the available 120 passes, so the limit is inclusive; success asks one confirmation
    // question quoting the amount as typed.
    const Outcome all = checkExchange(&card, u"120"_s);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.questions, QStringList {u"您确定准备兑换积分：120 吗？"_s});
}

TEST_P(PointsTest, ExchangeLogsTheRowAndTakesThePointsOff)
{
    const PointsCard card = pointsCard(u"P1"_s, u"120"_s);
    // Exchanging all 120 points: bcdhjf records 120, yjf the remainder 0, czy the session's
    // operator, bz the normal state and sm the remark.
    const auto done = exchangePoints(db(), m_session, card, u"120"_s, u"换水杯"_s);
    ASSERT_TRUE(done.ok()) << done.text().toStdString();
    // Lines in the message are separated by \n\r pairs, and whole amounts print without decimals.
    EXPECT_EQ(done.text(), u"本次兑换积分为:120\n\r\n\r余积分：0\n\r\n\r    兑换成功!"_s);
    EXPECT_EQ(points(u"P1"_s), Money());
    const auto row = db().selectOne(u"select khkh, khmc, bcdhjf, yjf, rq, czy, bz, sm from jfdhmxb"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(dbText(row->value(u"khkh"_s)), u"P1"_s);
    EXPECT_EQ(dbText(row->value(u"khmc"_s)), u"李四"_s);
    EXPECT_EQ(Money::fromVariant(row->value(u"bcdhjf"_s)), pts("120"));
    EXPECT_EQ(Money::fromVariant(row->value(u"yjf"_s)), Money());
    // The fixture's clock stands at 14:30, yet rq holds midnight, so only the date of the exchange
    // is stored.
    EXPECT_EQ(dbDateTime(row->value(u"rq"_s)), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    EXPECT_EQ(dbText(row->value(u"czy"_s)), u"张三"_s);
    EXPECT_EQ(dbText(row->value(u"bz"_s)), u"正常"_s);
    EXPECT_EQ(dbText(row->value(u"sm"_s)), u"换水杯"_s);
}

// The remark is refused past the width of its column, with nothing written.
TEST_P(PointsTest, ExchangeRefusesARemarkLongerThanItsColumn)
{
    const PointsCard card = pointsCard(u"P1"_s, u"120"_s);
    // The limit is read from the schema through columnWidth, so the test follows the column
    // instead of fixing a number.
    const int width = columnWidth(u"jfdhmxb"_s, u"sm"_s);
    // One character repeated width + 1 times is refused; the same character repeated exactly width
    // times is accepted below, so the bound is inclusive.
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
    // Looked up at 100, then cut to 30 in the table, so the PointsCard passed in is stale.
    const PointsCard spent = pointsCard(u"P1"_s, u"100"_s);
    setPoints(u"P1"_s, u"30"_s);
    const PointsCard lost = pointsCard(u"P2"_s, u"100"_s, true);
    const PointsCard gone = pointsCard(u"P3"_s, u"100"_s);
    db().exec(u"delete from fkb where khkh = 'P3'"_s);
    // Refunded after the look-up and issued to someone else.
    const PointsCard reissued = pointsCard(u"P4"_s, u"100"_s);
    db().exec(u"delete from fkb where khkh = 'P4'"_s);
    // P4 is back under another holder with a different bkrq, so the number exists but is no longer
    // the card that was looked up.
    db().exec(u"insert into fkb(khkh, khmc, bkrq, kdhzjf) values('P4', '王五', '2024-05-06 14:00:00', 100)"_s);

    // 50 fits the 100 the stale card shows but not the stored 30, so the check is made against the
    // table; the reissued P4 gets the same refusal as the deleted P3.
    EXPECT_EQ(exchangePoints(db(), m_session, spent, u"50"_s, {}).text(), u"准备兑换积分大于可兑积分，不允许兑换！"_s);
    EXPECT_EQ(exchangePoints(db(), m_session, lost, u"50"_s, {}).text(), u"此卡已经挂失！"_s);
    EXPECT_EQ(exchangePoints(db(), m_session, gone, u"50"_s, {}).text(), u"不存在此卡号！"_s);
    EXPECT_EQ(exchangePoints(db(), m_session, reissued, u"50"_s, {}).text(), u"不存在此卡号！"_s);
    EXPECT_EQ(points(u"P1"_s), pts("30"));
    EXPECT_EQ(points(u"P2"_s), pts("100"));
    EXPECT_EQ(points(u"P4"_s), pts("100"));
    EXPECT_EQ(count(u"select count(*) from jfdhmxb"_s), 0);
}

// Points added up before they were stored rounded: 0.7 + 0.1 is 0.7999999999999999
// on SQLite, shown as 0.8. Exchanging all of it is allowed and leaves exactly 0.
TEST_P(PointsTest, ExchangingAllThePointsShownLeavesNone)
{
    pointsCard(u"P1"_s, u"0.7"_s);
    db().exec(u"update fkb set kdhzjf = kdhzjf + 0.1 where khkh = 'P1'"_s);
    const PointsCard card = lookUpPointsCard(db(), cipher(), u"P1"_s, {}).value;
    ASSERT_EQ(card.kdhzjf, pts("0.8"));
    // The stored value sits a hair under the 0.8 shown; the exchange must still pass the
    // availability check and store a remainder of exactly 0, not a tiny residue.
    const auto done = exchangePoints(db(), m_session, card, u"0.8"_s, {});
    ASSERT_TRUE(done.ok()) << done.text().toStdString();
    EXPECT_EQ(done.value, Money());
    EXPECT_EQ(count(u"select count(*) from fkb where khkh = 'P1' and kdhzjf = 0"_s), 1);
    // Even 0.0001 now exceeds the balance, which confirms no positive residue was left.
    EXPECT_EQ(
        exchangePoints(db(), m_session, card, u"0.0001"_s, {}).text(), u"准备兑换积分大于可兑积分，不允许兑换！"_s);
}

// The first connection exchanges 60 of 80 inside an open transaction; the second waits for it and
// then reads 20, so its own 60 is refused. Had both read 80, both would pass.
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
    // 80 - 60 = 20, and only one jfdhmxb row exists.
    EXPECT_EQ(points(u"P1"_s), pts("20"));
    EXPECT_EQ(count(u"select count(*) from jfdhmxb"_s), 1);
}

// Exchanging 50 takes the card from 120 to 70; the reversal brings it back to 120 and marks the
// row, and a second reversal is refused on that mark without crediting again.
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

// The second connection waits behind the first's open reversal and must then see the row already
// reversed, so the card ends at 120, not 170.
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

// What happens to a card number after an exchange: replaced (the row moves to the
// new number), refunded (the row goes) or issued to another holder.
struct CardEvent {
    // Replace renames the fkb row and logs the change in gzkgs; Refund deletes the fkb row and
    // logs it in tkb; Issue inserts a fresh fkb row for another holder with 7 points.
    enum Kind { Replace, Refund, Issue } kind;
    const char *number;
    const char *to; // the new number of a replacement
    int day; // of May 2024; the exchange is on the 1st at 10:00
    int hour;
};

// X exchanges 40 of A's 100 points; the reversal gives them to the card X holds
// now, never to a number issued to someone else since, and refuses when X's card
// was refunded or when the day alone cannot tell.
TEST_P(PointsTest, ReversalCreditsTheCardThatMadeTheExchange)
{
    using E = CardEvent;
    // Worked cases: replaced A to B leaves B with 60 and the reversal restores 100; replaced later
    // on the exchange day is still credited; replaced on that day and A issued again leaves B at
    // 60 unreversed.
    const struct {
        const char *name;
        QList<CardEvent> events;
        QStringList cards; // number=points afterwards; other holders' cards start at 7
        bool reversed;
    } cases[] {
        {"replaced", {{E::Replace, "A", "B", 2, 9}}, {u"B=100"_s}, true},
        {"replaced, the old number issued again", {{E::Replace, "A", "B", 2, 9}, {E::Issue, "A", "", 3, 9}},
            {u"A=7"_s, u"B=100"_s}, true},
        {"refunded, issued again and that card replaced",
            {{E::Refund, "A", "", 2, 0}, {E::Issue, "A", "", 3, 9}, {E::Replace, "A", "C", 4, 9}}, {u"C=7"_s}, false},
        {"replaced, issued again and that card replaced",
            {{E::Replace, "A", "B", 2, 9}, {E::Issue, "A", "", 3, 9}, {E::Replace, "A", "D", 5, 9}},
            {u"B=100"_s, u"D=7"_s}, true},
        {"replaced twice", {{E::Replace, "A", "B", 2, 9}, {E::Replace, "B", "C", 4, 9}}, {u"C=100"_s}, true},
        {"replaced, then the new card refunded and its number issued again",
            {{E::Replace, "A", "B", 2, 9}, {E::Refund, "B", "", 3, 0}, {E::Issue, "B", "", 4, 9}}, {u"B=7"_s}, false},
        {"refunded on the day of the exchange and issued again",
            {{E::Refund, "A", "", 1, 0}, {E::Issue, "A", "", 2, 9}}, {u"A=7"_s}, false},
        {"replaced later on the day of the exchange", {{E::Replace, "A", "B", 1, 15}}, {u"B=100"_s}, true},
        {"replaced on the day of the exchange and issued again",
            {{E::Replace, "A", "B", 1, 15}, {E::Issue, "A", "", 3, 9}}, {u"A=7"_s, u"B=60"_s}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from empty tables, the replacement and refund logs included, so an
        // earlier case's events cannot decide a later one.
        for (const char *table : {"fkb", "gsb", "bkpzh", "czpzb", "gzkgs", "tkb", "jfdhmxb"})
            db().exec(u"delete from "_s + QLatin1String(table));
        Clock::set(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        // A starts at 100 and gives up 40, so a reversed case shows the card back at 100 and a
        // refused one leaves 60.
        ASSERT_TRUE(exchangePoints(db(), m_session, pointsCard(u"A"_s, u"100"_s), u"40"_s, {}).ok());
        const qint64 iid = lastExchange();
        for (const CardEvent &e : c.events) {
            const QDateTime at(QDate(2024, 5, e.day), QTime(e.hour, 0));
            const Params p {
                {u"n"_s, QString::fromLatin1(e.number)}, {u"to"_s, QString::fromLatin1(e.to)}, {u"at"_s, at}};
            if (e.kind == E::Replace) {
                db().exec(u"update fkb set khkh = :to where khkh = :n"_s, p);
                // A replacement both moves the card and leaves a gzkgs record dated at the event's
                // time.
                db().exec(u"insert into gzkgs(ybh, xbh, khmc, hkrq) values(:n, :to, '李四', :at)"_s, p);
            } else if (e.kind == E::Refund) {
                db().exec(u"delete from fkb where khkh = :n"_s, p);
                db().exec(u"insert into tkb(khkh, khmc, tkje, tkrq, czy) values(:n, '李四', 0, :at, '张三')"_s, p);
            } else {
                // The 7 points make another holder's card distinguishable in the expected list.
                db().exec(u"insert into fkb(khkh, khmc, bkrq, kdhzjf) values(:n, '王五', :at, 7)"_s, p);
            }
        }
        // The clock moves past every event before reversing, so the outcome rests on the recorded
        // events.
        Clock::set(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
        const Outcome r = reverseExchange(db(), iid);
        EXPECT_EQ(r.ok(), c.reversed) << r.text().toStdString();
        if (!c.reversed) {
            EXPECT_EQ(r.text(), u"不存在此卡号！"_s);
        }
        // A refused reversal leaves the row in the normal state.
        EXPECT_EQ(state(iid), c.reversed ? u"冲正"_s : u"正常"_s);
        QStringList cards;
        for (const Row &row : db().select(u"select khkh, kdhzjf from fkb order by khkh"_s))
            cards << dbText(row.value(0)) + u'=' + Money::fromVariant(row.value(1)).toPlainString();
        EXPECT_EQ(cards, c.cards);
    }
}

TEST_P(PointsTest, ExchangeListFiltersByDaysCardAndState)
{
    const PointsCard p1 = pointsCard(u"P1"_s, u"100"_s);
    const PointsCard p2 = pointsCard(u"P2"_s, u"100"_s);
    for (const auto &[card, day, amount] :
        {std::tuple {&p1, 1, "10"}, std::tuple {&p1, 31, "20"}, std::tuple {&p2, 15, "5"}, std::tuple {&p1, 32, "7"}}) {
        // The loop order is days 1, 31, 15 and 32 from the range start; addDays(day - 1) puts day
        // 32 one day past the range end, so only the last case, which extends the end by a day,
        // sees the 7.
        Clock::set(QDateTime(QDate(2026, 3, 1).addDays(day - 1), QTime(9, 0)));
        ASSERT_TRUE(exchangePoints(db(), m_session, *card, QString::fromLatin1(amount), {}).ok());
    }
    // The iids follow loop order, so the one before the last is P2's exchange of 5.
    ASSERT_TRUE(reverseExchange(db(), lastExchange() - 1).ok()); // P2's 5 on the 15th

    const QDate from(2026, 3, 1), to(2026, 3, 31);
    // The fourth filter field selects reversed rows when true: false gives P1's 10 and 20 (total
    // 30), true gives only P2's reversed 5, and P2 without reversed rows gives nothing and a zero
    // total.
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
        // The total must equal the sum of the rows the filter returned.
        EXPECT_EQ(list.total, c.total);
    }
}

TEST_P(PointsTest, EarnedPointsTotalAndListAgree)
{
    addCard(u"P1"_s, u"普通卡"_s, u"888"_s);
    // B2 was inserted before B1; B3 names a card number absent from fkb; B4 falls after the range.
    db().exec(u"insert into xfjfhzb(reallsh, khkh, bcjf, rq, czy) values"
              "('B2', 'P1', 2.5, '2024-05-02 18:20:00', '张三'), ('B1', 'P1', 10, '2024-05-01 10:00:00', '张三'),"
              "('B3', 'GONE', 99, '2024-05-02 10:00:00', '张三'), ('B4', 'P1', 1, '2024-05-03 10:00:00', '张三')"_s);
    // B2 at 18:20 on the end day is included, so the end date covers that whole day; the total is
    // 10 + 2.5 = 12.5, and B3 is left out even when asked for by its number.
    const PointsList earned = earnedPoints(db(), {QDate(2024, 5, 1), QDate(2024, 5, 2), {}});
    QStringList bills;
    for (const Row &r : earned.rows)
        bills << dbText(r.value(u"reallsh"_s));
    EXPECT_EQ(bills, (QStringList {u"B1"_s, u"B2"_s}));
    EXPECT_EQ(earned.total, pts("12.5"));
    EXPECT_EQ(dbText(earned.rows.first().value(u"khmc"_s)), u"李四"_s);
    EXPECT_EQ(earnedPoints(db(), {QDate(2024, 5, 1), QDate(2024, 5, 3), u"GONE"_s}).rows.size(), 0);
}

// Instantiates the parameterised tests above with the parameters the macro supplies.
QUORVEL_BACKENDS(PointsTest);

} // namespace
