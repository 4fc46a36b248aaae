/*
 * Sends a benchmark's statements straight through the Qt SQL driver on the connection that the
 * Tdbhouse names, keeping one prepared, forward-only QSqlQuery for each distinct statement text.
 * select, scalar and exec all go through run, which may first record the statement's plan, then
 * binds the values and executes the kept statement; each one finishes the query after reading it.
 * Any prepare or exec failure throws std::runtime_error. Transaction control uses separate queries
 * that are not kept.
 */
#include "rawfloor.h"

#include <stdexcept>

#include <QSqlError>
#include <QSqlRecord>

#include "core/tdbhouse.h"

namespace quorvel {

namespace {

// The thrown text is the driver's message followed by the statement in brackets, so a failing
// benchmark names the SQL that failed.
[[noreturn]] void fail(const QString &sql, const QSqlError &error)
{
    throw std::runtime_error((error.text() + QStringLiteral(" [") + sql + u']').toStdString());
}

// Map keys carry no colon: a key "rq0" binds the placeholder ":rq0".
void bind(QSqlQuery &q, const QVariantMap &params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(u':' + it.key(), it.value());
}

} // namespace

// Passing false takes the connection already registered under that name without opening it again.
RawFloor::RawFloor(Tdbhouse &db)
    : m_db(QSqlDatabase::database(db.connectionName(), false))
    , m_pg(db.isPostgres())
{
}

RawFloor::~RawFloor()
{
    m_statements.clear(); // before the connection goes
}

void RawFloor::control(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        fail(sql, q.lastError());
}

void RawFloor::begin(bool write)
{
    // A read on SQLite and every transaction on PostgreSQL use a plain BEGIN; only a SQLite write
    // asks for the lock up front.
    control(m_pg || !write ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

void RawFloor::commit()
{
    control(QStringLiteral("COMMIT"));
}

void RawFloor::rollback()
{
    control(QStringLiteral("ROLLBACK"));
}

void RawFloor::explain(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q(m_db);
    // The same statement text with the explain prefix, so the caller's named values bind to it
    // unchanged.
    const QString text = (m_pg ? QStringLiteral("explain ") : QStringLiteral("explain query plan ")) + sql;
    if (!q.prepare(text))
        fail(text, q.lastError());
    bind(q, params);
    if (!q.exec())
        fail(text, q.lastError());
    Plan plan {sql, {}};
    while (q.next()) // PostgreSQL: one text column; SQLite: id, parent, notused, detail
        plan.lines << q.value(q.record().count() - 1).toString();
    m_plans << plan;
}

QSqlQuery &RawFloor::run(const QString &sql, const QVariantMap &params)
{
    // While explaining, each statement runs twice: once as its plan, then for real.
    if (m_explaining)
        explain(sql, params);
    // The cache key is the exact statement text, so two texts that differ only in spacing are
    // prepared separately.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto q = std::make_unique<QSqlQuery>(m_db);
        // Rows are read once, in order, so the driver need not keep rows already read.
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            fail(sql, q->lastError());
        it = m_statements.emplace(sql, std::move(q)).first;
    }
    QSqlQuery &q = *it->second;
    bind(q, params);
    if (!q.exec())
        fail(sql, q.lastError());
    return q;
}

RawRows RawFloor::select(const QString &sql, const QVariantMap &params)
{
    QSqlQuery &q = run(sql, params);
    RawRows result;
    const QSqlRecord record = q.record();
    const int columns = record.count();
    for (int i = 0; i < columns; ++i)
        result.columns << record.fieldName(i).toLower();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
        result.rows << row;
    }
    // Releases the active result so the kept statement can be executed again on the next call.
    q.finish();
    return result;
}

QVariant RawFloor::scalar(const QString &sql, const QVariantMap &params)
{
    QSqlQuery &q = run(sql, params);
    QVariant v;
    // No row leaves v as a null QVariant, so an empty result and a NULL value look the same to the
    // caller.
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

int RawFloor::exec(const QString &sql, const QVariantMap &params)
{
    QSqlQuery &q = run(sql, params);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

} // namespace quorvel
