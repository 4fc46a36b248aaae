/*
 * Checks the time-reduction entry. checkTimeReduction validates a boat number and a minutes text
 * and asks for confirmation; recordTimeReduction reports the same refusals and logs an accepted
 * entry as a row of xgsjb. SetUp adds boats of one type: A01 in 占用, A03 in 预订 and A02 with the
 * fixture's default. A refusal carries a message and the name of the field to focus, and logs
 * nothing.
 */
#include <gtest/gtest.h>

#include "frontdesk/rental/timereduction.h"
#include "frontdesk/rentalfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class TimeReductionTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"脚踏船"_s);
        addBoat(u"A01"_s, u"脚踏船"_s, u"占用"_s);
        addBoat(u"A02"_s, u"脚踏船"_s);
        addBoat(u"A03"_s, u"脚踏船"_s, u"预订"_s);
    }
    // Rows in xgsjb, compared before and after each record call.
    qint64 logged() { return count(u"select count(*) from xgsjb"_s); }
};

TEST_P(TimeReductionTest, OnlyMinutesBelowAnHourOnARunningBoatAreLogged)
{
    struct Case {
        QString boat;
        QString minutes;
        QString message; // empty: accepted
        QString focus;
    };
    const QString notRunning = u"没有此船号或此船号还没有开始计费！"_s;
    // 60 is refused while 59 passes. A bare or trailing minus is malformed, but a leading minus is
    // accepted. A free, reserved or unknown boat gets one shared message.
    const Case cases[] = {
        {u"A01"_s, u""_s, u"减少分钟不能为空！"_s, u"Edit2"_s},
        {u""_s, u"10"_s, u"船号不能为空！"_s, u"Edit1"_s},
        {u"A01"_s, u"60"_s, u"分钟不能超过60"_s, u"Edit2"_s},
        {u"A01"_s, u"-"_s, u"数据格式不对！"_s, u"Edit2"_s},
        {u"A01"_s, u"5-"_s, u"数据格式不对！"_s, u"Edit2"_s},
        {u"A02"_s, u"10"_s, notRunning, u"Edit1"_s}, // free
        {u"A03"_s, u"10"_s, notRunning, u"Edit1"_s}, // reserved
        {u"Z99"_s, u"10"_s, notRunning, u"Edit1"_s},
        {u"A01"_s, u"59"_s, {}, {}},
        {u"A01"_s, u"-15"_s, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.boat.toStdString() + " " + c.minutes.toStdString());
        const TimeReductionInput in {c.boat, c.minutes};
        const Outcome check = checkTimeReduction(db(), in);
        const qint64 before = logged();
        // Record runs even after check refused, which shows it refuses on its own.
        const Outcome done = recordTimeReduction(db(), m_session, in);
        if (c.message.isEmpty()) {
            EXPECT_EQ(check.questions, QStringList {u"您确定要减少船号为：A01的时间吗？"_s});
            EXPECT_TRUE(done.ok());
            EXPECT_EQ(logged(), before + 1);
        } else {
            for (const Outcome &o : {check, done}) {
                EXPECT_FALSE(o.ok());
                EXPECT_EQ(o.text(), c.message);
                EXPECT_EQ(o.focus, c.focus);
            }
            EXPECT_EQ(logged(), before);
        }
    }

    // Only the two accepted cases were logged, in table order, with -15 stored negative as
    // entered.
    const Rows rows = db().select(u"select * from xgsjb order by iid"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(dbInt(rows[0].value(u"jssj"_s)), 59);
    EXPECT_EQ(dbInt(rows[1].value(u"jssj"_s)), -15);
    EXPECT_EQ(dbText(rows[1].value(u"bznr"_s)), u"");
    // drq keeps only today's date at midnight, while sj keeps the full current time.
    EXPECT_EQ(dbDateTime(rows[1].value(u"drq"_s)), QDateTime(today(), QTime(0, 0)));
    EXPECT_EQ(dbDateTime(rows[1].value(u"sj"_s)), now());
    EXPECT_EQ(dbText(rows[1].value(u"czy"_s)), u"张三");
}

QUORVEL_BACKENDS(TimeReductionTest);

} // namespace
