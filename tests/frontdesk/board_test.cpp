/*
 * Tests the boat board of the rental desk against a seeded database holding a pedal-boat type with
 * a holiday and a weekday tariff, an electric-boat type with no tariff, and three boats. The cases
 * cover reservation turns at a given time, board loading with its status pictures, lookup by card
 * or number, the pop-up texts with running fees, the commands chosen by a boat's state, and the
 * direct tariff calculation. Each case starts from the fixture's fresh data set up in SetUp, and
 * the helper occupy rewrites one boat's rental columns in place.
 */
#include <gtest/gtest.h>

#include "frontdesk/rental/board.h"
#include "frontdesk/rental/timefee.h"
#include "frontdesk/rentalfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class BoardTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        // The seeding below needs a usable fixture, so it stops here when the base SetUp skipped
        // or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"脚踏船"_s, u"40"_s);
        // The second argument is what openingHandover later reports as the hourly price: 80 for
        // 电瓶船.
        addType(u"电瓶船"_s, u"80"_s);
        // The tariff reported back by TariffText is 50元 per 60 minutes plus 20元 per 30 minutes of
        // overtime on holidays ("是"), and 40 plus 15 on weekdays. 电瓶船 gets no tariff here, which
        // the fee cases depend on.
        addTariff(u"脚踏船"_s, u"是"_s, u"60"_s, u"50"_s, u"10"_s, u"30"_s, u"20"_s);
        addTariff(u"脚踏船"_s, u"否"_s, u"60"_s, u"40"_s, u"10"_s, u"30"_s, u"15"_s);
        addBoat(u"A01"_s, u"脚踏船"_s);
        // B01 carries card ID CARD77, so lookupBoats can find it by card as well as by number.
        addBoat(u"B01"_s, u"电瓶船"_s, u"空闲"_s, u"CARD77"_s);
        addBoat(u"A02"_s, u"脚踏船"_s, u"占用"_s);
    }

    // Puts a boat under rental, with boarding time scsj as text, opening time djsj, and an
    // optional landing time jzsj. The fixed head count 3, manual number S9, bill number and
    // deposit 100 are what the occupied pop-up text is compared against.
    void occupy(const QString &boat, const QString &scsj, const QVariant &djsj, const QVariant &jzsj = {})
    {
        db().exec(u"update ftb set fjzt='占用', scsj=:scsj, djsj=:djsj, jzsj=:jzsj, xhrs=3, sgdh='S9', "
                  "zdlsh='XH2607140010001', yj=100 where fjh=:fjh"_s,
            {{u"scsj"_s, scsj}, {u"djsj"_s, djsj}, {u"jzsj"_s, jzsj}, {u"fjh"_s, boat}});
    }
};

TEST_P(BoardTest, ReservationTurnHoldsBothEndsOfTheWindow)
{
    addBoat(u"A03"_s, u"脚踏船"_s, u"占用"_s);
    addReservation(u"A01"_s, today(), QTime(10, 0), QTime(11, 0));
    // A03 is already occupied, and a reservation inside the window must not turn it to 预订.
    addReservation(u"A03"_s, today(), QTime(10, 0), QTime(11, 0)); // occupied: stays occupied
    // Yesterday's all-day reservation must not affect today, so B01 stays free at every tested
    // time.
    addReservation(u"B01"_s, today().addDays(-1), QTime(0, 0), QTime(23, 59, 59)); // for yesterday

    struct Case {
        QTime at;
        const char *a01;
    };
    // Both ends are inclusive. At 10:00:00 and 11:00:00 the boat is 预订, while one second outside
    // either end, 09:59:59 or 11:00:01, leaves it 空闲.
    for (const Case &c : {Case {QTime(9, 59, 59), "空闲"}, Case {QTime(10, 0, 0), "预订"},
             Case {QTime(11, 0, 0), "预订"}, Case {QTime(11, 0, 1), "空闲"}}) {
        SCOPED_TRACE(c.at.toString().toStdString());
        // Resetting A01 to free before each refresh makes every case start from the same state,
        // not from the previous iteration's turn.
        db().exec(u"update ftb set fjzt='空闲' where fjh='A01'"_s);
        refreshBoard(db(), allTypesItem(), *m_settings, QDateTime(today(), c.at));
        EXPECT_EQ(text(u"A01"_s, "fjzt"), QString::fromUtf8(c.a01));
        EXPECT_EQ(text(u"A03"_s, "fjzt"), u"占用");
        EXPECT_EQ(text(u"B01"_s, "fjzt"), u"空闲");
    }
}

TEST_P(BoardTest, LoadsFiltersAndLooksUp)
{
    db().exec(u"update ftb set fjzt='预订' where fjh='B01'"_s);
    // The board pictures map the states: wr.bmp for free A01, yd.bmp for reserved B01 and yr.bmp
    // for occupied A02.
    QList<BoardBoat> all = loadBoard(db(), allTypesItem(), *m_settings);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].caption, u"A01 脚踏船");
    EXPECT_EQ(all[0].picture, u"wr.bmp");
    EXPECT_EQ(all[1].picture, u"yd.bmp");
    EXPECT_EQ(all[2].picture, u"yr.bmp"); // strtq "1" by default
    EXPECT_EQ(boatTypeFilter(db()), (QStringList {u"所有"_s, u"脚踏船"_s, u"电瓶船"_s}));

    // Occupied boats change picture with these settings: strtq 0 with strwq 1 gives yr2.bmp, and
    // strwq 0 gives yr3.bmp.
    m_settings->strtq = u"0"_s;
    m_settings->strwq = u"1"_s;
    const QList<BoardBoat> pedal = loadBoard(db(), u"脚踏船"_s, *m_settings);
    ASSERT_EQ(pedal.size(), 2);
    EXPECT_EQ(pedal[1].fjh, u"A02");
    EXPECT_EQ(pedal[1].picture, u"yr2.bmp");
    m_settings->strwq = u"0"_s;
    EXPECT_EQ(loadBoard(db(), u"脚踏船"_s, *m_settings)[1].picture, u"yr3.bmp");

    // A card reader types the card ID; the lookup shows occupied boats with the first picture.
    const QList<BoardBoat> byCard = lookupBoats(db(), u"CARD77"_s);
    ASSERT_EQ(byCard.size(), 1);
    EXPECT_EQ(byCard[0].fjh, u"B01");
    // Surrounding spaces are ignored, and a lookup hit shows yr.bmp whatever the picture settings.
    // An empty query returns no boats.
    const QList<BoardBoat> byNumber = lookupBoats(db(), u" A02 "_s);
    ASSERT_EQ(byNumber.size(), 1);
    EXPECT_EQ(byNumber[0].picture, u"yr.bmp");
    EXPECT_TRUE(lookupBoats(db(), u""_s).isEmpty());
    EXPECT_EQ(boatNumberOfCaption(u"A02 脚踏船"_s), u"A02");
}

TEST_P(BoardTest, PopUpShowsTheRunningFeeOfAnOccupiedBoat)
{
    occupy(u"A01"_s, u"2026-07-14 09:15:00"_s, QDateTime(today(), QTime(9, 0)));
    addLine(u"A01"_s, u"12.5"_s);
    addLine(u"A01"_s, u"0.25"_s);
    // Only the two goods lines count, so goods show 12.5 + 0.25 = 12.75元 and the 999 time-fee line
    // is left out.
    addLine(u"A01"_s, u"999"_s, u"计时费用"_s); // a time-fee line is no goods
    m_settings->strsfjr = u"是"_s;

    // 75 minutes since boarding: one started overtime unit.
    auto popup = boatPopup(db(), u"A01"_s, u"是"_s, now());
    // The pop-up computes 75 minutes from boarding at 9:15. On the holiday tariff that is the 50
    // base plus one started 30-minute overtime unit of 20, so 70元.
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title, u"船信息(占用)");
    EXPECT_EQ(popup->timeoutSeconds, 7);
    EXPECT_EQ(popup->text,
        u"当前船号：A01\n上船时间：2026-07-14 9:15:00\n消费时长/分：75\n当前计时费用：70元\n消费人数：3 人\n"
        "手工单号：S9\n结帐单号：XH2607140010001\n商品消费：12.75元\n已收押金：100元"_s);

    // The weekday tariff, and a landing time that ends the count.
    occupy(u"A01"_s, u"2026-07-14 09:15:00"_s, QDateTime(today(), QTime(9, 0)), QDateTime(today(), QTime(10, 25)));
    // With a landing time the count runs from 9:15 to 10:25, which is 70 minutes. On the weekday
    // tariff the expected fee is only the base 40元.
    popup = boatPopup(db(), u"A01"_s, u"否"_s, now());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->text.contains(u"消费时长/分：70\n当前计时费用：40元\n"_s)) << popup->text.toStdString();

    // Not boarded: no minutes line and a zero fee, though the opening time is known.
    occupy(u"A01"_s, u""_s, QDateTime(today(), QTime(8, 0)));
    // An empty boarding time shows 没上船 and a zero fee, even though djsj is set.
    popup = boatPopup(db(), u"A01"_s, u"是"_s, now());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->text.startsWith(u"当前船号：A01\n上船时间：没上船\n当前计时费用：0元\n消费人数：3 人\n"_s))
        << popup->text.toStdString();

    // A boat type without a tariff shows no fee; a bad boarding time shows nothing.
    occupy(u"B01"_s, u"2026-07-14 08:00:00"_s, QDateTime(today(), QTime(8, 0)));
    popup = boatPopup(db(), u"B01"_s, u"是"_s, now());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->text.contains(u"消费时长/分：0\n当前计时费用：0元\n"_s)) << popup->text.toStdString();
    occupy(u"B01"_s, u"8点"_s, QDateTime(today(), QTime(8, 0)));
    // An unparsable boarding time makes boatPopup return nothing at all.
    EXPECT_FALSE(boatPopup(db(), u"B01"_s, u"是"_s, now()));
}

TEST_P(BoardTest, PopUpOfFreeAndReservedBoats)
{
    auto popup = boatPopup(db(), u"A01"_s, u"是"_s, now());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title, u"船信息(空闲)");
    // Free boats show the rated count for 4 seconds, against 7 seconds for occupied ones.
    EXPECT_EQ(popup->timeoutSeconds, 4);
    EXPECT_EQ(popup->text, u"当前船号：A01\n额定人数：4 人");

    db().exec(u"update ftb set fjzt='预订', xhrs=2 where fjh='A01'"_s);
    popup = boatPopup(db(), u"A01"_s, u"是"_s, now());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title, u"船信息(预订)");
    EXPECT_EQ(popup->text, u"当前船号：A01\n消费人数：2 人");
    // An unknown boat number gives no pop-up.
    EXPECT_FALSE(boatPopup(db(), u"Z99"_s, u"是"_s, now()));
}

TEST_P(BoardTest, CommandsActByTheBoatsState)
{
    using K = BoardStep::Kind;
    addReservation(u"B01"_s, today().addDays(-1), QTime(9, 0), QTime(12, 0), u"111"_s);
    // Only today's reservation supplies the phone number in the confirmation text passed to
    // doubleClickStep. Yesterday's 111 is ignored.
    addReservation(u"B01"_s, today(), QTime(10, 0), QTime(11, 0), u"13900001111"_s);
    db().exec(u"update ftb set fjzt='预订' where fjh='B01'"_s);

    EXPECT_EQ(openCommandStep(db(), u"A01"_s).kind, K::Open);
    // openCommandStep maps each state to a step: free opens, occupied refuses, reserved asks for
    // confirmation, and an unknown boat does nothing.
    EXPECT_EQ(openCommandStep(db(), u"A02"_s).kind, K::Refuse);
    EXPECT_EQ(openCommandStep(db(), u"A02"_s).text, u"此船已占用！");
    EXPECT_EQ(openCommandStep(db(), u"B01"_s).kind, K::ConfirmReservation);
    EXPECT_EQ(openCommandStep(db(), u"B01"_s).text, u"此船被预订了，请您确定是否是预订的客人来开台");
    EXPECT_EQ(openCommandStep(db(), u"Z99"_s).kind, K::Nothing);

    EXPECT_EQ(doubleClickStep(db(), u"A01"_s, today()).kind, K::Open);
    // Double-clicking an occupied boat goes to consumption instead of refusing, unlike the open
    // command.
    EXPECT_EQ(doubleClickStep(db(), u"A02"_s, today()).kind, K::Consumption);
    const BoardStep reserved = doubleClickStep(db(), u"B01"_s, today());
    EXPECT_EQ(reserved.kind, K::ConfirmReservation);
    EXPECT_EQ(reserved.text, u"此船被预订了，请您确定是否是预订的客人来开台,预定客人信息电话：13900001111  王先生");

    // No consumption on a boat without a rental, reserved or free.
    EXPECT_EQ(consumptionCommandStep(db(), u"A01"_s).text, u"请先开台！");
    EXPECT_EQ(consumptionCommandStep(db(), u"B01"_s).kind, K::Refuse);
    EXPECT_EQ(consumptionCommandStep(db(), u"B01"_s).text, u"请先开台！");
    EXPECT_EQ(consumptionCommandStep(db(), u"A02"_s).kind, K::Consumption);

    // The true flag is carried into reservationGuest.
    const auto open = openingHandover(db(), u"B01"_s, true);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->caption, u"B01 电瓶船");
    EXPECT_EQ(open->boatType, u"电瓶船");
    EXPECT_EQ(open->hourlyPrice, Money::fromString(u"80"));
    EXPECT_TRUE(open->reservationGuest);

    addLine(u"A02"_s, u"7.5"_s);
    addLine(u"A02"_s, u"2"_s);
    const auto consume = consumptionHandover(db(), u"A02"_s);
    ASSERT_TRUE(consume);
    EXPECT_EQ(consume->groupCaption, u"A02 脚踏船->消费清单");
    EXPECT_EQ(consume->total, u"9.5");
}

TEST_P(BoardTest, ComputeTimeFeeReadsTheTariffOfTypeAndHolidayFlag)
{
    const QDateTime start(today(), QTime(8, 0));
    // 101 minutes is 41 past the 60-minute base, so two started 30-minute units. That gives 50 +
    // 2×20 = 90 on holiday and 40 + 2×15 = 70 on weekday.
    TimeFee holiday = ComputeTimeFee(db(), start, start.addSecs(101 * 60), u"脚踏船"_s, u"是"_s);
    EXPECT_TRUE(holiday.applicable);
    EXPECT_EQ(holiday.fee, Money::fromString(u"90"));
    ASSERT_TRUE(holiday.tariff);
    EXPECT_EQ(holiday.tariff->jbsj, 60.0);
    EXPECT_EQ(holiday.tariff->cgsj, 30);
    EXPECT_EQ(ComputeTimeFee(db(), start, start.addSecs(101 * 60), u"脚踏船"_s, u"否"_s).fee, Money::fromString(u"70"));
    // A type without a tariff is not applicable and charges zero.
    const TimeFee none = ComputeTimeFee(db(), start, start.addSecs(101 * 60), u"电瓶船"_s, u"是"_s);
    EXPECT_FALSE(none.applicable);
    EXPECT_TRUE(none.fee.isZero());

    addTariff(u"电瓶船"_s, u"是"_s, u"30.5"_s, u"12.5"_s, u"5"_s, u"15"_s, u"0.5"_s);
    EXPECT_EQ(TariffText(db(), u"脚踏船"_s, u"是"_s), u"标准收费:50元/60分钟 + 20元/30分钟(超时)");
    EXPECT_EQ(TariffText(db(), u"电瓶船"_s, u"是"_s), u"标准收费:12.5元/30.5分钟 + 0.5元/15分钟(超时)");
    // With no tariff for the flag, the amounts in TariffText are left blank rather than the call
    // failing.
    EXPECT_EQ(TariffText(db(), u"电瓶船"_s, u"否"_s), u"标准收费:元/分钟 + 元/分钟(超时)");
}

QUORVEL_BACKENDS(BoardTest);

} // namespace
