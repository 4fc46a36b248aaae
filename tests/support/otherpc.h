#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A local port where nothing listens: the system picks a free one, which is closed again.
inline int deadPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), size);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

} // namespace quorvel::test
