#include "cardbench.h"

#include <stdexcept>

#include <benchmark/benchmark.h>

#include "cards/cardqueries.h"
#include "counterbench.h"
#include "historygenerator.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

// A card query as the window runs it, and its floor: the same rows and sums read by
// the fewest statements straight through the driver. The floors are hand copies of
// cardqueries.cpp's statements and follow any change there.
struct CardCase {
    const char *name;
    CardQueryKind kind;
    CardQueryCriteria criteria;
    QStringList floor;
    QVariantMap params;
    int iterations;
    bool prefixSearch = false;
};

QList<CardCase> cardCases()
{
    const HistoryGenerator::Config config;
    const QString first = config.firstDay.toString(u"yyyy-MM-dd"_s);
    const QString last = HistoryGenerator::today(config).addDays(-1).toString(u"yyyy-MM-dd"_s);
    const QString dayAfter = HistoryGenerator::today(config).toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
    const QString cards = u"select * from fkb where khkh like :kh escape '\\'"_s;
    const QString vouchers = u" from czpzb where khkh like :kh escape '\\'"_s;
    const QString voucherYear = vouchers + u" and dczrq >= :d0 and dczrq < :d1"_s;
    const QString voucherSums = u"select sum(case when fkbz = '是' then xsje end), "
                                "sum(case when fkbz = '否' then xsje end)"_s;
    const QVariantMap all {{u"kh"_s, u"%"_s}};
    const QVariantMap prefix {{u"kh"_s, u"80012%"_s}};
    return {
        {"CardsAll", CardQueryKind::Issued, {}, {cards}, all, 3},
        {"CardBalancesAll", CardQueryKind::Balances, {},
            {cards + u" order by khkh"_s, u"select sum(cvalue), sum(ye) from fkb where khkh like :kh escape '\\'"_s},
            all, 3},
        {"CardBirthdaysYear", CardQueryKind::Birthdays, {.from = u"01-01"_s, .to = u"12-31"_s},
            {u"select * from fkb where csrq >= :b0 and csrq <= :b1 order by csrq"_s},
            {{u"b0"_s, u"01-01"_s}, {u"b1"_s, u"12-31"_s}}, 3},
        {"TopUpsYear", CardQueryKind::TopUps, {.from = first, .to = last},
            {u"select *"_s + voucherYear, voucherSums + voucherYear},
            {{u"kh"_s, u"%"_s}, {u"d0"_s, first + u" 00:00:00"_s}, {u"d1"_s, dayAfter}}, 3},
        {"CardPrefix", CardQueryKind::Issued, {.card = u"80012"_s}, {cards}, prefix, 200, true},
        {"TopUpsCardPrefix", CardQueryKind::TopUps, {.card = u"80012"_s},
            {u"select *"_s + vouchers, voucherSums + vouchers}, prefix, 100, true},
    };
}

void operation(CounterBench &bench, const CardCase &c)
{
    const auto found = runCardQuery(bench.db(), c.kind, c.criteria);
    if (!found.ok())
        throw std::runtime_error(std::string(c.name) + ": " + found.text().toStdString());
    benchmark::DoNotOptimize(found.value.rows.size());
}

void floor(CounterBench &bench, const CardCase &c)
{
    for (const QString &sql : c.floor) {
        const RawRows rows = bench.raw().select(sql, c.params);
        benchmark::DoNotOptimize(rows.size());
    }
}

} // namespace

void registerCardBenchmarks(const std::vector<std::unique_ptr<CounterBench>> &benches)
{
    for (const CardCase &c : cardCases()) {
        for (const auto &b : benches) {
            CounterBench *bench = b.get();
            for (const bool isFloor : {false, true}) {
                const std::string name
                    = std::string(c.name) + '/' + bench->backend().toStdString() + (isFloor ? "/floor" : "/operation");
                benchmark::RegisterBenchmark(name.c_str(),
                    [bench, c, isFloor](benchmark::State &state) {
                        for (auto _ : state) {
                            try {
                                isFloor ? floor(*bench, c) : operation(*bench, c);
                            } catch (const std::exception &e) {
                                state.SkipWithError(e.what());
                                break;
                            }
                        }
                    })
                    ->Iterations(c.iterations)
                    ->UseRealTime()
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

void runCardPrefixSearchesOnce(CounterBench &bench, const std::function<void(const QString &)> &before)
{
    for (const CardCase &c : cardCases()) {
        if (!c.prefixSearch)
            continue;
        before(QString::fromLatin1(c.name) + u" operation"_s);
        operation(bench, c);
        before(QString::fromLatin1(c.name) + u" floor"_s);
        floor(bench, c);
    }
}

} // namespace quorvel
