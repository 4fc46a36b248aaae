// A page late in a long list beside its first page, and the memory of a list scrolled to its end.
#include "listbench.h"

#include <fstream>
#include <optional>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include "core/keysetpages.h"
#include "widgets/rowsetmodel.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

constexpr int PageRows = 200; // as the window reads them

struct LatePage {
    std::shared_ptr<RowPages> pages;
    KeysetPages *keyset = nullptr;
    QVariantList key; // of the row before the late page
};

// Opens the list and finds the key 97 % of the way down by reading it once, keeping a key in 100.
LatePage findLatePage(const OpenList &open)
{
    LatePage late;
    late.pages = open();
    late.keyset = dynamic_cast<KeysetPages *>(late.pages.get());
    if (!late.keyset)
        throw std::runtime_error("not a keyset list");
    QList<QVariantList> keys;
    qsizetype count = 0;
    while (!late.keyset->atEnd()) {
        for (const Row &r : late.keyset->next(20000)) {
            if (count++ % 100 == 0)
                keys << late.keyset->keyOf(r);
        }
    }
    if (keys.size() < 2)
        throw std::runtime_error("too short a list");
    late.key = keys.at(qsizetype(double(keys.size()) * 0.97));
    return late;
}

// Kilobytes of the process's resident memory: now, or at its peak.
qint64 residentKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == field) {
            qint64 kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

} // namespace

void registerLatePage(const std::string &name, const std::string &backend, OpenList open, const BenchGoal &goal)
{
    goal(QString::fromStdString(name) + u"LatePage"_s, 0, 2);
    auto late = std::make_shared<std::optional<LatePage>>();
    const auto page = [late, open](benchmark::State &state, bool atEnd) {
        try {
            if (!*late)
                *late = findLatePage(open); // once, before the first timing
            LatePage &l = **late;
            for (auto _ : state) {
                l.keyset->resumeAfter(atEnd ? l.key : QVariantList());
                benchmark::DoNotOptimize(l.keyset->next(PageRows).size());
            }
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
        }
    };
    for (const bool atEnd : {true, false}) {
        benchmark::RegisterBenchmark((name + "LatePage" + backend + (atEnd ? "/operation" : "/floor")).c_str(),
            [page, atEnd](benchmark::State &state) { page(state, atEnd); })
            ->Iterations(50)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

void registerScrolledList(const std::string &name, const std::string &backend, GridDef grid,
    std::function<std::pair<Rows, std::shared_ptr<RowPages>>()> open)
{
    benchmark::RegisterBenchmark((name + "Scrolled" + backend).c_str(),
        [grid, open](benchmark::State &state) {
            for (auto _ : state) {
                // The peak is counted from here: freed memory goes back first (an earlier list of the
                // run), and "5" resets the peak to what is resident now.
                malloc_trim(0);
                std::ofstream("/proc/self/clear_refs") << "5";
                const qint64 before = residentKb("VmRSS:");
                auto [first, more] = open();
                RowSetModel model(grid);
                model.setRecords(first, std::move(more), PageRows);
                first.clear();
                while (model.canFetchMore({}))
                    model.fetchMore({});
                const qint64 peak = residentKb("VmHWM:");
                const qint64 held = residentKb("VmRSS:");
                state.counters["rows"] = model.rowCount();
                state.counters["peak_bytes_per_row"] = double(peak - before) * 1024.0 / model.rowCount();
                state.counters["held_bytes_per_row"] = double(held - before) * 1024.0 / model.rowCount();
            }
        })
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace quorvel
