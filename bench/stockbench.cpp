// The stock queries as their window runs them (every row at once: the lists are not paged),
// each beside a floor that reads the same rows through the driver. The floors are hand copies
// of the statements src/reports/stockqueries.cpp and src/core/querydef.cpp build: keep them in step.
#include "stockbench.h"

#include <stdexcept>

#include <benchmark/benchmark.h>

#include "core/dbvalue.h"
#include "counterbench.h"
#include "reports/stockqueries.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

struct StockCase {
    QString name;
    QueryDef query;
    QueryInput input;
    QString floor;
    QVariantMap params;
    bool byIndex = false; // reads a small part of an archive: --plans expects no scan
};

QList<StockCase> stockCases(Tdbhouse &db, const QDate &first, int days)
{
    const QString all = u"所有类别"_s;
    const QString normal = u"正常"_s;
    const QString oneClass = u"酒水"_s;
    const QDate last = first.addDays(days - 1);
    const QDate month(first.year(), first.month() + 5 <= 12 ? first.month() + 5 : 12, 1);
    const struct {
        const char *name;
        QDate from, to;
    } ranges[] {{"Year", first, last}, {"Month", month, month.addMonths(1).addDays(-1)}};
    // An initials or number prefix as the query matches it: either case on both backends.
    const auto prefix = [&](const QString &column) {
        return db.isPostgres() ? u"lower(%1) like lower(:p) escape '\\'"_s.arg(column)
                               : u"%1 like :p escape '\\'"_s.arg(column);
    };

    QList<StockCase> out;
    const QString onHand
        = u"select cplb, xmmc, dw, dj, kcsl, coalesce(dj, 0) * coalesce(kcsl, 0) as kcje2 from cpkcb"_s;
    out << StockCase {u"StockOnHand"_s, stockOnHandQuery().query, {{}, {}, {{u"cplb"_s, all}}},
        onHand + u" order by cplb, xmmc"_s, {}};
    out << StockCase {u"StockOnHandInitials"_s, stockOnHandQuery().query,
        {{}, {}, {{u"cplb"_s, all}, {u"pyjsm"_s, u"sp01"_s}}},
        onHand + u" where "_s + prefix(u"pyjsm"_s) + u" order by cplb, xmmc"_s, {{u"p"_s, u"sp01%"_s}}};

    for (const bool receipt : {true, false}) {
        const QString doc = receipt ? u"Receipts"_s : u"Issues"_s;
        const QueryDef query = (receipt ? receiptQuery() : issueQuery()).query;
        const QString table = query.table;
        const QString select = u"select "_s + query.select + u" from "_s + table;
        const QString date = query.dateColumn;
        for (const auto &range : ranges) {
            const QString on = QString::fromLatin1(range.name);
            const QVariantMap dates {
                {u"rq0"_s, dbDateText(range.from)}, {u"rq1"_s, dbDateText(range.to.addDays(1))}, {u"zt"_s, normal}};
            const QString where = u" where %1>= :rq0 and %1< :rq1"_s.arg(date);
            const QueryInput input {range.from.toString(u"yyyy-MM-dd"_s), range.to.toString(u"yyyy-MM-dd"_s),
                {{u"cplb"_s, all}, {u"zt"_s, normal}}};
            const bool monthly = range.from == month;
            out << StockCase {
                doc + on, query, input, select + where + u" and zt= :zt order by djh, iid"_s, dates, monthly};
            QueryInput byClass = input;
            byClass.criteria.insert(u"cplb"_s, oneClass);
            QVariantMap classParams = dates;
            classParams.insert(u"cplb"_s, oneClass);
            out << StockCase {doc + on + u"Class"_s, query, byClass,
                select + where + u" and cplb= :cplb and zt= :zt order by djh, iid"_s, classParams, monthly};
        }
        // A document number typed without dates: the whole archive by the number's prefix.
        const QString number
            = (receipt ? u"RK"_s : u"CK"_s) + first.addMonths(5).toString(u"yyMM"_s) + (receipt ? u"01"_s : u"15"_s);
        out << StockCase {doc + u"Number"_s, query, {{}, {}, {{u"cplb"_s, all}, {u"djh"_s, number}, {u"zt"_s, normal}}},
            select + u" where "_s + prefix(u"djh"_s) + u" and zt= :zt order by djh, iid"_s,
            {{u"p"_s, number + u'%'}, {u"zt"_s, normal}}, true};
    }

    const QueryDef counts = countQuery().query;
    const QString countSelect = u"select "_s + counts.select + u" from cppdbbak"_s;
    out << StockCase {u"Counts"_s, counts, {{}, {}, {{u"cplb"_s, all}}}, countSelect + u" order by cplb, iid"_s, {}};
    out << StockCase {u"CountsClass"_s, counts, {{}, {}, {{u"cplb"_s, oneClass}}},
        countSelect + u" where cplb= :cplb order by cplb, iid"_s, {{u"cplb"_s, oneClass}}};
    return out;
}

void operation(CounterBench &bench, const StockCase &c)
{
    const Result<QueryResult> r = runQuery(bench.db(), c.query, c.input);
    // A short history may have no documents in the month: the query still ran.
    if (!r.ok() && !r.value.ran)
        throw std::runtime_error(c.name.toStdString() + ": " + r.text().toStdString());
    benchmark::DoNotOptimize(r.value.rows.size());
}

void floor(CounterBench &bench, const StockCase &c)
{
    benchmark::DoNotOptimize(bench.raw().select(c.floor, c.params).size());
}

} // namespace

void registerStockBenchmarks(
    const std::vector<std::unique_ptr<CounterBench>> &benches, const QDate &first, int days, const BenchGoal &goal)
{
    for (const auto &b : benches) {
        CounterBench *bench = b.get();
        const std::string backend = '/' + bench->backend().toStdString();
        for (const StockCase &c : stockCases(bench->db(), first, days)) {
            // A stock list shows every row at once: the whole of it is the wait. A year of an
            // archive is as long as reading it: within twice its floor; the rest within 100 ms.
            if (c.name.contains(u"Year"_s))
                goal(c.name, 0, 2);
            else
                goal(c.name, 100, 0);
            const std::string name = c.name.toStdString() + backend;
            addBenchmark(name + "/operation", 10, [bench, c] { operation(*bench, c); });
            addBenchmark(name + "/floor", 10, [bench, c] { floor(*bench, c); });
        }
    }
}

void runStockQueriesOnce(
    CounterBench &bench, const QDate &first, int days, const std::function<void(const QString &)> &before)
{
    for (const StockCase &c : stockCases(bench.db(), first, days)) {
        if (!c.byIndex)
            continue;
        before(c.name + u" operation"_s);
        operation(bench, c);
        before(c.name + u" floor"_s);
        floor(bench, c);
    }
}

} // namespace quorvel
