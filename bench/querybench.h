#pragma once

#include <functional>

#include <QDate>
#include <QList>
#include <QString>

#include "core/querydef.h"

namespace benchmark {
class State;
}

namespace quorvel {

class CounterBench;

// The manager's bill queries over the year of history, each beside its raw floor: the time to
// the totals and the first screen of rows, and the time to read every row.
class QueryBench {
public:
    // The year runs from first for days; the month is the sixth.
    QueryBench(CounterBench &bench, const QDate &first, int days);

    struct Case {
        QString name; // e.g. "BillListYearOp"
        QueryDef query;
        QueryInput input;
        QString floorTotals; // the floor's statements, hand copies of the query's
        QString floorRows; // ordered, without a limit
        QVariantMap floorParams;
        bool paged = false;
        // An operation that is no query window's (a chart): run whole in place of the query.
        std::function<qsizetype()> run;
    };
    const QList<Case> &cases() const { return m_cases; }
    void addCases(const QList<Case> &more) { m_cases << more; }

    // The sums of the columns as a query's totals statement lists them.
    static QString sums(Tdbhouse &db, const QStringList &columns);

    // The ranges the queries run over: the sixth month and the whole year.
    struct Range {
        QString name; // "Month", "Year"
        QDate from, to;
        QVariantMap dates; // rq0, rq1 as the statements bind them (the end exclusive)
        QueryInput input; // the dates as typed
    };
    static QList<Range> ranges(const QDate &first, int days);

    // "First": totals and the first page (a grouped query: all of it); "All": every row.
    void firstOperation(benchmark::State &state, const Case &c);
    void firstFloor(benchmark::State &state, const Case &c);
    void allOperation(benchmark::State &state, const Case &c);
    void allFloor(benchmark::State &state, const Case &c);

    // Each case's first screen and, for a month, every row, once (plans inspection).
    void runOnce(const std::function<void(const QString &)> &before);

    static constexpr int PageRows = 200; // as the window reads them

private:
    void readAll(const Case &c);
    void floorFirst(const Case &c);
    void floorAll(const Case &c);

    CounterBench &m_bench;
    QList<Case> m_cases;
};

} // namespace quorvel
