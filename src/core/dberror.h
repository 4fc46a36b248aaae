#pragma once

#include <stdexcept>

#include <QString>

namespace quorvel {

// A failed prepare or exec: the SQL and the driver's message, never the bound
// values (they may be passwords).
class DbError : public std::runtime_error {
public:
    DbError(const QString &sql, const QString &driverMessage)
        : std::runtime_error((driverMessage + QStringLiteral(" [") + sql + u']').toStdString())
        , m_sql(sql)
        , m_driverMessage(driverMessage)
    {
    }
    const QString &sql() const { return m_sql; }
    const QString &driverMessage() const { return m_driverMessage; }
    QString text() const { return QString::fromStdString(what()); }

private:
    QString m_sql;
    QString m_driverMessage;
};

} // namespace quorvel
