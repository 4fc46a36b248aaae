/*
 * Runs each analysis query through runQuery against the hand-worked figures seeded by
 * AnalysisFixture: item sales, returns and gifts, waiter lines and totals, staff commission, and
 * credit bills. A run gives a Result carrying rows, totals, a ran flag and message texts. The
 * tests check the found, empty, silent and refused outcomes, and they check that foreign rows in
 * the shared tables are left alone. The last tests render the results through report layouts into
 * PageModel pages, checking titles, captions, group subtotals and sums. The criteria maps are
 * keyed by the window controls' names.
 */
#include <gtest/gtest.h>

#include "core/report/reportengine.h"
#include "core/vocabulary.h"
#include "reports/analyses.h"
#include "reports/analysisfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class AnalysesTest : public AnalysisFixture {
protected:
    // Bundles the date range and criteria into the input runQuery expects, always on this
    // fixture's database.
    Result<QueryResult> run(const QueryDef &query, const QString &from, const QString &to, const QVariantMap &c = {})
    {
        return runQuery(db(), query, {from, to, c});
    }
};

const QString byQuantity = u"quantity"_s;
const QString byAmount = u"amount"_s;

// The ordering the window's radio button binds: the definition's own clause.
QString ordering(const QString &which)
{
    // Choice list 2 of the item sales definition holds the orderings. The quantity tag takes
    // choice 0, and any other tag takes choice 1.
    const QList<QueryChoice> orders = itemSalesQuery().criteria.at(2).choices;
    return which == byQuantity ? orders.at(0).value : orders.at(1).value;
}

// Rows and totals of each analysis against the fixture's hand-worked figures.
TEST_P(AnalysesTest, RowsAndTotalsOfEachAnalysis)
{
    // columns picks the fields that rowTexts joins with "|" for each row. totals lists the
    // expected total strings in order and is empty where an analysis reports none.
    struct Case {
        const char *what;
        QueryDef query;
        QString from, to;
        QVariantMap criteria;
        QStringList columns;
        QStringList rows;
        QStringList totals;
    };
    const QString d13 = u"2026-07-13"_s, d14 = u"2026-07-14"_s, d15 = u"2026-07-15"_s;
    const QStringList sales {u"xmmc"_s, u"sl"_s, u"xsje"_s, u"zkhje"_s};
    const QStringList tdcx {u"fjh"_s, u"xmmc"_s, u"yfhdj"_s, u"sl"_s, u"je"_s, u"reallsh"_s, u"bz"_s};
    // The quantity order runs 5, 3, 0 and the amount order runs 45, 28.5, 25. The gift total of 57
    // is 28.5 × 2. For staff commission, the lines of 张三 and 李四 sum to quantity 3 and commission 1
    // − 0.5 + 0.5 + 2 = 3.
    const QList<Case> cases {
        // Time-fee lines add no quantity but their amount; returns subtract, gifts add quantity only.
        {"item sales by quantity", itemSalesQuery(), d13, d15, {{u"RadioGroup1"_s, ordering(byQuantity)}}, sales,
            {u"可乐|5|25|24"_s, u"炒饭|3|28.5|28.5"_s, u"画舫|0|45|45"_s}, {}},
        {"item sales by amount", itemSalesQuery(), d13, d15, {{u"RadioGroup1"_s, ordering(byAmount)}}, sales,
            {u"画舫|0|45|45"_s, u"炒饭|3|28.5|28.5"_s, u"可乐|5|25|24"_s}, {}},
        {"item sold twice and returned once", itemSalesQuery(), d13, d13, {}, sales, {u"可乐|1|5|4"_s}, {}},
        {"item sales of one category", itemSalesQuery(), d13, d15, {{u"ComboBox1"_s, u"吧台"_s}}, sales,
            {u"可乐|5|25|24"_s}, {}},
        {"item sales of one class", itemSalesQuery(), d13, d15, {{u"ComboBox2"_s, u"主食"_s}}, sales,
            {u"炒饭|3|28.5|28.5"_s}, {}},
        {"returns", returnsGiftsQuery(), d13, d15, {{u"ComboBox1"_s, linemarker::returned()}}, tdcx,
            {u"B01|可乐(退单)|5|-1|-5|R1|太冰"_s}, {u"-1"_s, u"-5"_s}},
        // A gift's amount is what was given away; its reason is the gift reason.
        {"gifts", returnsGiftsQuery(), d13, d15, {{u"ComboBox1"_s, linemarker::gift()}}, tdcx,
            {u"B02|炒饭(赠送)|28.5|2|57|R2|老客户"_s}, {u"2"_s, u"57"_s}},
        {"gifts of one boat", returnsGiftsQuery(), d13, d15,
            {{u"ComboBox1"_s, linemarker::gift()}, {u"Edit3"_s, u"B02"_s}}, {u"fjh"_s}, {u"B02"_s}, {u"2"_s, u"57"_s}},
        {"waiter lines, no name, no dates", waiterLinesQuery(), {}, {}, {}, {u"fwy"_s, u"xmmcbz"_s, u"tcje"_s},
            {u"张三|可乐|1"_s, u"张三|可乐(退单)|0"_s, u"李四|可乐|0.5"_s, u"李四|炒饭(赠送)|0"_s, u"李四|画舫|4.5"_s,
                u"张三丰|可乐|1.5"_s},
            {u"6"_s, u"7.5"_s}},
        {"waiter lines by name prefix", waiterLinesQuery(), {}, d15, {{u"Edit3"_s, u"张三"_s}}, {u"fwy"_s},
            {u"张三"_s, u"张三"_s, u"张三丰"_s}, {u"3"_s, u"2.5"_s}},
        {"waiter lines from a day on", waiterLinesQuery(), d15, {}, {}, {u"fwy"_s}, {u"张三丰"_s}, {u"1"_s, u"1.5"_s}},
        {"waiter totals", waiterTotalsQuery(), {}, {}, {}, {u"fwy"_s, u"expr1001"_s},
            {u"张三|1"_s, u"张三丰|1.5"_s, u"李四|5"_s}, {u"7.5"_s}},
        {"staff commission, all", staffCommissionQuery(), d13, d15, {{u"ygxm"_s, u"所有员工"_s}},
            {u"ygxm"_s, u"xmmc"_s, u"sl"_s, u"ztcje"_s},
            {u"张三|可乐|2|1"_s, u"张三|可乐(退单)|-1|-0.5"_s, u"李四|可乐|1|0.5"_s, u"李四|炒饭|1|2"_s},
            {u"3"_s, u"3"_s}},
        {"staff commission of one", staffCommissionQuery(), d13, d15, {{u"ygxm"_s, u"李四"_s}}, {u"xmmc"_s},
            {u"可乐"_s, u"炒饭"_s}, {u"2"_s, u"2.5"_s}},
        {"credit bills, all units", creditBillsQuery(), d13, d15, {{u"khkh"_s, u"所有"_s}},
            {u"khkh"_s, u"fjh"_s, u"xsje"_s, u"zkhje"_s}, {u"D01|B01|100|90"_s, u"D02|B02|50|50"_s}, {}},
        {"credit bills of one unit", creditBillsQuery(), d13, d15, {{u"khkh"_s, u"D01"_s}}, {u"fjh"_s}, {u"B01"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<QueryResult> r = run(c.query, c.from, c.to, c.criteria);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        QStringList rows = rowTexts(r.value.rows, c.columns);
        QStringList expected = c.rows;
        // Both sides are sorted, so only the set of rows is compared on these pages.
        if (c.query.window.startsWith(u"TTabSheet"_s)) { // names sort by the database's collation
            rows.sort();
            expected.sort();
        }
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(r.value.totals, c.totals);
    }
}

// Nothing found: the window's text, no rows and no totals; the waiter pages say nothing.
TEST_P(AnalysesTest, EmptyResultsClearTheTotals)
{
    const QVariantMap returns {{u"ComboBox1"_s, linemarker::returned()}};
    const struct {
        const char *what;
        QueryDef query;
        QString from, to;
        QVariantMap criteria;
        QString text;
    } cases[] {
        {"returns of a range without any line", returnsGiftsQuery(), u"2026-07-16"_s, u"2026-07-20"_s, returns,
            u"没有您需要查询的数据！"_s},
        {"gifts of a boat without any line", returnsGiftsQuery(), u"2026-07-13"_s, u"2026-07-15"_s,
            {{u"ComboBox1"_s, linemarker::gift()}, {u"Edit3"_s, u"B99"_s}}, u"没有您需要查询的数据！"_s},
        {"item sales", itemSalesQuery(), u"2026-07-16"_s, u"2026-07-20"_s, {}, u"没有查询到您需要的数据！"_s},
        {"staff commission", staffCommissionQuery(), u"2026-07-15"_s, u"2026-07-13"_s, {{u"ygxm"_s, u"所有员工"_s}},
            u"没有查询到您需要的数据！"_s},
        {"credit bills", creditBillsQuery(), u"2026-07-15"_s, u"2026-07-15"_s, {{u"khkh"_s, u"所有"_s}},
            u"没有查询到您需要的数据！"_s},
    };
    // A range or filter that finds nothing counts as run but fails with the window's message. This
    // holds for a reversed range as well.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<QueryResult> r = run(c.query, c.from, c.to, c.criteria);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.text);
        EXPECT_TRUE(r.value.ran);
        EXPECT_TRUE(r.value.rows.isEmpty());
        EXPECT_TRUE(r.value.totals.isEmpty());
    }
    // The waiter pages say nothing and count nothing: their totals read 0.
    const struct {
        QueryDef query;
        QString from;
        QVariantMap criteria;
        QStringList totals;
    } waiters[] {{waiterLinesQuery(), {}, {{u"Edit3"_s, u"王"_s}}, {u"0"_s, u"0"_s}},
        {waiterTotalsQuery(), u"2026-07-16"_s, {}, {u"0"_s}}};
    // The waiter pages carry no message text at all. Their totals are still filled with "0".
    for (const auto &c : waiters) {
        SCOPED_TRACE(c.query.caption.toStdString());
        const Result<QueryResult> r = run(c.query, c.from, {}, c.criteria);
        EXPECT_TRUE(r.texts.isEmpty());
        EXPECT_TRUE(r.value.rows.isEmpty());
        EXPECT_EQ(r.value.totals, c.totals);
    }
}

// Lines in the range but none returned or given: an empty list with totals of 0 and no message.
TEST_P(AnalysesTest, ARangeWithoutMarkedLinesShowsZeroTotalsQuietly)
{
    const struct {
        const char *what;
        QString from, to;
        QVariantMap criteria;
    } cases[] {
        {"no return in the range", u"2026-07-14"_s, u"2026-07-15"_s, {{u"ComboBox1"_s, linemarker::returned()}}},
        {"no gift on the boat", u"2026-07-13"_s, u"2026-07-15"_s,
            {{u"ComboBox1"_s, linemarker::gift()}, {u"Edit3"_s, u"B01"_s}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<QueryResult> r = run(returnsGiftsQuery(), c.from, c.to, c.criteria);
        EXPECT_EQ(r.status, Outcome::Status::Silent);
        EXPECT_TRUE(r.value.rows.isEmpty());
        EXPECT_EQ(r.value.totals, (QStringList {u"0"_s, u"0"_s}));
        // Opening the same query reports the same silent status and totals as running it.
        const Result<QueryOpening> opened = openQuery(db(), returnsGiftsQuery(), {c.from, c.to, c.criteria}, 2);
        EXPECT_EQ(opened.status, Outcome::Status::Silent);
        EXPECT_EQ(opened.value.totals, r.value.totals);
    }
}

// Each window's refusals before anything is read.
TEST_P(AnalysesTest, RefusesMissingInput)
{
    const QString d = u"2026-07-13"_s;
    const struct {
        QueryDef query;
        QString from, to;
        QVariantMap criteria;
        QString text;
    } cases[] {
        {creditBillsQuery(), {}, d, {{u"khkh"_s, u"所有"_s}}, u"请输入日期！"_s},
        {creditBillsQuery(), d, d, {}, u"请选择挂帐单位"_s},
        {staffCommissionQuery(), d, {}, {{u"ygxm"_s, u"所有员工"_s}}, u"日期不能为空！"_s},
        {staffCommissionQuery(), d, d, {}, u"请选择员工！"_s},
        {returnsGiftsQuery(), d, d, {}, u"请先选择查询类型"_s},
        {itemSalesQuery(), {}, d, {}, u"日期不能为空！"_s},
        {waiterLinesQuery(), u"2026-13-01"_s, {}, {}, u"日期格式不对！"_s},
    };
    // Each refusal comes before any query runs, so ran stays false. A month of 13 is caught as a
    // bad date format.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.window.toStdString());
        const Result<QueryResult> r = run(c.query, c.from, c.to, c.criteria);
        EXPECT_EQ(r.text(), c.text);
        EXPECT_FALSE(r.value.ran);
    }
}

// Another manager's analysis keeps its rows: item sales and returns write
// no shared table and read only the settled lines.
TEST_P(AnalysesTest, AnalysesLeaveOtherManagersRowsAlone)
{
    // These rows stand for another manager's data in the shared tables. The checks below require
    // them to be left out of the results and still present afterwards.
    db().exec(u"insert into sffxlsb(xmmc, sl, xsje, zkhje) values('别人的', 9, 9, 9)"_s);
    db().exec(u"insert into tdlsb(fjh, xmmc, sl, je) values('B09', '别人的(退单)', -9, -9)"_s);
    const QString day13 = u"2026-07-13"_s;
    const Result<QueryResult> sales = run(itemSalesQuery(), day13, day13);
    const Result<QueryResult> returns
        = run(returnsGiftsQuery(), day13, day13, {{u"ComboBox1"_s, linemarker::returned()}});
    EXPECT_EQ(rowTexts(sales.value.rows, {u"xmmc"_s, u"sl"_s}), QStringList {u"可乐|1"_s});
    EXPECT_EQ(rowTexts(returns.value.rows, {u"xmmc"_s, u"sl"_s}), QStringList {u"可乐(退单)|-1"_s});
    for (const QString &table : {u"sffxlsb"_s, u"tdlsb"_s}) {
        const Rows kept = db().select(u"select xmmc from %1"_s.arg(table));
        EXPECT_EQ(rowTexts(kept, {u"xmmc"_s}).join(u','), table == u"sffxlsb" ? u"别人的" : u"别人的(退单)");
    }
}

// The credit unit list shows code and name and binds the code.
TEST_P(AnalysesTest, CreditUnitEntriesBindTheirCode)
{
    // A unit entry shows the code and the name separated by a space, while its value is the bare
    // code.
    const QList<QueryChoice> units = pickChoices(db(), creditBillsQuery().criteria.front());
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units.at(0).text, u"D01 甲公司");
    EXPECT_EQ(units.at(0).value, u"D01");
    EXPECT_EQ(pickEntries(db(), staffCommissionQuery().criteria.front()), (QStringList {u"张三"_s, u"李四"_s}));
}

// The staff commission report: one group per person with its captions and
// subtotals, then the grand total.
TEST_P(AnalysesTest, StaffCommissionLayoutGroupsByPerson)
{
    const Result<QueryResult> r
        = run(staffCommissionQuery(), u"2026-07-13"_s, u"2026-07-15"_s, {{u"ygxm"_s, u"所有员工"_s}});
    ASSERT_TRUE(r.ok());
    const PageModel pages = staffCommissionLayout().render(r.value.rows, Clock::now());
    ASSERT_EQ(pages.pageCount(), 1);
    const ReportPage &page = pages.pages.front();
    EXPECT_TRUE(page.textList().contains(u"员工提成报表"_s));
    EXPECT_EQ(page.textsFrom(u"group"_s), (QStringList {u"张三"_s, u"李四"_s}));
    EXPECT_EQ(page.textList().count(u"员工姓名"_s), 2);
    EXPECT_EQ(page.textList().count(u"单位提成金额"_s), 2);
    EXPECT_EQ(page.textList().count(u"小计栏："_s), 2);
    // Column 1 holds quantities: 张三 has 2 − 1 = 1 and 李四 has 1 + 1 = 2. Column 4 holds commission
    // with two decimals: 1 − 0.5 = 0.50 and 0.5 + 2 = 2.50.
    EXPECT_EQ(page.textsFrom(u"subtotal_1"_s), (QStringList {u"1"_s, u"2"_s}));
    EXPECT_EQ(page.textsFrom(u"subtotal_4"_s), (QStringList {u"0.50"_s, u"2.50"_s}));
    EXPECT_TRUE(page.textList().contains(u"总计栏："_s));
    EXPECT_EQ(page.textsFrom(u"sum_1"_s), QStringList {u"3"_s});
    EXPECT_EQ(page.textsFrom(u"sum_4"_s), QStringList {u"3.00"_s});
    // The group's captions come after its name and before its first line.
    const QStringList texts = page.textList();
    EXPECT_LT(texts.indexOf(u"张三"_s), texts.indexOf(u"项目名称"_s));
    EXPECT_LT(texts.indexOf(u"项目名称"_s), texts.indexOf(u"可乐"_s));
}

// The credit bill report prints the settlement time under "结帐时间" and the sums.
TEST_P(AnalysesTest, CreditBillLayoutPrintsSettlementTimeAndSums)
{
    const Result<QueryResult> r = run(creditBillsQuery(), u"2026-07-13"_s, u"2026-07-15"_s, {{u"khkh"_s, u"所有"_s}});
    ASSERT_TRUE(r.ok());
    const PageModel pages = creditBillsLayout().render(r.value.rows, Clock::now());
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.orientation, QPageLayout::Landscape);
    const ReportPage &page = pages.pages.front();
    EXPECT_EQ(page.textsFrom(u"jzsj"_s), (QStringList {u"2026-07-13 10:30:00"_s, u"2026-07-14 10:30:00"_s}));
    const PageText *caption = page.find(u"结帐时间"_s);
    ASSERT_TRUE(caption);
    // The caption and its values share a left edge, so the settlement time prints under its
    // heading.
    EXPECT_EQ(caption->rect.left(), page.find(u"2026-07-13 10:30:00"_s)->rect.left());
    // The sales column sums 100 + 50 = 150 and the discounted column 90 + 50 = 140, both printed
    // with two decimals.
    EXPECT_EQ(page.textsFrom(u"sum_2"_s), QStringList {u"150.00"_s});
    EXPECT_EQ(page.textsFrom(u"sum_3"_s), QStringList {u"140.00"_s});
    EXPECT_EQ(page.textsFrom(u"sum_8"_s), QStringList {u"4"_s});
    EXPECT_TRUE(page.textList().contains(u"合计栏："_s));
}

// Returns and gifts print under their own title and captions, with the sums.
TEST_P(AnalysesTest, ReturnsGiftsLayoutFollowsTheType)
{
    const Result<QueryResult> r
        = run(returnsGiftsQuery(), u"2026-07-13"_s, u"2026-07-15"_s, {{u"ComboBox1"_s, linemarker::gift()}});
    ASSERT_TRUE(r.ok());
    // The flag passed to the layout chooses the gift or the return title and captions, whatever
    // the rows hold.
    const ReportPage page = returnsGiftsLayout(true).render(r.value.rows, Clock::now()).pages.front();
    const QStringList texts = page.textList();
    EXPECT_TRUE(texts.contains(u"赠单查询报表"_s));
    EXPECT_TRUE(texts.contains(u"赠单数量"_s));
    EXPECT_TRUE(texts.contains(u"赠单原因"_s));
    EXPECT_FALSE(texts.contains(u"退单数量"_s));
    EXPECT_EQ(page.textsFrom(u"bz"_s), QStringList {u"老客户"_s});
    EXPECT_EQ(page.textsFrom(u"sum_4"_s), QStringList {u"57.00"_s});
    const QStringList returns = returnsGiftsLayout(false).render(r.value.rows, Clock::now()).pages.front().textList();
    EXPECT_TRUE(returns.contains(u"退单查询报表"_s));
    EXPECT_TRUE(returns.contains(u"退单原因"_s));

    const Result<QueryResult> sales = run(itemSalesQuery(), u"2026-07-13"_s, u"2026-07-15"_s);
    const ReportPage salesPage = itemSalesLayout().render(sales.value.rows, Clock::now()).pages.front();
    // The item sales layout prints the three item rows on page 1 with no total line.
    EXPECT_EQ(salesPage.textsFrom(u"xmmc"_s).size(), 3);
    EXPECT_FALSE(salesPage.textList().contains(u"合计栏："_s));
    EXPECT_EQ(salesPage.textsFrom(u"page"_s), QStringList {u"1"_s});
}

QUORVEL_BACKENDS(AnalysesTest);

} // namespace
