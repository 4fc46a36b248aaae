/*
 * Tests the member-card consumption query and the time-reduction search against
 * MemberQueryFixture's vouchers and reductions, once per backend registered by QUORVEL_BACKENDS.
 * Each case runs runQuery or timeReductions, reduces the rows to one column's texts with the
 * column helper, and compares them, the totals and the refusal texts with the fixture's figures.
 */
#include <gtest/gtest.h>

#include "core/dbvalue.h"
#include "core/money.h"
#include "core/report/reportengine.h"
#include "reports/memberqueries.h"
#include "reports/memberqueryfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class MemberQueriesTest : public MemberQueryFixture {
protected:
    // Keeps row order, so the cases check the order the query returns as well as which rows it
    // returns.
    static QStringList column(const Rows &rows, const QString &name)
    {
        QStringList out;
        for (const Row &r : rows)
            out << dbText(r.value(name));
        return out;
    }
};

// The vouchers of the range, of one card when one is typed, and their totals;
// no card row in fkb hides none of them.
TEST_P(MemberQueriesTest, MemberConsumptionRowsAndTotals)
{
    struct Case {
        const char *what;
        QString from, to, card;
        QStringList vouchers;
        QStringList totals;
    };
    // Totals are the sums of the two voucher amounts. Over 13 to 14 July they are 100+50=150 and
    // 90+50=140; XH003 on the 16th falls outside. The card case is typed with spaces around C001
    // and still finds XH001 and XH003, giving 100+20=120 and 90+16=106.
    const QList<Case> cases {
        {"two days, every card", u"2026-07-13"_s, u"2026-07-14"_s, {}, {u"XH001"_s, u"XH002"_s}, {u"150"_s, u"140"_s}},
        {"one day", u"2026-07-14"_s, u"2026-07-14"_s, {}, {u"XH002"_s}, {u"50"_s, u"50"_s}},
        {"one card restricts the totals too", u"2026-07-01"_s, u"2026-07-31"_s, u" C001 "_s, {u"XH001"_s, u"XH003"_s},
            {u"120"_s, u"106"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<QueryResult> r = runQuery(db(), memberConsumptionQuery(), {c.from, c.to, {{u"khkh"_s, c.card}}});
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(column(r.value.rows, u"xhpzh"_s), c.vouchers);
        EXPECT_EQ(r.value.totals, c.totals);
    }
}

// C009 has no voucher, so the query is refused with the empty-result text, and the totals must be
// empty rather than zeros.
TEST_P(MemberQueriesTest, MemberConsumptionEmptyResultClearsTotals)
{
    const Result<QueryResult> r
        = runQuery(db(), memberConsumptionQuery(), {u"2026-07-13"_s, u"2026-07-16"_s, {{u"khkh"_s, u"C009"_s}}});
    EXPECT_EQ(r.status, Outcome::Status::Refused);
    EXPECT_EQ(r.text(), u"没有查询到您需要的数据！");
    EXPECT_TRUE(r.value.totals.isEmpty());
}

TEST_P(MemberQueriesTest, MemberConsumptionLayoutSumsTheAmounts)
{
    // The whole month covers all three vouchers, so the printed sums include XH003 from the 16th.
    const Result<QueryResult> r = runQuery(db(), memberConsumptionQuery(), {u"2026-07-01"_s, u"2026-07-31"_s, {}});
    ASSERT_TRUE(r.ok());
    const QStringList texts = memberConsumptionLayout().render(r.value.rows, Clock::now()).pages.front().textList();
    EXPECT_TRUE(texts.contains(u"会员消息汇总表"_s));
    EXPECT_TRUE(texts.contains(u"170.00"_s)); // 100 + 50 + 20
    EXPECT_TRUE(texts.contains(u"156.00"_s)); // 90 + 50 + 16
}

TEST_P(MemberQueriesTest, TimeReductionsByOptionalDatesAndOperatorPrefix)
{
    struct Case {
        const char *what;
        TimeReductionInput input;
        QStringList minutes; // in entry order
    };
    // Reductions fall on 10 June, 1 July and twice on 14 July, and both bounds include their day,
    // so "to 1 July" keeps 10 and 5. The operator filter is a prefix: 张 matches 张三 and 张小明 but not
    // zhang. Zh finds nothing, because the match keeps case. % is matched as a literal character.
    const QList<Case> cases {
        {"no bounds", {}, {u"10"_s, u"5"_s, u"30"_s, u"7"_s}},
        {"from only", {u"2026-07-01"_s, {}, {}}, {u"5"_s, u"30"_s, u"7"_s}},
        {"to only, the day included", {{}, u"2026-07-01"_s, {}}, {u"10"_s, u"5"_s}},
        {"both, one day", {u"2026-07-14"_s, u"2026-07-14"_s, {}}, {u"30"_s, u"7"_s}},
        {"operator prefix", {{}, {}, u"张"_s}, {u"10"_s, u"30"_s}},
        {"prefix keeps its case", {{}, {}, u"Zh"_s}, {}},
        {"a wildcard is text", {{}, {}, u"%"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Rows> r = timeReductions(db(), c.input);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(column(r.value, u"jssj"_s), c.minutes);
        // An empty search is still ok() and carries the no-data text in texts, while the
        // consumption query refuses instead.
        EXPECT_EQ(r.texts, c.minutes.isEmpty() ? QStringList {u"没有查询到您需要的数据"_s} : QStringList());
    }
    // Month 13 is not a date, so the search refuses and names Edit1 as the field to focus.
    const Result<Rows> bad = timeReductions(db(), {u"2026-13-01"_s, {}, {}});
    EXPECT_EQ(bad.status, Outcome::Status::Refused);
    EXPECT_EQ(bad.focus, u"Edit1");
}

// Runs the suite once per database backend.
QUORVEL_BACKENDS(MemberQueriesTest);

} // namespace
