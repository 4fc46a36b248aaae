#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include "benchdatabase.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "frontdesk/rental/consumption.h"
#include "rawfloor.h"

namespace benchmark {
class State;
}

namespace quorvel {

// One backend's database with a year of history, the counter's session and the raw floor
// on the same connection. The clock stands at 14:00 on the day after the history.
class CounterBench {
public:
    CounterBench(std::unique_ptr<BenchDatabase> database, const QDate &today);
    ~CounterBench();

    QString backend() const; // "SQLite" / "PostgreSQL"
    Tdbhouse &db() { return *m_db; }
    RawFloor &raw() { return *m_raw; }

    // A benchmark of this backend: the operation or its floor.
    using Body = void (CounterBench::*)(benchmark::State &);
    struct Entry {
        const char *operation;
        const char *kind; // "operation" / "floor"
        Body body;
        int iterations;
    };
    static const QList<Entry> &entries();

    // Runs every operation and floor once, telling which before each (plans inspection).
    void runOnce(const std::function<void(const QString &)> &before);
    QString describe() const { return m_database->describe(); }

    // The benchmarks.
    void openingOperation(benchmark::State &state);
    void openingFloor(benchmark::State &state);
    void consumptionOperation(benchmark::State &state);
    void consumptionFloor(benchmark::State &state);
    void stagingOperation(benchmark::State &state);
    void stagingFloor(benchmark::State &state);
    void checkoutOperation(benchmark::State &state);
    void checkoutFloor(benchmark::State &state);
    void stageAndCheckoutOperation(benchmark::State &state);
    void stageAndCheckoutFloor(benchmark::State &state);
    void board200Operation(benchmark::State &state);
    void board200Floor(benchmark::State &state);
    void board500Operation(benchmark::State &state);
    void board500Floor(benchmark::State &state);
    void nextBillNumberOperation(benchmark::State &state);
    void nextBillNumberFloor(benchmark::State &state);
    // Several counter PCs settling at once (PostgreSQL): state.range(0) threads, each with
    // its own connection, settle one-boat bills whose lines share the same stock items.
    void concurrentCheckout(benchmark::State &state);

private:
    // The raw floors, one call = one operation.
    QString openingRaw(const QString &boat);
    void consumptionRaw(const QString &boat);
    void stagingRaw(const QString &boat);
    void checkoutRaw();
    void boardRaw();
    QString nextBillNumberRaw();

    // Setup and undo, outside the measurement.
    void undoOpening(const QString &boat, const QString &bill);
    void undoStaging(const QString &boat);
    void occupyWithLines(const QStringList &boats, int linesPerBoat); // rented, landed, with open lines
    void stageDirectly(const QStringList &boats); // as staging leaves them
    void settle(); // SQLite: folds the WAL into the file now, not at a measured commit
    void addBoats(int upTo);
    void removeBoatsAbove(int n);

    std::unique_ptr<BenchDatabase> m_database;
    std::unique_ptr<Tdbhouse> m_db;
    std::unique_ptr<RawFloor> m_raw;
    QTemporaryDir m_dir;
    std::unique_ptr<TGlobal> m_settings;
    Session m_session;
    QDate m_today;
    QDateTime m_now;
    SaleItem m_item; // the item consumption entry adds
    int m_serial = 90000; // opening numbers of the boats set up for checkout
};

} // namespace quorvel
