#include <functional>

#include <gtest/gtest.h>

#include "cards/cardquerylayouts.h"
#include "cards/topupvoucher.h"
#include "support/pagecheck.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Every total of the card lists stands under its own column, with room for
// 9 999 999.99; no two printed texts run into each other.
TEST(CardLayoutRoom, TotalsUnderTheirColumnsAndNoTextsCollide)
{
    const QHash<QString, QVariant> texts {{u"khkh"_s, u"8800123456"_s}, {u"khmc"_s, u"王小明"_s}, {u"jsr"_s, u"张三"_s},
        {u"czy"_s, u"张三"_s}, {u"czpzh"_s, u"CZ26123100100001"_s}, {u"kzk"_s, u"9.5"_s}, {u"tell"_s, u"13800138000"_s},
        {u"fd"_s, u"01"_s}, {u"bz"_s, u"已兑换"_s}, {u"bcdhjf"_s, u"9999"_s}, {u"yjf"_s, u"99999"_s}};
    const struct {
        const char *name;
        std::function<ReportLayout()> layout;
    } cases[] = {
        {"发卡报表", issuedCardsLayout},
        {"充值查询报表", topUpsLayout},
        {"余额查询报表", balancesLayout},
        {"积分兑换明细表", pointsExchangesLayout},
        {"充值日报表", dailyTopUpListLayout},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectRoomForWidestRow(c.layout(), texts);
    }
}

} // namespace
