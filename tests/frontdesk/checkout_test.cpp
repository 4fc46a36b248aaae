/*
 * Drives the cashier desk's settlement from start to finish on the CheckoutFixture's boats, tariff
 * and items. Each test opens rentals, enters open lines, stages boats with desk().stage and then
 * calls settleCheckout. It then reads back the bill header in ftxhhzb, the settled lines in
 * ftxhmxb, commission in ygtcb, stock in cpkcb and the boat rows in ftb. The order open, add
 * lines, stage, settle matters because the settlement takes only what was staged. Refused inputs
 * and injected write failures are judged by comparing the fixture's state() text before and after.
 * Slips are rendered from the returned SettledBill, and changeText is checked as a plain function.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "frontdesk/checkoutfixture.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/slips/settlementslip.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CheckoutTest : public CheckoutFixture {
protected:
    // Times on the fixture's today(), so tariff minutes in these tests are simply the difference
    // between such a time and now().
    static QDateTime at(int h, int m, int s = 0) { return QDateTime(today(), QTime(h, m, s)); }

    // Fills a CheckoutInput the way the desk would and settles on the fixture's connection,
    // session and settings; the deduction defaults to "0" and invoiceAmount to empty.
    Result<SettledBill> settle(
        int method, const QString &deduction = u"0"_s, bool invoice = false, const QString &invoiceAmount = {})
    {
        CheckoutInput in;
        in.methodIndex = method;
        in.deduction = deduction;
        in.invoiceWanted = invoice;
        in.invoiceAmount = invoiceAmount;
        return settleCheckout(db(), m_session, in, m_settings.get());
    }
    // The settled header for a reallsh, or empty when no header was written; callers ASSERT on it
    // before reading columns.
    std::optional<Row> header(const QString &reallsh)
    {
        return db().selectOne(u"select * from ftxhhzb where reallsh= :r"_s, {{u"r"_s, reallsh}});
    }
    // One column of every row as text, in row order, so a whole column compares against one
    // QStringList.
    QStringList column(const Rows &rows, const char *name)
    {
        QStringList out;
        for (const Row &r : rows)
            out << dbText(r.value(QLatin1String(name)));
        return out;
    }
    // Collects the texts printed from one source field across all pages; an empty list means the
    // field printed nothing, and a repeated group yields one entry per repetition.
    QStringList slipTexts(const PageModel &pages, const QString &source)
    {
        QStringList out;
        for (const ReportPage &p : pages.pages)
            out << p.textsFrom(source);
        return out;
    }

    // One boat of a type without a tariff (no time fee) with one line of 100, of which 90 after a discount.
    QString rentalOf100()
    {
        // Opened half an hour before now; without a tariff the boat adds no time fee, so the bill
        // is only the one line of 20 × 5 = 100.
        const QString bill = open(u"B01"_s, now().addSecs(-1800));
        addOpenLine(u"B01"_s, u"可乐"_s, u"20"_s, u"5"_s);
        // Lowers the line's amount after discount to 90 straight in the open lines, so xsje stays
        // 100 while the discounted amounts sum to 90.
        db().exec(u"update ftxhmxlsb set zkhje=90 where fjh='B01'"_s);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(desk().stage(u"B01"_s).ok());
        return bill;
    }
    void addBoatWithoutTariff()
    {
        // 画舫 gets a boat type but no tariff, unlike the fixture's 脚踏船.
        addType(u"画舫"_s);
        addBoat(u"B01"_s, u"画舫"_s);
    }
};

// Opening, consumption, staging with the time fee, checkout, slip, free again.
TEST_P(CheckoutTest, TheWholeRoadOfOneRental)
{
    // Opened at 9:05 and settled at now(), which the slip prints as 10:30: 85 minutes, 25 past the
    // 60 base minutes and beyond the 10 minutes' grace, so one started 30 minutes at 20 is added
    // to the base 50, giving the 70 time fee.
    const QString bill = open(u"A01"_s, at(9, 5));
    // Entry time of the three lines, which the header later reports as djsj.
    Clock::set(at(9, 40));
    addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);
    addOpenLine(u"A01"_s, u"炒饭"_s, u"1"_s, u"28.5"_s, u"002"_s);
    addOpenLine(u"A01"_s, u"可乐"_s, u"1"_s, u"5"_s, u"002"_s);
    Clock::set(now());
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    const Result<CheckoutHandover> h = desk().checkoutHandover();
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.value.total, u"118.50"); // 15 + 28.5 + 5 + time fee 70
    EXPECT_EQ(h.value.deposit, u"100");

    // Method 0 is 现金结帐; with a deduction of 0.5, zkhje is 118.5 − 0.5 = 118 and Sgsryhje 0.5.
    const Result<SettledBill> r = settle(0, u"0.5"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    // A boat settled alone keeps its opening's number as reallsh.
    EXPECT_EQ(r.value.reallsh, bill);
    EXPECT_FALSE(r.value.combined);

    const auto hdr = header(bill);
    ASSERT_TRUE(hdr);
    const auto v = [&](const char *c) { return hdr->value(QLatin1String(c)); };
    EXPECT_EQ(dbText(v("fjh")), u"A01");
    EXPECT_EQ(dbText(v("fjmc")), u"A01 脚踏船");
    EXPECT_EQ(dbText(v("zdlsh")), bill);
    EXPECT_EQ(dbText(v("sgdh")), u"S-A01");
    EXPECT_EQ(dbInt(v("rs")), 3);
    EXPECT_EQ(dbDateTime(v("djsj")), at(9, 40)); // the first line (class 主食) was entered then
    EXPECT_EQ(dbDateTime(v("djrq")), QDateTime(today(), QTime(0, 0)));
    EXPECT_EQ(dbText(v("czy")), u"admin");
    EXPECT_EQ(Money::fromVariant(v("yfhdj")), m("28.5"));
    EXPECT_EQ(Money::fromVariant(v("xsje")), m("118.5"));
    EXPECT_EQ(dbDouble(v("zkd")), 10.0);
    EXPECT_EQ(Money::fromVariant(v("zkhje")), m("118"));
    EXPECT_EQ(Money::fromVariant(v("Sgsryhje")), m("0.5"));
    // btje sums the 吧台 drinks (15 + 5), cbje the 厨部 dish of 28.5 and qtje the 其它 time-fee line of
    // 70.
    EXPECT_EQ(Money::fromVariant(v("btje")), m("20"));
    EXPECT_EQ(Money::fromVariant(v("cbje")), m("28.5"));
    EXPECT_EQ(Money::fromVariant(v("qtje")), m("70"));
    EXPECT_TRUE(Money::fromVariant(v("zjje")).isZero());
    EXPECT_TRUE(Money::fromVariant(v("lsxje")).isZero());
    EXPECT_TRUE(Money::fromVariant(v("fpje")).isZero());
    EXPECT_TRUE(v("zhsxsje").isNull());
    EXPECT_EQ(dbText(v("fwy")), u"小王");
    EXPECT_EQ(dbText(v("jzfs")), u"现金结帐");
    EXPECT_EQ(dbDateTime(v("jzsj")), now());
    EXPECT_EQ(dbText(v("jzr")), u"张三");
    EXPECT_EQ(dbText(v("nyf")), u"202607");
    EXPECT_EQ(dbText(v("sfybz")), u"否");

    // The lines, as staged and stamped.
    const Rows settled = db().select(u"select * from ftxhmxb where reallsh= :r order by xl,iid"_s, {{u"r"_s, bill}});
    // Ordered by class then iid: 主食, then 计时费用, then the two 饮料 lines; the time fee is a line of
    // its own, named after the boat type.
    EXPECT_EQ(column(settled, "xmmcbz"), (QStringList {u"炒饭"_s, u"脚踏船"_s, u"可乐"_s, u"可乐"_s}));
    EXPECT_EQ(column(settled, "jzfs"), QStringList(4, u"现金结帐"_s));
    EXPECT_EQ(column(settled, "jzr"), QStringList(4, u"张三"_s));
    EXPECT_EQ(column(settled, "czy"), QStringList(4, u"admin"_s));
    EXPECT_EQ(column(settled, "djrq"), QStringList(4, u"2026-07-14 00:00:00"_s));

    // Commission per drink line, stock down by every drink sold.
    const Rows commission = db().select(u"select * from ygtcb order by sl"_s);
    // One commission row per drink line at 0.5 a unit: 0.5 for the single cola and 1.5 for the
    // three.
    ASSERT_EQ(commission.size(), 2);
    EXPECT_EQ(column(commission, "ygxm"), QStringList(2, u"小王"_s));
    EXPECT_EQ(column(commission, "zdlsh"), QStringList(2, bill));
    EXPECT_EQ(Money::fromVariant(commission[0].value(u"ztcje"_s)), m("0.5"));
    EXPECT_EQ(Money::fromVariant(commission[1].value(u"ztcje"_s)), m("1.5"));
    EXPECT_EQ(Money::fromVariant(commission[1].value(u"dwtcje"_s)), m("0.5"));
    EXPECT_EQ(Money::fromVariant(commission[1].value(u"xmdj"_s)), m("5"));
    EXPECT_EQ(dbDateTime(commission[1].value(u"rq"_s)), QDateTime(today(), QTime(0, 0)));
    // Stock was 100, and 3 + 1 colas were sold.
    EXPECT_EQ(moneyOf(u"select kcsl from cpkcb where xmmc='可乐'"_s), m("96"));

    // The boat is free and nothing of the rental is left open or staged.
    const Row b = boat(u"A01"_s);
    EXPECT_EQ(dbText(b.value(u"fjzt"_s)), u"空闲");
    EXPECT_TRUE(Money::fromVariant(b.value(u"yj"_s)).isZero());
    EXPECT_EQ(dbText(b.value(u"scsj"_s)), u"");
    EXPECT_TRUE(b.value(u"jzsj"_s).isNull());
    // Open lines, staged lines and the staging table are all emptied by the settlement.
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from ftjzmxlsb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from zbjzfjb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from zdlshb"_s), 1); // only the opening's number

    // The slip, from the rows read inside the settlement.
    const PageModel slip = renderSettledBillSlip(r.value, m_settings->strleft, now());
    ASSERT_EQ(slip.pageCount(), 1);
    // The single text of a field, or all its texts joined and marked with "?", so a missing or
    // repeated field fails with a readable value.
    const auto one = [&](const char *name) {
        const QStringList t = slipTexts(slip, QString::fromLatin1(name));
        return t.size() == 1 ? t[0] : t.join(u'|') + u"?"_s;
    };
    EXPECT_EQ(one("qgsmc"), u"青湖游船");
    EXPECT_EQ(one("qrfjh"), u"A01");
    EXPECT_EQ(one("qzdlsh"), bill);
    EXPECT_EQ(one("qrzt"), u"现金结帐");
    // qrsj shows the boarding time and qfwy the checkout time.
    EXPECT_EQ(one("qrsj"), u"2026-07-14 09:05:00");
    EXPECT_EQ(one("qfwy"), u"2026-07-14 10:30:00");
    EXPECT_EQ(one("qjzr"), u"张三");
    EXPECT_EQ(one("qsgdh"), u"S-A01");
    EXPECT_EQ(one("QRLabel22"), u"优惠金额：");
    // The deduction label, its amount and the total after deduction are printed because a
    // deduction was typed.
    EXPECT_EQ(one("qyfje"), u"0.5");
    EXPECT_EQ(one("QRLabel23"), u"消费总金额");
    EXPECT_EQ(one("qsdje"), u"118.50");
    EXPECT_EQ(one("QRLabel24"), u"优惠后总金额:");
    EXPECT_EQ(one("qzl"), u"118.00");
    EXPECT_EQ(one("qrbz"), u"欢迎再来");
    EXPECT_EQ(slipTexts(slip, u"QRLabel5"_s), QStringList(3, u"数量"_s)); // one heading per category group
    EXPECT_EQ(slipTexts(slip, u"zkhje"_s), (QStringList {u"28.50"_s, u"70.00"_s, u"15.00"_s, u"5.00"_s}));
    EXPECT_EQ(slipTexts(slip, u"xhsj"_s), QStringList {u"85"_s}); // only the time-fee line has minutes
    // The time-fee line prints 50 as its quantity; its 85 minutes appear under xhsj.
    EXPECT_EQ(slipTexts(slip, u"sl"_s), (QStringList {u"1"_s, u"50"_s, u"3"_s, u"1"_s}));

    // A second "确定" finds nothing to settle and writes nothing.
    const QString before = state();
    // With the staged lines gone the settlement refuses, and state() shows that no partial write
    // happened.
    EXPECT_EQ(settle(0).text(), u"没有金额无需结帐");
    EXPECT_EQ(state(), before);
}

TEST_P(CheckoutTest, CombinedBillOfSeveralBoatsTakesOneNewNumber)
{
    const QString first = open(u"A01"_s, at(9, 5));
    // A02 is boarded 30 minutes later: 55 minutes, within the 60 base minutes, so its fee is the
    // base 50.
    const QString second = open(u"A02"_s, at(9, 35));
    addOpenLine(u"A01"_s, u"可乐"_s, u"2"_s, u"5"_s);
    addOpenLine(u"A02"_s, u"炒饭"_s, u"2"_s, u"28.5"_s);
    // A02 is staged first, which makes it the boat named on the combined header.
    ASSERT_TRUE(desk().stage(u"A02"_s).ok());
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());

    const Result<SettledBill> r = settle(1, u"5"_s); // 微信 settles without a deduction
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_TRUE(r.value.combined);
    // Two staged boats take a fresh number instead of either opening's number; the count shows it
    // was recorded in zdlshb once.
    EXPECT_EQ(r.value.reallsh, u"XH26071400100003");
    EXPECT_EQ(count(u"select count(*) from zdlshb where zdlsh='XH26071400100003'"_s), 1);

    const auto hdr = header(r.value.reallsh);
    ASSERT_TRUE(hdr);
    EXPECT_EQ(dbText(hdr->value(u"fjh"_s)), u"A02"); // the first staged boat
    EXPECT_EQ(dbText(hdr->value(u"zdlsh"_s)), second); // the first line in class order: 炒饭
    // 10 + 57 + time fees 70 (85 minutes) and 50 (55 minutes).
    EXPECT_EQ(Money::fromVariant(hdr->value(u"xsje"_s)), m("187"));
    EXPECT_EQ(Money::fromVariant(hdr->value(u"zkhje"_s)), m("187"));
    EXPECT_TRUE(Money::fromVariant(hdr->value(u"Sgsryhje"_s)).isZero());
    EXPECT_EQ(Money::fromVariant(hdr->value(u"qtje"_s)), m("120"));
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where reallsh='XH26071400100003'"_s), 4);
    // The settled lines keep their own opening's number in zdlsh while sharing the combined
    // reallsh.
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where zdlsh= :z"_s, {{u"z"_s, first}}), 2);
    // Commission is filed under the combined number, not under the openings' numbers.
    EXPECT_EQ(column(db().select(u"select zdlsh from ygtcb"_s), "zdlsh"), QStringList {u"XH26071400100003"_s});
    // All three fixture boats are free, A03 having never been opened.
    EXPECT_EQ(count(u"select count(*) from ftb where fjzt='空闲'"_s), 3);

    const PageModel slip = renderSettledBillSlip(r.value, m_settings->strleft, now());
    EXPECT_EQ(slipTexts(slip, u"qzdlsh"_s), QStringList {u"XH26071400100003"_s});
    EXPECT_EQ(slipTexts(slip, u"qrfjh"_s), QStringList {u"A02"_s});
    EXPECT_EQ(slipTexts(slip, u"xmmcbz"_s).size(), 4);
    // No deduction: the deduction lines stay empty.
    EXPECT_TRUE(slipTexts(slip, u"qyfje"_s).isEmpty());
    EXPECT_TRUE(slipTexts(slip, u"QRLabel22"_s).isEmpty());
    EXPECT_TRUE(slipTexts(slip, u"QRLabel24"_s).isEmpty());
}

TEST_P(CheckoutTest, EachPaymentMethodWritesItsHeaderValues)
{
    addBoatWithoutTariff();
    // Expected header values per method index for the bill of 100 (90 after discount) with a
    // deduction of 20; indices 7 and 8 are absent because those are refused.
    const struct {
        int index;
        const char *jzfs;
        const char *zkhje;
        const char *zjje;
        const char *sgsryhje;
        const char *btje;
    } cases[] = {
        {0, "现金结帐", "80", "0", "20", "90"}, {1, "微信", "100", "0", "0", "90"},
        {2, "银联卡结帐", "80", "0", "20", "90"}, {3, "支付宝", "80", "0", "20", "90"},
        {4, "招待", "80", "0", "20", "90"}, {5, "信用卡", "80", "0", "20", "90"}, {6, "支票", "80", "0", "20", "90"},
        {9, "赠卷", "80", "0", "20", "90"},
        {10, "现金+赠卷", "100", "20", "0", "100"}, // the voucher part; categories sum the full amounts
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.jzfs);
        // Each case opens B01 anew, which works only because the previous settlement freed the
        // boat.
        const QString bill = rentalOf100();
        // Deduction 20: most methods give zkhje = 100 − 20 = 80 and Sgsryhje 20, 微信 keeps 100 with
        // no deduction, and 现金+赠卷 books the 20 as zjje.
        const Result<SettledBill> r = settle(c.index, u"20"_s);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        const auto hdr = header(bill);
        ASSERT_TRUE(hdr);
        EXPECT_EQ(dbText(hdr->value(u"jzfs"_s)), QString::fromUtf8(c.jzfs));
        EXPECT_EQ(Money::fromVariant(hdr->value(u"xsje"_s)), m("100"));
        EXPECT_EQ(dbDouble(hdr->value(u"zkd"_s)), 10.0);
        EXPECT_EQ(Money::fromVariant(hdr->value(u"zkhje"_s)), m(c.zkhje));
        EXPECT_EQ(Money::fromVariant(hdr->value(u"zjje"_s)), m(c.zjje));
        EXPECT_EQ(Money::fromVariant(hdr->value(u"Sgsryhje"_s)), m(c.sgsryhje));
        EXPECT_EQ(Money::fromVariant(hdr->value(u"btje"_s)), m(c.btje));
        // The bill's single line is stamped with the same method.
        EXPECT_EQ(column(db().select(u"select jzfs from ftxhmxb where reallsh= :r"_s, {{u"r"_s, bill}}), "jzfs"),
            QStringList {QString::fromUtf8(c.jzfs)});
    }

    // The invoice amount when the box is ticked.
    const QString bill = rentalOf100();
    // Method 3 with the invoice box ticked and 30 typed: fpje takes the typed amount.
    ASSERT_TRUE(settle(3, u"0"_s, true, u"30"_s).ok());
    EXPECT_EQ(Money::fromVariant(header(bill)->value(u"fpje"_s)), m("30"));
}

TEST_P(CheckoutTest, RefusedInputsWriteNothingAndARetryStartsClean)
{
    addBoatWithoutTariff();
    rentalOf100();
    // Taken once; every refused case must leave exactly this text.
    const QString before = state();
    // The deductions bracket the bill of 100: negative or above 100 are out of range, while
    // unparsable text, more than two decimals and a huge number fail as bad input.
    const struct {
        int index;
        const char *deduction;
        bool invoice;
        const char *message;
    } cases[] = {
        {-1, "0", false, "请先选择结帐方式！"},
        {8, "0", false, "请先选择结帐方式！"},
        {7, "0", false, "卡号不存在,不能消费！"}, // the card path without a card number
        {0, "abc", false, "消费失败，请核对一下数据后，再重新消费"},
        {0, "0.005", false, "消费失败，请核对一下数据后，再重新消费"}, // fractions of a cent
        {0, "1000000000", false, "消费失败，请核对一下数据后，再重新消费"},
        {0, "-1", false, "优惠金额不能小于0，也不能大于消费金额！"},
        {0, "100.01", false, "优惠金额不能小于0，也不能大于消费金额！"},
        {10, "120", false, "优惠金额不能小于0，也不能大于消费金额！"},
        {0, "0", true, "消费失败，请核对一下数据后，再重新消费"}, // invoice ticked without an amount
        {10, "1..2", false, "数据操作失败，请核对一下数据，再进行操作！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // invoiceAmount is left empty, so the case with the box ticked has no amount.
        const Result<SettledBill> r = settle(c.index, QString::fromLatin1(c.deduction), c.invoice);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), QString::fromUtf8(c.message));
        EXPECT_EQ(state(), before);
    }
    // The whole amount as deduction is allowed.
    EXPECT_TRUE(settle(0, u"100"_s).ok());
}

// A failure at the last write of the settlement leaves bills, stock, commission,
// boats and staging as they were; the next attempt settles with the same number.
TEST_P(CheckoutTest, FailureAtTheLastWriteLeavesEverythingAsBefore)
{
    open(u"A01"_s, at(9, 5));
    open(u"A02"_s, at(9, 35));
    addOpenLine(u"A01"_s, u"可乐"_s, u"2"_s, u"5"_s);
    addOpenLine(u"A02"_s, u"可乐"_s, u"1"_s, u"5"_s);
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    ASSERT_TRUE(desk().stage(u"A02"_s).ok());
    const QString before = state();

    // Every statement matching the pattern fails until clearFailure; here it is the staging
    // cleanup, so all earlier writes of the settlement must be undone.
    db().failMatching(QRegularExpression(u"^delete from zbjzfjb"_s));
    Result<SettledBill> r = settle(0, u"1"_s);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text(), u"消费失败，请核对一下数据后，再重新消费");
    EXPECT_EQ(state(), before);

    // This time the header insert fails, on the 现金+赠卷 path, which reports the other message.
    db().failMatching(QRegularExpression(u"^insert into ftxhhzb"_s));
    r = settle(10, u"1"_s);
    EXPECT_EQ(r.text(), u"数据操作失败，请核对一下数据，再进行操作！");
    EXPECT_EQ(state(), before);

    db().clearFailure();
    r = settle(0, u"1"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    // The rolled-back attempts left zdlshb unchanged, so this one draws the number as if they had
    // never run.
    EXPECT_EQ(r.value.reallsh, u"XH26071400100003");
    // 100 less the 2 + 1 colas, taken only once despite three attempts.
    EXPECT_EQ(moneyOf(u"select kcsl from cpkcb where xmmc='可乐'"_s), m("97"));
    EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s), 1);
}

// A line that reached the open lines after the boat was staged is neither
// settled nor deleted: the checkout removes exactly the lines it staged.
TEST_P(CheckoutTest, LineEnteredAfterStagingStaysOpen)
{
    open(u"A01"_s, at(9, 5));
    addOpenLine(u"A01"_s, u"可乐"_s, u"2"_s, u"5"_s);
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    // Entered after staging, so the open lines now hold one line more than the staged set.
    const qint64 late = addOpenLine(u"A01"_s, u"炒饭"_s, u"1"_s, u"28.5"_s);
    const Result<SettledBill> r = settle(0);
    ASSERT_TRUE(r.ok());
    // The staged cola line and the time-fee line.
    EXPECT_EQ(count(u"select count(*) from ftxhmxb"_s), 2);
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where iid= :i"_s, {{u"i"_s, late}}), 0);
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where iid= :i"_s, {{u"i"_s, late}}), 1);
    // 10 for the colas plus the 70 time fee for 85 minutes; the late 28.5 dish is not counted.
    EXPECT_EQ(Money::fromVariant(header(r.value.reallsh)->value(u"xsje"_s)), m("80"));
}

TEST_P(CheckoutTest, SlipLabelsOfTheVoucherPath)
{
    addBoatWithoutTariff();
    rentalOf100();
    // 现金+赠卷 with 20: the slip labels the 20 as the voucher part, and both totals stay at 100.
    Result<SettledBill> r = settle(10, u"20"_s);
    ASSERT_TRUE(r.ok());
    SettlementSlip s = plainSlipOf(r.value);
    EXPECT_EQ(s.QRLabel22, u"其中赠卷金额");
    EXPECT_EQ(s.qyfje, u"20");
    EXPECT_EQ(s.QRLabel24, u"优惠后总金额:");
    EXPECT_EQ(s.qzl, u"100.00");
    EXPECT_EQ(s.qsdje, u"100.00");
    EXPECT_EQ(s.qrsj, u""); // no line carries a boarding time without a time fee
    // A bad margin setting keeps the design margin and still prints.
    const PageModel slip = renderSettledBillSlip(r.value, u"1.5"_s, now());
    ASSERT_EQ(slip.pageCount(), 1);
    EXPECT_NEAR(slip.pages[0].find(u"结算单"_s)->rect.left(), 1.0, 0.01);
    EXPECT_NEAR(renderSettledBillSlip(r.value, u"12"_s, now()).pages[0].find(u"结算单"_s)->rect.left(), 12.0, 0.01);

    // "0.00" typed as deduction still shows the deduction lines.
    rentalOf100();
    r = settle(0, u"0.00"_s);
    ASSERT_TRUE(r.ok());
    s = plainSlipOf(r.value);
    // A typed "0.00" still counts as a deduction for the slip, unlike the combined test's 微信 case,
    // which shows none.
    EXPECT_EQ(s.QRLabel22, u"优惠金额：");
    EXPECT_EQ(s.qyfje, u"0.00");
    EXPECT_EQ(s.qzl, u"100.00");
}

// A bill of 85: a time fee of 70 (85 minutes; base 50 for 60 minutes) and three drinks of 5,
// 13.50 after a discount. The card slip's total is the lines' amount, and the time-fee line
// shows its fee and minutes, not its base price and base minutes.
TEST_P(CheckoutTest, CardSlipPrintsTheBillsAmountAndTheTimeFeeLine)
{
    open(u"A01"_s, at(9, 5));
    addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);
    // Three colas of 15 lowered to 13.5; with the 70 time fee the bill is 85 before discount and
    // 83.50 after.
    db().exec(u"update ftxhmxlsb set zkhje=13.5 where fjh='A01'"_s);
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    const Result<SettledBill> r = settle(0);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();

    // The card fields are set by hand: 500.00 less 83.50 is 416.50.
    SettlementSlip card;
    card.qfykh = u"K001"_s;
    card.qyye = u"500.00"_s;
    card.qxye = u"416.50"_s;
    // The card slip is built from the settled lines and a margin of "1", not from the header.
    const PageModel slip = renderCardSettlementSlip(card, r.value.lines, u"1"_s, now());
    ASSERT_EQ(slip.pageCount(), 1);
    EXPECT_EQ(slipTexts(slip, u"qxfzje"_s), QStringList {u"85"_s});
    EXPECT_EQ(slipTexts(slip, u"xmmcbz"_s), (QStringList {u"脚踏船"_s, u"可乐"_s}));
    // The time-fee line prints its fee of 70 and its 85 minutes where the drink shows its price of
    // 5 and quantity of 3.
    EXPECT_EQ(slipTexts(slip, u"slipdj"_s), (QStringList {u"70.00"_s, u"5.00"_s}));
    EXPECT_EQ(slipTexts(slip, u"slipsc"_s), (QStringList {u"85"_s, u"3"_s}));
    const QStringList texts = slip.pages[0].textList();
    for (const QString &t : {u"会员卡号："_s, u"K001"_s, u"500.00"_s, u"416.50"_s, u"小计栏："_s, u"总计栏："_s,
             u"13.50"_s, u"83.50"_s, u"消费总金额："_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
}

// Lines that came over from another opening are filed under the boat's own number with the rest.
TEST_P(CheckoutTest, OneBoatsBillIsFiledUnderOneNumber)
{
    const QString bill = open(u"A01"_s, at(9, 5));
    addOpenLine(u"A01"_s, u"可乐"_s, u"2"_s, u"5"_s);
    // Reassigned to another opening's number before staging.
    const qint64 moved = addOpenLine(u"A01"_s, u"可乐"_s, u"1"_s, u"5"_s);
    db().exec(u"update ftxhmxlsb set zdlsh='XH26071400100077', reallsh='XH26071400100077' where iid= :i"_s,
        {{u"i"_s, moved}});
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());

    const Result<SettledBill> r = settle(0);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.value.reallsh, bill);
    EXPECT_EQ(column(db().select(u"select distinct reallsh from ftxhmxb"_s), "reallsh"), QStringList {bill});
    EXPECT_EQ(column(db().select(u"select reallsh from ftxhhzb"_s), "reallsh"), QStringList {bill});
    EXPECT_EQ(column(db().select(u"select distinct zdlsh from ygtcb"_s), "zdlsh"), QStringList {bill});
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where zdlsh='XH26071400100077'"_s), 1); // its origin stays
    // No new number was drawn: one boat keeps its opening's number.
    EXPECT_EQ(count(u"select count(*) from zdlshb"_s), 1);
    EXPECT_EQ(plainSlipOf(r.value).qzdlsh, bill);
}

TEST(CheckoutChange, ReceivedLessTotalPlusDeduction)
{
    // change = received − total + deduction, e.g. 150 − 118.5 + 0.5 = 32.00; an empty deduction
    // counts as 0, an empty or unparsable received amount gives empty text, and a short payment
    // shows as negative.
    const struct {
        const char *received, *deduction, *total, *change;
    } cases[] = {
        {"", "0", "118.50", ""},
        {"150", "0", "118.50", "31.50"},
        {"150", "", "118.5", "31.50"},
        {"150", "0.5", "118.5", "32.00"},
        {"100", "0", "118.5", "-18.50"},
        {"1.2.3", "0", "100", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            changeText(QString::fromLatin1(c.received), QString::fromLatin1(c.deduction), QString::fromLatin1(c.total)),
            QString::fromLatin1(c.change))
            << c.received;
}

QUORVEL_BACKENDS(CheckoutTest);

} // namespace
