#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QThread>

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
    // How many of the named indexes the database has.
    qint64 indexesPresent(const QStringList &names);
    // Drops the named indexes, as a database of schema version before lacks them, and
    // brings the database up to date again.
    void upgradeWithout(const QStringList &indexes, int before);

    // A second PC, on its own connection and thread, runs work while first, a
    // transaction still open, holds what it wrote; the second PC must wait for it
    // unless mustWait is false. first then commits; returns the second PC's result.
    template<typename Work> auto secondPcWhileOpen(Transaction &first, Work &&work, bool mustWait = true)
    {
        using Result = std::invoke_result_t<Work &, Tdbhouse &>;
        std::atomic<bool> done {false};
        std::optional<Result> result;
        QString error;
        std::thread other([&] {
            try {
                auto pc2 = secondConnection();
                result.emplace(work(*pc2));
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
            done = true;
        });
        QThread::msleep(300);
        if (mustWait) {
            EXPECT_FALSE(done.load()) << "the second PC did not wait for the first";
        }
        first.commit();
        other.join();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return result.value_or(Result {});
    }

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
