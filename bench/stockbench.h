#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDate>
#include <QString>

#include "cardbench.h"

namespace quorvel {

class CounterBench;

// The stock queries (stock on hand, archived receipts and issues, finished counts) over the
// history's stock rows, each beside its raw floor: "<Query>/<backend>/operation" and ".../floor".
// The year runs from first for days.
void registerStockBenchmarks(
    const std::vector<std::unique_ptr<CounterBench>> &benches, const QDate &first, int days, const BenchGoal &goal);

// Runs once, operation and floor, each stock query that reads a small part of an archive,
// telling which before each (plans inspection: such a query must be served by an index).
void runStockQueriesOnce(
    CounterBench &bench, const QDate &first, int days, const std::function<void(const QString &)> &before);

} // namespace quorvel
