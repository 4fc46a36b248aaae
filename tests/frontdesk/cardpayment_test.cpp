#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "cards/cardloss.h"
#include "cards/cardmodel.h"
#include "cards/points.h"
#include "cards/topup.h"
#include "frontdesk/checkoutfixture.h"
#include "frontdesk/settlement/cardpayment.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/settlement/reopen.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Boats without a tariff (no time fee); a card type "金卡" with a password,
// discount 8 and 10 % points; card C001 of 李四 holding 500.
class CardPaymentTest : public CheckoutFixture {
protected:
    void SetUp() override
    {
        CheckoutFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"画舫"_s);
        for (const char *b : {"B01", "B02", "B03"})
            addBoat(QString::fromLatin1(b), u"画舫"_s);
        // A discountable set that earns points, and cigarettes that take no discount.
        seed::item(db(),
            {.xmmc = u"套餐"_s,
                .dl = u"厨部"_s,
                .xl = u"主食"_s,
                .dw = u"份"_s,
                .price = u"30"_s,
                .stockKept = false,
                .points = true,
                .discountable = true,
                .commission = u"0"_s});
        seed::item(db(),
            {.xmmc = u"香烟"_s,
                .dl = u"吧台"_s,
                .xl = u"烟"_s,
                .dw = u"包"_s,
                .price = u"20"_s,
                .stockKept = false,
                .points = false,
                .discountable = false,
                .commission = u"0"_s});
        seed::cardType(db(), {.klx = u"金卡"_s, .sfymm = true, .sfczk = true, .jfl = u"10"_s, .zk = u"8"_s});
        seed::cardType(db(), {.klx = u"普卡"_s, .sfymm = false, .sfczk = true, .jfl = u"0"_s});
        addCard(u"C001"_s, u"金卡"_s, u"500"_s);
    }

    CardCipher cipher() { return cardCipher(*m_settings); }
    void addCard(const QString &number, const QString &type, const QString &balance, const QString &kbz = u"是"_s)
    {
        seed::card(db(),
            {.khkh = number,
                .khmc = u"李四"_s,
                .mm = cipher().lock(u"123"_s),
                .ye = balance,
                .kbz = kbz,
                .klx = type,
                .kdhzjf = u"0"_s});
    }

    Result<SettledBill> pay(const QString &card, const QString &password = u"123"_s, const QString &deduction = u"0"_s,
        Tdbhouse *on = nullptr)
    {
        CheckoutInput in;
        in.methodIndex = paymentindex::Card;
        in.deduction = deduction;
        in.cardNumber = card;
        in.cardPassword = password;
        return settleCheckout(on ? *on : db(), m_session, in, m_settings.get());
    }

    // B01: 可乐 100 and 套餐 60 (both discounted by 8) and 香烟 20 (not): 148 after the discount.
    void stageB01()
    {
        open(u"B01"_s, now().addSecs(-1800));
        addOpenLine(u"B01"_s, u"可乐"_s, u"20"_s, u"5"_s);
        addOpenLine(u"B01"_s, u"套餐"_s, u"2"_s, u"30"_s);
        addOpenLine(u"B01"_s, u"香烟"_s, u"1"_s, u"20"_s);
        ASSERT_TRUE(desk().stage(u"B01"_s).ok());
    }

    Money balance(const QString &card = u"C001"_s)
    {
        return moneyOf(u"select ye from fkb where khkh= :k"_s, {{u"k"_s, card}});
    }
    // Bills, lines, staging and everything a card payment writes, for "nothing changed".
    QString everything()
    {
        QStringList out {state()};
        for (const char *sql :
            {"select khkh, ye, kdhzjf from fkb order by khkh", "select * from xhpzhhz", "select * from xfjfhzb"}) {
            for (const Row &r : db().select(QString::fromLatin1(sql))) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i)
                    values << dbText(r.value(i));
                out << values.join(u'|');
            }
            out << u"--"_s;
        }
        return out.join(u'\n');
    }
    QStringList texts(const PageModel &pages, const QString &source)
    {
        QStringList out;
        for (const ReportPage &p : pages.pages)
            out << p.textsFrom(source);
        return out;
    }
};

// One boat: discount on the discountable lines only, points on the points item,
// header, lines, voucher, points row, balance and the card slip.
TEST_P(CardPaymentTest, OneBoatPaysWithDiscountPointsVoucherAndSlip)
{
    stageB01();
    m_settings->strfd = u"01"_s;
    // The preview shows the discounted total and writes nothing.
    const QString staged = everything();
    const Result<CardPreview> preview = previewCardPayment(db(), m_session, u" C001 "_s);
    ASSERT_TRUE(preview.ok()) << preview.text().toStdString();
    EXPECT_EQ(preview.value.holder, u"李四");
    EXPECT_EQ(preview.value.balance, u"500.00");
    EXPECT_EQ(preview.value.discounted, u"148.00");
    EXPECT_EQ(everything(), staged);

    const Result<SettledBill> r = pay(u" C001 "_s, u"123"_s, u"8"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    const QString bill = r.value.reallsh;

    const auto hdr = db().selectOne(u"select * from ftxhhzb where reallsh= :r"_s, {{u"r"_s, bill}});
    ASSERT_TRUE(hdr);
    EXPECT_EQ(Money::fromVariant(hdr->value(u"xsje"_s)), m("180"));
    EXPECT_EQ(dbDouble(hdr->value(u"zkd"_s)), 8.0);
    EXPECT_EQ(Money::fromVariant(hdr->value(u"zkhje"_s)), m("140"));
    EXPECT_EQ(Money::fromVariant(hdr->value(u"Sgsryhje"_s)), m("8"));
    EXPECT_EQ(dbText(hdr->value(u"khkh"_s)), u"C001");
    EXPECT_EQ(dbText(hdr->value(u"jzfs"_s)), u"储值卡结帐");
    EXPECT_EQ(Money::fromVariant(hdr->value(u"btje"_s)), m("100")); // 80 + 20
    EXPECT_EQ(Money::fromVariant(hdr->value(u"cbje"_s)), m("48"));

    const Rows lines
        = db().select(u"select xmmc,zkd,zkhje,khkh from ftxhmxb where reallsh= :r order by iid"_s, {{u"r"_s, bill}});
    ASSERT_EQ(lines.size(), 3);
    const struct {
        const char *item;
        double zkd;
        const char *amount;
    } expected[] = {{"可乐", 8, "80"}, {"套餐", 8, "48"}, {"香烟", 10, "20"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dbText(lines[i].value(0)), QString::fromUtf8(expected[i].item));
        EXPECT_EQ(dbDouble(lines[i].value(1)), expected[i].zkd);
        EXPECT_EQ(Money::fromVariant(lines[i].value(2)), m(expected[i].amount));
        EXPECT_EQ(dbText(lines[i].value(3)), u"C001");
    }

    const auto voucher = db().selectOne(u"select * from xhpzhhz"_s);
    ASSERT_TRUE(voucher);
    const auto v = [&](const char *c) { return voucher->value(QLatin1String(c)); };
    EXPECT_EQ(dbText(v("xhpzh")), bill);
    EXPECT_EQ(dbText(v("khmc")), u"李四");
    EXPECT_EQ(Money::fromVariant(v("yhhje")), m("140"));
    EXPECT_EQ(Money::fromVariant(v("yye")), m("500"));
    EXPECT_EQ(Money::fromVariant(v("xye")), m("360"));
    EXPECT_EQ(Money::fromVariant(v("xhje")), m("180"));
    EXPECT_EQ(dbDouble(v("kzk")), 8.0);
    EXPECT_EQ(dbText(v("kbz")), u"是");
    EXPECT_EQ(dbText(v("xhzt")), u"正常消费");
    EXPECT_EQ(dbText(v("sfzh")), u"  ");
    EXPECT_EQ(dbText(v("fd")), u"01");
    EXPECT_EQ(dbText(v("djh")), u"S-B01");
    EXPECT_EQ(dbText(v("jsr")), u"张三");

    EXPECT_EQ(
        count(u"select count(*) from xfjfhzb where reallsh= :r and khkh='C001' and bcjf=4.8"_s, {{u"r"_s, bill}}), 1);
    EXPECT_EQ(balance(), m("360"));
    EXPECT_NEAR(dbDouble(db().scalar(u"select kdhzjf from fkb where khkh='C001'"_s)), 4.8, 1e-9);
    EXPECT_EQ(count(u"select count(*) from ftjzmxlsb"_s), 0);

    const PageModel slip = renderSettledBillSlip(r.value, u"1"_s, now());
    EXPECT_EQ(texts(slip, u"qfykh"_s), QStringList {u"C001"_s});
    EXPECT_EQ(texts(slip, u"qyye"_s), QStringList {u"500.00"_s});
    EXPECT_EQ(texts(slip, u"qxye"_s), QStringList {u"360.00"_s});
    EXPECT_EQ(texts(slip, u"qsdje"_s), QStringList {u"140.00"_s});
    EXPECT_EQ(texts(slip, u"QRLabel23"_s), QStringList {u"折扣后总金额："_s});
    EXPECT_EQ(texts(slip, u"QRLabel22"_s), QStringList {u"优惠金额："_s});
    EXPECT_EQ(texts(slip, u"qyfje"_s), QStringList {u"8"_s});
    EXPECT_EQ(texts(slip, u"qzl"_s), QStringList {u"140.00"_s});
    EXPECT_EQ(texts(slip, u"qzdlsh"_s), QStringList {bill});
}

// Checkout discounts a line of quantity 0 like any other, rounds each amount half to even through
// the rate, and earns points on the discounted amounts: where paying arrears later differs.
TEST_P(CardPaymentTest, TheDiscountTakesEveryLineRoundsToEvenAndEarnsPointsOnWhatIsCharged)
{
    seed::cardType(db(), {.klx = u"铜卡"_s, .sfymm = false, .sfczk = true, .jfl = u"3"_s, .zk = u"7.75"_s});
    addCard(u"C009"_s, u"铜卡"_s, u"500"_s);
    stageB01();
    db().exec(u"update ftjzmxlsb set sl=0 where xmmc='可乐'"_s);
    db().exec(u"update ftjzmxlsb set sl=1,xsje=11.11,zkhje=11.11 where xmmc='套餐'"_s);
    EXPECT_EQ(previewCardPayment(db(), m_session, u"C009"_s).value.discounted, u"106.11"_s);

    const Result<SettledBill> r = pay(u"C009"_s, {});
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    QStringList lines;
    for (const Row &l :
        db().select(u"select xmmc,zkhje from ftxhmxb where reallsh= :r order by iid"_s, {{u"r"_s, r.value.reallsh}}))
        lines << dbText(l.value(0)) + u' ' + Money::fromVariant(l.value(1)).toString(4);
    EXPECT_EQ(lines, (QStringList {u"可乐 77.5000"_s, u"套餐 8.6102"_s, u"香烟 20.0000"_s}));
    EXPECT_EQ(r.value.charged, m("106.11"));
    EXPECT_EQ(balance(u"C009"_s), m("393.89"));
    // The server keeps points to four decimals.
    EXPECT_NEAR(dbDouble(db().scalar(u"select bcjf from xfjfhzb"_s)), 8.6102 * 0.03, 1e-5);
}

// Three boats under one new number: one voucher, one points row, one charge.
TEST_P(CardPaymentTest, ThreeBoatsPayOnceUnderTheNewNumber)
{
    for (const char *b : {"B01", "B02", "B03"})
        open(QString::fromLatin1(b), now().addSecs(-1800));
    addOpenLine(u"B01"_s, u"可乐"_s, u"10"_s, u"5"_s);
    addOpenLine(u"B02"_s, u"可乐"_s, u"10"_s, u"5"_s);
    addOpenLine(u"B03"_s, u"套餐"_s, u"1"_s, u"30"_s);
    for (const char *b : {"B01", "B02", "B03"})
        ASSERT_TRUE(desk().stage(QString::fromLatin1(b)).ok());

    const Result<SettledBill> r = pay(u"C001"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_TRUE(r.value.combined);
    const Params bill {{u"r"_s, r.value.reallsh}};
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where reallsh= :r and khkh='C001'"_s, bill), 3);
    EXPECT_EQ(count(u"select count(*) from ftxhhzb where reallsh= :r"_s, bill), 1);
    EXPECT_EQ(count(u"select count(*) from xhpzhhz where xhpzh= :r and yhhje=104"_s, bill), 1);
    EXPECT_EQ(count(u"select count(*) from xfjfhzb where reallsh= :r"_s, bill), 1);
    EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s), 1);
    EXPECT_EQ(balance(), m("396"));
    EXPECT_EQ(count(u"select count(*) from ftb where fjzt='空闲' and fjh like 'B%'"_s), 3);
}

// Card pay, reopen, card pay again: the reopen gives back exactly what the payment took
// (balance, points, voucher and points rows, the card stamps on the lines), so the second
// payment charges and earns the same as the first, for one boat and for a combined bill.
TEST_P(CardPaymentTest, PayReopenAndPayAgainLeavesTheCardAsOnePayment)
{
    struct Case {
        const char *name;
        QStringList boats;
    };
    const Case cases[] = {{"one boat", {u"B01"_s}}, {"three boats", {u"B01"_s, u"B02"_s, u"B03"_s}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(u"update fkb set ye=500,kdhzjf=0 where khkh='C001'"_s);
        for (const QString &boat : c.boats) {
            open(boat, now().addSecs(-1800));
            addOpenLine(boat, u"可乐"_s, u"10"_s, u"5"_s);
            addOpenLine(boat, u"套餐"_s, u"1"_s, u"30"_s);
        }
        const auto stageAll = [&] {
            for (const QString &boat : c.boats) {
                const Outcome staged = desk().stage(boat);
                ASSERT_TRUE(staged.ok()) << staged.text().toStdString();
            }
        };
        stageAll();
        const Result<SettledBill> first = pay(u"C001"_s);
        ASSERT_TRUE(first.ok()) << first.text().toStdString();
        const Money charged = m("500") - balance();
        const Money points = moneyOf(u"select kdhzjf from fkb where khkh='C001'"_s);
        EXPECT_GT(points, Money());
        const Money bill = moneyOf(u"select zkhje from ftxhhzb where reallsh= :r"_s, {{u"r"_s, first.value.reallsh}});
        EXPECT_EQ(charged, bill);

        const Outcome reopened = reopenBill(db(), m_session, first.value.reallsh);
        ASSERT_TRUE(reopened.ok()) << reopened.text().toStdString();
        EXPECT_EQ(balance(), m("500"));
        EXPECT_EQ(moneyOf(u"select kdhzjf from fkb where khkh='C001'"_s), Money());
        EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s) + count(u"select count(*) from xfjfhzb"_s), 0);
        EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where coalesce(khkh,'')<>'' or coalesce(jzfs,'')<>''"_s), 0);

        stageAll();
        const Result<SettledBill> again = pay(u"C001"_s);
        ASSERT_TRUE(again.ok()) << again.text().toStdString();
        EXPECT_EQ(m("500") - balance(), charged);
        EXPECT_EQ(moneyOf(u"select kdhzjf from fkb where khkh='C001'"_s), points);
        EXPECT_EQ(moneyOf(u"select zkhje from ftxhhzb where reallsh= :r"_s, {{u"r"_s, again.value.reallsh}}), bill);
        EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s), 1);
        EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s), 1);

        // Clear the bill for the next case.
        for (const char *t : {"ftxhmxb", "ftxhhzb", "xhpzhhz", "xfjfhzb", "ygtcb"})
            db().exec(u"delete from "_s + QString::fromLatin1(t));
    }
}

// A combined bill reopened and then settled a boat at a time, the first by card: every settlement
// files a bill of its own number with its own lines, commission, voucher and points, and each of
// those bills reopens on its own and gives the card back what it took.
TEST_P(CardPaymentTest, AReopenedCombinedBillSettledABoatAtATimeFilesABillPerSettlement)
{
    const QStringList boats {u"B01"_s, u"B02"_s, u"B03"_s};
    for (const QString &b : boats) {
        open(b, now().addSecs(-1800));
        addOpenLine(b, u"可乐"_s, u"10"_s, u"5"_s);
    }
    addOpenLine(u"B01"_s, u"套餐"_s, u"1"_s, u"30"_s);
    for (const QString &b : boats)
        ASSERT_TRUE(desk().stage(b).ok());
    CheckoutInput cash;
    cash.methodIndex = 0;
    cash.deduction = u"0"_s;
    const Result<SettledBill> combined = settleCheckout(db(), m_session, cash);
    ASSERT_TRUE(combined.ok()) << combined.text().toStdString();
    ASSERT_TRUE(reopenBill(db(), m_session, combined.value.reallsh).ok());

    QStringList numbers;
    ASSERT_TRUE(desk().stage(u"B01"_s).ok());
    const Result<SettledBill> byCard = pay(u"C001"_s);
    ASSERT_TRUE(byCard.ok()) << byCard.text().toStdString();
    numbers << byCard.value.reallsh;
    for (const QString &b : {u"B02"_s, u"B03"_s}) {
        ASSERT_TRUE(desk().stage(b).ok());
        const Result<SettledBill> r = settleCheckout(db(), m_session, cash);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        numbers << r.value.reallsh;
    }
    EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), 3) << numbers.join(u' ').toStdString();
    EXPECT_TRUE(numbers.contains(combined.value.reallsh)); // the old number files one of them
    EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s), 3);
    for (int i = 0; i < boats.size(); ++i) {
        SCOPED_TRACE(boats[i].toStdString());
        const Params bill {{u"r"_s, numbers[i]}, {u"b"_s, boats[i]}};
        EXPECT_EQ(count(u"select count(*) from ftxhhzb where reallsh= :r and fjh= :b"_s, bill), 1);
        EXPECT_EQ(count(u"select count(*) from ftxhmxb where reallsh= :r and fjh<> :b"_s, bill), 0);
        for (const char *column : {"xsje", "zkhje"}) {
            const QString c = QString::fromLatin1(column);
            EXPECT_EQ(moneyOf(u"select "_s + c + u" from ftxhhzb where reallsh= :r"_s, bill),
                moneyOf(u"select sum("_s + c + u") from ftxhmxb where reallsh= :r"_s, bill))
                << column;
        }
        EXPECT_EQ(count(u"select count(*) from ygtcb where zdlsh= :r"_s, bill), 1);
    }
    const Params first {{u"r"_s, numbers[0]}};
    EXPECT_EQ(count(u"select count(*) from xhpzhhz where xhpzh= :r and yhhje=64"_s, first), 1);
    EXPECT_EQ(count(u"select count(*) from xfjfhzb where reallsh= :r"_s, first), 1);
    EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s) + count(u"select count(*) from xfjfhzb"_s), 2);
    EXPECT_EQ(balance(), m("436"));

    for (const QString &n : std::as_const(numbers)) {
        const Outcome r = reopenBill(db(), m_session, n);
        EXPECT_TRUE(r.ok()) << n.toStdString() << ": " << r.text().toStdString();
    }
    EXPECT_EQ(balance(), m("500"));
    EXPECT_EQ(moneyOf(u"select kdhzjf from fkb where khkh='C001'"_s), Money());
    EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s) + count(u"select count(*) from xfjfhzb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s) + count(u"select count(*) from ygtcb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb"_s), 4);
    EXPECT_EQ(count(u"select count(*) from ftb where fjzt='占用' and fjh like 'B%'"_s), 3);
}

// A boat still under the number of a bill already filed settles under a new number.
TEST_P(CardPaymentTest, ABoatUnderTheNumberOfAFiledBillSettlesUnderANewOne)
{
    stageB01();
    const Result<SettledBill> filed = pay(u"C001"_s);
    ASSERT_TRUE(filed.ok()) << filed.text().toStdString();
    open(u"B02"_s, now().addSecs(-1800));
    db().exec(u"update ftb set zdlsh= :r where fjh='B02'"_s, {{u"r"_s, filed.value.reallsh}});
    addOpenLine(u"B02"_s, u"可乐"_s, u"1"_s, u"5"_s);
    ASSERT_TRUE(desk().stage(u"B02"_s).ok());
    const Result<SettledBill> r = pay(u"C001"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_NE(r.value.reallsh, filed.value.reallsh);
    EXPECT_EQ(count(u"select count(*) from ftxhhzb where reallsh= :r"_s, {{u"r"_s, filed.value.reallsh}}), 1);
    EXPECT_EQ(count(u"select count(*) from xhpzhhz where xhpzh= :r"_s, {{u"r"_s, r.value.reallsh}}), 1);
}

// A loss reported on another PC while the payment runs (after its first look at the card)
// refuses the payment: it waits for the report and then finds the card lost.
TEST_P(CardPaymentTest, ALossReportedWhileThePaymentRunsRefusesIt)
{
    stageB01();
    const QString before = everything();
    Transaction loss(db());
    ASSERT_TRUE(reportLoss(db(), u"C001"_s).ok());
    const Result<SettledBill> r
        = secondPcWhileOpen(loss, [&](Tdbhouse &pc2) { return pay(u"C001"_s, u"123"_s, u"0"_s, &pc2); });
    EXPECT_EQ(r.text(), u"此卡已挂失，不能消费！");
    EXPECT_EQ(everything(), before);
}

// Every refusal leaves the bill staged as it was (no card, discount or amount stamped
// onto the lines) and the card untouched; a withdrawn loss and a card without a
// password pay.
TEST_P(CardPaymentTest, RefusalsWriteNothing)
{
    addCard(u"C002"_s, u"金卡"_s, u"500"_s);
    seed::lossFlag(db(), u"C002"_s, u"110"_s, u"Y"_s);
    addCard(u"C003"_s, u"金卡"_s, u"500"_s, u"否"_s);
    addCard(u"C004"_s, u"已删除"_s, u"500"_s);
    addCard(u"C005"_s, u"金卡"_s, u"147.99"_s);
    addCard(u"C006"_s, u"普卡"_s, u"180"_s); // no discount on this type
    seed::lossFlag(db(), u"C006"_s, u"111"_s, u"N"_s);
    stageB01();
    const QString before = everything();
    const struct {
        const char *card;
        const char *password;
        const char *deduction;
        const char *message;
    } cases[] = {
        {"", "123", "0", "卡号不存在,不能消费！"},
        {"C999", "123", "0", "卡号不存在,不能消费！"},
        {"C001", "12", "0", "卡号或密码不对！"},
        {"C002", "1", "0", "卡号或密码不对！"}, // the password is checked before the loss
        {"C002", "123", "0", "此卡已挂失，不能消费！"},
        {"C003", "123", "0", "此卡不是储值卡！"},
        {"C004", "123", "0", "此卡的卡类型不存在，不能结帐！"},
        {"C005", "123", "0", "会员余额不足,请先充值！"},
        {"C001", "123", "148.01", "优惠金额不能小于0，也不能大于消费金额！"}, // more than due after the discount
        {"C001", "123", "-1", "优惠金额不能小于0，也不能大于消费金额！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const Result<SettledBill> r
            = pay(QString::fromUtf8(c.card), QString::fromUtf8(c.password), QString::fromUtf8(c.deduction));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), QString::fromUtf8(c.message));
        EXPECT_EQ(everything(), before);
    }
    // A balance exactly equal to the amount due pays down to zero; no points on a type without them.
    const Result<SettledBill> r = pay(u"C006"_s, u"anything"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_TRUE(balance(u"C006"_s).isZero());
    EXPECT_EQ(count(u"select count(*) from xfjfhzb"_s), 0);
}

TEST_P(CardPaymentTest, AWithdrawnLossPays)
{
    seed::lossFlag(db(), u"C001"_s, u"110"_s, u"Y"_s);
    ASSERT_TRUE(withdrawLoss(db(), u"C001"_s).ok());
    stageB01();
    ASSERT_TRUE(pay(u"C001"_s).ok());
    EXPECT_EQ(balance(), m("352"));
}

// A replaced card is refused under its old number and pays under the new one with
// the carried balance and the new password.
TEST_P(CardPaymentTest, AReplacedCardPaysOnlyUnderItsNewNumber)
{
    seed::lossFlag(db(), u"C001"_s, u"110"_s, u"Y"_s);
    ASSERT_TRUE(replaceCard(db(), m_session, cipher(), {u"C001"_s, u"N001"_s, u"999"_s}).ok());
    stageB01();
    EXPECT_EQ(pay(u"C001"_s).text(), u"卡号不存在,不能消费！");
    EXPECT_EQ(pay(u"N001"_s, u"123"_s).text(), u"卡号或密码不对！");
    const Result<SettledBill> r = pay(u"N001"_s, u"999"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(balance(u"N001"_s), m("352"));
    EXPECT_EQ(count(u"select count(*) from xhpzhhz where khkh='N001'"_s), 1);
}

// Another counter's top-up and another payment on the same card commit while this
// payment runs: the charge is taken from what is stored, never from what was read.
TEST_P(CardPaymentTest, RacesWithATopUpAndASecondPayment)
{
    stageB01();
    {
        Transaction topUp(db());
        db().exec(u"update fkb set ye=ye+100 where khkh='C001'"_s);
        const Result<SettledBill> r
            = secondPcWhileOpen(topUp, [&](Tdbhouse &pc2) { return pay(u"C001"_s, u"123"_s, u"0"_s, &pc2); });
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
    }
    EXPECT_EQ(balance(), m("452")); // 500 + 100 - 148

    stageB01();
    const QString before = everything();
    {
        Transaction other(db());
        db().exec(u"update fkb set ye=ye-400 where khkh='C001'"_s);
        const Result<SettledBill> r
            = secondPcWhileOpen(other, [&](Tdbhouse &pc2) { return pay(u"C001"_s, u"123"_s, u"0"_s, &pc2); });
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), u"会员余额不足,请先充值！");
    }
    EXPECT_EQ(balance(), m("52"));
    db().exec(u"update fkb set ye=ye+400 where khkh='C001'"_s);
    EXPECT_EQ(everything(), before);
}

// On SQLite amounts added up are binary fractions: 0.7 + 0.1 is 0.7999999999999999 there,
// shown as 0.8. A balance topped up by 0.7 and 0.1 pays a bill of 0.8, and points earned
// as 0.7 and 0.1 are exchanged as 0.8, each leaving exactly nothing.
TEST_P(CardPaymentTest, FractionsAddedUpAreSpentToTheLast)
{
    // No password, no discount, a point for each yuan.
    seed::cardType(db(), {.klx = u"积分卡"_s, .sfymm = false, .sfczk = true, .jfl = u"100"_s, .zk = u"10"_s});
    addCard(u"C002"_s, u"积分卡"_s, u"0"_s);
    m_session.BusinessDate = QDateTime(today(), QTime(0, 0));
    const auto topUpBy = [&](const char *amount) {
        const QString a = QString::fromLatin1(amount);
        const auto done = topUp(db(), m_session, {u"C002"_s, balance(u"C002"_s).toPlainString(), a, a, u"01"_s});
        ASSERT_TRUE(done.ok()) << done.text().toStdString();
    };
    const auto payFor = [&](const QString &item, const char *price) {
        open(u"B01"_s, now().addSecs(-600));
        addOpenLine(u"B01"_s, item, u"1"_s, QString::fromLatin1(price));
        ASSERT_TRUE(desk().stage(u"B01"_s).ok());
        const Result<SettledBill> r = pay(u"C002"_s, {});
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
    };
    topUpBy("0.7");
    topUpBy("0.1");
    payFor(u"香烟"_s, "0.8");
    EXPECT_EQ(count(u"select count(*) from fkb where khkh='C002' and ye=0"_s), 1);

    topUpBy("0.8");
    payFor(u"套餐"_s, "0.7");
    payFor(u"套餐"_s, "0.1");
    EXPECT_EQ(count(u"select count(*) from fkb where khkh='C002' and ye=0"_s), 1);
    const PointsCard card = lookUpPointsCard(db(), cipher(), u"C002"_s, {}).value;
    ASSERT_EQ(card.kdhzjf, m("0.8"));
    const auto exchanged = exchangePoints(db(), m_session, card, u"0.8"_s, {});
    ASSERT_TRUE(exchanged.ok()) << exchanged.text().toStdString();
    EXPECT_EQ(count(u"select count(*) from fkb where khkh='C002' and kdhzjf=0"_s), 1);
}

// A failure at the last write rolls back the card's balance and points too.
TEST_P(CardPaymentTest, FailureAtTheLastWriteLeavesEverythingAsBefore)
{
    stageB01();
    const QString before = everything();
    db().failMatching(QRegularExpression(u"^delete from ftjzmxlsb"_s));
    const Result<SettledBill> r = pay(u"C001"_s);
    EXPECT_EQ(r.text(), u"消费失败，请核对一下数据后，再重新消费");
    EXPECT_EQ(everything(), before);
    db().clearFailure();
    ASSERT_TRUE(pay(u"C001"_s).ok());
    EXPECT_EQ(balance(), m("352"));
}

QUORVEL_BACKENDS(CardPaymentTest);

} // namespace
