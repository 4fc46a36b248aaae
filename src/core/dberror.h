#pragma once

#include <stdexcept>

#include <QString>

namespace quorvel {

// A failed prepare or exec: the SQL and the driver's message, never the bound
// values (they may be passwords).
class DbError : public std::runtime_error {
public:
    // Busy: another PC held the lock past the wait; ConnectionLost: the server
    // went away (the data module reconnects before the next statement).
    enum class Kind { Other, Busy, ConnectionLost };

    DbError(const QString &sql, const QString &driverMessage, Kind kind = Kind::Other)
        : std::runtime_error((driverMessage + QStringLiteral(" [") + sql + u']').toStdString())
        , m_sql(sql)
        , m_driverMessage(driverMessage)
        , m_kind(kind)
    {
    }
    const QString &sql() const { return m_sql; }
    const QString &driverMessage() const { return m_driverMessage; }
    Kind kind() const { return m_kind; }
    QString text() const { return QString::fromStdString(what()); }

    static QString busyText() { return QStringLiteral("数据库正忙，请稍后再试！"); }
    static QString connectionLostText() { return QStringLiteral("数据库连接已断开，请重试！"); }

    // What the operator is told: the busy or lost-connection text, else otherwise.
    QString operatorText(const QString &otherwise) const
    {
        switch (m_kind) {
        case Kind::Busy:
            return busyText();
        case Kind::ConnectionLost:
            return connectionLostText();
        case Kind::Other:
            break;
        }
        return otherwise;
    }

private:
    QString m_sql;
    QString m_driverMessage;
    Kind m_kind;
};

} // namespace quorvel
