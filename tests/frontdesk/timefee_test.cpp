/*
 * Unit tests of TimeFeeRule, which turns a tariff and a start and end instant into a TimeFee:
 * whether a fee applies, the fee, the billed minutes, the elapsed seconds and the tariff used.
 * Most cases use the standard tariff and trace its boundaries, half-minute rounding, negative
 * spans, a missing tariff, a zero unit and a four-decimal unit price. Other tests check that
 * instants are cut to whole seconds, sweep every start minute of several days, and cover
 * BelowMinimumTime, MinimumTimeMessage and the boarding-time text.
 */
#include <gtest/gtest.h>

#include "frontdesk/rental/timefee.h"

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {

// The expected values show 50 covering up to 70 minutes (jbsj 60 plus waitsj 10), then 20 for each
// started 30-minute cgsj unit; e.g. 101 minutes is 31 over, two units, 90.
TariffRow standardTariff()
{
    TariffRow t;
    t.jbsj = 60;
    t.jbjg = Money::fromString(u"50");
    t.waitsj = 10;
    t.cgsj = 30;
    t.cgjg = Money::fromString(u"20");
    return t;
}

// Fixed start shared by the table cases; each end is this plus the case's seconds.
const QDateTime kStart(QDate(2024, 5, 3), QTime(9, 15, 0));

// One table row: elapsed seconds, the tariff or none, and the expected applicable flag, fee as
// decimal text and billed minutes.
struct FeeCase {
    const char *name;
    qint64 seconds;
    std::optional<TariffRow> tariff;
    bool applicable;
    const char *fee;
    int minutes;
};

TEST(TimeFeeRule, TableOfCases)
{
    TariffRow noUnit = standardTariff();
    noUnit.cgsj = 0;
    TariffRow fractional = standardTariff(); // 30.5 base minutes, no grace, 15-minute units
    fractional.jbsj = 30.5;
    fractional.waitsj = 0;
    fractional.cgsj = 15;
    // A one-minute unit with a four-decimal price checks that the sum keeps all four decimals: 73
    // minutes is 3 units past 70, 50 + 3 × 0.3333 = 50.9999.
    TariffRow thirds = standardTariff();
    thirds.cgjg = Money::fromString(u"0.3333");
    thirds.cgsj = 1;

    // Minutes are cut inside base and grace (59:59 gives 59) and round half to even past them
    // (95:30 and 96:30 both give 96). At 70:40 the minutes round to 71 but no unit is billed,
    // while 71:00 bills one. A negative span is cut toward zero, -5:30 giving -5, and still costs
    // 50.
    const QList<FeeCase> cases {
        {"base time", 30 * 60, standardTariff(), true, "50", 30},
        {"within base, cut", 59 * 60 + 59, standardTariff(), true, "50", 59},
        {"end of grace", 70 * 60, standardTariff(), true, "50", 70},
        {"started minute beyond grace is no unit", 70 * 60 + 40, standardTariff(), true, "50", 71},
        {"first unit", 71 * 60, standardTariff(), true, "70", 71},
        {"exactly one unit", 100 * 60, standardTariff(), true, "70", 100},
        {"second unit started", 101 * 60, standardTariff(), true, "90", 101},
        {"half minute rounds to even up", 95 * 60 + 30, standardTariff(), true, "70", 96},
        {"half minute rounds to even down", 96 * 60 + 30, standardTariff(), true, "70", 96},
        {"negative span is base", -(5 * 60 + 30), standardTariff(), true, "50", -5},
        {"no tariff", 200 * 60, std::nullopt, false, "0", 0},
        {"overtime unit 0", 200 * 60, noUnit, false, "0", 0},
        {"fractional base, inside", 30 * 60 + 30, fractional, true, "50", 30},
        {"fractional base, part minute over", 31 * 60 + 29, fractional, true, "50", 31},
        {"fractional base, one unit", 45 * 60 + 30, fractional, true, "70", 46},
        {"unit price with four decimals", 73 * 60, thirds, true, "50.9999", 73},
    };
    for (const FeeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Seconds must come back unchanged, and the result keeps a tariff exactly when the case
        // gave one.
        const TimeFee f = TimeFeeRule(c.tariff, kStart, kStart.addSecs(c.seconds));
        EXPECT_EQ(f.applicable, c.applicable);
        EXPECT_EQ(f.fee, Money::fromString(QString::fromLatin1(c.fee)));
        EXPECT_EQ(f.minutes, c.minutes);
        EXPECT_EQ(f.seconds, c.seconds);
        EXPECT_EQ(f.tariff.has_value(), c.tariff.has_value());
    }
}

TEST(TimeFeeRule, InstantsAreCutToWholeSeconds)
{
    // The instants are 0.998 s short of 70 minutes apart, but both are cut to whole seconds
    // (09:59:59 and 11:09:59), which gives exactly 4200 seconds and the base fee.
    const QDateTime start(QDate(2024, 5, 3), QTime(9, 59, 59, 999));
    const QDateTime end(QDate(2024, 5, 3), QTime(11, 9, 59, 1));
    const TimeFee f = TimeFeeRule(standardTariff(), start, end);
    EXPECT_EQ(f.seconds, 70 * 60);
    EXPECT_EQ(f.fee, Money::fromString(u"50"));
    EXPECT_EQ(f.minutes, 70);
}

// Whole-minute rentals started at any minute (and second) of a day keep every
// minute, in the base time (cut) and in overtime (rounded) alike.
TEST(TimeFeeRule, ExactMinuteDurationsNeverLoseAMinute)
{
    const TariffRow t = standardTariff();
    for (const QDate day : {QDate(2024, 2, 29), QDate(2024, 3, 31), QDate(2031, 12, 31)}) {
        for (int startMinute = 0; startMinute < 24 * 60; ++startMinute) {
            // The start seconds vary with the minute, (m % 7) × 7 from 0 to 42, so a seconds
            // offset may not change the whole-minute count; the dates include Feb 29 and Dec 31.
            const QDateTime start(day, QTime(0, 0).addSecs(startMinute * 60 + (startMinute % 7) * 7));
            for (int minutes : {1, 9, 10, 59, 60, 61, 69, 70, 71, 99, 100, 101, 130, 131, 719}) {
                const TimeFee f = TimeFeeRule(t, start, start.addSecs(qint64(minutes) * 60));
                ASSERT_EQ(f.minutes, minutes) << start.toString(Qt::ISODate).toStdString();
                // The expected fee is recomputed here: units = ceiling(minutes past 70 / 30), so
                // 131 minutes is 61 over, 3 units, 50 + 60 = 110.
                const int over = std::max(0, minutes - 70);
                const int units = (over + 29) / 30;
                ASSERT_EQ(f.fee, Money::fromString(u"50") + Money::fromString(u"20").times(units))
                    << start.toString(Qt::ISODate).toStdString() << " +" << minutes;
            }
        }
    }
}

TEST(TimeFeeRule, MinimumTimeBeforeStaging)
{
    const TariffRow t = standardTariff();
    // The minimum follows waitsj 10: 9:59 is below it, 10:00 is not, and a negative span is below.
    EXPECT_TRUE(BelowMinimumTime(TimeFeeRule(t, kStart, kStart.addSecs(9 * 60 + 59))));
    EXPECT_FALSE(BelowMinimumTime(TimeFeeRule(t, kStart, kStart.addSecs(10 * 60))));
    EXPECT_TRUE(BelowMinimumTime(TimeFeeRule(t, kStart, kStart.addSecs(-60))));
    TariffRow noUnit = t;
    noUnit.cgsj = 0;
    // With a zero unit or no tariff the minimum check never holds, even after one minute.
    EXPECT_FALSE(BelowMinimumTime(TimeFeeRule(noUnit, kStart, kStart.addSecs(60))));
    EXPECT_FALSE(BelowMinimumTime(TimeFeeRule(std::nullopt, kStart, kStart.addSecs(60))));
    TariffRow halfMinute = t;
    halfMinute.waitsj = 10.5; // 10 whole minutes are still below 10.5
    EXPECT_TRUE(BelowMinimumTime(TimeFeeRule(halfMinute, kStart, kStart.addSecs(10 * 60 + 50))));
    // The message prints waitsj as a number: 10 without decimals, and 10.5 as it is.
    EXPECT_EQ(MinimumTimeMessage(t), u"10分时间之内，不能结算,要取消，请点取消开台！");
    EXPECT_EQ(MinimumTimeMessage(halfMinute), u"10.5分时间之内，不能结算,要取消，请点取消开台！");
}

TEST(TimeFeeRule, BoardingTimeText)
{
    // Parsing accepts single-digit month, day and hour, and rejects empty text, a date without a
    // time and free text as invalid; the formatted text pads every field to two digits.
    EXPECT_EQ(ParseBoardingTime(u"2024-05-03 09:05:07"_s), QDateTime(QDate(2024, 5, 3), QTime(9, 5, 7)));
    EXPECT_EQ(ParseBoardingTime(u"2024-5-3 9:05:07"_s), QDateTime(QDate(2024, 5, 3), QTime(9, 5, 7)));
    EXPECT_FALSE(ParseBoardingTime(u""_s).isValid());
    EXPECT_FALSE(ParseBoardingTime(u"2024-05-03"_s).isValid());
    EXPECT_FALSE(ParseBoardingTime(u"下午三点"_s).isValid());
    EXPECT_EQ(BoardingTimeText(QDateTime(QDate(2024, 5, 3), QTime(9, 5, 7))), u"2024-05-03 09:05:07");
}

} // namespace
