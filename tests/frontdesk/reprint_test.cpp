#include <gtest/gtest.h>

#include <functional>

#include "frontdesk/reprintfixture.h"
#include "frontdesk/settlement/paymentmethod.h"
#include "frontdesk/settlement/reprint.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ReprintTest : public ReprintFixture {
protected:
    ReprintedSlip reprintOf(const QString &reallsh) { return reprintedSlip(db(), header(reallsh)); }
    PageModel render(const ReprintedSlip &r) { return renderReprintedSlip(r, m_settings->strleft, now()); }
};

// The reprint prints the original slip again: the same lines in the same groups and order, the
// same company, boat, number, method, cashier and deduction. It differs where it reads the stored
// bill: its start and end times are those of the first line, its total is the bill's amount after
// the deduction, and the line after the total stays empty.
TEST_P(ReprintTest, ReprintOfASettledBillIsItsOriginalSlip)
{
    struct Case {
        const char *name;
        std::function<SettledBill()> settle;
        QString total; // qsdje on the reprint
        QString startTime; // the first line's entry time
    };
    const Case cases[] = {
        {"cash with a deduction", [&] { return settleOneBoat(paymentindex::Cash, u"0.5"_s); }, u"118"_s,
            u"2026-07-14 09:40:00"_s},
        {"cash and voucher", [&] { return settleOneBoat(paymentindex::CashAndVoucher, u"20"_s); }, u"118.5"_s,
            u"2026-07-14 09:40:00"_s},
        {"two boats under one number",
            [&] {
                open(u"A02"_s, at(9, 5));
                open(u"A03"_s, at(9, 35));
                Clock::set(at(9, 50));
                addOpenLine(u"A02"_s, u"可乐"_s, u"2"_s, u"5"_s);
                Clock::set(at(9, 55));
                addOpenLine(u"A03"_s, u"炒饭"_s, u"2"_s, u"28.5"_s);
                addOpenLine(u"A03"_s, u"可乐"_s, u"1"_s, u"5"_s);
                Clock::set(now());
                return settle({u"A03"_s, u"A02"_s}, paymentindex::WeChat);
            },
            u"192"_s, u"2026-07-14 09:55:00"_s},
    };
    const QStringList differing = reprintOwnLabels();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SettledBill bill = c.settle();
        const PageModel original = renderSettledBillSlip(bill, m_settings->strleft, now());

        const QString before = state();
        const ReprintedSlip r = reprintOf(bill.reallsh);
        EXPECT_EQ(state(), before); // reads only: no number drawn, nothing written
        EXPECT_FALSE(r.card);
        const PageModel reprint = render(r);

        EXPECT_EQ(placed(reprint, differing), placed(original, differing));
        EXPECT_GE(textsFrom(reprint, u"xmmcbz"_s).size(), 3);
        EXPECT_EQ(textsFrom(reprint, u"qsdje"_s), QStringList {c.total});
        EXPECT_EQ(textsFrom(reprint, u"qrsj"_s), QStringList {c.startTime});
        EXPECT_EQ(textsFrom(reprint, u"qfwy"_s), QStringList {}); // the first line is no time-fee line
        EXPECT_EQ(textsFrom(reprint, u"QRLabel24"_s), QStringList {});
        EXPECT_EQ(textsFrom(reprint, u"qzl"_s), QStringList {});
    }
}

// Lines come by class, then by entry, wherever the database keeps them.
TEST_P(ReprintTest, LinesComeByClassThenEntry)
{
    const SettledBill bill = settleOneBoat(paymentindex::Cash, u"0"_s);
    // A line of an earlier class entered last, and a drink entered after the others.
    const qint64 last = dbInt(db().scalar(u"select max(iid) from ftxhmxb"_s));
    const auto addLine = [&](qint64 iid, const QString &name, const QString &dl, const QString &xl) {
        db().exec(u"insert into ftxhmxb(iid,reallsh,fjh,xmmc,xmmcbz,sl,xsje,zkhje,dl,xl,jzfs) "
                  "values(:i,:r,'A01',:n,:n,1,2,2,:dl,:xl,'现金结帐')"_s,
            {{u"i"_s, iid}, {u"r"_s, bill.reallsh}, {u"n"_s, name}, {u"dl"_s, dl}, {u"xl"_s, xl}});
    };
    addLine(last + 2, u"雪碧"_s, u"吧台"_s, u"饮料"_s);
    addLine(last + 1, u"米饭"_s, u"厨部"_s, u"主食"_s);
    const ReprintedSlip r = reprintOf(bill.reallsh);
    QStringList names;
    for (const Row &line : r.lines)
        names << dbText(line.value(u"xmmcbz"_s));
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names.indexOf(u"米饭"_s), names.indexOf(u"炒饭"_s) + 1);
    EXPECT_EQ(names.indexOf(u"雪碧"_s), names.lastIndexOf(u"可乐"_s) + 1);
    EXPECT_EQ(textsFrom(render(r), u"xmmcbz"_s), names);
}

// The single deduction line comes from the bill's header, by its method.
TEST_P(ReprintTest, DeductionLineByMethod)
{
    const SettledBill bill = settleOneBoat(paymentindex::Cash, u"0"_s);
    struct Case {
        const char *jzfs;
        const char *zjje;
        const char *sgsryhje;
        QString caption;
        QString amount;
    };
    const Case cases[] = {
        {"现金结帐", "0", "0", u""_s, u""_s},
        {"现金结帐", "30", "12.5", u"优惠金额："_s, u"12.5"_s},
        {"现金+赠卷", "30", "12.5", u"其中赠卷金额"_s, u"30"_s},
        {"现金+赠卷", "0", "12.5", u""_s, u""_s},
        {"储值卡结帐", "30", "8", u"优惠金额："_s, u"8"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jzfs + std::string(" ") + c.zjje + " " + c.sgsryhje);
        db().exec(u"update ftxhhzb set jzfs= :f,zjje= :z,sgsryhje= :s where reallsh= :r"_s,
            {{u"f"_s, QString::fromUtf8(c.jzfs)}, {u"z"_s, QString::fromLatin1(c.zjje)},
                {u"s"_s, QString::fromLatin1(c.sgsryhje)}, {u"r"_s, bill.reallsh}});
        const ReprintedSlip r = reprintOf(bill.reallsh);
        EXPECT_EQ(r.slip.QRLabel22, c.caption);
        EXPECT_EQ(r.slip.qyfje, c.amount);
        EXPECT_EQ(r.slip.QRLabel24, u"");
        EXPECT_EQ(r.slip.qzl, u"");
    }
}

// A card bill prints the card slip with the balances of its own voucher, not another
// bill's of the same card.
TEST_P(ReprintTest, CardBillShowsItsOwnVoucher)
{
    const SettledBill earlier = settleOneBoat(paymentindex::Cash, u"0"_s);
    const QString card = u"储值卡结帐"_s;
    db().exec(
        u"update ftxhhzb set jzfs= :f,khkh='K001' where reallsh= :r"_s, {{u"f"_s, card}, {u"r"_s, earlier.reallsh}});
    db().exec(
        u"update ftxhmxb set jzfs= :f,khkh='K001' where reallsh= :r"_s, {{u"f"_s, card}, {u"r"_s, earlier.reallsh}});
    for (const auto &[number, before, after] :
        {std::tuple {u"XH26071300100001"_s, u"600"_s, u"500"_s}, std::tuple {earlier.reallsh, u"500"_s, u"381.5"_s},
            std::tuple {u"XH26071500100001"_s, u"381.5"_s, u"300"_s}})
        db().exec(u"insert into xhpzhhz(xhpzh,khkh,yye,xye) values(:x,'K001',:y,:n)"_s,
            {{u"x"_s, number}, {u"y"_s, before}, {u"n"_s, after}});

    const ReprintedSlip r = reprintOf(earlier.reallsh);
    ASSERT_TRUE(r.card);
    EXPECT_EQ(r.slip.qfykh, u"K001");
    EXPECT_EQ(r.slip.qyye, u"500");
    EXPECT_EQ(r.slip.qxye, u"381.5");
    EXPECT_EQ(r.slip.qrzt, card);
    EXPECT_EQ(r.slip.qfwy, u"小王"); // the waiter and guests of the first line
    EXPECT_EQ(r.slip.qrs, u"3");
    const PageModel slip = render(r);
    ASSERT_EQ(slip.pageCount(), 1);
    EXPECT_NE(slip.pages[0].find(u"会员卡号："_s), nullptr);
    EXPECT_EQ(textsFrom(slip, u"QRLabel23"_s), QStringList {u"折扣后总金额："_s});
    EXPECT_EQ(textsFrom(slip, u"qsdje"_s), QStringList {u"118.5"_s});
    EXPECT_EQ(textsFrom(slip, u"xmmcbz"_s).size(), 4);
}

// A bill whose lines are gone still prints: no lines, the first line's values empty.
TEST_P(ReprintTest, BillWithoutLinesPrintsAnEmptySlip)
{
    const SettledBill bill = settleOneBoat(paymentindex::Cash, u"0"_s);
    db().exec(u"delete from ftxhmxb where reallsh= :r"_s, {{u"r"_s, bill.reallsh}});
    const ReprintedSlip r = reprintOf(bill.reallsh);
    EXPECT_TRUE(r.lines.isEmpty());
    EXPECT_EQ(r.slip.qrfjh, u"");
    EXPECT_EQ(r.slip.qzdlsh, u"");
    EXPECT_EQ(r.slip.qrsj, u"");
    const PageModel slip = render(r);
    ASSERT_EQ(slip.pageCount(), 1);
    EXPECT_EQ(textsFrom(slip, u"qgsmc"_s), QStringList {u"青湖游船"_s});
    EXPECT_EQ(textsFrom(slip, u"qsdje"_s), QStringList {u"118.5"_s});
    EXPECT_TRUE(textsFrom(slip, u"xmmcbz"_s).isEmpty());
}

// The list: a number prefix and settlement days, each optional; bad days are refused.
TEST_P(ReprintTest, FindsBillsByNumberPrefixAndDays)
{
    Clock::set(QDateTime(today().addDays(-1), QTime(10, 0)));
    open(u"A02"_s, QDateTime(today().addDays(-1), QTime(9, 0)));
    const QString yesterday = settle({u"A02"_s}, paymentindex::Cash).reallsh;
    Clock::set(now());
    const QString todays = settleOneBoat(paymentindex::Cash, u"0"_s).reallsh;
    ASSERT_TRUE(yesterday.startsWith(u"XH260713"));
    ASSERT_TRUE(todays.startsWith(u"XH260714"));

    struct Case {
        SettledBillQuery query;
        QStringList bills; // empty: refused with the message
        QString message;
        QString focus;
    };
    const Case cases[] = {
        {{u""_s, u"2026-07-14"_s, u"2026-07-14"_s}, {todays}, {}, {}},
        {{u""_s, u""_s, u""_s}, {yesterday, todays}, {}, {}},
        {{u" XH2607 "_s, u"2026-07-13"_s, u""_s}, {yesterday, todays}, {}, {}},
        {{u"XH260713"_s, u""_s, u""_s}, {yesterday}, {}, {}},
        {{u""_s, u""_s, u"2026-07-13 23:59:59"_s}, {yesterday}, {}, {}},
        {{u"XH26071_"_s, u""_s, u""_s}, {}, reprinttext::noData(), {}}, // typed wildcards match themselves
        {{u"%"_s, u""_s, u""_s}, {}, reprinttext::noData(), {}},
        {{u""_s, u"2026-07-15"_s, u""_s}, {}, reprinttext::noData(), {}},
        {{u""_s, u"2026-07-1x"_s, u"2026-07-14"_s}, {}, reprinttext::badDate(), u"Edit2"_s},
        {{u""_s, u"2026-07-14"_s, u"14.07.2026"_s}, {}, reprinttext::badDate(), u"Edit3"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.query.number + u"|"_s + c.query.from + u"|"_s + c.query.to).toStdString());
        const Result<Rows> r = findSettledBills(db(), c.query);
        QStringList found;
        for (const Row &row : r.value)
            found << dbText(row.value(u"reallsh"_s));
        EXPECT_EQ(found, c.bills);
        EXPECT_EQ(r.ok(), c.message.isEmpty());
        EXPECT_EQ(r.text(), c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
    const QList<QVariantMap> rows = settledBillGridRows(findSettledBills(db(), {}).value);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(u"zkhje"_s).toString(), u"118.5");
    EXPECT_EQ(rows[1].value(u"jzfs"_s).toString(), u"现金结帐");
}

QUORVEL_BACKENDS(ReprintTest);

} // namespace
