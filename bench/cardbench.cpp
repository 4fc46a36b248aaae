/*
 * Registers the card queries as benchmarks. Each CardCase pairs a runCardQuery call with floor
 * statements read through bench.raw(). Cases with a firstFloor are paged and also get an
 * openCardQuery first-screen pair and a late-page benchmark. Before a floor runs it is rewritten
 * for the backend: on PostgreSQL the card-number like is lowercased on both sides, and every
 * simple sum(...) becomes the database's money sum. runCardPrefixSearchesOnce runs only the prefix
 * cases, once each, naming each step through its callback before the statements run.
 */
#include "cardbench.h"

#include <stdexcept>

#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include "cards/cardqueries.h"
#include "counterbench.h"
#include "historygenerator.h"
#include "listbench.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

// A card query read whole (what a preview or an export reads) and as the window opens it (the
// totals and the first screen), each beside its floor: the same rows and sums read by the fewest
// statements straight through the driver. The floors are hand copies of cardqueries.cpp's
// statements and follow any change there.
struct CardCase {
    const char *name;
    CardQueryKind kind;
    CardQueryCriteria criteria;
    // Floor statements, run in order with params.
    QStringList floor;
    // Bound to every floor statement, the first-screen ones included.
    QVariantMap params;
    int iterations;
    // Marks the cases that runCardPrefixSearchesOnce runs for plan inspection.
    bool prefixSearch = false;
    QStringList firstFloor; // the totals, then the grid's columns of the first screen
};

// Also the page size passed to openCardQuery.
constexpr int ScreenRows = 200; // as the window reads them

QList<CardCase> cardCases()
{
    // The dates come from a default-constructed Config, not from the run's configuration.
    const HistoryGenerator::Config config;
    const QString first = config.firstDay.toString(u"yyyy-MM-dd"_s);
    // last is the day before today. dayAfter is today at midnight, used as an exclusive bound so
    // top-ups on last's whole day are included.
    const QString last = HistoryGenerator::today(config).addDays(-1).toString(u"yyyy-MM-dd"_s);
    const QString dayAfter = HistoryGenerator::today(config).toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
    // The C++ "\\" becomes one backslash, so the SQL reads escape '\'.
    const QString cards = u"select * from fkb where khkh like :kh escape '\\'"_s;
    const QString vouchers = u" from czpzb where khkh like :kh escape '\\'"_s;
    const QString voucherYear = vouchers + u" and dczrq >= :d0 and dczrq < :d1"_s;
    const QString voucherSums = u"select count(*), sum(case when fkbz = '是' then xsje end), "
                                "sum(case when fkbz = '否' then xsje end)"_s;
    const QString cardColumns = u"select khkh, khmc, cvalue, ye, csrq, klx, jsr, bkrq, tell, kzk, kbz, fd, bzsm"_s;
    const QString voucherColumns = u"select czpzh, khkh, khmc, xsje, czje, yye, xye, czrq, jsr, fd"_s;
    const QString screen = u" limit %1"_s.arg(ScreenRows);
    const QString birthdays = u" from fkb where csrq >= :b0 and csrq <= :b1"_s;
    // "%" matches every card number; prefix matches those that begin with 80012.
    const QVariantMap all {{u"kh"_s, u"%"_s}};
    const QVariantMap prefix {{u"kh"_s, u"80012%"_s}};
    // CardPrefix and TopUpsCardPrefix have no firstFloor, so they are not paged.
    return {
        {"CardsAll", CardQueryKind::Issued, {}, {cards + u" order by khkh"_s}, all, 3, false,
            {u"select count(*) from fkb where khkh like :kh escape '\\'"_s,
                cardColumns + u" from fkb where khkh like :kh escape '\\' order by khkh"_s + screen}},
        {"CardBalancesAll", CardQueryKind::Balances, {},
            {cards + u" order by khkh"_s,
                u"select count(*), sum(cvalue), sum(ye) from fkb where khkh like :kh escape '\\'"_s},
            all, 3, false,
            {u"select count(*), sum(cvalue), sum(ye) from fkb where khkh like :kh escape '\\'"_s,
                u"select khkh, khmc, sfzh, cvalue, ye, bkrq from fkb where khkh like :kh escape '\\' order by khkh"_s
                    + screen}},
        {"CardBalancesByTotal", CardQueryKind::Balances, {.order = 1},
            {cards + u" order by coalesce(cvalue, 0) desc, khkh"_s,
                u"select count(*), sum(cvalue), sum(ye) from fkb where khkh like :kh escape '\\'"_s},
            all, 3, false,
            {u"select count(*), sum(cvalue), sum(ye) from fkb where khkh like :kh escape '\\'"_s,
                u"select khkh, khmc, sfzh, cvalue, ye, bkrq from fkb where khkh like :kh escape '\\' "
                "order by coalesce(cvalue, 0) desc, khkh"_s
                    + screen}},
        {"CardBirthdaysYear", CardQueryKind::Birthdays, {.from = u"01-01"_s, .to = u"12-31"_s},
            {u"select *"_s + birthdays + u" order by csrq, khkh"_s, u"select count(*)"_s + birthdays},
            {{u"b0"_s, u"01-01"_s}, {u"b1"_s, u"12-31"_s}}, 3, false,
            {u"select count(*)"_s + birthdays,
                u"select khkh, khmc, tell, csrq"_s + birthdays + u" order by csrq, khkh"_s + screen}},
        {"TopUpsYear", CardQueryKind::TopUps, {.from = first, .to = last},
            {u"select *"_s + voucherYear + u" order by czpzh"_s, voucherSums + voucherYear},
            {{u"kh"_s, u"%"_s}, {u"d0"_s, first + u" 00:00:00"_s}, {u"d1"_s, dayAfter}}, 3, false,
            {voucherSums + voucherYear, voucherColumns + voucherYear + u" order by czpzh"_s + screen}},
        {"CardPrefix", CardQueryKind::Issued, {.card = u"80012"_s}, {cards + u" order by khkh"_s}, prefix, 200, true},
        {"TopUpsCardPrefix", CardQueryKind::TopUps, {.card = u"80012"_s},
            {u"select *"_s + vouchers + u" order by czpzh"_s, voucherSums + vouchers}, prefix, 100, true},
    };
}

// A failed query throws, and addBenchmark turns that into a skipped run.
void operation(CounterBench &bench, const CardCase &c)
{
    const auto found = runCardQuery(bench.db(), c.kind, c.criteria);
    if (!found.ok())
        throw std::runtime_error(std::string(c.name) + ": " + found.text().toStdString());
    benchmark::DoNotOptimize(found.value.rows.size());
}

void floor(CounterBench &bench, const CardCase &c, const QStringList &statements)
{
    // sql is taken by value, so rewriting it leaves the case's statements as written.
    for (QString sql : statements) {
        // The card-number prefix as the dialect writes it for either letter case (Tdbhouse::likeNoCase).
        if (bench.db().isPostgres())
            sql.replace(u"khkh like :kh"_s, u"lower(khkh) like lower(:kh)"_s);
        // Money is summed exactly, as the program must (the dialect's sum of ten-thousandths on SQLite).
        static const QRegularExpression sum(u"\\bsum\\(([^()]*)\\)"_s);
        // Only sum(...) without nested parentheses matches. For example, sum(ye) becomes
        // moneySumSql("ye"). Each new search starts one character past the last match, so the sum
        // just rewritten is not matched again.
        for (QRegularExpressionMatch m = sum.match(sql); m.hasMatch(); m = sum.match(sql, m.capturedStart() + 1))
            sql.replace(m.capturedStart(), m.capturedLength(), bench.db().moneySumSql(m.captured(1)));
        // Read through the raw floor with the case's parameters; the row count is kept from being
        // optimised away.
        const RawRows rows = bench.raw().select(sql, c.params);
        benchmark::DoNotOptimize(rows.size());
    }
}

void openFirst(CounterBench &bench, const CardCase &c)
{
    // Opens the query as the window does, reading ScreenRows rows.
    const auto opened = openCardQuery(bench.db(), c.kind, c.criteria, ScreenRows);
    if (!opened.ok())
        throw std::runtime_error(std::string(c.name) + ": " + opened.text().toStdString());
    benchmark::DoNotOptimize(opened.value.first.size());
}

} // namespace

// An exception in body marks the run as errored and stops its iterations; RatioReporter then shows
// it as placeholder.
void addBenchmark(const std::string &name, int iterations, std::function<void()> body)
{
    benchmark::RegisterBenchmark(name.c_str(),
        [body = std::move(body)](benchmark::State &state) {
            for (auto _ : state) {
                try {
                    body();
                } catch (const std::exception &e) {
                    state.SkipWithError(e.what());
                    break;
                }
            }
        })
        ->Iterations(iterations)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

void registerCardBenchmarks(const std::vector<std::unique_ptr<CounterBench>> &benches, const BenchGoal &goal)
{
    for (const CardCase &c : cardCases()) {
        // Whether a case is paged depends only on whether it has first-screen floors.
        const bool paged = !c.firstFloor.isEmpty();
        if (paged) {
            // Reading every row has no goal of its own; the window's totals and first screen do.
            goal(QString::fromLatin1(c.name), 0, 0);
            // The totals and the first screen within 1.3x the count and the first page read alone.
            goal(QString::fromLatin1(c.name) + u"First"_s, 0, 1.3);
        }
        for (const auto &b : benches) {
            CounterBench *bench = b.get();
            const std::string backend = '/' + bench->backend().toStdString();
            // The lambdas capture the case by value because cardCases() returns a temporary list.
            addBenchmark(c.name + backend + "/operation", c.iterations, [bench, c] { operation(*bench, c); });
            addBenchmark(c.name + backend + "/floor", c.iterations, [bench, c] { floor(*bench, c, c.floor); });
            if (!paged)
                continue;
            addBenchmark(
                c.name + std::string("First") + backend + "/operation", 10, [bench, c] { openFirst(*bench, c); });
            addBenchmark(
                c.name + std::string("First") + backend + "/floor", 10, [bench, c] { floor(*bench, c, c.firstFloor); });
            // The late page reads the more part of an opening of ScreenRows rows.
            registerLatePage(
                c.name, backend,
                [bench, c] { return openCardQuery(bench->db(), c.kind, c.criteria, ScreenRows).value.more; }, goal);
        }
    }
}

void runCardPrefixSearchesOnce(CounterBench &bench, const std::function<void(const QString &)> &before)
{
    for (const CardCase &c : cardCases()) {
        if (!c.prefixSearch)
            continue;
        // The step is named before each group of statements so their plans are attributed to it.
        before(QString::fromLatin1(c.name) + u" operation"_s);
        operation(bench, c);
        before(QString::fromLatin1(c.name) + u" floor"_s);
        floor(bench, c, c.floor);
    }
}

} // namespace quorvel
