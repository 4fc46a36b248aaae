/*
 * Tests the per-person bill flow on boat H01 of type 画舫. perPersonAmount works out an amount, and
 * checkPerPersonSale validates an input and fills its defaults. issuePerPersonBill writes a line
 * to ftxhmxb, a header to ftxhhzb and the number to zdlshb. settledLines lists the lines of a date
 * range, and checkDeletePerPersonBill and deletePerPersonBill remove a bill. Failure cases use
 * db().failMatching to make one statement fail, then check that the other writes were undone with
 * it.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "frontdesk/rental/perperson.h"
#include "frontdesk/rentalfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Adds one boat H01 of type 画舫, the company name in dycsb, and the two settings that the ticket
// copies into helpTell and office.
class PerPersonTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"画舫"_s);
        addBoat(u"H01"_s, u"画舫"_s);
        db().exec(u"update dycsb set gsmc='湖心游船'"_s);
        m_settings->strhelptell = u"110"_s;
        m_settings->strcpdz = u"东门"_s;
    }

    // Builds a valid input whose defaults agree: 4 persons at 25 give the amount 100, paid by 微信.
    static PerPersonInput input(
        const QString &persons = u"4"_s, const QString &price = u"25"_s, const QString &amount = u"100"_s)
    {
        return {u"画舫"_s, u"H01 画舫"_s, persons, price, amount, u"微信"_s};
    }
    // Rows the issue writes; all zero after a refusal or failure.
    QList<qint64> written()
    {
        return {count(u"select count(*) from ftxhmxb"_s), count(u"select count(*) from ftxhhzb"_s),
            count(u"select count(*) from zdlshb"_s), count(u"select count(*) from docnum"_s)};
    }
    // A bill that went through checkout: two drink lines and their header.
    void checkoutBill(const QString &number, const QDate &day)
    {
        // Writes the rows directly, without issuePerPersonBill: two lines of 5 with xl 饮料 and a
        // header with zkhje 10. Each such bill adds 2 rows and 10 to a listing.
        for (int i = 0; i < 2; ++i)
            db().exec(u"insert into ftxhmxb(iid,fjh,zdlsh,reallsh,djrq,xmmc,xl,zkhje) "
                      "values(:iid,'H01',:z,:z,:d,'可乐','饮料',5)"_s,
                {{u"iid"_s, db().allocateId(u"ftxhmxlsb"_s)}, {u"z"_s, number}, {u"d"_s, day}});
        db().exec(u"insert into ftxhhzb(fjh,zdlsh,reallsh,djrq,zkhje) values('H01',:z,:z,:d,10)"_s,
            {{u"z"_s, number}, {u"d"_s, day}});
    }
};

// 4 persons at 25: one settled line, its header and the issued number under a new XH number.
TEST_P(PerPersonTest, IssuingWritesLineHeaderAndNumberTogether)
{
    // The amount is persons times unit price, 4 × 25 = 100, returned as text.
    EXPECT_EQ(perPersonAmount(u"4"_s, u"25"_s), u"100"_s);
    const Result<PerPersonBill> r = issuePerPersonBill(db(), m_session, *m_settings, input());
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.text(), u"开票成功！");
    // The first bill of the day takes the first number, and the line's zdlsh and reallsh carry the
    // same number.
    EXPECT_EQ(r.value.number, u"XH26071400100001");

    const Row line = *db().selectOne(u"select * from ftxhmxb"_s);
    const auto v = [&](const char *c) { return dbText(line.value(QLatin1String(c))); };
    EXPECT_EQ(v("fjh"), u"H01");
    EXPECT_EQ(v("fjmc"), u"画舫");
    EXPECT_EQ(v("zdlsh"), r.value.number);
    EXPECT_EQ(v("reallsh"), r.value.number);
    EXPECT_EQ(dbInt(line.value(u"rs"_s)), 4);
    EXPECT_EQ(Money::fromVariant(line.value(u"sl"_s)), Money::fromString(u"1"));
    EXPECT_EQ(Money::fromVariant(line.value(u"yfhdj"_s)), Money::fromString(u"25"));
    EXPECT_EQ(Money::fromVariant(line.value(u"zkhje"_s)), Money::fromString(u"100"));
    EXPECT_EQ(v("czy"), u"张三");
    EXPECT_EQ(v("xmmcbz"), u"按人收费");
    EXPECT_EQ(v("xl"), u"按人收费");
    EXPECT_EQ(v("dl"), u"其它");
    // djrq holds today at midnight, while djsj holds the clock's full time.
    EXPECT_EQ(dbDateTime(line.value(u"djrq"_s)), QDateTime(today(), QTime(0, 0)));
    EXPECT_EQ(dbDateTime(line.value(u"djsj"_s)), now());

    const Row header = *db().selectOne(u"select * from ftxhhzb"_s);
    EXPECT_EQ(dbText(header.value(u"zdlsh"_s)), r.value.number);
    EXPECT_EQ(Money::fromVariant(header.value(u"qtje"_s)), Money::fromString(u"100"));
    EXPECT_EQ(Money::fromVariant(header.value(u"xsje"_s)), Money::fromString(u"100"));
    EXPECT_EQ(dbText(header.value(u"jzfs"_s)), u"微信");
    EXPECT_EQ(dbText(header.value(u"jzr"_s)), u"张三");
    EXPECT_EQ(dbText(header.value(u"nyf"_s)), u"202607");
    EXPECT_EQ(dbText(header.value(u"sfybz"_s)), u"否");
    EXPECT_EQ(count(u"select count(*) from zdlshb where zdlsh= :z"_s, {{u"z"_s, r.value.number}}), 1);

    const PerPersonTicket &t = r.value.ticket;
    EXPECT_EQ(t.gsmc, u"湖心游船");
    EXPECT_EQ(t.boat, u"H01 画舫");
    EXPECT_EQ(t.startTime, u"2026-07-14 10:30");
    EXPECT_EQ(t.priceLine, u"    单价:100元");
    EXPECT_EQ(t.persons, u"4人");
    EXPECT_EQ(t.unitPrice, u"25");
    EXPECT_EQ(t.amount, u"100元");
    EXPECT_EQ(t.helpTell, u"110");
    EXPECT_EQ(t.office, u"东门");
    EXPECT_EQ(t.operatorName, u"张三");

    // The next bill takes the next number.
    EXPECT_EQ(issuePerPersonBill(db(), m_session, *m_settings, input()).value.number, u"XH26071400100002");
}

// Each case breaks one field of a valid input. All four tables stay empty, so validation ends
// before any number is taken.
TEST_P(PerPersonTest, BadInputIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char *name;
        PerPersonInput in;
        QString message;
    };
    PerPersonInput noType = input();
    noType.boatType.clear();
    PerPersonInput noBoat = input();
    noBoat.boatText = u"  "_s;
    PerPersonInput noMethod = input();
    noMethod.method.clear();
    // The amount-empty case passes 0 persons, so no amount can be derived instead. The last cases
    // show that more than two decimals, 1000000000 and a leading plus sign all count as bad
    // format.
    const QList<Case> cases {
        {"type empty", noType, u"船类型，不能为空！"_s},
        {"boat empty", noBoat, u"船号船名，不能为空！"_s},
        {"amount empty", input(u"0"_s, u"25"_s, {}), u"金额不能为空！"_s},
        {"method empty", noMethod, u"收款方式，不能为空！"_s},
        {"persons not whole", input(u"2.5"_s), u"消费人数格式不对，应为整数！"_s},
        {"persons negative", input(u"-1"_s), u"消费人数格式不对，应为整数！"_s},
        {"unit price not a number", input(u"4"_s, u"2x"_s), u"单价格式不对！"_s},
        {"amount not a number", input(u"4"_s, u"25"_s, u"abc"_s), u"金额格式不对！"_s},
        {"unit price past the cent", input(u"4"_s, u"0.005"_s), u"单价格式不对！"_s},
        {"amount past the cent", input(u"4"_s, u"25"_s, u"100.001"_s), u"金额格式不对！"_s},
        {"amount past the ceiling", input(u"4"_s, u"25"_s, u"1000000000"_s), u"金额格式不对！"_s},
        {"unit price with a sign", input(u"4"_s, u"+25"_s), u"单价格式不对！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<PerPersonBill> r = issuePerPersonBill(db(), m_session, *m_settings, c.in);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message);
        EXPECT_EQ(written(), (QList<qint64> {0, 0, 0, 0}));
    }
}

// checkPerPersonSale takes no database: it only validates and fills defaults.
TEST_P(PerPersonTest, EmptyBoxesTakeTheirDefaultsAndTheBoatTextIsSplitAtItsBlank)
{
    struct Case {
        const char *name;
        PerPersonInput in;
        QString number, boatName, persons, unitPrice;
    };
    // With empty persons and price and an amount of 60, persons default to 1 and price to 0. A
    // boat text with no blank becomes the whole name, with an empty number.
    PerPersonInput noBlank = input(u""_s, u""_s, u"60"_s);
    noBlank.boatText = u"大画舫"_s;
    const QList<Case> cases {
        {"typed", input(), u"H01"_s, u"画舫"_s, u"4"_s, u"25"_s},
        {"empty persons and price", noBlank, QString(), u"大画舫"_s, u"1"_s, u"0"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<PerPersonSale> r = checkPerPersonSale(c.in);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(r.value.boatNumber, c.number);
        EXPECT_EQ(r.value.boatName, c.boatName);
        EXPECT_EQ(r.value.personsText, c.persons);
        EXPECT_EQ(r.value.unitPriceText, c.unitPrice);
    }
    // The amount is only worked out from two non-zero numbers.
    EXPECT_EQ(perPersonAmount(u"3"_s, u"12.5"_s), u"37.5"_s);
    // Zero persons, an empty price or non-numeric persons each leave the result empty instead of
    // giving 0.
    for (const auto &[p, u] : {std::pair(u"0"_s, u"25"_s), std::pair(u"4"_s, u""_s), std::pair(u"x"_s, u"2"_s)})
        EXPECT_FALSE(perPersonAmount(p, u).has_value()) << p.toStdString() << ' ' << u.toStdString();
}

// The issued number is written last: when that fails, no line, header or number is left behind.
TEST_P(PerPersonTest, AFailureAtTheLastWriteLeavesNoLineHeaderOrNumber)
{
    // Only statements starting with insert into zdlshb fail, so the line and header inserts that
    // ran first must be undone.
    db().failMatching(QRegularExpression(u"^insert into zdlshb"_s));
    const Result<PerPersonBill> r = issuePerPersonBill(db(), m_session, *m_settings, input());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text(), u"数据操作失败，请核对一下数据，再进行操作！");
    // Unlike openRental, which throws DbError on such a failure, this call reports it as a failed
    // Result.
    EXPECT_EQ(written(), (QList<qint64> {0, 0, 0, 0}));
    // The number was not used up.
    EXPECT_EQ(issuePerPersonBill(db(), m_session, *m_settings, input()).value.number, u"XH26071400100001");
}

TEST_P(PerPersonTest, TheListShowsEverySettledLineOfTheDays)
{
    checkoutBill(u"XH26071300100001"_s, today().addDays(-1));
    checkoutBill(u"XH26071400100007"_s, today());
    ASSERT_TRUE(issuePerPersonBill(db(), m_session, *m_settings, input()).ok());

    // Only 2026-07-14: today's two checkout lines at 5 each plus the per-person line of 100 give 3
    // rows and 110.
    const Result<SettledLineList> day = settledLines(db(), u"2026-07-14"_s, u"2026-07-14"_s);
    ASSERT_TRUE(day.ok());
    EXPECT_EQ(day.value.rows.size(), 3);
    EXPECT_EQ(day.value.total, Money::fromString(u"110"));
    // Adding 2026-07-13 brings in yesterday's two lines: 5 rows, and 110 + 10 = 120.
    const Result<SettledLineList> both = settledLines(db(), u"2026-07-13"_s, u"2026-07-14"_s);
    EXPECT_EQ(both.value.rows.size(), 5);
    EXPECT_EQ(both.value.total, Money::fromString(u"120"));

    // Month 13 is not a date, so the whole range is refused.
    const Result<SettledLineList> bad = settledLines(db(), u"2026-07-14"_s, u"2026-13-01"_s);
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.text(), u"日期格式不对！");
}

TEST_P(PerPersonTest, DeleteRemovesOnlyAPerPersonBillAndOnlyForTheAdministrator)
{
    checkoutBill(u"XH26071400100007"_s, today());
    const QString bill = issuePerPersonBill(db(), m_session, *m_settings, input()).value.number;

    Session clerk = m_session;
    clerk.CurrentUserCode = u"c01"_s;
    EXPECT_EQ(checkDeletePerPersonBill(clerk, bill).text(), u"您不是admin操作员，没有此功能！");
    // deletePerPersonBill repeats the admin check, so calling it without the check still gets the
    // refusal.
    EXPECT_EQ(deletePerPersonBill(db(), clerk, bill).text(), u"您不是admin操作员，没有此功能！");
    // With no bill selected, the check ends silently; with one, it asks a single confirmation
    // question.
    EXPECT_EQ(checkDeletePerPersonBill(m_session, QString()).status, Outcome::Status::Silent);
    EXPECT_EQ(checkDeletePerPersonBill(m_session, bill).questions, QStringList {u"您确定要删除你选择的这条记录吗？"_s});

    // The bill from checkoutBill was not issued by issuePerPersonBill, so its deletion is refused
    // and its rows stay.
    const Outcome checkout = deletePerPersonBill(db(), m_session, u"XH26071400100007"_s);
    EXPECT_FALSE(checkout.ok());
    EXPECT_EQ(checkout.text(), u"只能删除按人收费的帐单！");
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where zdlsh='XH26071400100007'"_s), 2);
    EXPECT_EQ(count(u"select count(*) from ftxhhzb where zdlsh='XH26071400100007'"_s), 1);

    ASSERT_TRUE(deletePerPersonBill(db(), m_session, bill).ok());
    EXPECT_EQ(count(u"select count(*) from ftxhmxb where zdlsh= :z"_s, {{u"z"_s, bill}}), 0);
    EXPECT_EQ(count(u"select count(*) from ftxhhzb where zdlsh= :z"_s, {{u"z"_s, bill}}), 0);
    // The line and the header go, but the bill's zdlshb row stays, as do the checkout bill's two
    // lines.
    EXPECT_EQ(count(u"select count(*) from zdlshb where zdlsh= :z"_s, {{u"z"_s, bill}}), 1);
    EXPECT_EQ(count(u"select count(*) from ftxhmxb"_s), 2);
}

TEST_P(PerPersonTest, DeletingIsAllOrNothing)
{
    const QString bill = issuePerPersonBill(db(), m_session, *m_settings, input()).value.number;
    // When the header delete fails, both the line and the header are still there afterwards.
    db().failMatching(QRegularExpression(u"^delete from ftxhhzb"_s));
    EXPECT_FALSE(deletePerPersonBill(db(), m_session, bill).ok());
    EXPECT_EQ(count(u"select count(*) from ftxhmxb"_s), 1);
    EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s), 1);
}

// The TEST_P cases run only through an instantiation, which this macro provides for the fixture.
QUORVEL_BACKENDS(PerPersonTest);

} // namespace
