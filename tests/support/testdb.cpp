/*
 * Gives each test its own database: on SQLite, a copy of one schema file built once per process;
 * on PostgreSQL, a fresh schema with a random name that the destructor drops. DbTest creates the
 * database in SetUp, opens the test's connection, and releases both in TearDown; each further
 * connection from connect reaches the same data.
 */
#include "support/testdb.h"

#include <atomic>
#include <mutex>

#include <QCoreApplication>
#include <QFile>
#include <QUuid>

#include "core/dbvalue.h"
#include "core/schema.h"

namespace quorvel::test {

std::string backendName(const testing::TestParamInfo<Backend> &info)
{
    // This string becomes the suffix of each instantiated test's name.
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

PgParams pgParams()
{
    return PgServer::fromConnInfo(qEnvironmentVariable("QUORVEL_TEST_PG"));
}

namespace {

// One database file with the schema per test process, copied for each test.
QString sqliteTemplate()
{
    static QTemporaryDir dir;
    static QString file;
    static std::once_flag once;
    // call_once builds the file only for the first caller, even when several threads ask at once.
    std::call_once(once, [] {
        file = dir.filePath(QStringLiteral("template.sqlite"));
        auto db = Tdbhouse::openSqlite(file);
        db.reset(); // the last connection checkpoints the WAL into the file
    });
    return file;
}

std::unique_ptr<Tdbhouse> pgAdmin()
{
    const PgParams p = pgParams();
    return Tdbhouse::openPostgresRaw(p.host, p.port, p.dbname, p.user, p.password);
}

} // namespace

TestDatabase::TestDatabase(Backend backend)
    : m_backend(backend)
{
    if (backend == Backend::Sqlite) {
        m_file = m_dir.filePath(QStringLiteral("test.sqlite"));
        // Copying the finished file spares each test from building the schema again.
        QFile::copy(sqliteTemplate(), m_file);
        return;
    }
    if (pgParams().host.isEmpty()) {
        m_unavailable = QStringLiteral("QUORVEL_TEST_PG is not set");
        return;
    }
    // The name is t_ plus the first 16 characters of a UUID, so test processes sharing one server
    // are unlikely to share a schema.
    m_schema = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    auto admin = pgAdmin();
    admin->exec(QStringLiteral("create schema ") + m_schema);
}

TestDatabase::~TestDatabase()
{
    if (!m_schema.isEmpty()) {
        // A fresh admin connection performs the drop, and a DbError is swallowed so the destructor
        // cannot throw.
        try {
            pgAdmin()->exec(QStringLiteral("drop schema %1 cascade").arg(m_schema));
        } catch (const DbError &) {
        }
    }
}

bool TestDatabase::available(QString *why) const
{
    if (why)
        *why = m_unavailable;
    return m_unavailable.isEmpty();
}

std::unique_ptr<Tdbhouse> TestDatabase::connect()
{
    std::unique_ptr<Tdbhouse> db;
    if (m_backend == Backend::Sqlite) {
        db = Tdbhouse::openSqlite(m_file);
    } else {
        const PgParams p = pgParams();
        // search_path directs unqualified table names to this test's schema.
        db = Tdbhouse::openPostgres(
            p.host, p.port, p.dbname, p.user, p.password, QStringLiteral("options=-csearch_path=") + m_schema);
    }
    db->setLockTimeout(10000);
    return db;
}

void DbTest::SetUp()
{
    const Backend backend = GetParam();
    if (backend == Backend::Postgres && pgParams().host.isEmpty()) {
        // FAIL returns from SetUp, so in CI a missing server is a failure rather than a skip.
        if (qEnvironmentVariable("CI") == u"true")
            FAIL() << "QUORVEL_TEST_PG is not set; CI needs the PostgreSQL run";
        GTEST_SKIP() << "QUORVEL_TEST_PG is not set";
    }
    m_database = std::make_unique<TestDatabase>(backend);
    m_db = m_database->connect();
}

void DbTest::TearDown()
{
    // The connection closes before the database goes, so the schema drop and the directory removal
    // find no connection of this test still open.
    m_db.reset();
    m_database.reset();
}

qint64 DbTest::indexesPresent(const QStringList &names)
{
    const QString sql = db().isPostgres()
        ? QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() and indexname = :n")
        : QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = :n");
    qint64 n = 0;
    for (const QString &name : names)
        n += dbInt(db().scalar(sql, {{QStringLiteral("n"), name}}));
    return n;
}

void DbTest::upgradeWithout(const QStringList &indexes, int before)
{
    for (const QString &name : indexes)
        db().exec(QStringLiteral("drop index ") + name);
    // Setting the version back makes Schema::ensure treat the database as that older version and
    // upgrade it from there.
    db().exec(QStringLiteral("update schema_version set version = :v"), {{QStringLiteral("v"), before}});
    Schema::ensure(db());
}

} // namespace quorvel::test
