#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "core/pgserver.h"
#include "core/tdbhouse.h"

namespace quorvel::test {

enum class Backend { Sqlite, Postgres };

std::string backendName(const testing::TestParamInfo<Backend> &info);

// A fresh database per test, with the whole schema and seeds. On PostgreSQL it
// lives in a schema of its own (QUORVEL_TEST_PG names the server); a second
// connection to the same database plays a second PC.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();

    // False (with the reason) when the backend cannot be used here.
    bool available(QString *why = nullptr) const;
    std::unique_ptr<Tdbhouse> connect(); // a new connection to this test's database
    Backend backend() const { return m_backend; }

private:
    Backend m_backend;
    QTemporaryDir m_dir;
    QString m_file;
    QString m_schema;
    QString m_unavailable;
};

// Base of a test that runs once per backend.
class DbTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    Tdbhouse &db() { return *m_db; }
    std::unique_ptr<Tdbhouse> secondConnection() { return m_database->connect(); }

    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Tdbhouse> m_db;
};

#define QUORVEL_BACKENDS(Suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                          \
        testing::Values(quorvel::test::Backend::Sqlite, quorvel::test::Backend::Postgres), quorvel::test::backendName)

// Connection settings from QUORVEL_TEST_PG ("host=... port=... user=... dbname=..."); empty host when unset.
using PgParams = PgServer;
PgParams pgParams();

} // namespace quorvel::test
