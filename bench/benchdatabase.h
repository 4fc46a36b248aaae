#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "core/tdbhouse.h"
#include "historygenerator.h"

namespace quorvel {

// A database with a year of history for one benchmark run. The history is generated
// once and cached (SQLite: a file under the temporary folder; PostgreSQL: a database
// used as template), keyed by the generator's version, the schema version and the
// configuration; each run works on a copy, so the cache stays as generated and the
// generation never enters a measurement.
class BenchDatabase {
public:
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    static std::unique_ptr<BenchDatabase> sqlite(const HistoryGenerator::Config &config);
    // Nothing when QUORVEL_TEST_PG does not name a server.
    static std::unique_ptr<BenchDatabase> postgres(const HistoryGenerator::Config &config);

    std::unique_ptr<Tdbhouse> connect();
    Dialect dialect() const { return m_dialect; }
    QString describe() const { return m_description; }

private:
    BenchDatabase() = default;

    Dialect m_dialect = Dialect::Sqlite;
    QTemporaryDir m_dir;
    QString m_file; // SQLite working copy
    QString m_database; // PostgreSQL working database
    QString m_description;
};

} // namespace quorvel
