// The benchmark program: prepares the databases with a year of history, then runs the
// counter's operations and their raw floors and prints the ratio of each operation to its
// floor (see README.md). With --plans it prints instead every statement whose plan scans a
// history table.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSet>

#include <unistd.h>

#include "analysisbench.h"
#include "cardbench.h"
#include "counterbench.h"
#include "listbench.h"
#include "querybench.h"
#include "stockbench.h"

namespace {

using namespace quorvel;
using namespace Qt::StringLiterals;

// Console output as usual, then one table: operation / floor per backend.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured output only when stdout is a terminal.
    RatioReporter()
        : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular)
    {
    }

    // Only runs named operation/backend/kind, where kind is operation or floor, enter the table.
    // For example, ConcurrentCheckout/PostgreSQL/pcs/4 has kind pcs and is skipped.
    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &r : reports) {
            const QStringList parts = QString::fromStdString(r.benchmark_name()).split(u'/');
            if (parts.size() < 3 || (parts[2] != u"operation" && parts[2] != u"floor"))
                continue;
            // operator[] creates the entry on first sight, with both times at -1.
            Result &res = m_results[{parts[0], parts[1]}];
            // The adjusted time is in the run's unit; the multiplier turns seconds into that unit.
            const double ms = r.error_occurred
                ? -1
                : r.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            (parts[2] == u"floor" ? res.floor : res.operation) = ms;
            // Operations are listed in the order they first reported.
            if (m_order.indexOf(parts[0]) < 0)
                m_order << parts[0];
        }
    }

    // What an operation must meet instead of one frame: a time (ms > 0), a ratio to its floor
    // (ratio > 0), or nothing (both 0).
    void setGoal(const QString &op, double ms, double ratio) { m_goals[op] = {ms, ratio}; }

    // The ratio table is printed after the console reporter's own output.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %-11s %12s %12s %7s  %s\n", "operation", "backend", "operation ms", "floor ms", "ratio",
            "goal met");
        for (const QString &op : m_order) {
            // Only these two backend names are looked up, SQLite first.
            for (const char *backend : {"SQLite", "PostgreSQL"}) {
                const auto it = m_results.find({op, QLatin1String(backend)});
                if (it == m_results.end())
                    continue;
                const Result &r = it->second;
                // A missing or failed operation shows as placeholder, and its ratio as "-".
                const QString opText = r.operation < 0 ? u"placeholder"_s : QString::number(r.operation, 'f', 3);
                const QString floorText = r.floor < 0 ? u"-"_s : QString::number(r.floor, 'f', 3);
                const QString ratio
                    = r.operation < 0 || r.floor <= 0 ? u"-"_s : QString::number(r.operation / r.floor, 'f', 2);
                // Without an operation time, a time goal is judged on the floor and marked
                // "(floor)".
                const double shown = r.operation >= 0 ? r.operation : r.floor;
                // An operation with no goal set is held to 16 ms.
                const Goal goal = m_goals.count(op) ? m_goals.at(op) : Goal {16.0, 0};
                const auto met = [](bool yes) { return yes ? u"yes"_s : u"NO"_s; };
                QString frame = u"-"_s;
                // A time goal takes precedence over a ratio goal. Example of a ratio goal of 1.3
                // with a 10 ms floor: 12.5 ms meets it, since 12.5 <= 13.
                if (goal.ms > 0 && shown >= 0)
                    frame = u"under %1 ms: "_s.arg(goal.ms) + met(shown < goal.ms)
                        + (r.operation < 0 ? u" (floor)"_s : QString());
                else if (goal.ratio > 0 && r.operation >= 0 && r.floor > 0)
                    frame = u"%1x floor: "_s.arg(goal.ratio) + met(r.operation <= goal.ratio * r.floor);
                std::printf("%-24s %-11s %12s %12s %7s  %s\n", qPrintable(op), backend, qPrintable(opText),
                    qPrintable(floorText), qPrintable(ratio), qPrintable(frame));
            }
        }
        std::fflush(stdout);
    }

private:
    // A time limit in ms or a ratio to the floor; 0 means unused.
    struct Goal {
        double ms = 0;
        double ratio = 0;
    };
    std::map<QString, Goal> m_goals;
    struct Result {
        double operation = -1; // ms per operation; -1: not run or placeholder
        double floor = -1;
    };
    // Keyed by operation and backend name.
    std::map<std::pair<QString, QString>, Result> m_results;
    // The first-seen order of operations, used to order the table's rows.
    QStringList m_order;
};

// Tables that grow with the history: a scan of one of them is what the counter must never wait for.
const QSet<QString> kHistoryTables {u"ftxhmxb"_s, u"ftxhhzb"_s, u"ygtcb"_s, u"zdlshb"_s, u"docnum"_s, u"ftydb"_s,
    u"cprkbbak"_s, u"cpckbbak"_s, u"xfjfhzb"_s, u"xhpzhhz"_s, u"yhczrz"_s, u"ftqdbj"_s, u"xgsjb"_s, u"fkb"_s,
    u"czpzb"_s, u"cppdbbak"_s};

// Recognises two plan forms: PostgreSQL's "Seq Scan on <table> ..." and SQLite's "SCAN <table>
// ...". For example, "->  Seq Scan on ftxhmxb  (cost=...)" yields ftxhmxb. The name is lowercased
// before the lookup, and a SQLite line starting with SCAN counts whatever follows the table name.
bool scansHistory(const QString &planLine)
{
    const QString l = planLine.trimmed();
    QString table;
    if (l.contains(u"Seq Scan on "_s))
        table = l.section(u"Seq Scan on "_s, 1).section(u' ', 0, 0);
    else if (l.startsWith(u"SCAN "_s))
        table = l.section(u' ', 1, 1);
    return kHistoryTables.contains(table.toLower());
}

// PostgreSQL plans, of the operations and the floors alike, come from auto_explain as notices,
// which libpq writes to stderr: stderr goes to a file while the statements run.
class StderrCapture {
public:
    // Flushing first sends text already buffered to the real stderr. File descriptor 2 is then
    // saved and pointed at a temporary file.
    StderrCapture()
    {
        std::fflush(stderr);
        m_saved = dup(2);
        m_file = std::tmpfile();
        dup2(fileno(m_file), 2);
    }
    // Restores the saved descriptor and discards the captured file.
    ~StderrCapture()
    {
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        std::fclose(m_file);
    }
    // Everything written since the last call.
    QString take()
    {
        // Reading starts at the offset where the last call stopped. The new end is saved so that
        // each notice is returned only once.
        std::fflush(stderr);
        QByteArray text;
        std::fseek(m_file, m_offset, SEEK_SET);
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            text.append(buffer, qsizetype(n));
        m_offset = std::ftell(m_file);
        return QString::fromUtf8(text);
    }

private:
    int m_saved = -1;
    std::FILE *m_file = nullptr;
    long m_offset = 0;
};

// Runs every operation and floor once, records their plans, prints the statements whose plans scan
// a history table, and returns how many statements did.
int inspectPlans(CounterBench &bench, QueryBench &queries, const HistoryGenerator::Config &config)
{
    std::printf("== %s\n", qPrintable(bench.describe()));
    std::fflush(stdout);
    const bool pg = bench.db().isPostgres();
    std::unique_ptr<StderrCapture> capture;
    if (pg) {
        // auto_explain logs every statement (minimum duration 0) as a notice, and
        // client_min_messages lets those notices reach the client, where the capture collects
        // them.
        bench.db().exec(u"load 'auto_explain'"_s);
        bench.db().exec(u"set auto_explain.log_min_duration = 0"_s);
        bench.db().exec(u"set auto_explain.log_level = notice"_s);
        bench.db().exec(u"set client_min_messages = notice"_s);
        capture = std::make_unique<StderrCapture>();
    }
    int scans = 0;
    int statements = 0;
    QString current;
    QStringList report;
    // statements counts every plan read; scans counts statements, not plan lines.
    const auto check = [&](const QString &sql, const QStringList &lines) {
        ++statements;
        if (qEnvironmentVariableIsSet("QUORVEL_BENCH_VERBOSE"))
            report << u"plan  [%1] %2\n      %3"_s.arg(current, sql, lines.join(u"\n      "_s).trimmed());
        QStringList bad;
        for (const QString &l : lines)
            if (scansHistory(l))
                bad << l.trimmed();
        if (!bad.isEmpty()) {
            ++scans;
            report << u"SCAN  [%1] %2\n      %3"_s.arg(current, sql, bad.join(u"\n      "_s));
        }
    };
    // Collects the floors' explained plans first, then the PostgreSQL notices captured since the
    // last step.
    const auto flush = [&] {
        for (const RawFloor::Plan &p : bench.raw().plans())
            check(p.sql, p.lines);
        bench.raw().clearPlans();
        if (!capture)
            return;
        // "NOTICE:  duration: ... plan:\nQuery Text: ...\n<plan lines>"
        for (const QString &block : capture->take().split(u"NOTICE:  "_s, Qt::SkipEmptyParts)) {
            // "Query Text: " is 12 characters long, so mid(12) leaves the statement. The
            // auto_explain setup statements themselves are ignored.
            QStringList lines = block.split(u'\n');
            QString sql;
            for (const QString &l : lines)
                if (l.startsWith(u"Query Text: "_s))
                    sql = l.mid(12);
            if (!sql.isEmpty() && !sql.contains(u"auto_explain"_s))
                check(sql, lines);
        }
    };
    // SQLite has no auto_explain: only the floors' statements are explained there.
    bench.raw().setExplaining(!pg);
    // Flushing before the name changes attributes the plans gathered so far to the step that
    // produced them.
    const auto next = [&](const QString &name) {
        flush();
        current = name;
    };
    bench.runOnce(next);
    runCardPrefixSearchesOnce(bench, next);
    queries.runOnce(next);
    runStockQueriesOnce(bench, config.firstDay, config.days, next);
    // Picks up the last step's plans.
    flush();
    bench.raw().setExplaining(false);
    if (pg) {
        // Restores stderr before the notice level is lowered again.
        capture.reset();
        bench.db().exec(u"set client_min_messages = warning"_s);
    }
    for (const QString &r : std::as_const(report))
        std::printf("%s\n", qPrintable(r));
    std::printf("%d statement plans read%s, %d scan a history table\n", statements,
        pg ? " (operations and floors)" : " (floors only: SQLite has no auto_explain)", scans);
    return scans;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool plans = false;
    int kept = 1;
    // Removes --plans and keeps every other argument, in order, for benchmark::Initialize.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plans") == 0)
            plans = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);

    HistoryGenerator::Config config;
    if (qEnvironmentVariableIsSet("QUORVEL_BENCH_DAYS")) // a shorter history for trying things out
        config.days = qEnvironmentVariableIntValue("QUORVEL_BENCH_DAYS");
    std::vector<std::unique_ptr<CounterBench>> benches;
    try {
        // SQLite is always benchmarked; PostgreSQL is added only when a server is configured.
        benches.push_back(
            std::make_unique<CounterBench>(BenchDatabase::sqlite(config), HistoryGenerator::today(config)));
        if (auto pg = BenchDatabase::postgres(config))
            benches.push_back(std::make_unique<CounterBench>(std::move(pg), HistoryGenerator::today(config)));
        else
            std::fprintf(stderr, "QUORVEL_TEST_PG is not set: PostgreSQL is left out\n");
        for (const auto &b : benches)
            std::fprintf(stderr, "%s\n", qPrintable(b->describe()));

        std::vector<std::unique_ptr<QueryBench>> queries;
        for (const auto &b : benches) {
            // One QueryBench per backend, all built from the same config. The loop below walks the
            // first one's cases by index i and picks the same index in each backend.
            queries.push_back(std::make_unique<QueryBench>(*b, config.firstDay, config.days));
            queries.back()->addCases(analysisCases(b->db(), config.firstDay, config.days));
        }

        if (plans) {
            int scans = 0;
            for (size_t i = 0; i < benches.size(); ++i)
                scans += inspectPlans(*benches[i], *queries[i], config);
            // Exit status 2 when any statement scanned a history table.
            return scans == 0 ? 0 : 2;
        }

        for (const CounterBench::Entry &e : CounterBench::entries()) {
            for (const auto &b : benches) {
                CounterBench *bench = b.get();
                // The name follows the operation/backend/kind form that RatioReporter parses.
                const std::string name = std::string(e.operation) + '/' + b->backend().toStdString() + '/' + e.kind;
                benchmark::RegisterBenchmark(
                    name.c_str(), [bench, body = e.body](benchmark::State &state) { (bench->*body)(state); })
                    ->Iterations(e.iterations)
                    ->UseRealTime()
                    ->Unit(benchmark::kMicrosecond);
            }
        }
        RatioReporter reporter;
        // Lets the other registration functions set goals on the reporter.
        const BenchGoal goal
            = [&reporter](const QString &op, double ms, double ratio) { reporter.setGoal(op, ms, ratio); };
        registerCardBenchmarks(benches, goal);
        registerStockBenchmarks(benches, config.firstDay, config.days, goal);
        // The manager's queries: the totals and the first screen, and every row of a paged list.
        // A month answers within 100 ms; a year's first screen within 200 ms, a year's grouped
        // sums within twice their floor; reading every row has no goal of its own.
        for (qsizetype i = 0; i < queries.front()->cases().size(); ++i) {
            for (size_t k = 0; k < benches.size(); ++k) {
                QueryBench *qb = queries[k].get();
                const QueryBench::Case &c = qb->cases().at(i);
                // Year cases are recognised by "Year" in their name.
                const bool year = c.name.contains(u"Year"_s);
                const auto add
                    = [&](const char *what, const char *kind,
                          void (QueryBench::*body)(benchmark::State &, const QueryBench::Case &), int iterations) {
                          const std::string name
                              = c.name.toStdString() + what + '/' + benches[k]->backend().toStdString() + '/' + kind;
                          benchmark::RegisterBenchmark(
                              name.c_str(), [qb, &c, body](benchmark::State &state) { (qb->*body)(state, c); })
                              ->Iterations(iterations)
                              ->UseRealTime()
                              ->Unit(benchmark::kMillisecond);
                      };
                const QString first = c.name + u"First"_s;
                // A month's first screen is held to 100 ms. A year's is held to 200 ms when paged,
                // or else to twice its floor.
                if (!year)
                    reporter.setGoal(first, 100, 0);
                else
                    reporter.setGoal(first, c.paged ? 200 : 0, c.paged ? 0 : 2);
                reporter.setGoal(c.name + u"All"_s, 0, 0);
                // Year cases get fewer iterations: 10 for the first screen and 3 for all rows,
                // against 30 and 10 for a month.
                add("First", "operation", &QueryBench::firstOperation, year ? 10 : 30);
                add("First", "floor", &QueryBench::firstFloor, year ? 10 : 30);
                if (c.paged) {
                    add("All", "operation", &QueryBench::allOperation, year ? 3 : 10);
                    add("All", "floor", &QueryBench::allFloor, year ? 3 : 10);
                }
                // A paged year case also gets a late-page benchmark, and the WaiterLines cases
                // also get a scrolled-list benchmark.
                if (c.paged && year) {
                    Tdbhouse *db = &benches[k]->db();
                    const std::string backend = '/' + benches[k]->backend().toStdString();
                    // c is captured by reference: it lives in qb's case list, which stays alive
                    // for the whole run.
                    const auto open = [db, &c] { return openQuery(*db, c.query, c.input, QueryBench::PageRows).value; };
                    registerLatePage(
                        c.name.toStdString(), backend, [open] { return open().more; }, goal);
                    if (c.name.startsWith(u"WaiterLines"_s)) {
                        registerScrolledList(c.name.toStdString(), backend, c.query.grid, [open] {
                            QueryOpening o = open();
                            return std::pair {std::move(o.first), std::move(o.more)};
                        });
                    }
                }
            }
        }
        for (const auto &b : benches) {
            if (!b->db().isPostgres())
                continue;
            CounterBench *bench = b.get();
            // Runs only on PostgreSQL, once each with 4, 8 and 20 as the argument, repeated three
            // times. The benchmark supplies its own timing.
            benchmark::RegisterBenchmark("ConcurrentCheckout/PostgreSQL/pcs",
                [bench](benchmark::State &state) { bench->concurrentCheckout(state); })
                ->Arg(4)
                ->Arg(8)
                ->Arg(20)
                ->Iterations(1)
                ->Repetitions(3) // in one process: a run must not slow the next down
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
