// The manager's bill queries beside their raw floors. A floor sends the query's statements
// straight through the driver: the totals, then the grid's columns of the rows (the first
// page, or every row in one statement). Hand copies of the statements the queries build:
// keep them in step with src/reports/billqueries.cpp and src/core/querydef.cpp.
#include "querybench.h"

#include <benchmark/benchmark.h>

#include "core/dbvalue.h"
#include "counterbench.h"
#include "reports/billqueries.h"

namespace quorvel {

using namespace Qt::StringLiterals;

// Builds the timed cases for the manager's bill queries over a month and a year of history, and
// times each against hand-written raw statements sent through the bench's raw driver. The
// constructor fills the case list once: each range gets two bill lists, daily takings, income by
// class and payment methods. The benchmark methods loop over the state and time either the first
// page opened by openQuery or every row read. Cases with run set bypass openQuery throughout.
// runOnce goes through every case once, calling before with a label ahead of each operation and
// each floor.
QString QueryBench::sums(Tdbhouse &db, const QStringList &columns)
{
    QStringList out;
    // Column i becomes alias t<i>: for xsje and btje, "<sum of xsje> as t0" and "<sum of btje> as
    // t1", joined with a comma.
    for (int i = 0; i < columns.size(); ++i)
        out << u"%1 as t%2"_s.arg(db.moneySumSql(columns.at(i))).arg(i);
    return out.join(u','); // as the query joins them
}

QList<QueryBench::Range> QueryBench::ranges(const QDate &first, int days)
{
    // Month is the sixth calendar month from first's month: a first day of 2024-01-15 gives
    // 2024-06-01 to 2024-06-30.
    const QDate monthStart(first.year(), first.month(), 1);
    // Year runs days days from first itself: 365 days from 2024-01-01 end on 2024-12-30.
    QList<Range> out {{u"Month"_s, monthStart.addMonths(5), monthStart.addMonths(6).addDays(-1), {}, {}},
        {u"Year"_s, first, first.addDays(days - 1), {}, {}}};
    for (Range &r : out) {
        // The upper bound is the day after r.to, so the floors' strict "djrq< :rq1" still takes in
        // the last day.
        r.dates = {{u"rq0"_s, dbDateText(r.from)}, {u"rq1"_s, dbDateText(r.to.addDays(1))}};
        r.input = {r.from.toString(u"yyyy-MM-dd"_s), r.to.toString(u"yyyy-MM-dd"_s), {}};
    }
    return out;
}

QueryBench::QueryBench(CounterBench &bench, const QDate &first, int days)
    : m_bench(bench)
{
    Tdbhouse &db = bench.db();
    const QString billColumns = u"fjh, djsj, scsj, jzsj, xsje, zkhje, btje, cbje, qtje, jzfs, reallsh, khkh, rs, fpje, "
                                "iid"_s;
    for (const Range &range : ranges(first, days)) {
        const QString &on = range.name;
        const QVariantMap &dates = range.dates;
        const QueryInput &input = range.input;
        const QString where = u" where djrq>= :rq0 and djrq< :rq1"_s;
        // Only the byOperator case adds jzr to both the floor's where clause and its parameters,
        // as op3.
        for (const bool byOperator : {false, true}) {
            Case c {
                u"BillList"_s + on + (byOperator ? u"Op"_s : QString()), billListQuery(), input, {}, {}, dates, true};
            c.input.criteria.insert(u"jzr"_s, byOperator ? u"op3"_s : u"所有员工"_s);
            const QString w = where + (byOperator ? u" and jzr= :jzr"_s : QString());
            if (byOperator)
                c.floorParams.insert(u"jzr"_s, u"op3"_s);
            c.floorTotals = u"select %1 from ftxhhzb%2"_s.arg(
                sums(db, {u"xsje"_s, u"zkhje"_s, u"btje"_s, u"cbje"_s, u"qtje"_s}), w);
            c.floorRows = u"select %1 from ftxhhzb%2 order by iid"_s.arg(billColumns, w);
            m_cases << c;
        }
        Case daily {u"DailyTakings"_s + on, dailyTakingsQuery(), input, {}, {}, dates, true};
        daily.floorTotals = u"select %1 from ftxhhzb%2"_s.arg(
            sums(db, {u"xsje"_s, u"btje"_s, u"cbje"_s, u"qtje"_s, u"rs"_s, u"fpje"_s}), where);
        // Ordered by djrq, then iid, so a paged floor reads the same first rows on each run.
        daily.floorRows
            = u"select djrq, xsje, btje, cbje, qtje, rs, fpje, zjje, sgsryhje, iid from ftxhhzb%1 order by djrq, iid"_s
                  .arg(where);
        m_cases << daily;
        // Reads ftxhmxb, not ftxhhzb, with one grouped sum per xl.
        Case byClass {u"IncomeByClass"_s + on, incomeByClassQuery(), input, {}, {}, dates, false};
        byClass.floorTotals = u"select %1 from ftxhmxb%2"_s.arg(sums(db, {u"zkhje"_s}), where);
        byClass.floorRows = u"select xl, sum(zkhje) as expr1001 from ftxhmxb%1 group by xl order by xl"_s.arg(where);
        m_cases << byClass;
        Case methods {u"PaymentMethods"_s + on, paymentMethodsQuery(), input, {}, {}, dates, false};
        methods.floorTotals = u"select %1 from ftxhhzb%2"_s.arg(sums(db, {u"xsje"_s, u"zkhje"_s}), where);
        methods.floorRows = u"select jzfs, sum(xsje) as expr1001, sum(zkhje) as expr1002 from ftxhhzb%1 "
                            "group by jzfs order by jzfs"_s.arg(where);
        m_cases << methods;
    }
}

void QueryBench::readAll(const Case &c)
{
    if (c.run) {
        benchmark::DoNotOptimize(c.run());
        return;
    }
    Result<QueryOpening> r = openQuery(m_bench.db(), c.query, c.input, PageRows);
    // A result that is not ok but ran found no rows; that is still a timed run, not a refusal.
    if (!r.ok() && !r.value.ran) // nothing found still ran the statements
        throw std::runtime_error("query refused: " + r.text().toStdString());
    // more is null when the first page held every row; otherwise rest reads all remaining rows.
    if (r.value.more)
        benchmark::DoNotOptimize(r.value.more->rest().size());
}

void QueryBench::floorFirst(const Case &c)
{
    RawFloor &raw = m_bench.raw();
    if (!c.floorTotals.isEmpty()) // a query without totals sends no statement for them
        benchmark::DoNotOptimize(raw.select(c.floorTotals, c.floorParams).size());
    // A paged case gets " limit 200" when PageRows is 200; unpaged grouped cases read all their
    // rows.
    benchmark::DoNotOptimize(
        raw.select(c.paged ? c.floorRows + u" limit %1"_s.arg(PageRows) : c.floorRows, c.floorParams).size());
}

void QueryBench::floorAll(const Case &c)
{
    RawFloor &raw = m_bench.raw();
    if (!c.floorTotals.isEmpty())
        benchmark::DoNotOptimize(raw.select(c.floorTotals, c.floorParams).size());
    benchmark::DoNotOptimize(raw.select(c.floorRows, c.floorParams).size());
}

void QueryBench::firstOperation(benchmark::State &state, const Case &c)
{
    if (c.run) {
        // A run case has no first page to open, so its first-page timing is the full read.
        allOperation(state, c); // read whole
        return;
    }
    for (auto _ : state) {
        const Result<QueryOpening> r = openQuery(m_bench.db(), c.query, c.input, PageRows);
        if (!r.ok())
            state.SkipWithError("query refused");
        benchmark::DoNotOptimize(r.value.first.size());
    }
}

void QueryBench::firstFloor(benchmark::State &state, const Case &c)
{
    for (auto _ : state)
        floorFirst(c);
}

void QueryBench::allOperation(benchmark::State &state, const Case &c)
{
    for (auto _ : state)
        readAll(c);
}

void QueryBench::allFloor(benchmark::State &state, const Case &c)
{
    for (auto _ : state)
        floorAll(c);
}

void QueryBench::runOnce(const std::function<void(const QString &)> &before)
{
    for (const Case &c : m_cases) {
        before(c.name + u" operation"_s);
        if (c.run) {
            c.run();
        } else {
            // The first page, the next one as the grid scrolls, then the rest at once.
            Result<QueryOpening> r = openQuery(m_bench.db(), c.query, c.input, PageRows);
            // Without a further page, the first page was the whole result.
            if (r.value.more) {
                r.value.more->next(PageRows);
                r.value.more->rest();
            }
        }
        // Both floors run for each case, first page then all rows, after the one operation pass.
        before(c.name + u" floor"_s);
        floorFirst(c);
        floorAll(c);
    }
}

} // namespace quorvel
