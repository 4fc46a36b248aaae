/*
 * Exercises payArrearsLater, which settles an ArrearsFixture arrears bill with one method of the
 * payment list, together with previewCard, the slip builders and reopenBill. Each test pays bill
 * Q001 and reads back the header in ftxhhzb, the lines in ftxhmxb, the voucher in xhpzhhz, the
 * points in xfjfhzb and the cards in fkb. Between the cases of a loop it calls startOver, or
 * rebuilds the bill, and restores card balances by hand. Refusals, a second connection paying
 * meanwhile, a loss reported meanwhile and a failing last write must all leave the bill unpaid
 * with nothing else written. The last test pins every amount to four decimals.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cards/cardloss.h"
#include "cards/cardmodel.h"
#include "frontdesk/arrearsfixture.h"
#include "frontdesk/settlement/reopen.h"
#include "frontdesk/texts.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ArrearsLaterTest : public ArrearsFixture { };

TEST_P(ArrearsLaterTest, PaysTheBillWithEachMethodOfTheList)
{
    struct Case {
        int method;
        QString deduction;
        QString card;
        QString password;
        QString jzfs;
        QString zkd; // header
        QString zkhje;
        QString sgsryhje;
        QString zjje;
        QString khkh;
        QString btje;
        QString jzr; // header: the current operator, or for a card the first cashier
        QString lineZkhje; // the drink's line
        QString balance; // C1 afterwards
    };
    // Worked numbers: cash with deduction 10 gives zkhje 100 − 10 = 90 and sgsryhje 10, while cash
    // and voucher keeps zkhje 100 and records its 20 as zjje. Card C1, discount 8, turns the
    // discountable drink's 50 into 40 and leaves the dish at 50, so 90. The stored-value method 7
    // takes that 90 from the balance of 100, leaving 10, and a deduction of 5 makes it 85 and 15.
    // Method 12 applies the same discount without touching the balance. btje follows the drink's
    // line, and " C1 " is trimmed before lookup.
    const QList<Case> cases {
        {0, u"10"_s, {}, {}, u"现金结帐"_s, u"10"_s, u"90"_s, u"10"_s, u"0"_s, u""_s, u"50"_s, u"小张"_s, u"50"_s,
            u"100"_s},
        {2, u"0"_s, {}, {}, u"银联卡结帐"_s, u"10"_s, u"100"_s, u"0"_s, u"0"_s, u""_s, u"50"_s, u"小张"_s, u"50"_s,
            u"100"_s},
        {9, u""_s, {}, {}, u"赠卷"_s, u"10"_s, u"100"_s, u"0"_s, u"0"_s, u""_s, u"50"_s, u"小张"_s, u"50"_s, u"100"_s},
        {10, u"20"_s, {}, {}, u"现金+赠卷"_s, u"10"_s, u"100"_s, u"0"_s, u"20"_s, u""_s, u"50"_s, u"小张"_s, u"50"_s,
            u"100"_s},
        {7, u"0"_s, u" C1 "_s, u"123"_s, u"储值卡结帐"_s, u"8"_s, u"90"_s, u"0"_s, u"0"_s, u"C1"_s, u"40"_s, u"老李"_s,
            u"40"_s, u"10"_s},
        {7, u"5"_s, u"C1"_s, u"123"_s, u"储值卡结帐"_s, u"8"_s, u"85"_s, u"5"_s, u"0"_s, u"C1"_s, u"40"_s, u"老李"_s,
            u"40"_s, u"15"_s},
        {12, u"0"_s, u"C2"_s, {}, u"非储值卡结帐"_s, u"10"_s, u"100"_s, u"0"_s, u"0"_s, u"C2"_s, u"50"_s, u"老李"_s,
            u"50"_s, u"100"_s},
        {12, u"0"_s, u"C1"_s, u"123"_s, u"非储值卡结帐"_s, u"8"_s, u"90"_s, u"0"_s, u"0"_s, u"C1"_s, u"40"_s, u"老李"_s,
            u"40"_s, u"100"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jzfs.toStdString() + " deduction " + c.deduction.toStdString());
        // The header's iid is read before paying, so the check afterwards shows the row was
        // updated rather than deleted and inserted again.
        const qint64 headerId = dbInt(header().value(u"iid"_s));
        const auto r = pay(c.method, c.deduction, c.card, c.password);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();

        const Row h = header();
        EXPECT_EQ(dbInt(h.value(u"iid"_s)), headerId); // rewritten in place
        EXPECT_EQ(dbText(h.value(u"jzfs"_s)), c.jzfs);
        EXPECT_EQ(dbText(h.value(u"sfybz"_s)), u"是"_s);
        EXPECT_EQ(Money::fromVariant(h.value(u"xsje"_s)), Money::fromString(u"100"));
        EXPECT_EQ(Money::fromVariant(h.value(u"zkd"_s)), Money::fromString(c.zkd));
        EXPECT_EQ(Money::fromVariant(h.value(u"zkhje"_s)), Money::fromString(c.zkhje));
        EXPECT_EQ(Money::fromVariant(h.value(u"Sgsryhje"_s)), Money::fromString(c.sgsryhje));
        EXPECT_EQ(Money::fromVariant(h.value(u"zjje"_s)), Money::fromString(c.zjje));
        EXPECT_EQ(Money::fromVariant(h.value(u"btje"_s)), Money::fromString(c.btje));
        EXPECT_EQ(Money::fromVariant(h.value(u"cbje"_s)), Money::fromString(u"50"));
        EXPECT_EQ(dbText(h.value(u"khkh"_s)), c.khkh);
        EXPECT_EQ(dbText(h.value(u"jzr"_s)), c.jzr);
        EXPECT_EQ(dbDateTime(h.value(u"djrq"_s)).date(), QDate(2026, 5, 11)); // the business date stays
        EXPECT_EQ(dbDateTime(h.value(u"jzsj"_s)), Clock::now());
        EXPECT_EQ(dbText(h.value(u"nyf"_s)), u"202605"_s);
        EXPECT_EQ(dbText(h.value(u"scsj"_s)), u"10:00"_s);

        // Both lines take the method as jzfs and record the change from 欠款结帐 in bz.
        EXPECT_EQ(
            count(u"select count(*) from ftxhmxb where reallsh='Q001' and jzfs= '%1' and bz= '欠款结帐 --> %1'"_s.arg(
                c.jzfs)),
            2);
        EXPECT_EQ(amount(u"select zkhje from ftxhmxb where reallsh='Q001' and xmmc='可乐'"_s),
            Money::fromString(c.lineZkhje));
        EXPECT_EQ(amount(u"select ye from fkb where khkh='C1'"_s), Money::fromString(c.balance));
        // A successful payment leaves ftqdbj empty and takes Q001 off the arrears list.
        EXPECT_EQ(count(u"select count(*) from ftqdbj"_s), 0);
        EXPECT_TRUE(arrearsBillNumbers(db()).isEmpty());

        // Back to unpaid arrears for the next case.
        db().exec(u"update fkb set ye=100,kdhzjf=0 where khkh='C1'"_s);
        startOver();
    }
}

TEST_P(ArrearsLaterTest, CardPaymentWritesItsVoucherAndPoints)
{
    const auto r = pay(7, u"0"_s, u"C1"_s, u"123"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    const auto v = db().selectOne(u"select * from xhpzhhz where xhpzh='Q001'"_s);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(dbText(v->value(u"khkh"_s)), u"C1"_s);
    EXPECT_EQ(dbText(v->value(u"khmc"_s)), u"王先生"_s);
    // yhhje is what the card paid (90), yye and xye are the balance before and after, and xhje is
    // the list total 100. djh copies the bill's sgdh and fd the branch code given to pay.
    EXPECT_EQ(Money::fromVariant(v->value(u"yhhje"_s)), Money::fromString(u"90"));
    EXPECT_EQ(Money::fromVariant(v->value(u"yye"_s)), Money::fromString(u"100"));
    EXPECT_EQ(Money::fromVariant(v->value(u"xye"_s)), Money::fromString(u"10"));
    EXPECT_EQ(Money::fromVariant(v->value(u"xhje"_s)), Money::fromString(u"100"));
    EXPECT_EQ(dbText(v->value(u"djh"_s)), u"S-9"_s);
    EXPECT_EQ(dbText(v->value(u"fd"_s)), u"01"_s);
    EXPECT_EQ(dbText(v->value(u"kbz"_s)), u"是"_s);
    EXPECT_EQ(dbText(v->value(u"xhzt"_s)), u"正常消费"_s);
    EXPECT_EQ(dbDateTime(v->value(u"drq"_s)).date(), QDate(2026, 5, 12));
    // Points come from the drink's 50 before the card discount.
    EXPECT_EQ(amount(u"select bcjf from xfjfhzb where reallsh='Q001' and khkh='C1'"_s), Money::fromString(u"5"));
    // The drink's 50 at points rate 10 gives 50 × 10 / 100 = 5, added to the card's kdhzjf, which
    // started at 0.
    EXPECT_EQ(amount(u"select kdhzjf from fkb where khkh='C1'"_s), Money::fromString(u"5"));
    // After a card payment both lines carry the card and the current operator as jzr, while the
    // header keeps 老李 (see the first test).
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where reallsh='Q001' and khkh='C1' and jzr='小张'"_s), 2);

    // The slip of a card payment shows the balances.
    const SettlementSlip slip = arrearsSlipOf(r.value);
    EXPECT_EQ(slip.qyye, u"100.00"_s);
    EXPECT_EQ(slip.qxye, u"10.00"_s);
    EXPECT_EQ(slip.qsdje, u"90.00"_s);
    EXPECT_EQ(slip.qjzr, u"老李"_s);
    // Rendering the paid bill yields at least one page.
    EXPECT_FALSE(renderArrearsSlip(r.value, u"0"_s, Clock::now()).pages.isEmpty());
}

// A card slip calls what the card paid "折扣后总金额：", leaving "消费总金额：" to the list prices;
// a card without stored value prints no balances and no captions for them.
TEST_P(ArrearsLaterTest, CardSlipsCaptionTheChargeAndShowBalancesOfStoredValueOnly)
{
    const struct {
        int method;
        QString card, password;
        QString charged;
        QStringList balances; // captions and values, in print order
    } cases[] = {{laterindex::StoredValueCard, u"C1"_s, u"123"_s, u"90.00"_s,
                     {u"原余额："_s, u"100.00"_s, u"现余额："_s, u"10.00"_s}},
        {laterindex::PlainCard, u"C2"_s, {}, u"100.00"_s, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card.toStdString());
        const auto r = pay(c.method, u"0"_s, c.card, c.password);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        const PageModel slip = renderArrearsSlip(r.value, u"0"_s, Clock::now());
        ASSERT_EQ(slip.pageCount(), 1);
        const ReportPage &page = slip.pages.front();
        EXPECT_EQ(page.textsFrom(u"QRLabel23"_s), QStringList {u"折扣后总金额："_s});
        EXPECT_EQ(page.textsFrom(u"qsdje"_s), QStringList {c.charged});
        const QStringList all = page.textList();
        // The total caption appears once, with or without its colon.
        EXPECT_EQ(all.count(u"消费总金额："_s) + all.count(u"消费总金额"_s), 1);
        QStringList balances;
        // Read in print order: caption, old balance, caption, new balance. A card without stored
        // value leaves all four empty.
        for (const char *label : {"QRLabel25", "qyye", "qyy", "qxye"})
            balances << page.textsFrom(QString::fromLatin1(label));
        EXPECT_EQ(balances, c.balances);
        // find checks that the captions are missing from the whole page, not just from these
        // labels.
        EXPECT_EQ(page.find(u"原余额："_s) != nullptr, !c.balances.isEmpty());
        EXPECT_EQ(page.find(u"现余额："_s) != nullptr, !c.balances.isEmpty());

        startOver();
    }
}

// The header names the boat as it is called now; a boat deleted since keeps the name the bill had.
TEST_P(ArrearsLaterTest, TheBoatNameIsTheBoatsOrTheBillsOwn)
{
    const struct {
        const char *boat; // the boat's name now; none: deleted
        const char *fjmc;
    } cases[] = {{"一号船", "一号船"}, {nullptr, "一号"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fjmc);
        // ftb is emptied so each case decides whether boat A01 exists. If it does, fjmc takes its
        // current name; if not, the bill's own 一号 stays.
        db().exec(u"delete from ftb"_s);
        if (c.boat)
            seed::boat(db(), {.fjh = u"A01"_s, .fjmc = QString::fromUtf8(c.boat)});
        ASSERT_TRUE(pay(laterindex::Cash).ok());
        EXPECT_EQ(dbText(header().value(u"fjmc"_s)), QString::fromUtf8(c.fjmc));

        startOver();
    }
}

// The points land on the card whatever it held before, NULL included.
TEST_P(ArrearsLaterTest, CardPointsAddToWhatTheCardHeld)
{
    const struct {
        const char *before; // as SQL
        const char *after;
    } cases[] = {{"null", "5"}, {"2.5", "7.5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        // The value is spliced into the SQL text, so "null" stores a real NULL.
        db().exec(u"update fkb set kdhzjf=%1 where khkh='C1'"_s.arg(QLatin1String(c.before)));
        ASSERT_TRUE(pay(laterindex::StoredValueCard, u"0"_s, u"C1"_s, u"123"_s).ok());
        // NULL counts as 0: null + 5 = 5, and 2.5 + 5 = 7.5.
        EXPECT_EQ(amount(u"select kdhzjf from fkb where khkh='C1'"_s), Money::fromString(QString::fromLatin1(c.after)));
        EXPECT_EQ(count(u"select count(*) from xfjfhzb where reallsh='Q001' and bcjf=5"_s), 1);

        // The stored-value payment took 90 from C1's balance, so it is restored before the next
        // case.
        db().exec(u"update fkb set ye=100 where khkh='C1'"_s);
        startOver();
    }
}

// Reopening a bill paid later by card gives back what that payment took: the stored-value
// card its charge and points, the plain card its points only.
TEST_P(ArrearsLaterTest, ReopeningABillPaidLaterByCardGivesTheCardBack)
{
    // A boat type and boat A01 of that type are seeded before reopenBill is called.
    seed::boatType(db(), {.ftlx = u"画舫"_s});
    seed::boat(db(), {.fjh = u"A01"_s, .fjmc = u"一号"_s, .ftlx = u"画舫"_s});
    struct Case {
        const char *name;
        int method;
        QString card, password;
        Money paid; // the balance the payment leaves
    };
    // C1 pays 90 of its 100, leaving 10; C2, a plain card, keeps its 30.
    const Case cases[] = {{"stored value", laterindex::StoredValueCard, u"C1"_s, u"123"_s, Money::fromString(u"10")},
        {"plain card", laterindex::PlainCard, u"C2"_s, {}, Money::fromString(u"30")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto balance = [&] { return amount(u"select ye from fkb where khkh='"_s + c.card + u"'"_s); };
        const Money before = balance();
        ASSERT_TRUE(pay(c.method, u"0"_s, c.card, c.password).ok());
        EXPECT_EQ(balance(), c.paid);

        const Outcome r = reopenBill(db(), m_session, u"Q001"_s);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        // Reopening restores the balance seen before the payment, and both cards' kdhzjf then
        // equals a default Money.
        EXPECT_EQ(balance(), before);
        EXPECT_EQ(amount(u"select kdhzjf from fkb where khkh='"_s + c.card + u"'"_s), Money());
        EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s) + count(u"select count(*) from xfjfhzb"_s), 0);

        // The next case starts from the unpaid bill again.
        db().exec(u"delete from ftxhmxlsb"_s);
        db().exec(u"update ftb set fjzt='空闲'"_s);
        addArrearsBill(u"Q001"_s);
    }
}

TEST_P(ArrearsLaterTest, RefusalsWriteNothing)
{
    // C2 gets a loss flag, C3 a card type with no row, and C1 a balance one cent short of its 90
    // charge.
    seed::lossFlag(db(), u"C2"_s, u""_s, u"Y"_s);
    seed::card(db(), {.khkh = u"C3"_s, .ye = u"100"_s, .klx = u"没有的类型"_s});
    db().exec(u"update fkb set ye=89.99 where khkh='C1'"_s);
    // -1 is no method chosen; 1 and 11 are not allowed here and 8 asks for a choice. A deduction
    // below 0 or above the total 100 is out of range, while text, a fraction of a cent or a value
    // over the ceiling fails to read. The last case's 90.01 exceeds the 90 that C1 would pay after
    // its discount.
    const struct {
        int method;
        QString deduction;
        QString card;
        QString password;
        QString message;
    } cases[] = {
        {-1, u"0"_s, {}, {}, checkouttext::chooseMethod()},
        {1, u"0"_s, {}, {}, arrearstext::notAllowed()},
        {8, u"0"_s, {}, {}, arrearstext::chooseMethodDot()},
        {11, u"0"_s, {}, {}, arrearstext::notAllowed()},
        {0, u"-1"_s, {}, {}, checkouttext::deductionOutOfRange()},
        {0, u"100.01"_s, {}, {}, checkouttext::deductionOutOfRange()},
        {0, u"abc"_s, {}, {}, checkouttext::failed()},
        {0, u"0.005"_s, {}, {}, checkouttext::failed()},
        {0, u"1000000000"_s, {}, {}, checkouttext::failed()},
        {10, u"abc"_s, {}, {}, checkouttext::voucherFailed()},
        {7, u"0"_s, u"C9"_s, {}, arrearstext::unknownCard()},
        {7, u"0"_s, u"C1"_s, u"999"_s, arrearstext::wrongPassword()},
        {12, u"0"_s, u"C2"_s, {}, arrearstext::lostCard()},
        {12, u"0"_s, u"C3"_s, {}, checkouttext::cardTypeMissing()},
        {7, u"0"_s, u"C1"_s, u"123"_s, arrearstext::lowBalance()}, // 89.99 for 90
        {12, u"90.01"_s, u"C1"_s, u"123"_s, checkouttext::deductionOutOfRange()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const auto r = pay(c.method, c.deduction, c.card, c.password);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message);
    }
    // After every refusal the bill is still an arrears bill, its lines untouched, no voucher or
    // points row written, and C1 at 89.99.
    EXPECT_EQ(arrearsBillNumbers(db()), QStringList {u"Q001"_s});
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where bz<>'' or zkhje<>50"_s), 0);
    EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s) + count(u"select count(*) from xfjfhzb"_s), 0);
    EXPECT_EQ(amount(u"select ye from fkb where khkh='C1'"_s), Money::fromString(u"89.99"));
}

TEST_P(ArrearsLaterTest, SecondPcPayingTheSameBillIsToldItIsPaid)
{
    // The second connection tries to pay while this transaction is still open, and must get
    // alreadyPaid rather than pay the bill a second time.
    Transaction first(db());
    ASSERT_TRUE(pay(7, u"0"_s, u"C1"_s, u"123"_s).ok());
    const QString second = secondPcWhileOpen(first, [&](Tdbhouse &pc2) { return pay(0, u"0"_s, {}, {}, &pc2).text(); });
    EXPECT_EQ(second, arrearstext::alreadyPaid());
    // The first payment's method and its charge of 90 on C1 remain.
    EXPECT_EQ(text(u"select jzfs from ftxhhzb where reallsh='Q001'"_s), u"储值卡结帐"_s);
    EXPECT_EQ(amount(u"select ye from fkb where khkh='C1'"_s), Money::fromString(u"10"));
    // And again, after the fact.
    EXPECT_EQ(pay(0).text(), arrearstext::alreadyPaid());
}

// A loss reported on another PC while the payment runs (after its first look at the card)
// refuses the payment: it waits for the report and then finds the card lost.
TEST_P(ArrearsLaterTest, ALossReportedWhileThePaymentRunsRefusesIt)
{
    Transaction loss(db());
    ASSERT_TRUE(reportLoss(db(), u"C1"_s).ok());
    const QString refused
        = secondPcWhileOpen(loss, [&](Tdbhouse &pc2) { return pay(7, u"0"_s, u"C1"_s, u"123"_s, &pc2).text(); });
    EXPECT_EQ(refused, arrearstext::lostCard());
    EXPECT_EQ(arrearsBillNumbers(db()), QStringList {u"Q001"_s});
    EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s) + count(u"select count(*) from xfjfhzb"_s), 0);
    // With the payment refused, C1 keeps its full balance of 100.
    EXPECT_EQ(amount(u"select ye from fkb where khkh='C1'"_s), Money::fromString(u"100"));
}

TEST_P(ArrearsLaterTest, FailureAtTheLastWriteLeavesTheBillAsItWas)
{
    // Every statement starting "update fkb set ye" fails. The balance update is the payment's last
    // write, so everything written before it must be rolled back.
    db().failMatching(QRegularExpression(u"^update fkb set ye"_s));
    const auto r = pay(7, u"0"_s, u"C1"_s, u"123"_s);
    EXPECT_EQ(r.text(), checkouttext::failed());
    EXPECT_EQ(arrearsBillNumbers(db()), QStringList {u"Q001"_s});
    // The header's khkh is still empty, and the lines keep an empty bz, zkhje 50 and jzr 老李.
    EXPECT_EQ(text(u"select khkh from ftxhhzb where reallsh='Q001'"_s), u""_s);
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where bz<>'' or zkhje<>50 or jzr<>'老李'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s) + count(u"select count(*) from xfjfhzb"_s), 0);
    EXPECT_EQ(amount(u"select kdhzjf from fkb where khkh='C1'"_s), Money());
    // The next attempt starts clean and succeeds.
    EXPECT_TRUE(pay(7, u"0"_s, u"C1"_s, u"123"_s).ok());
}

TEST_P(ArrearsLaterTest, CardPreviewShowsTheDiscountedTotal)
{
    // The leading blank is trimmed. discountedTotal is 50 × 8 / 10 + 50 = 90 for the discountable
    // drink and the dish.
    const auto p = previewCard(db(), u"Q001"_s, u" C1"_s);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.value.holder, u"王先生"_s);
    EXPECT_EQ(p.value.balance, Money::fromString(u"100"));
    EXPECT_EQ(p.value.discountedTotal, Money::fromString(u"90"));
    EXPECT_EQ(previewCard(db(), u"Q001"_s, u"C9"_s).text(), arrearstext::noSuchCard());
    // Previewing writes nothing to ftqdbj.
    EXPECT_EQ(count(u"select count(*) from ftqdbj"_s), 0);
}

TEST_P(ArrearsLaterTest, PreviewSlipShowsTheUnpaidBill)
{
    // Giving the unpaid header a deduction of 5 and zkhje 95 shows the preview slip printing the
    // list total 100 as qsdje, 5 as qyfje and 95 as qzl.
    db().exec(u"update ftxhhzb set sgsryhje=5,zkhje=95 where reallsh='Q001'"_s);
    const SettlementSlip s = arrearsPreviewSlipOf(
        header(), db().select(u"select * from ftxhmxb order by xl"_s), u"青湖游船"_s, u"欢迎再来"_s);
    EXPECT_EQ(s.qrzt, u"欠款结帐"_s);
    EXPECT_EQ(s.qrfjh, u"A01"_s);
    EXPECT_EQ(s.qsdje, u"100.00"_s);
    EXPECT_EQ(s.qyfje, u"5.00"_s);
    EXPECT_EQ(s.qzl, u"95.00"_s);
    EXPECT_EQ(s.qjzr, u"老李"_s);
}

// Bills of every shape paid by card, cash and voucher: what each payment writes and prints, to
// the last decimal. Fractional discounts, lines of quantity 0 and returned lines, items with either
// flag or none, a card without points (NULL) and a type without a points rate.
TEST_P(ArrearsLaterTest, BillsOfEveryShapePayToTheLastDecimal)
{
    // 茶 can be discounted but earns no points, 船费 earns points but takes no discount, and 杂项 does
    // neither.
    seed::item(db(), {.xmmc = u"茶"_s, .dl = u"吧台"_s, .xl = u"饮料"_s, .points = false, .discountable = true});
    seed::item(db(), {.xmmc = u"船费"_s, .dl = u"其它"_s, .xl = u"计时"_s, .points = true, .discountable = false});
    seed::item(db(), {.xmmc = u"杂项"_s, .dl = u"杂"_s, .xl = u"杂"_s});
    // 银卡 is stored value without password, points rate 3 and discount 8.5. 铜卡 is a plain card with
    // no points rate and discount 7.75.
    seed::cardType(db(), {.klx = u"银卡"_s, .sfymm = false, .sfczk = true, .jfl = u"3"_s, .zk = u"8.5"_s});
    seed::cardType(db(), {.klx = u"铜卡"_s, .sfymm = false, .sfczk = false, .zk = u"7.75"_s});
    seed::card(db(), {.khkh = u"C3"_s, .khmc = u"赵先生"_s, .ye = u"500"_s, .kbz = u"是"_s, .klx = u"银卡"_s});
    seed::card(db(), {.khkh = u"C4"_s, .khmc = u"钱女士"_s, .ye = u"0"_s, .kbz = u"否"_s, .klx = u"铜卡"_s});

    struct Line {
        QString item;
        int sl;
        QString xsje;
        QString zkhje;
        QString dl;
    };
    // A: a discounted drink of odd cents, tea of quantity 0, a dish with no flags, a time fee earning
    // points on an amount already below its list price. B: a returned drink and an item of no class.
    const QHash<QString, QList<Line>> bills {
        {u"A"_s,
            {{u"可乐"_s, 3, u"33.33"_s, u"33.33"_s, u"吧台"_s}, {u"茶"_s, 0, u"12.5"_s, u"12.5"_s, u"吧台"_s},
                {u"炒饭"_s, 1, u"50"_s, u"50"_s, u"厨部"_s}, {u"船费"_s, 1, u"20.05"_s, u"18"_s, u"其它"_s}}},
        {u"B"_s,
            {{u"可乐"_s, -1, u"-11.11"_s, u"-11.11"_s, u"吧台"_s}, {u"可乐"_s, 2, u"22.22"_s, u"22.22"_s, u"吧台"_s},
                {u"杂项"_s, 1, u"7.77"_s, u"7.77"_s, u"杂"_s}}},
    };
    // Clears the bill tables, then writes the shape's lines with xl 1, 2, … and a header whose
    // xsje and zkhje are the lines' xsje total, with btje, cbje and qtje 0.
    const auto addBill = [&](const QString &shape) {
        for (const QString &table : {u"ftxhmxb"_s, u"ftxhhzb"_s, u"xhpzhhz"_s, u"xfjfhzb"_s})
            db().exec(u"delete from "_s + table);
        Money total;
        int xl = 0;
        for (const Line &l : bills.value(shape)) {
            total += Money::fromString(l.xsje);
            db().exec(u"insert into ftxhmxb(xh,fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,sl,yfhdj,xsje,zkd,"
                      "zkhje,fwy,jzfs,jzsj,dl,xl,jzr,bz,iid) values(1,'A01','一号','Q001','S-9','Q001',3,:t,:t,'admin',"
                      ":item,:sl,5,:xsje,10,:zkhje,'小王','欠款结帐',:t,:dl,:xl,'老李','',:iid)"_s,
                {{u"t"_s, QDateTime(QDate(2026, 5, 11), QTime(10, 0))}, {u"item"_s, l.item}, {u"sl"_s, l.sl},
                    {u"xsje"_s, QVariant::fromValue(Money::fromString(l.xsje))},
                    {u"zkhje"_s, QVariant::fromValue(Money::fromString(l.zkhje))}, {u"dl"_s, l.dl},
                    {u"xl"_s, QString::number(++xl)}, {u"iid"_s, ++m_lineId}});
        }
        db().exec(u"insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,"
                  "jzfs,jzsj,jzr,reallsh,nyf,sfybz,scsj) values('A01','一号','Q001','S-9',3,:t,:t,'admin',:x,10,:x,"
                  "'小王','',0,0,0,'欠款结帐',:t,'老李','Q001','202605','否','10:00')"_s,
            {{u"t"_s, QDateTime(QDate(2026, 5, 11), QTime(10, 0))}, {u"x"_s, QVariant::fromValue(total)}});
    };
    // NULL prints as "null", so a card without points can be told from one holding 0.
    const auto m = [](const QVariant &v) { return v.isNull() ? u"null"_s : Money::fromVariant(v).toString(4); };
    // Everything the payment left, on one line.
    const auto written = [&](const Result<ArrearsPayment> &r) {
        if (!r.ok())
            return u"refused "_s + r.text();
        const Row h = header();
        QStringList out;
        out << u"head %1 %2 %3/%4/%5 %6 %7 %8"_s.arg(m(h.value(u"zkd"_s)), m(h.value(u"zkhje"_s)),
            m(h.value(u"btje"_s)), m(h.value(u"cbje"_s)), m(h.value(u"qtje"_s)), m(h.value(u"Sgsryhje"_s)),
            m(h.value(u"zjje"_s)), dbText(h.value(u"khkh"_s)));
        QStringList lines;
        for (const Row &l : db().select(u"select zkd,zkhje from ftxhmxb where reallsh='Q001' order by xl,iid"_s))
            lines << m(l.value(0)) + u':' + m(l.value(1));
        out << u"lines "_s + lines.join(u' ');
        for (const Row &v : db().select(u"select yhhje,yye,xye,xhje,kzk,khmc,kbz,drq,djh,fd from xhpzhhz"_s))
            out << u"voucher %1 %2 %3 %4 %5 %6 %7 %8 %9 %10"_s.arg(m(v.value(0)), m(v.value(1)), m(v.value(2)),
                m(v.value(3)), m(v.value(4)), dbText(v.value(5)), dbText(v.value(6)),
                dbDateTime(v.value(7)).toString(u"yyyy-MM-dd HH:mm"_s), dbText(v.value(8)), dbText(v.value(9)));
        for (const Row &p : db().select(u"select bcjf from xfjfhzb"_s))
            out << u"points "_s + QString::number(dbDouble(p.value(0)), 'g', 10);
        for (const Row &c : db().select(u"select khkh,ye,kdhzjf from fkb order by khkh"_s))
            out << u"%1 %2 %3"_s.arg(dbText(c.value(0)), m(c.value(1)), m(c.value(2)));
        const SettlementSlip s = arrearsSlipOf(r.value);
        out << u"slip %1|%2|%3|%4|%5|%6"_s.arg(s.qsdje, s.qyfje, s.QRLabel22, s.qzl, s.qyye, s.qxye);
        out << u"paid %1 %2"_s.arg(r.value.paid.toString(4), QString::number(r.value.points, 'g', 10));
        return out.join(u"; "_s);
    };
    // First case: C3's discount 8.5 applies only to 可乐: 33.33 × 8.5 / 10 = 28.3305. Tea of
    // quantity 0 stays 12.5, and the dish and time fee are not discountable, so the preview is
    // 28.3305 + 12.5 + 50 + 18 = 108.8305 and the charge 108.83. btje 40.8305 sums the 吧台 lines.
    // Points use the points lines before the card discount: (33.33 + 18) × 3 / 100 = 1.5399. xhje
    // 115.88 is the xsje total.
    const struct {
        const char *bill;
        int method;
        QString deduction, card, password;
        // Cash splits by xsje, hence qtje 20.05, and charges 115.88 − 2.5 = 113.38. Cash and
        // voucher keeps 115.88 and records 5 as zjje. In bill B the returned −11.11 is discounted
        // too, to −9.4435, and points come to (−11.11 + 22.22) × 3 / 100 = 0.3333. A plain-card
        // payment with C3 still earns points but leaves the balance at 500, and C4's type, having
        // no rate, writes no points row.
        const char *expected;
    } cases[] = {
        {"A", laterindex::StoredValueCard, u"0"_s, u"C3"_s, {},
            "preview 108.8305; head 8.5000 108.8300 40.8305/50.0000/18.0000 0.0000 0.0000 C3; lines 8.5000:28.3305 "
            "10.0000:12.5000 "
            "10.0000:50.0000 10.0000:18.0000; voucher 108.8300 500.0000 391.1700 115.8800 8.5000 赵先生 是 2026-05-12 "
            "00:00 S-9 01; points 1.5399; C1 150.0000 0.0000; C2 0.0000 null; C3 391.1700 1.5399; C4 0.0000 null; slip "
            "108.83||||500.00|391.17; paid 108.8300 1.5399"},
        {"A", laterindex::StoredValueCard, u"3.5"_s, u"C3"_s, {},
            "preview 108.8305; head 8.5000 105.3300 40.8305/50.0000/18.0000 3.5000 0.0000 C3; lines 8.5000:28.3305 "
            "10.0000:12.5000 "
            "10.0000:50.0000 10.0000:18.0000; voucher 105.3300 500.0000 394.6700 115.8800 8.5000 赵先生 是 2026-05-12 "
            "00:00 S-9 01; points 1.5399; C1 150.0000 0.0000; C2 0.0000 null; C3 394.6700 1.5399; C4 0.0000 null; slip "
            "105.33|3.5|优惠金额：|105.33|500.00|394.67; paid 105.3300 1.5399"},
        {"A", laterindex::StoredValueCard, u"1"_s, u"C1"_s, u"123"_s,
            "preview 107.1640; head 8.0000 106.1600 39.1640/50.0000/18.0000 1.0000 0.0000 C1; lines 8.0000:26.6640 "
            "10.0000:12.5000 "
            "10.0000:50.0000 10.0000:18.0000; voucher 106.1600 150.0000 43.8400 115.8800 8.0000 王先生 是 2026-05-12 "
            "00:00 S-9 01; points 5.133; C1 43.8400 5.1330; C2 0.0000 null; C3 500.0000 null; C4 0.0000 null; slip "
            "106.16|1|优惠金额：|106.16|150.00|43.84; paid 106.1600 5.133"},
        {"A", laterindex::PlainCard, u"0"_s, u"C4"_s, {},
            "preview 106.3308; head 7.7500 106.3300 38.3308/50.0000/18.0000 0.0000 0.0000 C4; lines 7.7500:25.8308 "
            "10.0000:12.5000 "
            "10.0000:50.0000 10.0000:18.0000; voucher 106.3300 0.0000 0.0000 115.8800 7.7500 钱女士 否 2026-05-12 "
            "00:00 S-9 01; C1 150.0000 0.0000; C2 0.0000 null; C3 500.0000 null; C4 0.0000 null; slip 106.33|||||; "
            "paid 106.3300 0"},
        {"A", laterindex::Cash, u"2.5"_s, {}, {},
            "head 10.0000 113.3800 45.8300/50.0000/20.0500 2.5000 0.0000 ; lines 10.0000:33.3300 10.0000:12.5000 "
            "10.0000:50.0000 10.0000:18.0000; C1 150.0000 0.0000; C2 0.0000 null; C3 500.0000 null; C4 0.0000 null; "
            "slip 115.88|2.5|优惠金额：|113.38||; paid 113.3800 0"},
        {"A", laterindex::CashAndVoucher, u"5"_s, {}, {},
            "head 10.0000 115.8800 45.8300/50.0000/20.0500 0.0000 5.0000 ; lines 10.0000:33.3300 10.0000:12.5000 "
            "10.0000:50.0000 10.0000:18.0000; C1 150.0000 0.0000; C2 0.0000 null; C3 500.0000 null; C4 0.0000 null; "
            "slip 115.88|5|其中赠卷金额|115.88||; paid 115.8800 0"},
        {"B", laterindex::StoredValueCard, u"0"_s, u"C3"_s, {},
            "preview 17.2135; head 8.5000 17.2100 9.4435/0.0000/0.0000 0.0000 0.0000 C3; lines 8.5000:-9.4435 "
            "8.5000:18.8870 "
            "10.0000:7.7700; voucher 17.2100 500.0000 482.7900 18.8800 8.5000 赵先生 是 2026-05-12 00:00 S-9 01; "
            "points 0.3333; C1 150.0000 0.0000; C2 0.0000 null; C3 482.7900 0.3333; C4 0.0000 null; slip "
            "17.21||||500.00|482.79; paid 17.2100 0.3333"},
        {"B", laterindex::PlainCard, u"0.01"_s, u"C3"_s, {},
            "preview 17.2135; head 8.5000 17.2000 9.4435/0.0000/0.0000 0.0100 0.0000 C3; lines 8.5000:-9.4435 "
            "8.5000:18.8870 "
            "10.0000:7.7700; voucher 17.2000 0.0000 0.0000 18.8800 8.5000 赵先生 是 2026-05-12 00:00 S-9 01; points "
            "0.3333; C1 150.0000 0.0000; C2 0.0000 null; C3 500.0000 0.3333; C4 0.0000 null; slip "
            "17.20|0.01|优惠金额：|17.20||; paid 17.2000 0.3333"},
        {"B", laterindex::PlainCard, u""_s, u"C1"_s, u"123"_s,
            "preview 16.6580; head 8.0000 16.6600 8.8880/0.0000/0.0000 0.0000 0.0000 C1; lines 8.0000:-8.8880 "
            "8.0000:17.7760 "
            "10.0000:7.7700; voucher 16.6600 0.0000 0.0000 18.8800 8.0000 王先生 是 2026-05-12 00:00 S-9 01; points "
            "1.111; C1 150.0000 1.1110; C2 0.0000 null; C3 500.0000 null; C4 0.0000 null; slip 16.66|||||; paid "
            "16.6600 1.111"},
        {"B", laterindex::StoredValueCard, u"0"_s, u"C4"_s, {}, "preview 16.3802; refused 会员余额不足,请先充值！"},
        {"B", laterindex::PlainCard, u"0"_s, u"C4"_s, {},
            "preview 16.3802; head 7.7500 16.3800 8.6102/0.0000/0.0000 0.0000 0.0000 C4; lines 7.7500:-8.6103 "
            "7.7500:17.2205 "
            "10.0000:7.7700; voucher 16.3800 0.0000 0.0000 18.8800 7.7500 钱女士 否 2026-05-12 00:00 S-9 01; C1 "
            "150.0000 0.0000; C2 0.0000 null; C3 500.0000 null; C4 0.0000 null; slip 16.38|||||; paid 16.3800 0"},
        {"B", laterindex::Cash, u""_s, {}, {},
            "head 10.0000 18.8800 11.1100/0.0000/0.0000 0.0000 0.0000 ; lines 10.0000:-11.1100 10.0000:22.2200 "
            "10.0000:7.7700; C1 150.0000 0.0000; C2 0.0000 null; C3 500.0000 null; C4 0.0000 null; slip 18.88|||||; "
            "paid 18.8800 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bill) + " " + std::to_string(c.method) + " " + c.card.toStdString());
        // Before each case C1 gets 150 with 0 points, C3 500 with NULL points, and C2 and C4 0
        // with NULL, so every expected string starts from the same cards.
        db().exec(u"update fkb set ye=150,kdhzjf=0 where khkh='C1'"_s);
        db().exec(u"update fkb set ye=500,kdhzjf=null where khkh='C3'"_s);
        db().exec(u"update fkb set ye=0,kdhzjf=null where khkh in ('C2','C4')"_s);
        addBill(QString::fromLatin1(c.bill));
        ArrearsPaymentInput in;
        in.reallsh = u"Q001"_s;
        in.methodIndex = c.method;
        in.deduction = c.deduction;
        in.cardNumber = c.card;
        in.password = c.password;
        in.branchCode = u"01"_s;
        // The card box shows the total the card would pay before it is paid.
        const auto preview
            = c.card.isEmpty() ? std::nullopt : previewCard(db(), u"Q001"_s, c.card).value.discountedTotal;
        const QString shown = preview ? u"preview %1; "_s.arg(preview->toString(4)) : QString();
        EXPECT_EQ((shown + written(payArrearsLater(db(), m_session, &m_cipher, in))).toStdString(), c.expected);
    }
}

// Runs every TEST_P of ArrearsLaterTest on each backend the macro lists.
QUORVEL_BACKENDS(ArrearsLaterTest);

} // namespace
