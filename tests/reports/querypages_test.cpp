#include <gtest/gtest.h>

#include "core/schema.h"
#include "reports/billqueries.h"
#include "reports/pagedheaders.h"
#include "reports/pagedrows.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class QueryPagesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        insertPagedHeaders(db());
    }
};

// Read a page at a time, by any page size, or a page and then the rest at once,
// a paged list gives exactly the rows of the whole query in the same order,
// ties in the date included; the totals cover every row, not the first page.
TEST_P(QueryPagesTest, PagesGiveTheWholeResultInOrder)
{
    for (const QueryDef &query : {billListQuery(), dailyTakingsQuery()}) {
        for (const QString &who : {u"所有员工"_s, u"李四"_s}) {
            const QueryInput input {u"2026-07-13"_s, u"2026-07-15"_s, {{u"jzr"_s, who}}};
            const Result<QueryResult> whole = runQuery(db(), query, input);
            ASSERT_TRUE(whole.ok());
            const QStringList expected = gridTexts(query, whole.value.rows);
            for (int page : {1, 2, 3, 7, 10}) {
                SCOPED_TRACE(query.window.toStdString() + ' ' + who.toStdString() + " page " + std::to_string(page));
                const Result<QueryOpening> opened = openQuery(db(), query, input, page);
                ASSERT_TRUE(opened.ok());
                EXPECT_EQ(opened.value.totals, whole.value.totals);
                EXPECT_EQ(opened.value.more == nullptr, page >= expected.size() + 1);
                EXPECT_EQ(gridTexts(query, pagedRows(opened.value, page)), expected);

                const Result<QueryOpening> again = openQuery(db(), query, input, page);
                Rows thenRest = again.value.first;
                if (again.value.more)
                    thenRest += again.value.more->rest();
                EXPECT_EQ(gridTexts(query, thenRest), expected);
            }
        }
    }
    // The daily list really is in another order than the bill list.
    const QueryInput all {u"2026-07-13"_s, u"2026-07-15"_s, {{u"jzr"_s, u"所有员工"_s}}};
    EXPECT_EQ(Money::fromVariant(runQuery(db(), dailyTakingsQuery(), all).value.rows.front().value(u"xsje"_s)),
        Money::fromString(u"2"));
}

// A bill settled while the list is read does not join it: the rows stay the
// ones the totals count.
TEST_P(QueryPagesTest, ABillSettledMeanwhileStaysOutOfTheOpenList)
{
    const QueryInput input {u"2026-07-13"_s, u"2026-07-15"_s, {{u"jzr"_s, u"所有员工"_s}}};
    // The bill list pages by its insertion counter, the daily list by day and then the counter.
    const QueryDef bills = billListQuery();
    const QueryDef daily = dailyTakingsQuery();
    struct Case {
        const QueryDef *query;
        QString settledMeanwhile;
        int rows; // those the totals counted
    };
    for (const Case &c : {Case {&bills, u"B8"_s, 7}, Case {&daily, u"B9"_s, 8}}) {
        SCOPED_TRACE(c.query->window.toStdString());
        const Result<QueryOpening> opened = openQuery(db(), *c.query, input, 2);
        ASSERT_TRUE(opened.value.more);
        db().exec(u"insert into ftxhhzb(fjh, djrq, jzr, xsje, reallsh) values(:fjh, :d, '张三', 8, :fjh)"_s,
            {{u"fjh"_s, c.settledMeanwhile}, {u"d"_s, QDate(2026, 7, 15)}});
        const Rows read = opened.value.first + opened.value.more->rest();
        EXPECT_EQ(read.size(), c.rows);
        EXPECT_NE(dbText(read.last().value(u"fjh"_s)), c.settledMeanwhile);
    }
}

// Nothing in the range: refused with the empty text, no rows to come, totals cleared.
TEST_P(QueryPagesTest, EmptyRangeHasNoPagesAndNoTotals)
{
    const Result<QueryOpening> r
        = openQuery(db(), billListQuery(), {u"2026-07-16"_s, u"2026-07-20"_s, {{u"jzr"_s, u"所有员工"_s}}}, 2);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text(), u"没有您需要查询的数据！");
    EXPECT_TRUE(r.value.ran);
    EXPECT_TRUE(r.value.first.isEmpty());
    EXPECT_EQ(r.value.more, nullptr);
    EXPECT_TRUE(r.value.totals.isEmpty());
}

// A database made before the covering indexes of the manager's sums and marker searches gets them.
TEST_P(QueryPagesTest, AnOlderDatabaseGetsTheCoveringIndexes)
{
    const QStringList names {
        u"ftxhmxb_djrq_xl"_s, u"ftxhmxb_djrq_fwy"_s, u"ftxhhzb_nyf"_s, u"ftxhmxb_returned"_s, u"ftxhmxb_gift"_s};
    EXPECT_EQ(indexesPresent(names), 5);
    upgradeWithout(names, 3); // the step before them
    EXPECT_EQ(indexesPresent(names), 5);
}

QUORVEL_BACKENDS(QueryPagesTest);

} // namespace
