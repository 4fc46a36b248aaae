/*
 * Reads a space-separated key=value connection string into the host, port, database, user and
 * password needed to reach a PostgreSQL server, keeping the defaults for keys it does not find.
 */
#pragma once

#include <QString>

namespace quorvel {

// Where a PostgreSQL server is, from a libpq connection string in key=value
// form ("host=127.0.0.1 port=5432 user=sa dbname=ycdb").
struct PgServer {
    QString host;
    int port = 5432;
    QString dbname = QStringLiteral("postgres");
    QString user;
    QString password;

    static PgServer fromConnInfo(const QString &conninfo)
    {
        PgServer p;
        for (const QString &part : conninfo.split(u' ', Qt::SkipEmptyParts)) {
            const qsizetype eq = part.indexOf(u'=');
            // A part with no '=', or with nothing before it, is ignored.
            if (eq <= 0)
                continue;
            const QString key = part.left(eq);
            // Everything after the first '=' is the value, so "password=a=b" gives "a=b".
            const QString value = part.mid(eq + 1);
            // Unknown keys are ignored, a repeated key overwrites the earlier one, and a port that
            // is not a number becomes 0 rather than 5432.
            if (key == u"host")
                p.host = value;
            else if (key == u"port")
                p.port = value.toInt();
            else if (key == u"dbname")
                p.dbname = value;
            else if (key == u"user")
                p.user = value;
            else if (key == u"password")
                p.password = value;
        }
        return p;
    }
};

} // namespace quorvel
