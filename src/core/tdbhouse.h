#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

#include "core/dberror.h"
#include "core/dbvalue.h"
#include "core/money.h"

namespace quorvel {

enum class Dialect { Sqlite, Postgres };

using Params = QVariantMap; // named placeholders, keys without the colon
using Row = QSqlRecord; // columns looked up by name, any letter case
using Rows = QList<QSqlRecord>;

// The data module: the one connection of a program run (or of one PC in a
// test). Every statement goes through exec/select, which throw DbError.
class Tdbhouse {
public:
    ~Tdbhouse();
    Tdbhouse(const Tdbhouse &) = delete;
    Tdbhouse &operator=(const Tdbhouse &) = delete;

    static std::unique_ptr<Tdbhouse> openSqlite(const QString &file); // creates the schema when new
    static std::unique_ptr<Tdbhouse> openPostgres(const QString &host, int port, const QString &database,
        const QString &user, const QString &password, const QString &connectOptions = {});
    // Opens without creating or checking the schema (tools and tests).
    static std::unique_ptr<Tdbhouse> openSqliteRaw(const QString &file);
    static std::unique_ptr<Tdbhouse> openPostgresRaw(const QString &host, int port, const QString &database,
        const QString &user, const QString &password, const QString &connectOptions = {});

    Dialect dialect() const { return m_dialect; }
    bool isPostgres() const { return m_dialect == Dialect::Postgres; }
    QString connectionName() const { return m_connectionName; }

    int exec(const QString &sql, const Params &params = {}); // rows affected
    Rows select(const QString &sql, const Params &params = {});
    std::optional<Row> selectOne(const QString &sql, const Params &params = {});
    QVariant scalar(const QString &sql, const Params &params = {}); // first column of the first row
    // Runs in its own savepoint inside a transaction; false instead of throwing.
    bool tryExec(const QString &sql, const Params &params = {}, int *rowsAffected = nullptr);

    // The next identity value of table.iid without inserting a row.
    qint64 allocateId(const QString &table);
    // After explicit iid values were inserted: moves the identity past them.
    void resyncIdentity(const QString &table);

    // Dialect pieces.
    QString forUpdate() const { return isPostgres() ? QStringLiteral(" for update") : QString(); }
    // "col like :p" matching ASCII letters in either case on both backends;
    // a backslash in the value escapes a wildcard (see likePrefix).
    QString likeNoCase(const QString &column, const QString &param) const;
    // The value for likeNoCase that finds what begins with the typed text, its
    // own '%' and '_' taken literally.
    static QString likePrefix(const QString &typed);
    QString equalsNoCase(const QString &column, const QString &param) const;
    // A sum of a money expression in exact ten-thousandths; read with moneySum().
    QString moneySumSql(const QString &expression) const;
    static Money moneySum(const QVariant &v) { return Money::fromRaw(dbInt(v)); }

    bool inTransaction() const { return m_depth > 0; }
    bool tableExists(const QString &table);
    QStringList tables();
    QStringList columns(const QString &table); // in table order

    // Tests: make the n-th statement from now (1 = the next), or the first
    // whose SQL matches pattern, fail as if the driver refused it.
    void failStatement(int nth);
    void failMatching(const QRegularExpression &pattern);
    void clearFailure();
    // Tests: waiting for a lock fails after this long instead of hanging.
    void setLockTimeout(int milliseconds);
    // Tests: whether a lost connection is waiting to be reopened.
    bool connectionLost() const { return m_connectionLost; }
    // A lost connection is reopened before the next statement, but not sooner than a
    // pause after a failed attempt: 0.5 s, doubling up to 5 s, so PCs do not hammer a
    // server that is starting again. A statement during the pause fails at once.
    static constexpr int FirstReconnectPauseMs = 500;
    static constexpr int LongestReconnectPauseMs = 5000;
    // Tests: the clock, in milliseconds, that times the pauses (default: a steady clock).
    void setReconnectClock(std::function<qint64()> milliseconds) { m_reconnectClock = std::move(milliseconds); }
    // Tests: how many times a lost connection was opened again, successfully or not.
    int reconnectAttempts() const { return m_reconnectAttempts; }
    // Tests: later reconnections go to this port (where no server may listen).
    void setPortForTests(int port) { m_db.setPort(port); }

private:
    friend class Transaction;
    Tdbhouse(Dialect dialect, const QString &connectionName);
    static QString newConnectionName();
    void configure();
    void execControl(const QString &sql); // unprepared: BEGIN, COMMIT, SAVEPOINT ...
    DbError::Kind classify(const QSqlError &error) const;
    [[noreturn]] void fail(const QString &sql, const QString &message, const QSqlError &error);
    void reopenIfLost();
    bool injectedFailure(const QString &sql);
    void statementFailed();
    QSqlQuery &prepareAndRun(const QString &sql, const Params &params);

    Dialect m_dialect;
    QString m_connectionName;
    QSqlDatabase m_db;
    int m_depth = 0;
    bool m_failed = false;
    int m_savepointSerial = 0;
    bool m_connectionLost = false;
    std::function<qint64()> m_reconnectClock;
    qint64 m_nextReconnectMs = 0; // on m_reconnectClock: no attempt before
    int m_reconnectPauseMs = 0; // after the last failed attempt; 0 after a success
    int m_reconnectAttempts = 0;
    int m_lockTimeout = 0; // 0: the backend's usual wait
    int m_failCountdown = 0;
    QRegularExpression m_failPattern;
    // Statements prepared once per connection and run again with new values.
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
    std::unique_ptr<QSqlQuery> m_direct; // the last statement sent unprepared
};

// A transaction guard: begins in the constructor, commit() explicitly, rolls
// back in the destructor unless committed. Inner guards are savepoints.
class Transaction {
public:
    explicit Transaction(Tdbhouse &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Tdbhouse &m_db;
    QString m_savepoint; // empty for the outermost guard
    bool m_done = false;
};

} // namespace quorvel
