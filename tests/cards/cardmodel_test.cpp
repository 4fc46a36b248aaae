/*
 * Tests card-type lookups on each parameterized backend: whether a type needs a password, and the
 * defaults for null columns. A plain test checks which birthday texts count as a month-day. Only
 * strict two-digit "MM-DD" forms, or an empty string, are accepted.
 */
#include <gtest/gtest.h>

#include "cards/cardmodel.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CardModelTest : public DbTest { };

TEST_P(CardModelTest, PasswordNeedComesFromTheTypeAndAMissingTypeIsUnknown)
{
    db().exec(QStringLiteral("insert into fyklxb(klx, sfymm, sfczk) values('金卡', 1, 1), ('普通卡', 0, 0)"));
    // This type has null jfl and zk to exercise the defaults.
    db().exec(QStringLiteral("insert into fyklxb(klx, jfl, zk) values('空折扣', null, null)"));
    EXPECT_EQ(passwordNeed(db(), QStringLiteral("金卡")), PasswordNeed::Needed);
    EXPECT_EQ(passwordNeed(db(), QStringLiteral("普通卡")), PasswordNeed::NotNeeded);
    // A type with no row, or no type at all, yields Unknown rather than NotNeeded.
    EXPECT_EQ(passwordNeed(db(), QStringLiteral("已删除")), PasswordNeed::Unknown);
    EXPECT_EQ(passwordNeed(db(), QString()), PasswordNeed::Unknown);
    const auto blank = findCardType(db(), QStringLiteral("空折扣"));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->zk, 10); // a missing discount is no discount, never zero
    EXPECT_EQ(blank->jfl, 0);
    EXPECT_TRUE(findCardType(db(), QStringLiteral("金卡"))->sfczk);
}

QUORVEL_BACKENDS(CardModelTest);

TEST(CardBirthdays, OnlyADayOfTheYearAsMonthDashDay)
{
    // An empty text counts as valid, and "02-29" is accepted because no year is given.
    for (const char *good : {"", "01-01", "02-29", "12-31", "04-30"})
        EXPECT_TRUE(isBirthdayText(QString::fromLatin1(good))) << good;
    // Invalid days such as "02-30" and "04-31" are refused, as are wrong separators, single
    // digits, padding and extra digits.
    for (const char *bad :
        {"13-45", "ab-cd", "02-30", "04-31", "00-10", "12-00", "1-1", "01/01", "01-1 ", " 1-01", "0101", "12-311"})
        EXPECT_FALSE(isBirthdayText(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(isBirthdayText(u"１２-２０"_s)); // full-width digits
}

} // namespace
