/*
 * Checks the bill queries against BillQueryFixture's three bills, covering rows, totals, empty
 * results, refused input and two printed layouts. Each query runs through run, which wraps the
 * date range and criteria into runQuery's input, and rowTexts flattens the rows into strings,
 * sorted when the database picks the grouping order. The layout tests render rows through
 * billListLayout or incomeByClassLayout and check page texts by their source slot and left edge.
 * QUORVEL_BACKENDS instantiates the parameterised tests.
 */
#include <gtest/gtest.h>

#include "core/report/reportengine.h"
#include "reports/billqueries.h"
#include "reports/billqueryfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class BillQueriesTest : public BillQueryFixture {
protected:
    // The criteria default to empty for queries that take none; from and to go into the input in
    // that order.
    Result<QueryResult> run(const QueryDef &query, const QString &from, const QString &to, const QVariantMap &c = {})
    {
        return runQuery(db(), query, {from, to, c});
    }
    // Each row as "a|b|c" over the given columns, sorted: grouping order is the database's own.
    static QStringList rowTexts(const Rows &rows, const QStringList &columns, bool sorted = false)
    {
        QStringList out;
        for (const Row &r : rows) {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant v = r.value(c);
                // Only expr* and *je columns are formatted as money here, so rs and the other
                // columns print through dbText.
                const bool money = c.startsWith(u"expr"_s) || c.endsWith(u"je"_s);
                cells << (money ? Money::fromVariant(v).toPlainString() : dbText(v));
            }
            out << cells.join(u'|');
        }
        // Sorting makes grouped results comparable; for example "主食|28.5" sorts before "饮料|35"
        // whatever order the rows arrive in.
        if (sorted)
            out.sort();
        return out;
    }
};

// Rows and totals of every query against the hand-computed figures of the
// fixture's three bills.
TEST_P(BillQueriesTest, RowsAndTotalsOfEachQuery)
{
    const QStringList billColumns {u"fjh"_s, u"jzr"_s, u"xsje"_s, u"zkhje"_s, u"jzfs"_s};
    // Each case lists the columns to compare, whether to sort, the expected rows and the totals as
    // plain strings.
    struct Case {
        const char *what;
        QueryDef query;
        QString from, to;
        QVariantMap criteria;
        QStringList columns;
        bool sorted;
        QStringList rows;
        QStringList totals;
    };
    // all asks for every operator, and li asks for 李四 only, whose single bill is B01.
    const QVariantMap all {{u"jzr"_s, u"所有员工"_s}};
    const QVariantMap li {{u"jzr"_s, u"李四"_s}};
    // Sums by hand: xsje 10 + 33.5 + 20 = 63.5, zkhje 9 + 33.5 + 20 = 62.5 and btje 10 + 5 + 20 =
    // 35. The same-day case keeps 14 July's B02 and B03 and gives 53.5 and 25.
    const QList<Case> cases {
        {"bills, both days", billListQuery(), u"2026-07-13"_s, u"2026-07-14"_s, all,
            {u"fjh"_s, u"xsje"_s, u"zkhje"_s, u"btje"_s, u"cbje"_s, u"jzfs"_s, u"rs"_s, u"fpje"_s}, false,
            {u"B01|10|9|10|0|现金结帐|3|0"_s, u"B02|33.5|33.5|5|28.5|微信|3|30"_s, u"B03|20|20|20|0|现金+赠卷|3|0"_s},
            {u"63.5"_s, u"62.5"_s, u"35"_s, u"28.5"_s, u"0"_s}},
        {"bills of one operator", billListQuery(), u"2026-07-01"_s, u"2026-07-31"_s, li, {u"fjh"_s}, false, {u"B01"_s},
            {u"10"_s, u"9"_s, u"10"_s, u"0"_s, u"0"_s}},
        {"bills, a day to the same day", billListQuery(), u"2026-07-14"_s, u"2026-07-14"_s, all, {u"fjh"_s}, false,
            {u"B02"_s, u"B03"_s}, {u"53.5"_s, u"53.5"_s, u"25"_s, u"28.5"_s, u"0"_s}},
        {"daily takings", dailyTakingsQuery(), u"2026-07-13"_s, u"2026-07-14"_s, {},
            {u"djrq"_s, u"xsje"_s, u"zjje"_s, u"sgsryhje"_s}, false,
            {u"2026-07-13 00:00:00|10|0|1"_s, u"2026-07-14 00:00:00|33.5|0|0"_s, u"2026-07-14 00:00:00|20|2|0"_s},
            {u"63.5"_s, u"35"_s, u"28.5"_s, u"0"_s, u"9"_s, u"30"_s}},
        {"income by class", incomeByClassQuery(), u"2026-07-13"_s, u"2026-07-14"_s, {}, {u"xl"_s, u"expr1001"_s}, true,
            {u"主食|28.5"_s, u"饮料|35"_s}, {u"63.5"_s}},
        {"income by class, one day", incomeByClassQuery(), u"2026-07-13"_s, u"2026-07-13"_s, {},
            {u"xl"_s, u"expr1001"_s}, true, {u"饮料|10"_s}, {u"10"_s}},
        {"payment methods", paymentMethodsQuery(), u"2026-07-13"_s, u"2026-07-14"_s, {},
            {u"jzfs"_s, u"expr1001"_s, u"expr1002"_s}, true,
            {u"微信|33.5|33.5"_s, u"现金+赠卷|20|20"_s, u"现金结帐|10|9"_s}, {u"63.5"_s, u"62.5"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<QueryResult> r = run(c.query, c.from, c.to, c.criteria);
        // A failed query prints its own text before the case stops.
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(rowTexts(r.value.rows, c.columns, c.sorted), c.rows);
        EXPECT_EQ(r.value.totals, c.totals);
    }
}

// Nothing found: the member's text, no rows, and totals cleared except for
// income by class, which shows the range's total of 0; a start after the end
// finds nothing.
TEST_P(BillQueriesTest, EmptyResults)
{
    // Each case finds nothing in its own way: billList after the last bill, daily takings with its
    // start after its end, income by class on a day with no bills, and payment methods before the
    // first bill.
    const struct {
        QueryDef query;
        QString from, to;
        QString text;
        QStringList totals;
    } cases[] {
        {billListQuery(), u"2026-07-15"_s, u"2026-07-20"_s, u"没有您需要查询的数据！"_s, {}},
        {dailyTakingsQuery(), u"2026-07-14"_s, u"2026-07-13"_s, u"没有您需要查询的数据！"_s, {}},
        {incomeByClassQuery(), u"2026-07-15"_s, u"2026-07-15"_s, u"没有找到您需要的数据！"_s, {u"0"_s}},
        {paymentMethodsQuery(), u"2026-07-01"_s, u"2026-07-12"_s, u"没有找到您需要的数据！"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.window.toStdString());
        // The operator choice is passed to every case, so the bill list gets past its jzr check
        // and reaches the read.
        const Result<QueryResult> r = run(c.query, c.from, c.to, {{u"jzr"_s, u"所有员工"_s}});
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.text);
        // ran is true because the query did run; the refusals below leave it false.
        EXPECT_TRUE(r.value.ran);
        EXPECT_TRUE(r.value.rows.isEmpty());
        EXPECT_EQ(r.value.totals, c.totals);
    }
}

// Dates and the operator choice are checked before anything is read.
TEST_P(BillQueriesTest, RefusesMissingInput)
{
    // A single space counts as an empty date. 2026-02-30 gets the format text instead, and focus
    // names the field the message points at.
    const struct {
        QString from, to;
        QVariantMap criteria;
        QString text;
        QString focus;
    } cases[] {
        {QString(), u"2026-07-14"_s, {{u"jzr"_s, u"所有员工"_s}}, u"日期不能为空！"_s, u"Edit1"_s},
        {u"2026-07-14"_s, u" "_s, {{u"jzr"_s, u"所有员工"_s}}, u"日期不能为空！"_s, u"Edit2"_s},
        {u"2026-02-30"_s, u"2026-07-14"_s, {{u"jzr"_s, u"所有员工"_s}}, u"日期格式不对！"_s, u"Edit1"_s},
        {u"2026-07-13"_s, u"2026-07-14"_s, {}, u"请先选择收银员"_s, u"jzr"_s},
    };
    for (const auto &c : cases) {
        const Result<QueryResult> r = run(billListQuery(), c.from, c.to, c.criteria);
        EXPECT_EQ(r.text(), c.text);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_FALSE(r.value.ran);
    }
}

// The settlement summary prints the settlement time under "结帐时间" and
// totals the "其它(计时)优惠" column from the reductions it shows.
TEST_P(BillQueriesTest, BillListLayoutPrintsSettlementTimeAndReductionTotal)
{
    const Result<QueryResult> r = run(billListQuery(), u"2026-07-13"_s, u"2026-07-14"_s, {{u"jzr"_s, u"所有员工"_s}});
    ASSERT_TRUE(r.ok());
    // The page is rendered from the same rows that RowsAndTotalsOfEachQuery checked for these two
    // days.
    const PageModel pages = billListLayout().render(r.value.rows, Clock::now());
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.orientation, QPageLayout::Landscape);
    const ReportPage &page = pages.pages.front();
    // The settlement times are the fixture's bills settled at 10:00 on each day, and they are
    // listed once per bill.
    EXPECT_EQ(page.textsFrom(u"jzsj"_s),
        (QStringList {u"2026-07-13 10:00:00"_s, u"2026-07-14 10:00:00"_s, u"2026-07-14 10:00:00"_s}));
    const PageText *caption = page.find(u"结帐时间"_s);
    ASSERT_TRUE(caption);
    // The caption stands above the first settlement time, so both share a left edge.
    EXPECT_EQ(caption->rect.left(), page.texts.at(page.textList().indexOf(u"2026-07-13 10:00:00"_s)).rect.left());
    // Under 其它(计时)优惠 the sum of the shown reductions; the bar sum stands in its own slot.
    const PageText *reductionCaption = page.find(u"其它(计时)优惠"_s);
    ASSERT_TRUE(reductionCaption);
    const QStringList reductionSum = page.textsFrom(u"sum_11"_s);
    ASSERT_EQ(reductionSum, QStringList {u"1.00"_s});
    // The last "1.00" on the page is taken because a row may show the same reduction text above
    // the sum.
    EXPECT_EQ(page.texts.at(page.textList().lastIndexOf(u"1.00"_s)).rect.left(), reductionCaption->rect.left());
    // These slots hold the totals computed earlier: btje 35 and xsje 63.5.
    EXPECT_EQ(page.textsFrom(u"sum_4"_s), QStringList {u"35.00"_s});
    EXPECT_EQ(page.textsFrom(u"sum_2"_s), QStringList {u"63.50"_s});
    EXPECT_TRUE(page.textList().contains(u"合计栏："_s));
    EXPECT_EQ(page.textsFrom(u"page"_s), QStringList {u"1"_s});
}

// Two columns per page: captions repeat for the second column, the total
// comes once after all rows, and every page carries its number.
TEST_P(BillQueriesTest, TwoColumnLayoutOverManyRows)
{
    // 120 classes named 类000 to 类119, padded to three digits, each 1.5, so the total is 120 × 1.5
    // = 180.
    QList<QVariantList> values;
    for (int i = 0; i < 120; ++i)
        values << QVariantList {u"类%1"_s.arg(i, 3, 10, QChar(u'0')), QVariant(1.5)};
    const PageModel pages
        = incomeByClassLayout().render(makeReportRows({u"xl"_s, u"expr1001"_s}, values), Clock::now());
    ASSERT_GE(pages.pageCount(), 2);
    const ReportPage &first = pages.pages.front();
    // One 类别 caption for each column on the first page.
    EXPECT_EQ(first.textList().count(u"类别"_s), 2);
    const PageText *left = first.find(u"类000"_s);
    ASSERT_TRUE(left);
    double rightmost = 0;
    for (const PageText &t : first.texts) {
        if (t.source == u"xl")
            rightmost = std::max(rightmost, t.rect.left());
    }
    // Some xl text lies more than 80 units right of the first row, which means a second column was
    // used.
    EXPECT_GT(rightmost, left->rect.left() + 80);
    QStringList sums, numbers;
    for (const ReportPage &p : pages.pages) {
        sums << p.textsFrom(u"sum_1"_s);
        numbers << p.textsFrom(u"page"_s);
    }
    // The total appears once over all pages, after the last row.
    EXPECT_EQ(sums, QStringList {u"180.00"_s});
    EXPECT_EQ(numbers.size(), pages.pageCount());
    // Each page carries a number, and the last number equals the page count.
    EXPECT_EQ(numbers.last(), QString::number(pages.pageCount()));
}

QUORVEL_BACKENDS(BillQueriesTest);

} // namespace
