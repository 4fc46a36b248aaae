// The analyses beside their raw floors. The floors are hand copies of the statements the
// queries build: keep them in step with src/reports/analyses.cpp, memberqueries.cpp,
// saleschart.cpp and src/core/querydef.cpp.
#include "analysisbench.h"

#include "core/vocabulary.h"
#include "reports/analyses.h"
#include "reports/memberqueries.h"
#include "reports/saleschart.h"

namespace quorvel {

using namespace Qt::StringLiterals;

// Builds, for every range that QueryBench::ranges yields, one case per analysis and then two chart
// cases. Each case carries a hand-written floor whose :rq0 and :rq1 placeholders are bound from
// that range's dates map.
QList<QueryBench::Case> analysisCases(Tdbhouse &db, const QDate &first, int days)
{
    // Binds db so each call below passes only the column list, and the sums are written for this
    // backend.
    const auto sums = [&](const QStringList &columns) { return QueryBench::sums(db, columns); };
    QList<QueryBench::Case> out;
    for (const QueryBench::Range &range : QueryBench::ranges(first, days)) {
        const QString &on = range.name;
        const QVariantMap &dates = range.dates;
        const QueryInput &input = range.input;
        // The texts are copied out of the range because the chart's run callback captures them by
        // value and is called after this loop has ended.
        const QString fromText = input.from;
        const QString toText = input.to;
        // Shared tail of the line-table floors. It begins with a space so it can follow a select
        // list directly, and the date test is half-open: djrq from rq0 up to but not including
        // rq1.
        const QString lines = u" from ftxhmxb where djrq>= :rq0 and djrq< :rq1"_s;

        // Every waiter's lines: no name typed.
        QueryBench::Case waiter {u"WaiterLines"_s + on, waiterLinesQuery(), input, {}, {}, dates, true};
        // Summing the constant 1 gives a row count beside the tcje total. The fwy <> '' test keeps
        // only lines with a non-empty fwy.
        waiter.floorTotals = u"select %1%2 and fwy <> ''"_s.arg(sums({u"1"_s, u"tcje"_s}), lines);
        // The trailing iid breaks ties between lines with equal djrq and fwy, so the floor's row
        // order is fixed.
        waiter.floorRows = u"select fwy, tcje, xmmcbz, xhsj, yfhdj, zkhje, djsj, scsj, jzsj, jzr, bz, djrq, iid%1 "
                           "and fwy <> '' order by djrq, fwy, iid"_s.arg(lines);
        out << waiter;

        // The final false marks the case as not paged, so only its totals-and-first-screen pair is
        // registered. For a year range that pair is judged against twice its floor.
        QueryBench::Case totals {u"WaiterTotals"_s + on, waiterTotalsQuery(), input, {}, {}, dates, false};
        totals.floorTotals = u"select %1%2 and fwy <> ''"_s.arg(sums({u"tcje"_s}), lines);
        totals.floorRows = u"select fwy, sum(tcje) as expr1001%1 and fwy <> '' group by fwy order by fwy"_s.arg(lines);
        out << totals;

        QueryBench::Case staff {u"StaffCommission"_s + on, staffCommissionQuery(), input, {}, {}, dates, true};
        // The ygxm criterion is set only on this case's input, before its floors are built.
        staff.input.criteria.insert(u"ygxm"_s, u"所有员工"_s);
        const QString commission = u" from ygtcb where rq>= :rq0 and rq< :rq1"_s;
        staff.floorTotals = u"select %1%2"_s.arg(sums({u"sl"_s, u"ztcje"_s}), commission);
        staff.floorRows
            = u"select xmmc, xmdj, sl, dwtcje, ztcje, ygxm, rq, zdlsh, iid%1 order by ygxm, rq, zdlsh, xmmc, iid"_s.arg(
                commission);
        out << staff;

        // Ordered by the quantity sold, the window's first choice; no totals.
        const QueryDef items = itemSalesQuery();
        QueryBench::Case sales {u"ItemSales"_s + on, items, input, {}, {}, dates, false};
        // The third criterion's first choice is the ordering. Its text is both set into the input
        // and appended to the floor after items.tail, so the two orderings cannot drift apart. The
        // query definition must have at least three criteria.
        const QString byQuantity = items.criteria.at(2).choices.at(0).value;
        sales.input.criteria.insert(u"RadioGroup1"_s, byQuantity);
        // This floor reuses the query's own select and tail instead of a hand copy, with the
        // shared date filter in between.
        sales.floorRows = u"select %1%2 %3 %4"_s.arg(items.select, lines, items.tail, byQuantity);
        out << sales;

        QueryBench::Case returns {u"Returns"_s + on, returnsGiftsQuery(), input, {}, {}, dates, true};
        returns.input.criteria.insert(u"ComboBox1"_s, linemarker::returned());
        // The marker condition on xmmcbz is appended to the date filter, so the totals and the
        // rows read exactly the same marked lines.
        const QString marked = lines + u" and "_s + linemarker::markedSql(u"xmmcbz"_s, linemarker::returned());
        returns.floorTotals = u"select %1%2"_s.arg(sums({u"sl"_s, u"yfhdj*sl"_s}), marked);
        // The query's own select list is kept and iid is added, so rows tied on fjh and djsj still
        // come in a fixed order.
        returns.floorRows = u"select %1, iid%2 order by fjh, djsj, iid"_s.arg(returns.query.select, marked);
        out << returns;

        QueryBench::Case members {u"MemberConsumption"_s + on, memberConsumptionQuery(), input, {}, {}, dates, true};
        const QString vouchers = u" from xhpzhhz where drq>= :rq0 and drq< :rq1"_s;
        members.floorTotals = u"select %1%2"_s.arg(sums({u"xhje"_s, u"yhhje"_s}), vouchers);
        members.floorRows = u"select xhpzh, khkh, khmc, xhje, kzk, yhhje, xye, yye, kbz, drq, czy, iid%1 "
                            "order by xhpzh"_s.arg(vouchers);
        out << members;

        // The chart by day (a bar a day) and by month.
        const QString sum = db.moneySumSql(u"xsje"_s);
        for (const ChartPeriod period : {ChartPeriod::Day, ChartPeriod::Month}) {
            const bool byDay = period == ChartPeriod::Day;
            // A chart case has no QueryDef: its operation is the run callback, which returns the
            // number of periods the chart produced.
            QueryBench::Case chart {(byDay ? u"ChartByDay"_s : u"ChartByMonth"_s) + on, {}, input, {}, {}, dates};
            // db is captured by reference, so the database must outlive the returned cases.
            chart.run
                = [&db, period, fromText, toText] { return salesByPeriod(db, period, fromText, toText).value.size(); };
            if (byDay) {
                chart.floorRows = u"select djrq, %1 as expr1001 from ftxhhzb where djrq>= :rq0 and djrq< :rq1 "
                                  "group by djrq order by djrq"_s.arg(sum);
            } else {
                // The month floor replaces the day parameters with yyyyMM text. It compares nyf
                // against them with both bounds inclusive.
                chart.floorParams
                    = {{u"rq0"_s, range.from.toString(u"yyyyMM"_s)}, {u"rq1"_s, range.to.toString(u"yyyyMM"_s)}};
                chart.floorRows = u"select nyf, %1 as expr1001 from ftxhhzb where nyf>= :rq0 and nyf<= :rq1 "
                                  "group by nyf order by nyf"_s.arg(sum);
            }
            out << chart;
        }
    }
    return out;
}

} // namespace quorvel
