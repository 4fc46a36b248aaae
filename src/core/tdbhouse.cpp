/*
 * Wraps one Qt SQL connection to SQLite or PostgreSQL and runs every statement, transaction step
 * and catalog query through it. The open factories give each instance its own connection name,
 * apply per-session settings in configure, and, in the non-raw variants, call Schema::ensure. Each
 * statement passes through prepareAndRun, which first reopens a dropped connection, then checks
 * the test failure hooks, then sends the SQL directly or through a cached prepared query; every
 * driver error goes to fail, which classifies it and marks any open transaction before throwing
 * DbError. Transaction guards share m_depth, m_failed and m_savepointSerial with Tdbhouse: the
 * outermost guard begins and commits, inner guards use savepoints.
 */
#include "core/tdbhouse.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "core/columnwidth.h"
#include "core/schema.h"

namespace quorvel {

namespace {

// Joins the two texts the driver reports. The driver text is prefixed only when it is not already
// inside the database text; with database text "B" and driver text "A" the result is "A: B", and
// with an empty database text it is just "A".
QString errorText(const QSqlError &e)
{
    QString s = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (s.isEmpty())
        return d;
    if (!d.isEmpty() && !s.contains(d))
        s = d + QStringLiteral(": ") + s;
    return s;
}

// The driver's message without the bound values: PostgreSQL quotes the
// executed statement (with its literals) and sometimes a bad value itself.
QString withoutValues(QString message, const Params &params)
{
    // Lines starting with "LINE " are dropped, together with the first caret line after them.
    // Lines in between are kept. Each bound value whose text is at least three characters long is
    // then replaced by an ellipsis wherever it appears, so shorter values such as 1 do not erase
    // unrelated digits.
    QStringList kept;
    bool skipCaret = false;
    for (const QString &line : message.split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("LINE "))) {
            skipCaret = true;
            continue;
        }
        if (skipCaret && line.trimmed().startsWith(u'^')) {
            skipCaret = false;
            continue;
        }
        kept << line;
    }
    message = kept.join(u'\n').trimmed();
    for (const QVariant &v : params) {
        const QString text = v.toString();
        if (text.size() >= 3)
            message.replace(text, QStringLiteral("…"));
    }
    return message;
}

// Why a connection could not be opened; the password is never repeated.
QString connectFailure(const QSqlDatabase &db)
{
    // Only a non-empty password is looked for and masked.
    QString reason = errorText(db.lastError());
    if (!db.password().isEmpty())
        reason.replace(db.password(), QStringLiteral("******"));
    return reason;
}

// Tables and columns named in SQL text must be plain identifiers.
void requireIdentifier(const QString &name)
{
    // Accepts a letter or underscore followed by letters, digits or underscores. For example
    // "cprkb" passes, while "cprkb x" or a quoted name throws, with the rejected name standing in
    // as the statement text.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw DbError(name, QStringLiteral("not a table name"));
}

// What each driver stores identically: dates in the one text form, flags as
// int, amounts as exact text, text without the control characters one of them
// would lose (a NUL breaks a PostgreSQL statement and stays in SQLite).
QVariant bindable(const QVariant &v)
{
    // An invalid date or time binds as NULL, a bool binds as 1 or 0, and Money binds through its
    // own variant form. A null QString binds as an empty string, not as NULL; other strings pass
    // through withoutControls. Every other type binds unchanged.
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.isValid() ? QVariant(dbDateText(t)) : QVariant();
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(dbDateText(d)) : QVariant();
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        return v.toString().isNull() ? QVariant(QStringLiteral("")) : QVariant(withoutControls(v.toString()));
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toVariant();
    return v;
}

} // namespace

Tdbhouse::Tdbhouse(Dialect dialect, const QString &connectionName)
    : m_dialect(dialect)
    , m_connectionName(connectionName)
{
}

// Cached queries are destroyed before the connection closes, and an unfinished transaction is
// rolled back first. m_db is reset before removeDatabase so that no handle still refers to the
// connection name when it is removed.
Tdbhouse::~Tdbhouse()
{
    m_prepared.clear();
    m_direct.reset();
    if (m_db.isValid()) {
        if (m_depth > 0) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString Tdbhouse::newConnectionName()
{
    // The atomic counter gives each instance a distinct name (quorvel_1, quorvel_2, …), even when
    // instances are opened from several threads.
    static std::atomic<int> serial {0};
    return QStringLiteral("quorvel_%1").arg(++serial);
}

std::unique_ptr<Tdbhouse> Tdbhouse::openSqliteRaw(const QString &file)
{
    std::unique_ptr<Tdbhouse> db(new Tdbhouse(Dialect::Sqlite, newConnectionName()));
    const QFileInfo info(file);
    // The parent folder is created only when it is missing; if it cannot be created, the call
    // throws before any connection exists.
    if (!info.absoluteDir().exists() && !QDir().mkpath(info.absolutePath()))
        throw DbError(QString(), QStringLiteral("cannot create folder %1").arg(info.absolutePath()));
    db->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), db->m_connectionName);
    db->m_db.setDatabaseName(file);
    db->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db->m_db.open())
        throw DbError(QString(), QStringLiteral("cannot open %1: %2").arg(file, errorText(db->m_db.lastError())));
    // Session settings are in place before the caller gets the handle; the raw variant still
    // configures the connection, it only skips Schema::ensure.
    db->configure();
    return db;
}

std::unique_ptr<Tdbhouse> Tdbhouse::openSqlite(const QString &file)
{
    auto db = openSqliteRaw(file);
    Schema::ensure(*db);
    return db;
}

std::unique_ptr<Tdbhouse> Tdbhouse::openPostgresRaw(const QString &host, int port, const QString &database,
    const QString &user, const QString &password, const QString &connectOptions)
{
    std::unique_ptr<Tdbhouse> db(new Tdbhouse(Dialect::Postgres, newConnectionName()));
    db->m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), db->m_connectionName);
    db->m_db.setHostName(host);
    // A port of zero or less keeps the driver's default port, although the error message still
    // shows the value that was passed.
    if (port > 0)
        db->m_db.setPort(port);
    db->m_db.setDatabaseName(database);
    db->m_db.setUserName(user);
    if (!password.isEmpty())
        db->m_db.setPassword(password);
    QString options = connectOptions;
    // A ten-second connect timeout is added unless the caller already names one, and a separator
    // is used only when other options exist. For example "sslmode=require" becomes
    // "sslmode=require;connect_timeout=10".
    if (!options.contains(QStringLiteral("connect_timeout")))
        options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("connect_timeout=10");
    db->m_db.setConnectOptions(options);
    if (!db->m_db.open())
        throw DbError(QString(),
            QStringLiteral("cannot connect to %1:%2/%3: %4")
                .arg(host)
                .arg(port)
                .arg(database, connectFailure(db->m_db)));
    db->configure();
    return db;
}

std::unique_ptr<Tdbhouse> Tdbhouse::openPostgres(const QString &host, int port, const QString &database,
    const QString &user, const QString &password, const QString &connectOptions)
{
    auto db = openPostgresRaw(host, port, database, user, password, connectOptions);
    Schema::ensure(*db);
    return db;
}

// Called again by reopenIfLost after a reconnect, so it may contain only settings that belong to a
// session and are safe to repeat.
void Tdbhouse::configure()
{
    // Numerics as exact text, so money reads back to the last decimal.
    m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (isPostgres()) {
        // PostgreSQL plans each run of a prepared statement for its actual values instead of
        // switching to a generic plan.
        execControl(QStringLiteral("set plan_cache_mode = force_custom_plan"));
        execControl(QStringLiteral("set client_min_messages = warning"));
        execControl(QStringLiteral("set client_encoding = 'UTF8'"));
        execControl(QStringLiteral("set datestyle = 'ISO, YMD'"));
    } else {
        execControl(QStringLiteral("pragma journal_mode = wal"));
        execControl(QStringLiteral("pragma busy_timeout = 5000"));
        execControl(QStringLiteral("pragma foreign_keys = on"));
        execControl(QStringLiteral("pragma synchronous = normal"));
    }
}

// The value is kept so that reopenIfLost can apply it again to a new session; both backends take
// it in milliseconds.
void Tdbhouse::setLockTimeout(int milliseconds)
{
    m_lockTimeout = milliseconds;
    if (isPostgres())
        execControl(QStringLiteral("set lock_timeout = %1").arg(milliseconds));
    else
        execControl(QStringLiteral("pragma busy_timeout = %1").arg(milliseconds));
}

// Goes through fail like any other statement, so a failed BEGIN, SAVEPOINT or COMMIT also marks a
// lost connection or a failed transaction. Injected failures do not apply here.
void Tdbhouse::execControl(const QString &sql)
{
    reopenIfLost();
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        const QSqlError error = q.lastError();
        fail(sql, errorText(error), error);
    }
    q.finish();
}

// On SQLite, codes 5 and 6 or a lock message count as Busy. On PostgreSQL the SQLSTATE decides,
// and the phrase list is consulted only when no SQLSTATE came back. The text is lowercased first,
// so the phrases match in any case.
DbError::Kind Tdbhouse::classify(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    const QString text = (error.databaseText() + u' ' + error.driverText()).toLower();
    if (!isPostgres()) {
        // SQLITE_BUSY and SQLITE_LOCKED: another connection kept its lock past the busy timeout.
        const bool busy = code == u"5" || code == u"6" || text.contains(QStringLiteral("database is locked"))
            || text.contains(QStringLiteral("database table is locked"));
        return busy ? DbError::Kind::Busy : DbError::Kind::Other;
    }
    // Lock wait timed out, deadlock, serialization failure: trying again may succeed.
    if (code == u"55P03" || code == u"40P01" || code == u"40001")
        return DbError::Kind::Busy;
    // Connection exceptions, and the server ending this session.
    if (code.startsWith(QStringLiteral("08")) || code == u"57P01" || code == u"57P02" || code == u"57P03")
        return DbError::Kind::ConnectionLost;
    // libpq reports a broken socket without a SQLSTATE.
    static const char *const lost[]
        = {"server closed the connection", "no connection to the server", "terminating connection",
            "could not receive data from server", "could not send data to server", "connection to server was lost"};
    if (code.isEmpty()) {
        for (const char *phrase : lost)
            if (text.contains(QLatin1String(phrase)))
                return DbError::Kind::ConnectionLost;
    }
    return DbError::Kind::Other;
}

// Marking the connection as lost makes the next statement try to reopen it. statementFailed
// poisons any open transaction. The function always throws.
void Tdbhouse::fail(const QString &sql, const QString &message, const QSqlError &error)
{
    const DbError::Kind kind = classify(error);
    if (kind == DbError::Kind::ConnectionLost)
        m_connectionLost = true;
    statementFailed();
    throw DbError(sql, message, kind);
}

// A connection the server dropped is opened again before the next statement;
// within a transaction that was on it, every statement fails until the guard unwinds.
void Tdbhouse::reopenIfLost()
{
    // Inside a transaction the server-side transaction is already gone, so every statement throws
    // until each guard has unwound and m_depth is back to 0. After a failed reopen the pause grows
    // as 500, 1000, 2000, 4000 and then 5000 ms, each a doubling capped at
    // LongestReconnectPauseMs. A statement during the pause throws at once without an attempt.
    if (!m_connectionLost)
        return;
    if (m_depth > 0)
        throw DbError(QString(), QStringLiteral("connection to the server was lost"), DbError::Kind::ConnectionLost);
    const auto now = [this] {
        if (m_reconnectClock)
            return m_reconnectClock();
        return qint64(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
    if (m_reconnectPauseMs > 0 && now() < m_nextReconnectMs)
        throw DbError(QString(), QStringLiteral("waiting before reconnecting"), DbError::Kind::ConnectionLost);
    ++m_reconnectAttempts;
    // Queries prepared on the old session are discarded before the reopen.
    m_prepared.clear();
    m_direct.reset();
    m_db.close();
    if (!m_db.open()) {
        m_reconnectPauseMs = m_reconnectPauseMs == 0 ? FirstReconnectPauseMs
                                                     : std::min(2 * m_reconnectPauseMs, LongestReconnectPauseMs);
        m_nextReconnectMs = now() + m_reconnectPauseMs;
        throw DbError(
            QString(), QStringLiteral("cannot reconnect: %1").arg(connectFailure(m_db)), DbError::Kind::ConnectionLost);
    }
    // On success the pause resets to zero, so the next loss is retried immediately, and the
    // session settings and any lock timeout are applied again.
    m_reconnectPauseMs = 0;
    m_connectionLost = false;
    configure();
    if (m_lockTimeout > 0)
        setLockTimeout(m_lockTimeout);
}

void Tdbhouse::failStatement(int nth)
{
    // The countdown is lowered by each statement that passes through prepareAndRun, so 1 fails the
    // next one; control statements are not counted.
    m_failCountdown = nth;
}

void Tdbhouse::failMatching(const QRegularExpression &pattern)
{
    m_failPattern = pattern;
}

void Tdbhouse::clearFailure()
{
    m_failCountdown = 0;
    m_failPattern = QRegularExpression();
}

bool Tdbhouse::injectedFailure(const QString &sql)
{
    // The countdown fires once, when it reaches zero, and then stays at zero. The pattern is
    // cleared after its first match so that it fires only once.
    if (m_failCountdown > 0 && --m_failCountdown == 0)
        return true;
    if (!m_failPattern.pattern().isEmpty() && m_failPattern.match(sql).hasMatch()) {
        m_failPattern = QRegularExpression();
        return true;
    }
    return false;
}

void Tdbhouse::statementFailed()
{
    // Outside a transaction nothing is marked, since there is nothing to poison.
    if (m_depth > 0)
        m_failed = true;
}

// Returns a query owned by this object (m_direct or a cache entry), which stays usable only until
// the next statement. For that reason every caller reads it and finishes it before running
// another. An injected failure marks the transaction exactly as a real error would.
QSqlQuery &Tdbhouse::prepareAndRun(const QString &sql, const Params &params)
{
    reopenIfLost();
    if (injectedFailure(sql)) {
        statementFailed();
        throw DbError(sql, QStringLiteral("injected failure"));
    }
    if (params.isEmpty()) {
        // Nothing to bind (DDL among them, which PostgreSQL cannot prepare): sent as it is.
        m_direct = std::make_unique<QSqlQuery>(m_db);
        QSqlQuery &q = *m_direct;
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            const QSqlError error = q.lastError();
            fail(sql, errorText(error), error);
        }
        // Prepared statements may name what the DDL changed.
        static const QRegularExpression ddl(
            QStringLiteral("^\\s*(create|alter|drop)\\b"), QRegularExpression::CaseInsensitiveOption);
        // Any create, alter or drop clears the whole cache, so no later statement runs a plan
        // prepared against the old table shape.
        if (ddl.match(sql).hasMatch())
            m_prepared.clear();
        return q;
    }
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        auto fresh = std::make_unique<QSqlQuery>(m_db);
        fresh->setForwardOnly(true);
        if (!fresh->prepare(sql)) {
            const QSqlError error = fresh->lastError();
            fail(sql, errorText(error), error);
        }
        // Once 256 statements are cached the cache is emptied completely, not trimmed; the new
        // statement then becomes its first entry.
        if (m_prepared.size() >= 256)
            m_prepared.clear();
        it = m_prepared.emplace(sql, std::move(fresh)).first;
    }
    QSqlQuery &q = *it->second;
    // Each key is bound as ":key", which matches the placeholder names used in the SQL.
    for (auto p = params.cbegin(); p != params.cend(); ++p)
        q.bindValue(u':' + p.key(), bindable(p.value()));
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        // The query is finished before throwing, and the bound values are stripped from the
        // message.
        fail(sql, withoutValues(errorText(error), params), error);
    }
    return q;
}

int Tdbhouse::exec(const QString &sql, const Params &params)
{
    QSqlQuery &q = prepareAndRun(sql, params);
    // The count is whatever the driver reports for the statement.
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

Rows Tdbhouse::select(const QString &sql, const Params &params)
{
    QSqlQuery &q = prepareAndRun(sql, params);
    Rows rows;
    // The driver describes the columns once (a costly call on PostgreSQL); each row fills a copy.
    const QSqlRecord shape = q.record();
    const int columns = shape.count();
    while (q.next()) {
        QSqlRecord row = shape;
        for (int i = 0; i < columns; ++i)
            row.setValue(i, q.value(i));
        rows.append(std::move(row));
    }
    q.finish();
    return rows;
}

std::optional<Row> Tdbhouse::selectOne(const QString &sql, const Params &params)
{
    QSqlQuery &q = prepareAndRun(sql, params);
    std::optional<Row> row;
    // Only the first row is read; finish discards the rest, and no row gives nullopt.
    if (q.next())
        row = q.record();
    q.finish();
    return row;
}

QVariant Tdbhouse::scalar(const QString &sql, const Params &params)
{
    QSqlQuery &q = prepareAndRun(sql, params);
    QVariant v;
    // With no row the result is a null QVariant, the same as a row whose value is NULL.
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

bool Tdbhouse::tryExec(const QString &sql, const Params &params, int *rowsAffected)
{
    // Outside a transaction a refused statement just returns false. Busy and lost-connection
    // errors are still thrown, because trying again may succeed.
    if (m_depth == 0) {
        try {
            const int n = exec(sql, params);
            if (rowsAffected)
                *rowsAffected = n;
            return true;
        } catch (const DbError &e) {
            if (e.kind() != DbError::Kind::Other)
                throw; // busy or disconnected is no refusal of this statement
            return false;
        }
    }
    const QString savepoint = QStringLiteral("try_%1").arg(++m_savepointSerial);
    execControl(QStringLiteral("SAVEPOINT ") + savepoint);
    // fail sets m_failed even when the error is handled here. Restoring the earlier value after
    // the rollback to the savepoint lets the surrounding transaction still commit. rowsAffected is
    // written only on success.
    const bool failedBefore = m_failed;
    try {
        const int n = exec(sql, params);
        execControl(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        if (rowsAffected)
            *rowsAffected = n;
        return true;
    } catch (const DbError &e) {
        if (e.kind() != DbError::Kind::Other)
            throw; // the transaction cannot carry on: it stays failed
        m_failed = failedBefore;
        execControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        execControl(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        return false;
    }
}

qint64 Tdbhouse::allocateId(const QString &table)
{
    requireIdentifier(table);
    // PostgreSQL folds unquoted names to lower case, so the lowercased name finds the serial
    // sequence of iid. The value is used up even if no row is ever inserted.
    if (isPostgres())
        return dbInt(scalar(QStringLiteral("select nextval(pg_get_serial_sequence(:t, 'iid'))"),
            {{QStringLiteral("t"), table.toLower()}}));
    // On SQLite the sequence row is first seeded from max(iid) if it is missing, then increased
    // and read, all within one transaction. For example, with a largest iid of 41 and no sequence
    // row, 41 is stored, raised to 42, and 42 is returned.
    Transaction tx(*this);
    const Params p {{QStringLiteral("t"), table}};
    exec(QStringLiteral("insert into sqlite_sequence(name, seq) select :t, coalesce((select max(iid) from %1), 0) "
                        "where not exists (select 1 from sqlite_sequence where name = :t)")
             .arg(table),
        p);
    exec(QStringLiteral("update sqlite_sequence set seq = seq + 1 where name = :t"), p);
    const qint64 id = dbInt(scalar(QStringLiteral("select seq from sqlite_sequence where name = :t"), p));
    tx.commit();
    return id;
}

void Tdbhouse::resyncIdentity(const QString &table)
{
    requireIdentifier(table);
    if (!isPostgres())
        return; // AUTOINCREMENT already follows explicit values
    // setval with false makes the next nextval return exactly max(iid)+1, for example 58 after a
    // largest iid of 57, and 1 for an empty table.
    scalar(QStringLiteral("select setval(pg_get_serial_sequence(:t, 'iid'), "
                          "coalesce((select max(iid) from %1), 0) + 1, false)")
               .arg(table),
        {{QStringLiteral("t"), table.toLower()}});
}

// SQLite's LIKE already ignores case for ASCII letters, so only PostgreSQL needs lower() on both
// sides.
QString Tdbhouse::likeNoCase(const QString &column, const QString &param) const
{
    // SQLite has no escape character unless one is named; PostgreSQL's default is the same backslash.
    return isPostgres() ? QStringLiteral("lower(%1) like lower(:%2) escape '\\'").arg(column, param)
                        : QStringLiteral("%1 like :%2 escape '\\'").arg(column, param);
}

// Each backslash, % and _ in the text gets a backslash in front of it, and % is appended; for
// example a_b% becomes a\_b\%%.
QString Tdbhouse::likePrefix(const QString &typed)
{
    QString value;
    value.reserve(typed.size() + 1);
    for (const QChar c : typed) {
        if (c == u'\\' || c == u'%' || c == u'_')
            value += u'\\';
        value += c;
    }
    return value + u'%';
}

QString Tdbhouse::equalsNoCase(const QString &column, const QString &param) const
{
    // On SQLite, collate nocase folds only ASCII letters.
    return isPostgres() ? QStringLiteral("lower(%1) = lower(:%2)").arg(column, param)
                        : QStringLiteral("%1 = :%2 collate nocase").arg(column, param);
}

QString Tdbhouse::moneySumSql(const QString &expression) const
{
    // Both forms return an integer count of ten-thousandths. PostgreSQL rounds the total, while
    // SQLite rounds each term before adding. For example 2.5 and 0.1 give 25000 + 1000 = 26000,
    // which moneySum reads back as 2.6.
    return isPostgres() ? QStringLiteral("cast(round(sum(%1) * 10000) as bigint)").arg(expression)
                        : QStringLiteral("sum(cast(round((%1) * 10000) as integer))").arg(expression);
}

bool Tdbhouse::tableExists(const QString &table)
{
    // The comparison ignores letter case, so a mixed-case name matches the lowercased names that
    // PostgreSQL returns.
    return tables().contains(table.toLower(), Qt::CaseInsensitive);
}

QStringList Tdbhouse::tables()
{
    // PostgreSQL lists only base tables of the current schema. SQLite leaves out its internal
    // sqlite_ tables. Both lists are sorted by name.
    const Rows rows = isPostgres()
        ? select(
            QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema() "
                           "and table_type = 'BASE TABLE' order by table_name"))
        : select(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                                "order by name"));
    QStringList names;
    for (const Row &r : rows)
        names << dbText(r.value(0));
    return names;
}

QStringList Tdbhouse::columns(const QString &table)
{
    const Rows rows = isPostgres()
        ? select(
            QStringLiteral("select column_name from information_schema.columns where table_schema = current_schema() "
                           "and table_name = :t order by ordinal_position"),
            {{QStringLiteral("t"), table.toLower()}})
        : select(QStringLiteral("select name from pragma_table_info(:t) order by cid"), {{QStringLiteral("t"), table}});
    QStringList names;
    for (const Row &r : rows)
        names << dbText(r.value(0));
    return names;
}

Transaction::Transaction(Tdbhouse &db)
    : m_db(db)
{
    // BEGIN IMMEDIATE makes SQLite take its write lock at the start, so a busy database fails here
    // and not at the first write. Inner guards share m_savepointSerial with tryExec, so the sp_
    // and try_ names never collide. m_depth rises only after the statement succeeds.
    if (m_db.m_depth == 0) {
        m_db.execControl(m_db.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        m_db.m_failed = false;
    } else {
        m_savepoint = QStringLiteral("sp_%1").arg(++m_db.m_savepointSerial);
        m_db.execControl(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    // Errors are swallowed because a destructor must not throw. Rolling back to an inner savepoint
    // leaves m_failed set, so a failure inside an inner guard still blocks the outer commit. The
    // flag is cleared only when the outermost guard ends.
    if (m_done)
        return;
    try {
        if (m_savepoint.isEmpty()) {
            m_db.execControl(QStringLiteral("ROLLBACK"));
        } else {
            m_db.execControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
            m_db.execControl(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        }
    } catch (const DbError &) {
        // Nothing more to undo: the server ended the transaction already.
    }
    --m_db.m_depth;
    if (m_db.m_depth == 0)
        m_db.m_failed = false;
}

void Transaction::commit()
{
    // A transaction poisoned by any failed statement throws without sending COMMIT; the destructor
    // then rolls it back. The error is reported as a lost connection when that caused the failure.
    // If COMMIT itself throws, m_done stays false, so the destructor still undoes the transaction
    // and lowers m_depth.
    if (m_done)
        throw std::logic_error("transaction committed twice");
    if (m_db.m_failed)
        throw DbError(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT"),
            QStringLiteral("a statement of this transaction failed; nothing was stored"),
            m_db.m_connectionLost ? DbError::Kind::ConnectionLost : DbError::Kind::Other);
    m_db.execControl(
        m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    m_done = true;
    --m_db.m_depth;
}

} // namespace quorvel
