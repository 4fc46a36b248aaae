/*
 * Tests the slip printed before checkout for boat A01. loadPreCheckoutSlip gathers the company
 * data, caption and start time, and renderPreCheckoutSlip lays the lines out by category with
 * subtotals and a total.
 */
#include <gtest/gtest.h>

#include "frontdesk/consumptionfixture.h"
#include "frontdesk/slips/precheckoutslip.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class PreCheckoutSlipTest : public ConsumptionFixture { };

TEST_P(PreCheckoutSlipTest, ListsTheLinesByCategoryFromTheStartOfTheRental)
{
    // Before any line is entered there is nothing to print, so no slip is loaded.
    EXPECT_FALSE(loadPreCheckoutSlip(db(), u"A01"_s).has_value()); // "没有您需要打印的数据！"

    db().exec(u"update dycsb set gsmc='快乐码头', dz='欢迎再来'"_s);
    Clock::set(now().addSecs(1800)); // lines entered well after boarding
    added(u"可乐"_s, u"2"_s);
    added(u"烤肋排"_s, u"1"_s);
    added(u"矿泉水"_s, u"1"_s);

    const auto slip = loadPreCheckoutSlip(db(), u"A01"_s);
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->qgsmc, u"快乐码头");
    EXPECT_EQ(slip->qrbz, u"欢迎再来");
    EXPECT_EQ(slip->qrfjh, caption());
    EXPECT_EQ(slip->qrsj, u"2026-07-14 9:45:00"); // the boarding time
    EXPECT_EQ(slip->qrzt, u"结帐前预打印");

    const PageModel pages = renderPreCheckoutSlip(*slip, QString(), now());
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.pages[0].textList();
    for (const QString &t :
        {u"快乐码头"_s, u"预打印结算单"_s, u"餐台号："_s, u"开始时间："_s, u"结帐状态："_s, u"消费项目名称"_s,
            u"单价"_s, u"数量"_s, u"金额"_s, u"烤肋排"_s, u"38.00"_s, u"总计栏："_s, u"51.00"_s, u"欢迎再来"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    // One subtotal per category: 厨部 38, 吧台 10 + 3.
    EXPECT_EQ(texts.count(u"小计栏："_s), 2);
    // 13.00 is the 吧台 subtotal, 10 + 3; the total 51.00 checked above is 38 + 13.
    EXPECT_TRUE(texts.contains(u"13.00"_s));

    // Without a boarding time the rental starts at its opening.
    db().exec(u"update ftb set scsj='' where fjh='A01'"_s);
    // With scsj cleared, the start time falls back to the opening time, five minutes before the
    // boarding time used above.
    EXPECT_EQ(loadPreCheckoutSlip(db(), u"A01"_s)->qrsj, u"2026-07-14 9:40:00");
}

QUORVEL_BACKENDS(PreCheckoutSlipTest);

} // namespace
