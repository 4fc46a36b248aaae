#include <gtest/gtest.h>

#include "cards/cardmodel.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class CardModelTest : public DbTest { };

TEST_P(CardModelTest, PasswordNeedComesFromTheTypeAndAMissingTypeIsUnknown)
{
    db().exec(QStringLiteral("insert into fyklxb(klx, sfymm, sfczk) values('金卡', 1, 1), ('普通卡', 0, 0)"));
    db().exec(QStringLiteral("insert into fyklxb(klx, jfl, zk) values('空折扣', null, null)"));
    EXPECT_EQ(passwordNeed(db(), QStringLiteral("金卡")), PasswordNeed::Needed);
    EXPECT_EQ(passwordNeed(db(), QStringLiteral("普通卡")), PasswordNeed::NotNeeded);
    EXPECT_EQ(passwordNeed(db(), QStringLiteral("已删除")), PasswordNeed::Unknown);
    EXPECT_EQ(passwordNeed(db(), QString()), PasswordNeed::Unknown);
    const auto blank = findCardType(db(), QStringLiteral("空折扣"));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->zk, 10); // a missing discount is no discount, never zero
    EXPECT_EQ(blank->jfl, 0);
    EXPECT_TRUE(findCardType(db(), QStringLiteral("金卡"))->sfczk);
}

QUORVEL_BACKENDS(CardModelTest);

} // namespace
