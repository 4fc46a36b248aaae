#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/vocabulary.h"
#include "frontdesk/checkoutfixture.h"
#include "frontdesk/rental/returnsgifts.h"
#include "frontdesk/settlement/arrearslater.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/settlement/creditlater.h"
#include "frontdesk/settlement/reopen.h"
#include "reports/analyses.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ReopenTest : public CheckoutFixture {
protected:
    static QDateTime at(int h, int m) { return QDateTime(today(), QTime(h, m)); }

    Result<SettledBill> settle(int method, const QString &deduction = u"0"_s)
    {
        CheckoutInput in;
        in.methodIndex = method;
        in.deduction = deduction;
        return settleCheckout(db(), m_session, in);
    }
    Outcome reopen(const QString &reallsh, Tdbhouse *on = nullptr)
    {
        return reopenBill(on ? *on : db(), m_session, reallsh);
    }
    // Rows of a query as text, without the identity column the copies renumber.
    QStringList rows(const QString &sql, const QStringList &skip = {u"iid"_s})
    {
        QStringList out;
        for (const Row &r : db().select(sql)) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                if (!skip.contains(r.fieldName(i), Qt::CaseInsensitive))
                    values << r.fieldName(i).toLower() + u'=' + dbText(r.value(i));
            out << values.join(u'|');
        }
        return out;
    }
    QStringList settledLines(const QStringList &skip = {u"iid"_s})
    {
        return rows(u"select * from ftxhmxb order by fjh,xmmc,sl"_s, skip);
    }
    // One boat opened at 9:05 with two drinks (one returned) and a dish, staged at 10:30.
    void rentalOnA01()
    {
        open(u"A01"_s, at(9, 5));
        addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);
        addOpenLine(u"A01"_s, u"可乐"_s, u"-1"_s, u"5"_s);
        addOpenLine(u"A01"_s, u"炒饭"_s, u"1"_s, u"28.5"_s);
        ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    }
    Money stock() { return moneyOf(u"select kcsl from cpkcb where xmmc='可乐'"_s); }
    qint64 commissionRows() { return count(u"select count(*) from ygtcb"_s); }
};

// Cash: reopened lines and boat, then settled again into exactly the bill it was.
TEST_P(ReopenTest, CashBillOfOneBoatReopensAndSettlesAgainUnderItsNumber)
{
    rentalOnA01();
    const Result<SettledBill> first = settle(0, u"0.5"_s);
    ASSERT_TRUE(first.ok()) << first.text().toStdString();
    const QString bill = first.value.reallsh;
    const QStringList lines = settledLines();
    const QStringList header = rows(u"select * from ftxhhzb"_s);
    const auto settledFee = db().selectOne(u"select djsj,tcje from ftxhmxb where xl='计时费用'"_s);
    ASSERT_TRUE(settledFee);
    ASSERT_FALSE(Money::fromVariant(settledFee->value(u"tcje"_s)).isZero());
    ASSERT_EQ(stock(), m("98"));
    ASSERT_EQ(commissionRows(), 2);

    const Result<FoundBill> found = findSettledBill(db(), bill, today(), today());
    ASSERT_TRUE(found.ok()) << found.text().toStdString();
    EXPECT_EQ(found.value.lines.size(), 4);
    EXPECT_EQ(found.value.boatNumber, u"A01");
    EXPECT_EQ(found.value.method, u"现金结帐");
    EXPECT_EQ(found.value.charged, m("108")); // 10 + 28.5 + time fee 70, less 0.5
    EXPECT_EQ(findSettledBill(db(), bill, today().addDays(1), {}).text(), u"没有找到您需要的数据！");
    EXPECT_EQ(findSettledBill(db(), QString(), {}, {}).text(), u"结帐单号不能为空！");

    const Outcome r = reopen(bill);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.text(), u"转换成功！");
    EXPECT_EQ(count(u"select count(*) from ftxhmxb"_s) + count(u"select count(*) from ftxhhzb"_s), 0);
    EXPECT_EQ(stock(), m("100"));
    EXPECT_EQ(commissionRows(), 0);

    // The open lines: every column back, the settlement's stamps gone.
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where reallsh= :r and coalesce(jzfs,'')='' "
                    "and coalesce(jzr,'')='' and coalesce(khkh,'')='' and zkd=10 and zkhje=xsje"_s,
                  {{u"r"_s, bill}}),
        4);
    const auto timeFee = db().selectOne(u"select * from ftxhmxlsb where xl='计时费用'"_s);
    ASSERT_TRUE(timeFee);
    EXPECT_EQ(dbText(timeFee->value(u"scsj"_s)), u"2026-07-14 09:05:00");
    EXPECT_EQ(dbDateTime(timeFee->value(u"jzsj"_s)), now());
    EXPECT_EQ(dbText(timeFee->value(u"tcje"_s)), dbText(settledFee->value(u"tcje"_s)));

    // The boat is the rental again, timed as it was.
    const Row b = boat(u"A01"_s);
    EXPECT_EQ(dbText(b.value(u"fjzt"_s)), u"占用");
    EXPECT_EQ(dbText(b.value(u"zdlsh"_s)), bill);
    EXPECT_EQ(dbText(b.value(u"sgdh"_s)), u"S-A01");
    EXPECT_EQ(dbText(b.value(u"fwy"_s)), u"小王");
    EXPECT_EQ(dbText(b.value(u"scsj"_s)), u"2026-07-14 09:05:00");
    EXPECT_EQ(dbDateTime(b.value(u"jzsj"_s)), now());
    EXPECT_EQ(dbText(b.value(u"djsj"_s)), dbText(settledFee->value(u"djsj"_s)));

    // Settled again: no second time fee, the same number, lines and header; stock and commission again.
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    EXPECT_EQ(count(u"select count(*) from ftjzmxlsb where xl='计时费用'"_s), 1);
    const Result<SettledBill> again = settle(0, u"0.5"_s);
    ASSERT_TRUE(again.ok()) << again.text().toStdString();
    EXPECT_EQ(again.value.reallsh, bill);
    EXPECT_EQ(settledLines(), lines);
    EXPECT_EQ(rows(u"select * from ftxhhzb"_s), header);
    EXPECT_EQ(stock(), m("98"));
    EXPECT_EQ(commissionRows(), 2);
    EXPECT_EQ(dbText(boat(u"A01"_s).value(u"fjzt"_s)), u"空闲");
}

// A bill paid later carries the later payment's remark on its lines; reopening drops it and
// keeps a remark taken with the order.
TEST_P(ReopenTest, ReopenDropsTheLaterPaymentRemarkOnly)
{
    rentalOnA01();
    const Result<SettledBill> s = settle(0);
    ASSERT_TRUE(s.ok()) << s.text().toStdString();
    const Params bill {{u"r"_s, s.value.reallsh}};
    db().exec(u"update ftxhmxb set bz='签单 --> 现金结帐' where reallsh= :r"_s, bill);
    db().exec(u"update ftxhmxb set bz='欠款结帐 --> 支票' where reallsh= :r and xmmc='炒饭'"_s, bill);
    db().exec(u"update ftxhmxb set bz='少冰' where reallsh= :r and xmmc='可乐' and sl>0"_s, bill);

    ASSERT_TRUE(reopen(s.value.reallsh).ok());
    EXPECT_EQ(rows(u"select bz from ftxhmxlsb where bz is not null"_s), QStringList {u"bz=少冰"_s});
}

// A return's reason stays through a later payment, whose remark goes into the other lines only,
// and through the reopening, which takes that remark away again.
TEST_P(ReopenTest, AReturnsReasonOutlivesALaterPaymentAndTheReopening)
{
    seed::cardType(db(), {.klx = u"普卡"_s, .sfymm = false, .sfczk = false, .jfl = u"0"_s, .zk = u"10"_s});
    seed::card(db(), {.khkh = u"C002"_s, .ye = u"0"_s, .kbz = u"否"_s, .klx = u"普卡"_s});
    db().exec(u"insert into qddwb(dwbh,dwmc,zkd) values('D01','甲单位',10)"_s);
    const auto reasons = [&] {
        const QString day = today().toString(u"yyyy-MM-dd"_s);
        const Result<QueryResult> r
            = runQuery(db(), returnsGiftsQuery(), {day, day, {{u"ComboBox1"_s, linemarker::returned()}}});
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        QStringList out;
        for (const Row &row : r.value.rows)
            out << dbText(row.value(u"bz"_s));
        return out;
    };
    const struct {
        const char *name;
        const char *jzfs; // the bill as checkout left it
        int method;
    } cases[]
        = {{"credit paid in cash", "签单", laterindex::Cash}, {"arrears paid in cash", "欠款结帐", laterindex::Cash},
            {"arrears paid by card", "欠款结帐", laterindex::PlainCard}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(u"A01"_s, at(9, 5));
        const qint64 cola = addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);
        ASSERT_TRUE(performReturn(db(), m_session, {u"A01"_s, cola, u"1"_s, u"坏了"_s}).ok());
        ASSERT_TRUE(desk().stage(u"A01"_s).ok());
        const Result<SettledBill> s = settle(0);
        ASSERT_TRUE(s.ok()) << s.text().toStdString();
        const QString bill = s.value.reallsh;
        const QString method = QString::fromUtf8(c.jzfs);
        const bool credit = method == creditMethod();
        const Params p {{u"r"_s, bill}, {u"m"_s, method}, {u"k"_s, credit ? u"D01"_s : QString()}};
        db().exec(u"update ftxhhzb set jzfs= :m,khkh= :k,sfybz='否' where reallsh= :r"_s, p);
        db().exec(u"update ftxhmxb set jzfs= :m where reallsh= :r"_s, p);
        EXPECT_EQ(reasons(), QStringList {u"坏了"_s});

        const Outcome paid = credit
            ? Outcome(payCreditLater(
                db(), m_session, {.reallsh = bill, .unitCode = u"D01"_s, .methodIndex = c.method, .deduction = u"0"_s}))
            : Outcome(payArrearsLater(db(), m_session, nullptr,
                {.reallsh = bill, .methodIndex = c.method, .deduction = u"0"_s, .cardNumber = u"C002"_s}));
        ASSERT_TRUE(paid.ok()) << paid.text().toStdString();
        EXPECT_EQ(reasons(), QStringList {u"坏了"_s});
        const QString remark = method + u" --> "_s + laterMethodTexts().at(c.method);
        EXPECT_EQ(
            count(u"select count(*) from ftxhmxb where reallsh= :r and bz= :bz"_s, {{u"r"_s, bill}, {u"bz"_s, remark}}),
            count(u"select count(*) from ftxhmxb where reallsh= :r"_s, {{u"r"_s, bill}}) - 1);

        ASSERT_TRUE(reopen(bill).ok());
        EXPECT_EQ(rows(u"select bz from ftxhmxlsb where bz is not null"_s), QStringList {u"bz=坏了"_s});
        ASSERT_TRUE(desk().stage(u"A01"_s).ok());
        ASSERT_TRUE(settle(0).ok());
        EXPECT_EQ(reasons(), QStringList {u"坏了"_s});

        db().exec(u"delete from ftxhmxb"_s);
        db().exec(u"delete from ftxhhzb"_s);
    }
}

// Three boats settled together with a voucher: one rental number on every boat, each line on its
// own boat, and settling them together again gives one bill of the same lines.
TEST_P(ReopenTest, CombinedVoucherBillOfThreeBoatsReopensAsOneBill)
{
    for (const QString &b : {u"A01"_s, u"A02"_s, u"A03"_s}) {
        open(b, at(9, 5));
        addOpenLine(b, u"可乐"_s, u"2"_s, u"5"_s);
    }
    addOpenLine(u"A03"_s, u"炒饭"_s, u"1"_s, u"28.5"_s);
    for (const QString &b : {u"A01"_s, u"A02"_s, u"A03"_s})
        ASSERT_TRUE(desk().stage(b).ok());
    const Result<SettledBill> first = settle(10, u"20"_s);
    ASSERT_TRUE(first.ok()) << first.text().toStdString();
    ASSERT_TRUE(first.value.combined);
    const QStringList lines = settledLines({u"iid"_s, u"reallsh"_s});
    const QString total = dbText(db().scalar(u"select xsje from ftxhhzb"_s));
    ASSERT_EQ(stock(), m("94"));

    const Outcome r = reopen(first.value.reallsh);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    for (const QString &b : {u"A01"_s, u"A02"_s, u"A03"_s}) {
        const Row row = boat(b);
        EXPECT_EQ(dbText(row.value(u"fjzt"_s)), u"占用") << b.toStdString();
        EXPECT_EQ(dbText(row.value(u"zdlsh"_s)), first.value.reallsh);
        EXPECT_EQ(dbInt(row.value(u"xhrs"_s)), 0);
        EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh= :b"_s, {{u"b"_s, b}}), b == u"A03" ? 3 : 2);
    }
    EXPECT_EQ(stock(), m("100"));

    for (const QString &b : {u"A01"_s, u"A02"_s, u"A03"_s})
        ASSERT_TRUE(desk().stage(b).ok());
    const Result<SettledBill> again = settle(10, u"20"_s);
    ASSERT_TRUE(again.ok()) << again.text().toStdString();
    EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s), 1);
    EXPECT_EQ(dbText(db().scalar(u"select xsje from ftxhhzb"_s)), total);
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where reallsh<> :r"_s, {{u"r"_s, again.value.reallsh}}), 0);
    EXPECT_EQ(settledLines({u"iid"_s, u"reallsh"_s}), lines);
    EXPECT_EQ(stock(), m("94"));
}

// A card bill as card checkout files it: the lines and header stamped with the card and method,
// the voucher charging 80 and the points row of 4.
struct CardCase {
    const char *name;
    const char *method;
    const char *voucherCard; // the number the bill carries
    bool replaced; // that number was replaced by C009
    bool reissued; // and then issued to another holder, who keeps 5 and 1 point
    const char *balance; // of the card that pays back, after the reopen
    const char *points;
    bool voucherGone = false; // an initialisation deleted the voucher and kept the bill
    const char *sgsryhje = "0"; // the header's deduction, or the cash that made up a short balance
};

class ReopenCardTest : public ReopenTest { };

TEST_P(ReopenCardTest, CardGetsBackWhatTheBillTook)
{
    const CardCase cases[] = {
        {"stored value", "储值卡结帐", "C001", false, false, "100", "6"},
        {"other card: points only", "非储值卡结帐", "C001", false, false, "20", "6"},
        {"replaced card", "储值卡结帐", "C001", true, false, "100", "6"},
        {"replaced card whose old number was issued again", "储值卡结帐", "C001", true, true, "100", "6"},
        // Without its voucher the card gets back what the bill shows: 108.5 less the deduction,
        // and for a card made up with cash the cash part too.
        {"stored value, voucher gone", "储值卡结帐", "C001", false, false, "120", "6", true, "8.5"},
        {"stored value and cash, voucher gone", "储值卡+现金", "C001", false, false, "128.5", "6", true, "8.5"},
        {"other card, voucher gone: points only", "非储值卡结帐", "C001", false, false, "20", "6", true, "8.5"},
    };
    for (const CardCase &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(u"delete from fkb"_s);
        db().exec(u"delete from gzkgs"_s);
        const QString card = c.replaced ? u"C009"_s : u"C001"_s;
        seed::card(db(), {.khkh = card, .ye = u"20"_s, .kdhzjf = u"10"_s});
        if (c.replaced)
            db().exec(u"insert into gzkgs(ybh,xbh,hkrq) values('C001','C009', :t)"_s, {{u"t"_s, now()}});
        if (c.reissued)
            seed::card(db(), {.khkh = u"C001"_s, .ye = u"5"_s, .kdhzjf = u"1"_s});

        rentalOnA01();
        const Result<SettledBill> s = settle(0);
        ASSERT_TRUE(s.ok());
        const Params p {{u"r"_s, s.value.reallsh}, {u"k"_s, QString::fromLatin1(c.voucherCard)},
            {u"m"_s, QString::fromUtf8(c.method)}};
        db().exec(u"update ftxhmxb set khkh= :k,jzfs= :m where reallsh= :r"_s, p);
        db().exec(u"update ftxhhzb set khkh= :k,jzfs= :m,sgsryhje= :d where reallsh= :r"_s,
            {{u"r"_s, s.value.reallsh}, {u"k"_s, QString::fromLatin1(c.voucherCard)},
                {u"m"_s, QString::fromUtf8(c.method)}, {u"d"_s, QVariant::fromValue(m(c.sgsryhje))}});
        if (!c.voucherGone)
            db().exec(u"insert into xhpzhhz(xhpzh,khkh,yhhje,xhje) values(:r,:k,80,108.5)"_s, p);
        db().exec(u"insert into xfjfhzb(reallsh,khkh,bcjf) values(:r,:k,4)"_s, p);

        const Outcome r = reopen(s.value.reallsh);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        const auto row = db().selectOne(u"select ye,kdhzjf from fkb where khkh= :k"_s, {{u"k"_s, card}});
        ASSERT_TRUE(row);
        EXPECT_EQ(Money::fromVariant(row->value(0)), m(c.balance));
        EXPECT_EQ(Money::fromVariant(row->value(1)), m(c.points));
        if (c.reissued) {
            const auto other = db().selectOne(u"select ye,kdhzjf from fkb where khkh='C001'"_s);
            ASSERT_TRUE(other);
            EXPECT_EQ(Money::fromVariant(other->value(0)), m("5"));
            EXPECT_EQ(Money::fromVariant(other->value(1)), m("1"));
        }
        EXPECT_EQ(count(u"select count(*) from xhpzhhz"_s) + count(u"select count(*) from xfjfhzb"_s), 0);
        EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where coalesce(khkh,'')<>''"_s), 0);

        // Clear the rental for the next case.
        db().exec(u"delete from ftxhmxlsb"_s);
        db().exec(u"update ftb set fjzt='空闲'"_s);
    }
}

// Refusals leave everything as it was: a boat taken meanwhile, a card that no longer exists, a
// failure at the last write.
TEST_P(ReopenTest, RefusalsAndFailuresChangeNothing)
{
    rentalOnA01();
    const Result<SettledBill> s = settle(0);
    ASSERT_TRUE(s.ok());
    const QString bill = s.value.reallsh;

    open(u"A01"_s, at(10, 40));
    QString before = state();
    EXPECT_EQ(reopen(bill).text(), u"此结帐单中的餐台号：A01 已经在消费或预订了，请结帐后再进行此操作！");
    EXPECT_EQ(state(), before);
    db().exec(u"delete from ftxhmxlsb"_s);
    db().exec(u"update ftb set fjzt='空闲'"_s);

    db().exec(u"update ftxhhzb set jzfs='储值卡结帐',khkh='C404'"_s);
    before = state();
    EXPECT_EQ(reopen(bill).text(), u"此结帐单的会员卡不存在，不能置未结帐！");
    EXPECT_EQ(state(), before);
    db().exec(u"update ftxhhzb set jzfs='现金结帐',khkh=''"_s);

    before = state();
    db().failMatching(QRegularExpression(u"delete from ftxhhzb"_s));
    const Outcome failed = reopen(bill);
    db().clearFailure();
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.text(), u"转换失败！");
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(reopen(bill).ok());
}

// Two PCs reopen the same bill: the second waits for the first and then finds it reopened.
TEST_P(ReopenTest, SecondPcCannotReopenTheSameBillTwice)
{
    rentalOnA01();
    const Result<SettledBill> s = settle(0);
    ASSERT_TRUE(s.ok());
    const QString bill = s.value.reallsh;

    Transaction first(db());
    ASSERT_TRUE(reopen(bill).ok());
    const Outcome second = secondPcWhileOpen(first, [&](Tdbhouse &pc2) { return reopenBill(pc2, m_session, bill); });
    EXPECT_EQ(second.text(), u"此结帐单已经置成未结帐状态了！");
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb"_s), 4);
    EXPECT_EQ(stock(), m("100"));
}

QUORVEL_BACKENDS(ReopenTest);
QUORVEL_BACKENDS(ReopenCardTest);

} // namespace
