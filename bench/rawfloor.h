#pragma once

#include <map>
#include <memory>

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace quorvel {

class Tdbhouse;

// Rows as the driver gave them, with their column names.
struct RawRows {
    QStringList columns; // lower case
    QList<QVariantList> rows;
    qsizetype size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }
    QVariant at(qsizetype row, const QString &column) const
    {
        return rows.at(row).at(columns.indexOf(column.toLower()));
    }
};

// The floor an operation is measured against: its statements sent straight through the
// Qt SQL driver on the same connection, each prepared once and kept, values bound in their
// stored form (dates as "yyyy-MM-dd HH:mm:ss" text, money as text), every value of every
// row read. No data module, no row copies into records, no statement built twice.
class RawFloor {
public:
    explicit RawFloor(Tdbhouse &db);
    ~RawFloor();

    void begin(bool write = true); // a write transaction takes SQLite's lock at once (BEGIN IMMEDIATE)
    void commit();
    void rollback();

    RawRows select(const QString &sql, const QVariantMap &params = {});
    QVariant scalar(const QString &sql, const QVariantMap &params = {});
    int exec(const QString &sql, const QVariantMap &params = {});

    bool postgres() const { return m_pg; }
    QString forUpdate() const { return m_pg ? QStringLiteral(" for update") : QString(); }

    // Plan inspection: every statement is first explained (PostgreSQL EXPLAIN, SQLite
    // EXPLAIN QUERY PLAN) and its plan kept, then run as usual.
    void setExplaining(bool on) { m_explaining = on; }
    struct Plan {
        QString sql;
        QStringList lines;
    };
    const QList<Plan> &plans() const { return m_plans; }
    void clearPlans() { m_plans.clear(); }

private:
    QSqlQuery &run(const QString &sql, const QVariantMap &params);
    void control(const QString &sql);
    void explain(const QString &sql, const QVariantMap &params);

    QSqlDatabase m_db;
    bool m_pg = false;
    bool m_explaining = false;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    QList<Plan> m_plans;
};

} // namespace quorvel
