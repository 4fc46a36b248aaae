/*
 * Supplies each benchmark run with a database holding generated history. The history is generated
 * once into a cache whose name hashes every table's DDL and the generator configuration. It is
 * written under a partial name and renamed only after generation finishes, so an interrupted run
 * leaves nothing under the final name. Each BenchDatabase then works on a private copy: a file
 * copy inside its own temporary folder for SQLite, or a database created from the cached one as
 * template for PostgreSQL. connect() opens that copy, and the destructor drops the PostgreSQL
 * copy.
 */
#include "benchdatabase.h"

#include <cstdio>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "core/pgserver.h"
#include "core/schema.h"

namespace quorvel {

namespace {

// The cache key: generator, configuration and the schema's DDL (an index added to a table
// description makes a new history).
QString cacheKey(const HistoryGenerator::Config &c, bool postgres)
{
    // Every table's DDL for the chosen dialect goes into the hash, so any schema change yields a
    // new key.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const TableDef &t : Schema::tables())
        for (const QString &sql : Schema::ddl(t, postgres))
            hash.addData(sql.toUtf8());
    // Any Config field left out of this string would let two configurations share one cache.
    const QString config = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                               .arg(c.firstDay.toString(Qt::ISODate))
                               .arg(c.days)
                               .arg(c.billsPerDay)
                               .arg(c.boats)
                               .arg(c.items)
                               .arg(c.waiters)
                               .arg(c.operators)
                               .arg(c.occupiedToday)
                               .arg(c.seed);
    hash.addData(config.toUtf8());
    // The key has the form g<Version>_<first 12 hex digits of the SHA-1>, so a new generator
    // version also invalidates the cache.
    return QStringLiteral("g%1_%2")
        .arg(HistoryGenerator::Version)
        .arg(QString::fromLatin1(hash.result().toHex().left(12)));
}

// Progress goes to stderr, keeping stdout for the benchmark tables.
void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

PgServer pgServer()
{
    // Connection details come from QUORVEL_TEST_PG; postgres() treats an empty host as no server.
    return PgServer::fromConnInfo(qEnvironmentVariable("QUORVEL_TEST_PG"));
}

// The administrative and drop connections use openPostgresRaw; the benchmark's own connections use
// openPostgres.
std::unique_ptr<Tdbhouse> pgConnect(const PgServer &s, const QString &database, bool withSchema)
{
    return withSchema ? Tdbhouse::openPostgres(s.host, s.port, database, s.user, s.password)
                      : Tdbhouse::openPostgresRaw(s.host, s.port, database, s.user, s.password);
}

void generateTimed(Tdbhouse &db, const HistoryGenerator::Config &config, const QString &where)
{
    say(QStringLiteral("Generating a year of history in %1 (once; cached for later runs) ...").arg(where));
    QElapsedTimer timer;
    timer.start();
    HistoryGenerator::generate(db, config);
    say(QStringLiteral("  done in %1 s").arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
}

} // namespace

BenchDatabase::~BenchDatabase()
{
    // Only a PostgreSQL run sets m_database. The SQLite copy lives in m_dir and goes away with the
    // QTemporaryDir.
    if (!m_database.isEmpty()) {
        // Errors are caught and only reported, so the destructor never throws.
        try {
            const PgServer s = pgServer();
            pgConnect(s, s.dbname, false)
                ->exec(QStringLiteral("drop database if exists %1 with (force)").arg(m_database));
        } catch (const DbError &e) {
            say(QStringLiteral("could not drop %1: %2").arg(m_database, e.text()));
        }
    }
}

std::unique_ptr<BenchDatabase> BenchDatabase::sqlite(const HistoryGenerator::Config &config)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/quorvel-bench");
    QDir().mkpath(folder);
    // The path is, for example, <temp>/quorvel-bench/history_g<Version>_<hash>.sqlite.
    const QString cached = folder + QStringLiteral("/history_") + cacheKey(config, false) + QStringLiteral(".sqlite");
    if (!QFileInfo::exists(cached)) {
        const QString partial = cached + QStringLiteral(".part");
        // Clears any partial file left by an earlier interrupted generation before writing again.
        QFile::remove(partial);
        {
            auto db = Tdbhouse::openSqlite(partial);
            generateTimed(*db, config, partial);
        } // closing the last connection folds the WAL into the file
        // Once the WAL has been folded in, the side files are removed so that only the single file
        // is renamed into the cache.
        QFile::remove(partial + QStringLiteral("-wal"));
        QFile::remove(partial + QStringLiteral("-shm"));
        if (!QFile::rename(partial, cached))
            throw DbError(QString(), QStringLiteral("cannot store %1").arg(cached));
    }
    std::unique_ptr<BenchDatabase> b(new BenchDatabase);
    b->m_dialect = Dialect::Sqlite;
    // The copy lives in this object's own temporary folder, so the cached file is never written by
    // a benchmark.
    b->m_file = b->m_dir.filePath(QStringLiteral("work.sqlite"));
    if (!QFile::copy(cached, b->m_file))
        throw DbError(QString(), QStringLiteral("cannot copy %1").arg(cached));
    b->m_description = QStringLiteral("SQLite, copy of %1").arg(cached);
    return b;
}

std::unique_ptr<BenchDatabase> BenchDatabase::postgres(const HistoryGenerator::Config &config)
{
    const PgServer s = pgServer();
    // No server configured: the caller leaves PostgreSQL out.
    if (s.host.isEmpty())
        return nullptr;
    const QString cached = QStringLiteral("quorvel_bench_") + cacheKey(config, true);
    auto admin = pgConnect(s, s.dbname, false);
    const bool exists = admin
                            ->selectOne(QStringLiteral("select 1 from pg_database where datname = :n"),
                                {{QStringLiteral("n"), cached}})
                            .has_value();
    if (!exists) {
        const QString partial = cached + QStringLiteral("_part");
        // Removes a partial database left by an interrupted generation.
        admin->exec(QStringLiteral("drop database if exists %1 with (force)").arg(partial));
        // A UTF-8 database whose text order is a real language's (Chinese, through ICU), as a
        // counter's server would have: plain indexes then serve no prefix "like".
        if (!admin->tryExec(QStringLiteral("create database %1 template template0 encoding 'UTF8' "
                                           "locale_provider icu icu_locale 'zh' lc_collate 'C.UTF-8' "
                                           "lc_ctype 'C.UTF-8'")
                                .arg(partial))) {
            admin->exec(QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(partial));
        }
        {
            auto db = pgConnect(s, partial, true);
            generateTimed(*db, config, QStringLiteral("PostgreSQL database ") + partial);
        }
        // The rename happens only after the generating connection's block has closed it, because
        // PostgreSQL renames only a database with no sessions.
        admin->exec(QStringLiteral("alter database %1 rename to %2").arg(partial, cached));
    }
    std::unique_ptr<BenchDatabase> b(new BenchDatabase);
    b->m_dialect = Dialect::Postgres;
    // The name carries the process id, and any database of that name left behind is dropped before
    // the copy is made.
    b->m_database = QStringLiteral("quorvel_bench_run_%1").arg(QCoreApplication::applicationPid());
    admin->exec(QStringLiteral("drop database if exists %1 with (force)").arg(b->m_database));
    admin->exec(QStringLiteral("create database %1 template %2").arg(b->m_database, cached));
    // In datlocprovider, 'i' means ICU. The description then shows the ICU locale, otherwise
    // datcollate, or nothing if the row is missing.
    const auto collation = admin->selectOne(
        QStringLiteral(
            "select datlocprovider, coalesce(daticulocale, ''), datcollate from pg_database where datname = :n"),
        {{QStringLiteral("n"), b->m_database}});
    b->m_description = QStringLiteral("PostgreSQL %1:%2, database %3 (copy of %4), collation %5")
                           .arg(s.host)
                           .arg(s.port)
                           .arg(b->m_database, cached,
                               collation ? (dbText(collation->value(0)) == u"i"
                                       ? QStringLiteral("ICU ") + dbText(collation->value(1))
                                       : dbText(collation->value(2)))
                                         : QString());
    return b;
}

std::unique_ptr<Tdbhouse> BenchDatabase::connect()
{
    // Every call opens a new connection to the working copy, and the caller owns it.
    if (m_dialect == Dialect::Sqlite)
        return Tdbhouse::openSqlite(m_file);
    return pgConnect(pgServer(), m_database, true);
}

} // namespace quorvel
