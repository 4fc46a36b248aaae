#include <functional>

#include "cards/cardloss.h"
#include "cards/topup.h"
#include "core/cardcipher.h"
#include "frontdesk/rental/consumption.h"
#include "stock/stockcount.h"
#include "stock/stockdocuments.h"
#include "support/apptest.h"
#include "support/otherpc.h"
#include "support/recordingmessages.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class LostConnectionTest : public AppTest {
protected:
    // What a window does with an operation: database failures through the one
    // place that shows them, the operation's own outcome as it reports it.
    QStringList shownBy(const std::function<Outcome(Tdbhouse &)> &operation)
    {
        RecordingMessages messages;
        showingDbErrors([&] { outcome::show(operation(db()), nullptr); });
        return messages.shown;
    }
};

// The server ends the session, and then refuses connections for a while:
// every operation tells the operator the one text, never the driver's.
TEST_P(LostConnectionTest, EveryOperationShowsTheLostConnectionText)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    const CardCipher cipher(u"key"_s);
    const struct {
        const char *name;
        std::function<Outcome(Tdbhouse &)> operation;
    } operations[] = {
        {"start a count", [&](Tdbhouse &db) { return startCount(db, m_session, u"所有类别"_s); }},
        {"withdraw a loss",
            [&](Tdbhouse &db) {
                return checkWithdrawLoss(db, cipher, {u"C001"_s, u"1"_s, true});
            }},
        {"add a consumption line",
            [&](Tdbhouse &db) {
                return addConsumptionLine(db, m_session, {u"A01"_s, u"一号"_s, {.xmmc = u"可乐"_s}, u"1"_s});
            }},
        {"add a stock line",
            [&](Tdbhouse &db) {
                return addLine(db, m_session, StockDoc::Receipt, {.xmmc = u"可乐"_s, .quantity = u"5"_s});
            }},
        {"top up a card",
            [&](Tdbhouse &db) {
                return topUp(db, m_session, {u"C001"_s, u"0"_s, u"100"_s, u"100"_s, {}});
            }},
    };
    auto admin = secondConnection();
    const QStringList lost {u"数据库连接已断开，请重试！"_s};
    qint64 now = 0;
    db().setReconnectClock([&now] { return now; });
    for (const auto &o : operations) {
        SCOPED_TRACE(o.name);
        dropConnection(db(), *admin);
        EXPECT_EQ(shownBy(o.operation), lost); // the session ended
        db().setPortForTests(deadPort());
        EXPECT_EQ(shownBy(o.operation), lost); // the server refuses the connection
        EXPECT_EQ(shownBy(o.operation), lost); // during the pause, without an attempt
        db().setPortForTests(pgParams().port);
        now += 10000;
        EXPECT_NO_THROW(db().scalar(u"select 1"_s));
    }
}

QUORVEL_BACKENDS(LostConnectionTest);

} // namespace
