#include <map>

#include "core/tdbhouse.h"
#include "support/otherpc.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ReconnectTest : public DbTest {
protected:
    // One user action: true when it ran; a lost connection must fail with its one text.
    bool action()
    {
        try {
            db().scalar(u"select 1"_s);
            return true;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.text().toStdString();
            EXPECT_EQ(e.operatorText(u"失败"_s), u"数据库连接已断开，请重试！");
            return false;
        }
    }
};

TEST_P(ReconnectTest, ALostServerIsTriedAgainAfterGrowingPauses)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    auto admin = secondConnection();
    qint64 now = 0; // milliseconds
    db().setReconnectClock([&now] { return now; });
    dropConnection(db(), *admin);
    db().setPortForTests(deadPort());

    // An action every 10 ms for half a minute while the server stays away.
    std::map<qint64, int> attemptsPerSecond;
    std::vector<qint64> attemptTimes;
    for (now = 0; now < 30000; now += 10) {
        const int before = db().reconnectAttempts();
        EXPECT_FALSE(action());
        if (db().reconnectAttempts() > before) {
            attemptTimes.push_back(now);
            ++attemptsPerSecond[now / 1000];
        }
    }
    // The first action finds the session ended; the next tries at once, then after 0.5, 1, 2, 4, 5, 5 ... s.
    const std::vector<qint64> expected {10, 510, 1510, 3510, 7510, 12510, 17510, 22510, 27510};
    EXPECT_EQ(attemptTimes, expected);
    for (const auto &[second, attempts] : attemptsPerSecond)
        EXPECT_LE(attempts, 2) << "second " << second;

    // The server is back: the first action after the pause runs, and the pacing starts over.
    db().setPortForTests(pgParams().port);
    now = 32510;
    EXPECT_TRUE(action());
    EXPECT_EQ(db().reconnectAttempts(), int(expected.size()) + 1);
    dropConnection(db(), *admin);
    EXPECT_FALSE(action());
    EXPECT_TRUE(action()); // at once: the last attempt succeeded
}

TEST_P(ReconnectTest, AnActionDuringThePauseMakesNoAttempt)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    auto admin = secondConnection();
    dropConnection(db(), *admin);
    db().setPortForTests(deadPort());
    EXPECT_FALSE(action()); // the ended session
    EXPECT_FALSE(action()); // the attempt
    const int attempts = db().reconnectAttempts();
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(action());
    EXPECT_EQ(db().reconnectAttempts(), attempts);
}

QUORVEL_BACKENDS(ReconnectTest);

} // namespace
