#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

namespace quorvel {

class CounterBench;

// Sets the goal of an operation: a time in ms, a ratio to its floor, or none (both 0).
using BenchGoal = std::function<void(const QString &operation, double ms, double ratio)>;

// Registers a benchmark that runs body per iteration; an exception skips it with its message.
void addBenchmark(const std::string &name, int iterations, std::function<void()> body);

// The card queries over the card population of the history (100,000 cards, a year of
// top-ups and card payments), each beside its raw floor: "<Query>/<backend>/operation"
// and ".../floor", as the counter's benchmarks are named; the long lists also as the
// window opens them, "<Query>First/...".
void registerCardBenchmarks(const std::vector<std::unique_ptr<CounterBench>> &benches, const BenchGoal &goal);

// Runs the prefix searches once, operation and floor, telling which before each
// (plans inspection: a prefix search must be served by an index).
void runCardPrefixSearchesOnce(CounterBench &bench, const std::function<void(const QString &)> &before);

} // namespace quorvel
