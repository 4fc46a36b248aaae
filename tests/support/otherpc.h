#pragma once

#include <memory>

#include <QString>

#include "core/tdbhouse.h"

namespace quorvel::test {

// Another PC in the middle of a long write, holding its locks until it is
// destroyed: on SQLite the database's write lock, on PostgreSQL the table.
class OtherPcWriting {
public:
    OtherPcWriting(std::unique_ptr<Tdbhouse> pc, const QString &table)
        : m_pc(std::move(pc))
        , m_tx(*m_pc)
    {
        if (m_pc->isPostgres())
            m_pc->exec(QStringLiteral("lock table %1 in exclusive mode").arg(table));
    }

private:
    std::unique_ptr<Tdbhouse> m_pc;
    Transaction m_tx;
};

// The server ends the session of db, as an administrator or a restart would;
// returns once it is gone. PostgreSQL only.
inline void dropConnection(Tdbhouse &db, Tdbhouse &admin)
{
    const qint64 pid = dbInt(db.scalar(QStringLiteral("select pg_backend_pid()")));
    admin.scalar(
        QStringLiteral("select pg_terminate_backend(cast(:pid as integer), 5000)"), {{QStringLiteral("pid"), pid}});
}

} // namespace quorvel::test
