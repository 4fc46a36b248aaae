/*
 * Tests payCreditLater, which settles a bill that a unit signed at checkout, together with the
 * pickers and the slip around it. Each test seeds bills through CreditFixture and pays through its
 * pay helper for unit D01. It then checks the header and lines in place, using state() to prove
 * that refused or failed payments write nothing. Further cases cover the slip from
 * renderCreditLaterSlip, the boat name on the header, two connections paying the same bill, and
 * the bill list, which must keep a paid bill on its first business day.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "frontdesk/creditfixture.h"
#include "reports/billqueries.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

using CreditLaterTest = CreditFixture;

TEST_P(CreditLaterTest, UnitsAndTheirUnpaidBillsArePicked)
{
    signedBill(u"B1"_s);
    signedBill(u"B2"_s, u"D02"_s);
    EXPECT_EQ(creditUnitItems(db()), (QStringList {u"D01 甲单位"_s, u"D02 乙单位"_s}));
    EXPECT_EQ(creditUnitCodeOf(u"D01 甲单位"_s), u"D01");
    // The text before the first space is taken as the code, so "D 01 甲单位" gives "D".
    EXPECT_EQ(creditUnitCodeOf(u"D 01 甲单位"_s), u"D");

    // B2 belongs to D02, so D01 lists only B1.
    const Rows bills = creditBills(db(), u"D01"_s);
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(dbText(bills[0].value(u"reallsh"_s)), u"B1");
    EXPECT_EQ(dbText(bills[0].value(u"dwmc"_s)), u"甲单位");

    const Result<CreditHandover> h = creditHandover(db(), u"D01"_s, u"B1"_s);
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.value.boatNumber, u"A01");
    EXPECT_EQ(h.value.boatName, u"一号船");
    // The amount due is the header's zkhje of 90, in two decimals.
    EXPECT_EQ(h.value.amountDue, u"90.00");

    ASSERT_TRUE(pay(db(), u"B1"_s, laterindex::Cash).ok());
    // Once paid, the bill leaves the unit's list and can no longer be handed over.
    EXPECT_TRUE(creditBills(db(), u"D01"_s).isEmpty());
    EXPECT_FALSE(creditHandover(db(), u"D01"_s, u"B1"_s).ok());
}

// Each method of the list that pays: the header in place, the lines stamped, the business date kept.
TEST_P(CreditLaterTest, PaysWithEachMethodOfTheList)
{
    struct Case {
        int method;
        QString deduction;
        QString zkhje, zjje, sgsryhje;
    };
    // Each row gives the method index, the deduction typed, and the expected zkhje, zjje and
    // Sgsryhje. Method 0 with 5 off gives 90 - 5 = 85 and Sgsryhje 5, and method 4 with 90 off
    // gives 0. Method 10 keeps zkhje at 90 and records the 20 as zjje; the rest leave the 90 as it
    // is.
    const QList<Case> cases {
        {0, u"5"_s, u"85.00"_s, u"0.00"_s, u"5.00"_s},
        {2, u"0"_s, u"90.00"_s, u"0.00"_s, u"0.00"_s},
        {3, u""_s, u"90.00"_s, u"0.00"_s, u"0.00"_s},
        {4, u"90"_s, u"0.00"_s, u"0.00"_s, u"90.00"_s},
        {5, u"0"_s, u"90.00"_s, u"0.00"_s, u"0.00"_s},
        {6, u"0"_s, u"90.00"_s, u"0.00"_s, u"0.00"_s},
        {9, u"0"_s, u"90.00"_s, u"0.00"_s, u"0.00"_s},
        {10, u"20"_s, u"90.00"_s, u"20.00"_s, u"0.00"_s},
    };
    for (const Case &c : cases) {
        const QString method = laterMethodTexts().at(c.method);
        SCOPED_TRACE(method.toStdString());
        // A new bill for each method, named after its index, so the cases do not interfere; the
        // header count at the end checks that no header was added twice.
        const QString bill = u"B"_s + QString::number(c.method);
        signedBill(bill);
        const Row before = header(bill);

        // Every case asks for an invoice of 50, which fpje must carry.
        const Result<SettledBill> r = pay(db(), bill, c.method, c.deduction, true, u"50"_s);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(r.value.total.toString(2), u"90.00");
        EXPECT_EQ(r.value.lines.size(), 2);

        const Row h = header(bill);
        // The same iid shows the header is updated in place, not replaced.
        EXPECT_EQ(h.value(u"iid"_s), before.value(u"iid"_s));
        EXPECT_EQ(dbDateTime(h.value(u"djsj"_s)), kSettled.addSecs(-3600));
        EXPECT_EQ(dbDateTime(h.value(u"djrq"_s)).date(), kSettled.date());
        EXPECT_EQ(dbText(h.value(u"jzr"_s)), u"kwd");
        EXPECT_EQ(dbText(h.value(u"jzfs"_s)), method);
        EXPECT_EQ(dbText(h.value(u"sfybz"_s)), u"是");
        EXPECT_EQ(dbText(h.value(u"khkh"_s)), u"D01");
        // jzsj moves to the payment time, while djsj and djrq stay at the signing checkout.
        EXPECT_EQ(dbDateTime(h.value(u"jzsj"_s)), kPaid);
        EXPECT_EQ(dbText(h.value(u"nyf"_s)), u"202604");
        EXPECT_EQ(money(h, "xsje"), u"100.00");
        // btje and cbje now hold the lines' xsje, 30 and 70, where signedBill wrote the discounted
        // 27 and 63.
        EXPECT_EQ(money(h, "btje"), u"30.00");
        EXPECT_EQ(money(h, "cbje"), u"70.00");
        EXPECT_EQ(money(h, "qtje"), u"0.00");
        EXPECT_EQ(money(h, "zkhje"), c.zkhje);
        EXPECT_EQ(money(h, "zjje"), c.zjje);
        EXPECT_EQ(money(h, "Sgsryhje"), c.sgsryhje);
        EXPECT_EQ(money(h, "fpje"), u"50.00");

        const Rows lines = db().select(u"select * from ftxhmxb where reallsh= :r order by iid"_s, {{u"r"_s, bill}});
        ASSERT_EQ(lines.size(), 2);
        for (const Row &l : lines) {
            EXPECT_EQ(dbText(l.value(u"jzfs"_s)), method);
            EXPECT_EQ(dbText(l.value(u"bz"_s)), u"签单 --> "_s + method);
            EXPECT_EQ(dbDateTime(l.value(u"djrq"_s)).date(), kSettled.date());
        }
        EXPECT_EQ(money(lines[0], "zkhje"), u"63.00"); // amounts of the lines untouched
    }
    EXPECT_EQ(db().scalar(u"select count(*) from ftxhhzb"_s).toInt(), cases.size());
    // Payment writes nothing into ftqdbj.
    EXPECT_EQ(db().scalar(u"select count(*) from ftqdbj"_s).toInt(), 0);
}

// The slip starts at the first line's registration time and prints the deduction or voucher lines.
TEST_P(CreditLaterTest, TheSlipShowsTheBillFromItsRegistration)
{
    const struct {
        int method;
        const char *deduction;
        QStringList lines; // QRLabel22, qyfje, QRLabel24, qzl as printed
    } cases[] = {{laterindex::Cash, "5", {u"优惠金额："_s, u"5"_s, u"优惠后总金额:"_s, u"85.00"_s}},
        {laterindex::Cash, "0", {}},
        {laterindex::CashAndVoucher, "20", {u"其中赠卷金额"_s, u"20"_s, u"优惠后总金额:"_s, u"90.00"_s}},
        {laterindex::CashAndVoucher, "0", {u"其中赠卷金额:"_s, u"0"_s}}};
    // Cash with 5 off prints the deduction and 85.00, and cash with nothing off prints none of the
    // four labels. A voucher payment prints its amount, and prints the total only when the amount
    // is not 0.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + " " + c.deduction);
        const QString bill = u"B"_s + QString::number(++n);
        signedBill(bill);
        const Result<SettledBill> r = pay(db(), bill, c.method, QString::fromLatin1(c.deduction));
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        const PageModel slip = renderCreditLaterSlip(r.value, u"1"_s, kPaid);
        ASSERT_EQ(slip.pageCount(), 1);
        const ReportPage &page = slip.pages.front();
        // qrsj shows the registration time of the bill, one hour before kSettled, not the payment
        // time.
        EXPECT_EQ(page.textsFrom(u"qrsj"_s), QStringList {dbDateText(kSettled.addSecs(-3600))});
        EXPECT_EQ(page.textsFrom(u"qsdje"_s), QStringList {u"90.00"_s});
        QStringList printed;
        for (const char *label : {"QRLabel22", "qyfje", "QRLabel24", "qzl"})
            printed << page.textsFrom(QString::fromLatin1(label));
        EXPECT_EQ(printed, c.lines);
    }
}

// The header names the boat as it is called now; a boat deleted since keeps the name the bill had.
TEST_P(CreditLaterTest, TheBoatNameIsTheBoatsOrTheBillsOwn)
{
    const struct {
        const char *change; // to the boat, as SQL
        const char *fjmc;
    } cases[] = {{"update ftb set fjmc='新一号' where fjh='A01'", "新一号"}, {"delete from ftb", "一号船"}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        const QString bill = u"B"_s + QString::number(++n);
        signedBill(bill);
        // The change lands after signing and before the handover is read. The header takes the
        // boat's current name while the boat exists and keeps its own when ftb is empty.
        db().exec(QString::fromUtf8(c.change));
        const Result<CreditHandover> h = creditHandover(db(), u"D01"_s, bill);
        EXPECT_EQ(h.value.boatName, QString::fromUtf8(c.fjmc));
        ASSERT_TRUE(pay(db(), bill, laterindex::Cash).ok());
        EXPECT_EQ(dbText(header(bill).value(u"fjmc"_s)), QString::fromUtf8(c.fjmc));
    }
}

TEST_P(CreditLaterTest, RefusalsWriteNothing)
{
    signedBill(u"B1"_s);
    const QString before = state();
    struct Case {
        int method;
        QString deduction;
        bool invoice;
        QString invoiceAmount;
        QString message;
    };
    // Method indexes -1, 1, 7, 8 and 11 are refused. The deduction must lie between 0 and the 90
    // due, so -1, 90.01 and 91 fail. Text that is not a plain amount, an invoice without an amount
    // or with a negative one, more than two decimals, and 1000000000 all get the generic failure
    // text.
    const QList<Case> cases {
        {-1, u"0"_s, false, {}, u"请先选择结帐方式！"_s},
        {1, u"0"_s, false, {}, u"不能选择这种结帐方式"_s},
        {7, u"0"_s, false, {}, u"单位挂帐补帐不能选择这种结帐方式"_s},
        {8, u"0"_s, false, {}, u"单位挂帐补帐不能选择这种结帐方式"_s},
        {11, u"0"_s, false, {}, u"单位挂帐补帐不能选择这种结帐方式"_s},
        {0, u"-1"_s, false, {}, u"优惠金额不能小于0，也不能大于消费金额！"_s},
        {0, u"90.01"_s, false, {}, u"优惠金额不能小于0，也不能大于消费金额！"_s},
        {10, u"91"_s, false, {}, u"优惠金额不能小于0，也不能大于消费金额！"_s},
        {0, u"abc"_s, false, {}, u"数据操作失败，请核对一下数据，再进行操作！"_s},
        {0, u"0"_s, true, {}, u"数据操作失败，请核对一下数据，再进行操作！"_s},
        {0, u"0"_s, true, u"x"_s, u"数据操作失败，请核对一下数据，再进行操作！"_s},
        {0, u"0"_s, true, u"-1"_s, u"数据操作失败，请核对一下数据，再进行操作！"_s},
        // Counter money: at most two decimals, below the ceiling.
        {0, u"0.005"_s, false, {}, u"数据操作失败，请核对一下数据，再进行操作！"_s},
        {0, u"1e1"_s, false, {}, u"数据操作失败，请核对一下数据，再进行操作！"_s},
        {0, u"0"_s, true, u"0.005"_s, u"数据操作失败，请核对一下数据，再进行操作！"_s},
        {0, u"0"_s, true, u"12.345678"_s, u"数据操作失败，请核对一下数据，再进行操作！"_s},
        {0, u"0"_s, true, u"1000000000"_s, u"数据操作失败，请核对一下数据，再进行操作！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + std::to_string(c.method));
        const Result<SettledBill> r = pay(db(), u"B1"_s, c.method, c.deduction, c.invoice, c.invoiceAmount);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message);
        // state() is unchanged after each refusal, so every case meets the same unpaid bill.
        EXPECT_EQ(state(), before);
    }
}

TEST_P(CreditLaterTest, AFailedLastWriteLeavesTheBillAsItWas)
{
    signedBill(u"B1"_s);
    const QString before = state();
    // Fails the header update. Since state() covers both tables, line stamps written before it
    // must be undone with it.
    db().failMatching(QRegularExpression(u"^update ftxhhzb"_s));
    const Result<SettledBill> r = pay(db(), u"B1"_s, laterindex::Cash);
    EXPECT_EQ(r.text(), u"数据操作失败，请核对一下数据，再进行操作！");
    EXPECT_EQ(state(), before);

    db().clearFailure();
    // With the failure cleared the same bill still pays, which shows the failed attempt left it
    // unpaid.
    EXPECT_TRUE(pay(db(), u"B1"_s, laterindex::Cash).ok());
}

TEST_P(CreditLaterTest, TheSecondPcIsToldTheBillIsPaid)
{
    signedBill(u"B1"_s);
    signedBill(u"B2"_s);
    auto pc2 = secondConnection();
    // Both PCs show the bill; the first to pay wins.
    ASSERT_TRUE(creditHandover(*pc2, u"D01"_s, u"B1"_s).ok());
    ASSERT_TRUE(pay(db(), u"B1"_s, laterindex::Cash).ok());
    const QString after = state();
    // The second PC tries method 5 after the first has paid in cash.
    const Result<SettledBill> second = pay(*pc2, u"B1"_s, 5);
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.text(), u"该签单已经补交，不能重复补交！");
    EXPECT_EQ(state(), after);
    // The header keeps the first payment's method.
    EXPECT_EQ(dbText(header(u"B1"_s).value(u"jzfs"_s)), u"现金结帐");

    // At the same moment: the second waits for the first's transaction and then finds the bill paid.
    Transaction first(db());
    // Inside the open transaction the first connection marks B2 paid, guarded by jzfs still being
    // 签单.
    db().exec(u"update ftxhhzb set jzfs='支票',sfybz='是' where reallsh='B2' and jzfs='签单'"_s);
    // The second connection's payment runs while that transaction is open; the check of jzfs below
    // shows it did not overwrite the first's method.
    const bool secondPaid = secondPcWhileOpen(first, [&](Tdbhouse &other) { return pay(other, u"B2"_s, 0).ok(); });
    EXPECT_FALSE(secondPaid);
    EXPECT_EQ(dbText(header(u"B2"_s).value(u"jzfs"_s)), u"支票");
}

// A bill paid later stays on the business day it was first settled: the daily list of that
// day shows it once, the list of the day of payment not at all.
TEST_P(CreditLaterTest, TheBillStaysOnItsFirstBusinessDay)
{
    signedBill(u"B1"_s);
    ASSERT_TRUE(pay(db(), u"B1"_s, laterindex::Cash).ok());
    const auto bills = [&](const QDate &day) {
        const QString d = day.toString(u"yyyy-MM-dd"_s);
        // The start and end are the same day, so each call lists one business day.
        const Result<QueryResult> r = runQuery(db(), billListQuery(), {d, d, {{u"jzr"_s, u"所有员工"_s}}});
        QStringList out;
        for (const Row &row : r.value.rows)
            out << dbText(row.value(u"reallsh"_s));
        return out;
    };
    EXPECT_EQ(bills(kSettled.date()), QStringList {u"B1"_s});
    // B1 is missing from the day it was paid.
    EXPECT_TRUE(bills(kPaid.date()).isEmpty());
}

QUORVEL_BACKENDS(CreditLaterTest);

} // namespace
