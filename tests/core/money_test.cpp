/*
 * Tests Money, a fixed-point amount held as a qint64 count of ten-thousandths, so 12.5 is raw
 * 125000. Text is parsed with an optional sign, surrounding spaces trimmed and a fifth decimal
 * rounded half to even; malformed or out-of-range text throws std::invalid_argument. Values read
 * from the database turn null into 0 and accept integers, doubles and numeric text, throwing
 * std::overflow_error past the range. Formatting gives a fixed number of decimals or a plain form
 * with trailing zeros removed. Arithmetic, rounding and division round half to even unless told
 * otherwise, throw std::overflow_error instead of wrapping and std::domain_error on division by
 * zero.
 */
#include <gtest/gtest.h>

#include "core/money.h"

using namespace quorvel;

TEST(Money, ParsesAndFormats)
{
    struct Case {
        const char *text;
        qint64 raw;
        const char *two;
        const char *plain;
    };
    // Each case gives the text, the expected raw value, the two-decimal form and the plain form.
    const Case cases[] = {
        {"12.5", 125000, "12.50", "12.5"},
        {"-3", -30000, "-3.00", "-3"},
        {"0.0001", 1, "0.00", "0.0001"},
        {"50", 500000, "50.00", "50"},
        {" 30.0000 ", 300000, "30.00", "30"},
        {"0.125", 1250, "0.12", "0.125"}, // half to even at 2 decimals
        {"0.135", 1350, "0.14", "0.135"},
        {"-0.125", -1250, "-0.12", "-0.125"},
        {"1.00005", 10000, "1.00", "1"}, // fifth decimal: tie to even
        {"1.00015", 10002, "1.00", "1.0002"},
        {"1.000051", 10001, "1.00", "1.0001"},
        {"+7.", 70000, "7.00", "7"},
        {".5", 5000, "0.50", "0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Money m = Money::fromString(QString::fromLatin1(c.text));
        EXPECT_EQ(m.raw(), c.raw);
        EXPECT_EQ(m.toString(2), QString::fromLatin1(c.two));
        EXPECT_EQ(m.toPlainString(), QString::fromLatin1(c.plain));
    }
}

TEST(Money, RefusesBadText)
{
    // The last entry is past the qint64 range of ten-thousandths and is refused as bad text, not
    // as overflow.
    for (const char *bad : {"", "abc", "1.2.3", "-", "1,5", "12a", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Money::fromString(QString::fromLatin1(bad)), std::invalid_argument);
    }
}

TEST(Money, ReadsDatabaseValues)
{
    // A null variant and a null string both read as zero.
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(QMetaType::fromType<QString>())).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(30)).raw(), 300000);
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(7))).raw(), 70000);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("30.0000"))).raw(), 300000);
    // 0.1 + 0.2 as a double is slightly above 0.3; rounding to four decimals gives exactly 3000.
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).raw(), 3000); // REAL noise rounds away
    // Scientific notation in text is read: 1.23457e+06 is 1234570, raw 12345700000.
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("1.23457e+06"))).raw(), 12345700000);
}

TEST(Money, RoundsHalfToEven)
{
    struct Case {
        const char *value;
        int decimals;
        const char *expected;
    };
    // Ties go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2, 1.2345 to 1.234.
    const Case cases[] = {
        {"2.5", 0, "2"},
        {"3.5", 0, "4"},
        {"-2.5", 0, "-2"},
        {"0.125", 2, "0.12"},
        {"0.375", 2, "0.38"},
        {"1.2345", 3, "1.234"},
        {"1.2355", 3, "1.236"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Money::fromString(QString::fromLatin1(c.value)).rounded(c.decimals).toPlainString(),
            QString::fromLatin1(c.expected));
    }
    // HalfUp sends the same 2.5 to 3.
    EXPECT_EQ(Money::fromString(u"2.5").rounded(0, Rounding::HalfUp).toPlainString(), u"3");
}

TEST(Money, Multiplies)
{
    EXPECT_EQ(Money::fromString(u"12.50").times(Money::fromString(u"3")).toPlainString(), u"37.5");
    // 0.0003 * 0.5 = 0.00015: ties go to the even ten-thousandth.
    EXPECT_EQ(Money::fromString(u"0.0003").times(Money::fromString(u"0.5")).raw(), 2);
    // 0.5 ten-thousandths rounds to the even 0.
    EXPECT_EQ(Money::fromString(u"0.0001").times(Money::fromString(u"0.5")).raw(), 0);
    // Negative ties round symmetrically: -1.5 to -2.
    EXPECT_EQ(Money::fromString(u"-0.0003").times(Money::fromString(u"0.5")).raw(), -2);
    // 100 / 3 is 33.33333..., kept to four decimals.
    EXPECT_EQ(Money::fromString(u"100").dividedBy(3).toString(4), u"33.3333");
    EXPECT_EQ((Money::fromString(u"0.1") + Money::fromString(u"0.2")).toPlainString(), u"0.3");
}

TEST(Money, ReadsUpToTheLargestAmountAndRefusesMore)
{
    const Money max = Money::fromRaw(std::numeric_limits<qint64>::max());
    // The largest raw value, 9223372036854775807, reads back as 922337203685477.5807; one more
    // ten-thousandth is refused.
    EXPECT_EQ(Money::fromString(u"922337203685477.5807"), max);
    EXPECT_EQ(Money::fromString(u"-922337203685477.5807"), -max);
    EXPECT_THROW(Money::fromString(u"922337203685477.5808"), std::invalid_argument);

    // A database value past the range used to come back as a huge negative amount.
    for (const QVariant &v : {QVariant(QStringLiteral("922337203685478")), QVariant(QStringLiteral("1e20")),
             QVariant(1e300), QVariant(-1e300), QVariant(std::numeric_limits<quint64>::max()),
             QVariant(std::numeric_limits<qint64>::max())}) {
        SCOPED_TRACE(v.toString().toStdString());
        // Database values past the range throw std::overflow_error instead of wrapping.
        EXPECT_THROW(Money::fromVariant(v), std::overflow_error);
    }
    // -1e6 is within the range: raw -10000000000.
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("-1e6"))).raw(), -10000000000);
}

TEST(Money, ArithmeticPastTheRangeThrowsInsteadOfWrapping)
{
    const Money max = Money::fromRaw(std::numeric_limits<qint64>::max());
    const Money big = Money::fromString(u"99999999999");
    EXPECT_EQ(big.times(Money::fromString(u"1000")).toPlainString(), u"99999999999000");
    // 99999999999 times 100000 is past 922337203685477, for a Money or a plain integer factor.
    EXPECT_THROW(big.times(Money::fromString(u"100000")), std::overflow_error);
    EXPECT_THROW(big.times(qint64(100000)), std::overflow_error);
    EXPECT_THROW(max + Money::fromRaw(1), std::overflow_error);
    EXPECT_THROW(-max - Money::fromRaw(2), std::overflow_error);
    // Rounding the maximum to whole units would round up past the range.
    EXPECT_THROW(max.rounded(0), std::overflow_error);
    Money total = max;
    EXPECT_THROW(total += Money::fromRaw(1), std::overflow_error);
    // A failed += leaves the amount unchanged.
    EXPECT_EQ(total, max); // left as it was
    // The most negative raw value, one below -max, has no positive counterpart, so negating it
    // throws.
    const Money min = -max - Money::fromRaw(1);
    EXPECT_EQ(min.toString(4), u"-922337203685477.5808");
    EXPECT_THROW(-min, std::overflow_error);

    // Twice the remainder no longer overflows: (max - 1) / max is nearly 1.
    const qint64 most = std::numeric_limits<qint64>::max();
    EXPECT_EQ(roundedDivide(most - 1, most, Rounding::HalfEven), 1);
}

TEST(Money, DivisionByZeroIsRefused)
{
    EXPECT_THROW(Money::fromString(u"5").dividedBy(0), std::domain_error);
    EXPECT_THROW(roundedDivide(5, 0, Rounding::HalfEven), std::domain_error);
    // Dividing a negative by a negative gives a positive 33.3333.
    EXPECT_EQ(Money::fromString(u"-100").dividedBy(-3).toString(4), u"33.3333");
}
