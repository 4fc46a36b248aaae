/*
 * Feeds control characters and malformed amounts into card operations on each backend, using the
 * loss, issue and top-up fixtures. A card number, holder name or remark typed with a NUL or bell
 * inside must be looked up and stored as its visible text, so a search finds the fixture's A001
 * card and nothing is stored with the hidden characters. Amounts with too many decimals, a sign,
 * an exponent or a space, or at the ceiling, are refused, and no row or balance changes.
 */
#include <functional>

#include <gtest/gtest.h>

#include "cardissuefixture.h"
#include "cardlossfixture.h"
#include "cards/cardissue.h"
#include "cards/cardloss.h"
#include "cards/points.h"
#include "cards/topup.h"
#include "frontdesk/settlement/cardpayment.h"
#include "topupfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

const QChar nul(u'\0');

// "A001" as typed with a NUL (and a bell) inside: invisible in the box.
QString typedA001()
{
    // Shown as A001 once the NUL and the bell are dropped.
    return u"A0"_s + nul + u"0\u00071"_s;
}

class CardNumberControlsTest : public CardLossTest { };

// Every look-up of a typed card number finds the card the box shows, on both backends.
TEST_P(CardNumberControlsTest, LookUpsFindTheCardTheBoxShows)
{
    const struct {
        const char *operation;
        // Each look-up turns its result into an Outcome, so one loop can check all four.
        std::function<Outcome()> run; // done when it found "A001"
    } lookUps[] = {
        {"top-up look-up",
            [&] {
                // Exactly one card must match, and it must carry the stored number.
                const auto r = findTopUpCards(db(), typedA001());
                return r.ok() && r.value.size() == 1 && r.value.front().khkh == u"A001" ? Outcome::done()
                                                                                        : Outcome::refused(r.text());
            }},
        {"points look-up",
            [&] {
                const auto r = lookUpPointsCard(db(), cipher(), typedA001(), u"123"_s);
                return r.ok() && r.value.khkh == u"A001" ? Outcome::done() : Outcome::refused(r.text());
            }},
        {"card checkout",
            [&] {
                const auto r = previewCardPayment(db(), m_session, typedA001());
                return r.ok() && r.value.found ? Outcome::done() : Outcome::refused(r.text());
            }},
        {"loss report",
            [&] {
                const auto r = checkReportLoss(db(), cipher(), {typedA001(), u"123"_s, true});
                return r.ok() && r.value.khkh == u"A001" ? Outcome::done() : Outcome::refused(r.text());
            }},
    };
    for (const auto &l : lookUps) {
        SCOPED_TRACE(l.operation);
        Outcome o;
        // Hostile input must come back as a result, never as an exception.
        ASSERT_NO_THROW(o = l.run());
        EXPECT_TRUE(o.ok()) << o.text().toStdString();
    }
}

TEST_P(CardNumberControlsTest, AReplacementStoresTheNumberTheBoxShows)
{
    // The card is reported lost before the replacement is checked.
    ASSERT_TRUE(reportLoss(db(), u"A001"_s).ok());
    const QString typedNew = u"N0"_s + nul + u"01"_s;
    const auto check = checkReplaceCard(db(), cipher(), {typedA001(), u"123"_s, false}, typedNew);
    ASSERT_TRUE(check.ok()) << check.text().toStdString();
    const Outcome replaced = replaceCard(db(), m_session, cipher(), {typedA001(), typedNew, u"456"_s});
    ASSERT_TRUE(replaced.ok()) << replaced.text().toStdString();
    EXPECT_EQ(rowsOf(u"fkb"_s, u"khkh"_s, u"N001"_s), 1);
    // Exactly one card begins with N0, so no copy was stored with the NUL inside.
    EXPECT_EQ(count(u"select count(*) from fkb where khkh like 'N0%'"_s), 1);
}

TEST_P(CardNumberControlsTest, AnExchangeRemarkIsStoredWithoutThem)
{
    const auto card = lookUpPointsCard(db(), cipher(), u"A001"_s, u"123"_s);
    ASSERT_TRUE(card.ok()) << card.text().toStdString();
    const auto done = exchangePoints(db(), m_session, card.value, u"2"_s, u"换"_s + nul + u"杯子"_s);
    ASSERT_TRUE(done.ok()) << done.text().toStdString();
    // The remark is stored without the NUL.
    EXPECT_EQ(rowsOf(u"jfdhmxb"_s, u"sm"_s, u"换杯子"_s), 1);
}

QUORVEL_BACKENDS(CardNumberControlsTest);

class CardIssueInputTest : public CardIssueFixture { };

TEST_P(CardIssueInputTest, TheNumberAndHolderAreStoredAsTheBoxesShowThem)
{
    CardForm f = form(stored(), u"C0"_s + nul + u"01"_s, u"100"_s, u"100"_s);
    f.khmc = u"王"_s + nul + u"五"_s;
    const auto issued = issue(f);
    ASSERT_TRUE(issued.ok()) << issued.text().toStdString();
    // Both the number and the holder are matched without the NUL.
    EXPECT_EQ(count(u"select count(*) from fkb where khkh = 'C001' and khmc = '王五'"_s), 1);
}

// Counter money has at most two decimals and lies below the ceiling; nothing is stored otherwise.
TEST_P(CardIssueInputTest, AmountsOutsideTheCounterFormAreRefused)
{
    // Three or more decimals, a value at the ceiling, a sign, an exponent, and a grouping space.
    for (const char *bad : {"0.005", "12.345678", "1000000000", "-5", "+5", "1e3", "1 000"}) {
        SCOPED_TRACE(bad);
        for (const bool cashBox : {true, false}) {
            const QString typed = QString::fromLatin1(bad);
            // Each bad text goes once into the cash box and once into the other amount box, with
            // 100 in the box not under test.
            const auto r = issue(form(stored(), u"C001"_s, cashBox ? typed : u"100"_s, cashBox ? u"100"_s : typed));
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.text(), issuetext::badAmount());
        }
    }
    // No bad amount left an issue row behind.
    EXPECT_EQ(issueRows(), 0);
    // The extremes just inside the form, 999999.99 and 0.01, are still accepted.
    EXPECT_TRUE(issue(form(stored(), u"C001"_s, u"999999.99"_s, u"0.01"_s)).ok());
}

QUORVEL_BACKENDS(CardIssueInputTest);

class TopUpInputTest : public TopUpTest { };

TEST_P(TopUpInputTest, AmountsOutsideTheCounterFormAreRefused)
{
    addCard({.khkh = u"8001"_s});
    for (const char *bad : {"0.005", "12.345678", "1000000000", "-5", "1e3"}) {
        SCOPED_TRACE(bad);
        for (const bool cashBox : {true, false}) {
            const QString typed = QString::fromLatin1(bad);
            // Each bad text goes into the cash box or into the credited box, with 10 in the other.
            const auto r = topUp(db(), m_session,
                {.cardNumber = u"8001"_s,
                    .shownBalance = u"30"_s,
                    .cash = cashBox ? typed : u"10"_s,
                    .credited = cashBox ? u"10"_s : typed,
                    .branch = u"01"_s});
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.text(), topuptext::failed());
        }
    }
    // The balance stays at its 30 and no voucher is written.
    EXPECT_EQ(stored(u"ye"_s), money("30"));
    EXPECT_EQ(count(u"select count(*) from czpzb"_s), 0);
}

QUORVEL_BACKENDS(TopUpInputTest);

} // namespace
