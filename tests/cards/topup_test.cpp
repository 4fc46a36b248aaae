/*
 * Tests the top-up counter operation: topUp credits a stored-value card, writes a czpzb voucher
 * under a reserved number and returns the figures the summary prints, while findTopUpCards,
 * findVoucher and dailyVouchers read cards and stored vouchers. Each test seeds cards through
 * TopUpTest's addCard, builds a TopUpInput with input(), and checks the Outcome's status, texts
 * and focus together with the rows left behind. Refusals and failed writes must leave no voucher,
 * no used document number and no balance change. Concurrent runs go through secondPcWhileOpen
 * against a transaction held open on the first connection.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cards/cardloss.h"
#include "cards/topup.h"
#include "core/docnumber.h"
#include "topupfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Defaults describe card 8001 shown at 30 on branch 02; cash is what was paid and credited what
// goes onto the card, which tests often set apart (100 and 120) so the two can be told apart in
// the columns.
TopUpInput input(const QString &cash, const QString &credited, const QString &shown = QStringLiteral("30"),
    const QString &number = QStringLiteral("8001"))
{
    return {.cardNumber = number,
        .shownBalance = shown,
        .cash = cash,
        .credited = credited,
        .branch = QStringLiteral("02")};
}

// An empty subclass gives these parameterised tests their own suite name.
class TopUpOperationTest : public TopUpTest { };

TEST_P(TopUpOperationTest, CreditsTheCardAndWritesTheVoucherFromTheStoredBalance)
{
    // The balance rises by the credited 120 (30 to 150) and cvalue by the 100 paid in cash (200 to
    // 300).
    addCard({.khkh = QStringLiteral("8001"), .ye = QStringLiteral("30"), .cvalue = QStringLiteral("200")});
    // Typed with blanks around it: the number is trimmed, not silently ignored.
    const auto done = topUp(db(), m_session,
        input(QStringLiteral("100"), QStringLiteral("120"), QStringLiteral("30"), QStringLiteral(" 8001 ")));
    ASSERT_TRUE(done.ok()) << done.text().toStdString();

    EXPECT_EQ(stored(QStringLiteral("ye")), money("150"));
    EXPECT_EQ(stored(QStringLiteral("cvalue")), money("300"));
    EXPECT_EQ(dbText(db().scalar(QStringLiteral("select fd from fkb where khkh = '8001'"))), QStringLiteral("02"));

    // The first top-up for this operator and business day gets serial 0001; the sequence test
    // shows another operator or day starting its own series.
    EXPECT_EQ(done.value.czpzh, QStringLiteral("CZ2405060010001"));
    const auto v = db().selectOne(QStringLiteral("select * from czpzb"));
    ASSERT_TRUE(v);
    EXPECT_EQ(dbText(v->value(QStringLiteral("czpzh"))), done.value.czpzh);
    EXPECT_EQ(dbText(v->value(QStringLiteral("khkh"))), QStringLiteral("8001"));
    EXPECT_EQ(dbText(v->value(QStringLiteral("khmc"))), QStringLiteral("张三"));
    EXPECT_EQ(dbText(v->value(QStringLiteral("sfzh"))), QStringLiteral("13800000000")); // the phone
    // yye is the balance read from the table before the write, xye the balance after it.
    EXPECT_EQ(Money::fromVariant(v->value(QStringLiteral("yye"))), money("30"));
    EXPECT_EQ(Money::fromVariant(v->value(QStringLiteral("xye"))), money("150"));
    EXPECT_EQ(Money::fromVariant(v->value(QStringLiteral("czje"))), money("120"));
    EXPECT_EQ(Money::fromVariant(v->value(QStringLiteral("xsje"))), money("100"));
    EXPECT_EQ(dbText(v->value(QStringLiteral("fkbz"))), QStringLiteral("否"));
    EXPECT_EQ(dbText(v->value(QStringLiteral("jsr"))), QStringLiteral("李四"));
    EXPECT_EQ(dbText(v->value(QStringLiteral("fd"))), QStringLiteral("02"));
    // czrq is the clock's moment, while dczrq is the session's business day at midnight, which
    // need not match the clock's date.
    EXPECT_EQ(dbDateTime(v->value(QStringLiteral("czrq"))), now());
    EXPECT_EQ(dbDateTime(v->value(QStringLiteral("dczrq"))), QDateTime(businessDay(), QTime(0, 0)));

    // The summary prints the stored balance before, the cash, the credited amount and the new
    // balance.
    EXPECT_EQ(topUpSummary(done.value),
        QStringLiteral(
            "卡原余额为:30\n\r\n\r本次充值:100\n\r\n\r本次可消费金额:120\n\r\n\r现余额:150\n\r\n\r     充值成功!"));
}

TEST_P(TopUpOperationTest, AStaleDisplayIsRefusedFromFiftyOnAndOtherwiseTheStoredBalanceCounts)
{
    // The card was shown with 100; a payment elsewhere has since spent some of it.
    addCard({.khkh = QStringLiteral("8001"), .ye = QStringLiteral("50")});
    // With 100 shown, a stored 50 is refused as a stale display; with 50.01 stored the top-up goes
    // ahead.
    EXPECT_EQ(topUp(db(), m_session, input({}, QStringLiteral("10"), QStringLiteral("100"))).text(),
        topuptext::staleDisplay());
    db().exec(QStringLiteral("update fkb set ye = 50.01 where khkh = '8001'"));
    const auto done = topUp(db(), m_session, input({}, QStringLiteral("10"), QStringLiteral("100")));
    ASSERT_TRUE(done.ok()) << done.text().toStdString();
    // 50.01 + 10 credited = 60.01, computed from the stored balance.
    EXPECT_EQ(stored(QStringLiteral("ye")), money("60.01"));
    EXPECT_EQ(done.value.before, money("50.01")); // what the voucher prints, not the 100 shown
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("select yye from czpzb"))), money("50.01"));
    EXPECT_EQ(stored(QStringLiteral("cvalue")), money("30")); // no cash given counts as none
}

// Each refusal carries one text and, where a field must be corrected, the name of the edit to
// focus; lost and unknown cards focus nothing.
TEST_P(TopUpOperationTest, RefusalsLeaveNothingBehind)
{
    addCard({.khkh = QStringLiteral("8001")});
    addCard({.khkh = QStringLiteral("8002"), .gsflag = QStringLiteral("Y")});
    addCard({.khkh = QStringLiteral("8003"), .kbz = QStringLiteral("否")});
    struct Case {
        const char *name;
        TopUpInput in;
        QString refusal;
        QString focus;
    };
    // A blank number and an empty shown balance both mean the card was never searched, so both ask
    // for a search first.
    const Case cases[] = {
        {"no number", input(u"10"_s, u"10"_s, u"30"_s, u"  "_s), topuptext::findFirst(), u"Edit6"_s},
        {"lost card", input(u"10"_s, u"10"_s, u"30"_s, u"8002"_s), topuptext::cardLost(), {}},
        {"no amount", input(u"10"_s, u" "_s), topuptext::amountMissing(), u"Edit5"_s},
        {"no such card", input(u"10"_s, u"10"_s, u"30"_s, u"9999"_s), topuptext::noSuchCard(), {}},
        {"not stored value", input(u"10"_s, u"10"_s, u"0"_s, u"8003"_s), topuptext::noStoredValueCard(), u"Edit6"_s},
        {"not searched", input(u"10"_s, u"10"_s, {}), topuptext::findFirst(), u"Edit6"_s},
        {"bad amount", input(u"10"_s, u"1.2.3"_s), topuptext::failed(), u"Edit5"_s},
        {"bad cash", input(u"1..0"_s, u"10"_s), topuptext::failed(), u"Edit7"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = topUp(db(), m_session, c.in);
        EXPECT_EQ(r.status, Outcome::Status::Refused);
        EXPECT_EQ(r.texts, QStringList {c.refusal});
        EXPECT_EQ(r.focus, c.focus);
    }
    // docnum stays empty, so no refusal used up a voucher number, and the other cards' balances
    // are unchanged.
    EXPECT_EQ(count(u"select count(*) from czpzb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from docnum"_s), 0);
    EXPECT_EQ(stored(u"ye"_s, u"8002"_s), money("30"));
    EXPECT_EQ(stored(u"ye"_s, u"8003"_s), money("30"));
}

TEST_P(TopUpOperationTest, AFailingLastWriteLeavesNothingAndNoNumberIsUsedUp)
{
    addCard({.khkh = QStringLiteral("8001")});
    // The anchored pattern fails only the fkb update, leaving the voucher insert and the number
    // reservation to succeed first.
    db().failMatching(QRegularExpression(QStringLiteral("^update fkb")));
    const auto failed = topUp(db(), m_session, input(u"100"_s, u"120"_s));
    EXPECT_EQ(failed.status, Outcome::Status::Refused);
    EXPECT_EQ(failed.text(), topuptext::failed());
    EXPECT_EQ(count(u"select count(*) from czpzb"_s), 0);
    EXPECT_EQ(stored(u"ye"_s), money("30"));

    db().clearFailure();
    const auto done = topUp(db(), m_session, input(u"100"_s, u"120"_s));
    ASSERT_TRUE(done.ok());
    // The failed attempt's voucher and reservation were undone with it, so the next top-up still
    // gets serial 0001.
    EXPECT_EQ(done.value.czpzh, u"CZ2405060010001"_s);
}

TEST_P(TopUpOperationTest, IssueAndTopUpVouchersShareOneNumberSequence)
{
    addCard({.khkh = QStringLiteral("8001")});
    {
        // A card issued first on this PC: its voucher takes the first number.
        Transaction tx(db());
        // The issue voucher reserves from the same DocKind as top-ups, so the following top-up
        // takes 0002.
        const QString issue = reserveNumber(db(), DocKind::TopUp, m_session);
        db().exec(u"insert into czpzb(czpzh, khkh, fkbz, dczrq) values(:n, '8000', '是', :d)"_s,
            {{u"n"_s, issue}, {u"d"_s, dbDateText(businessDay())}});
        tx.commit();
    }
    EXPECT_EQ(topUp(db(), m_session, input(u"1"_s, u"1"_s)).value.czpzh, u"CZ2405060010002"_s);
    // An issue voucher stored without going through the counter still counts.
    db().exec(u"insert into czpzb(czpzh, khkh, fkbz) values('CZ2405060010007', '8000', '是')"_s);
    // A hand-inserted 0007 pushes the next serial to 0008, so the stored vouchers count as well as
    // reservations; the shown 31 is 30 plus the 1 just credited.
    EXPECT_EQ(topUp(db(), m_session, input(u"1"_s, u"1"_s, u"31"_s)).value.czpzh, u"CZ2405060010008"_s);
    // Another operator and another business day start their own series.
    Session other = m_session;
    other.CurrentUserId = u"002"_s;
    other.BusinessDate = other.BusinessDate.addDays(1);
    // Operator 002 on the next business day starts again at 0001.
    EXPECT_EQ(topUp(db(), other, input(u"1"_s, u"1"_s, u"32"_s)).value.czpzh, u"CZ2405070020001"_s);
}

TEST_P(TopUpOperationTest, TwoPcsToppingUpOneCardAtOnceBothLand)
{
    addCard({.khkh = QStringLiteral("8001"), .ye = QStringLiteral("30"), .cvalue = QStringLiteral("30")});
    Transaction first(db());
    const auto mine = topUp(db(), m_session, input(u"100"_s, u"120"_s));
    ASSERT_TRUE(mine.ok()) << mine.text().toStdString();
    // Both PCs show the card as found before either wrote.
    const Session session = m_session;
    const auto theirs
        = secondPcWhileOpen(first, [&](Tdbhouse &pc2) { return topUp(pc2, session, input(u"50"_s, u"50"_s)); });
    ASSERT_TRUE(theirs.ok()) << theirs.text().toStdString();

    // 30 + 120 + 50 = 200 on the card and 30 + 100 + 50 = 180 in cvalue, so neither top-up
    // overwrote the other.
    EXPECT_EQ(stored(u"ye"_s), money("200"));
    EXPECT_EQ(stored(u"cvalue"_s), money("180"));
    EXPECT_EQ(theirs.value.before, money("150"));
    EXPECT_EQ(theirs.value.after, money("200"));
    EXPECT_NE(theirs.value.czpzh, mine.value.czpzh);
    EXPECT_EQ(count(u"select count(*) from czpzb"_s), 2);
}

TEST_P(TopUpOperationTest, ATopUpWaitingBehindALossReportIsRefused)
{
    addCard({.khkh = QStringLiteral("8001")});
    Transaction first(db());
    ASSERT_TRUE(reportLoss(db(), u"8001"_s).ok());
    const Session session = m_session;
    // The second connection waits behind the open loss report and then finds the card lost, so
    // nothing is written.
    const auto theirs
        = secondPcWhileOpen(first, [&](Tdbhouse &pc2) { return topUp(pc2, session, input(u"50"_s, u"50"_s)); });
    EXPECT_EQ(theirs.texts, QStringList {topuptext::cardLost()});
    EXPECT_EQ(count(u"select count(*) from czpzb"_s), 0);
    EXPECT_EQ(stored(u"ye"_s), money("30"));
}

TEST_P(TopUpOperationTest, FindingOffersStoredValueCardsByNumberPrefix)
{
    addCard({.khkh = u"8002"_s, .khmc = u"乙"_s});
    addCard({.khkh = u"8001"_s, .ye = u"12.5"_s, .khmc = u"甲"_s});
    addCard({.khkh = u"8003"_s, .kbz = u"否"_s});
    addCard({.khkh = u"9001"_s});

    // The typed prefix is trimmed; 8003 is left out as not stored-value and 9001 by its prefix,
    // and 8001 precedes 8002 though added after it.
    const auto several = findTopUpCards(db(), u" 80"_s);
    ASSERT_TRUE(several.ok());
    ASSERT_EQ(several.value.size(), 2);
    EXPECT_EQ(several.value[0].khkh, u"8001"_s);
    EXPECT_EQ(several.value[0].khmc, u"甲"_s);
    EXPECT_EQ(several.value[0].ye, money("12.5"));
    EXPECT_EQ(several.value[1].khkh, u"8002"_s);

    // % and 8_01 find nothing, so the prefix is matched literally rather than as LIKE wildcards;
    // 8_01 would otherwise match 8001.
    for (const QString &typed : {u"8003"_s, u"7"_s, u"%"_s, u"8_01"_s}) {
        SCOPED_TRACE(typed.toStdString());
        const auto none = findTopUpCards(db(), typed);
        EXPECT_EQ(none.texts, QStringList {topuptext::noStoredValueCard()});
        EXPECT_EQ(none.focus, u"Edit6"_s);
    }
}

TEST_P(TopUpOperationTest, ReprintAndDailyListReadTheStoredVouchers)
{
    addCard({.khkh = u"8001"_s});
    const auto done = topUp(db(), m_session, input(u"100"_s, u"120"_s));
    ASSERT_TRUE(done.ok());
    db().exec(u"insert into czpzb(czpzh, khkh, fkbz, dczrq, jsr) values('CZ2405050010001', '8000', '是', :d, 'x')"_s,
        {{u"d"_s, dbDateText(businessDay().addDays(-1))}});

    // The voucher is found as typed, trimmed with a lower-case prefix, or without the CZ prefix; a
    // number never stored returns nothing.
    for (const QString &typed : {u"CZ2405060010001"_s, u" cz2405060010001"_s, u"2405060010001"_s}) {
        const auto v = findVoucher(db(), typed);
        ASSERT_TRUE(v) << typed.toStdString();
        EXPECT_EQ(v->czje, money("120"));
        EXPECT_EQ(v->xye, money("150"));
    }
    EXPECT_FALSE(findVoucher(db(), u"CZ2405060010002"_s));

    // dailyVouchers selects by dczrq, so the voucher dated the previous business day shows only in
    // that day's list.
    const Rows day = dailyVouchers(db(), businessDay());
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(dbText(day[0].value(u"czpzh"_s)), done.value.czpzh);
    EXPECT_EQ(dailyVouchers(db(), businessDay().addDays(-1)).size(), 1);
}

// Instantiates the parameterised tests above with the parameters the macro supplies.
QUORVEL_BACKENDS(TopUpOperationTest);

} // namespace
