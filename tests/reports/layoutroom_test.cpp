/*
 * Checks that each manager report layout leaves room for its widest expected row. widestTexts
 * holds one long sample text per row column name. Each case pairs a report title with a callable
 * that builds that report's layout, and each built layout is handed with the samples to
 * expectRoomForWidestRow.
 */
#include <functional>

#include <gtest/gtest.h>

#include "reports/analyses.h"
#include "reports/billqueries.h"
#include "reports/memberqueries.h"
#include "reports/stockqueries.h"
#include "support/pagecheck.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// The longest texts the report columns are meant to hold.
const QHash<QString, QVariant> &widestTexts()
{
    // Built once on first call as a function-local static, so every case reads the same table.
    // reallsh and xhpzh share one 16-character sample, and czy, jzr and qdr share another.
    static const QHash<QString, QVariant> texts {{u"fjh"_s, u"A001"_s}, {u"jzfs"_s, u"会员卡结帐"_s},
        {u"khkh"_s, u"8800123456"_s}, {u"reallsh"_s, u"XH26123100100001"_s}, {u"xl"_s, u"饮料酒水"_s},
        {u"xmmcbz"_s, u"矿泉水(赠送)"_s}, {u"xmmc"_s, u"矿泉水"_s}, {u"dw"_s, u"瓶"_s}, {u"jzr"_s, u"张三"_s},
        {u"czy"_s, u"张三"_s}, {u"fwy"_s, u"李四"_s}, {u"cplb"_s, u"饮料"_s}, {u"khmc"_s, u"王小明"_s},
        {u"xhpzh"_s, u"XH26123100100001"_s}, {u"kbz"_s, u"是"_s}, {u"djh"_s, u"RK26123100100001"_s},
        {u"kzk"_s, u"9.5"_s}, {u"zkd"_s, u"9.5"_s}, {u"sl"_s, u"9999"_s}, {u"rs"_s, u"9999"_s},
        {u"tdyy"_s, u"客人不要了"_s}, {u"dwmc"_s, u"某某旅行社"_s}, {u"qdr"_s, u"张三"_s}, {u"xhsj"_s, u"999"_s}};
    return texts;
}

// name only labels failures through SCOPED_TRACE. layout is a std::function, so plain builder
// functions are stored directly and builders that need an argument are wrapped in a lambda.
struct LayoutCase {
    const char *name;
    std::function<ReportLayout()> layout;
};

// Every total of the manager layouts stands under its own column, with room
// for 9 999 999.99; no two printed texts run into each other.
TEST(ReportLayoutRoom, TotalsUnderTheirColumnsAndNoTextsCollide)
{
    const LayoutCase cases[] = {
        {"结帐汇总表", billListLayout},
        {"营业报表", dailyTakingsLayout},
        {"分类收入报表", incomeByClassLayout},
        {"结算方式统计报表", paymentMethodsLayout},
        {"消费明细报表", billLinesLayout},
        {"产品库存报表", stockOnHandLayout},
        {"产品入库明细报表", [] { return stockDocumentLayout(StockDoc::Receipt); }},
        {"产品出库明细报表", [] { return stockDocumentLayout(StockDoc::Issue); }},
        {"员工提成报表", staffCommissionLayout},
        {"收费项目销售分析", itemSalesLayout},
        {"退单查询报表", [] { return returnsGiftsLayout(false); }},
        {"赠单查询报表", [] { return returnsGiftsLayout(true); }},
        {"签单单位挂帐报表", creditBillsLayout},
        {"会员消息汇总表", memberConsumptionLayout},
    };
    for (const LayoutCase &c : cases) {
        // Without the trace, a failure inside the shared checker could not tell which of the
        // fourteen layouts it was given.
        SCOPED_TRACE(c.name);
        expectRoomForWidestRow(c.layout(), widestTexts());
    }
}

} // namespace
