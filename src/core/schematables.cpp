// The tables of the program, one description each, in creation order.
#include "core/schematables.h"

#include "core/tdbhouse.h"

namespace quorvel {

QList<TableDef> allTableDefs()
{
    QList<TableDef> t;
    t << foundationTables();
    t << frontdeskTables();
    t << cardTables();
    t << stockTables();
    return t;
}

QList<Migration> migrations()
{
    QList<Migration> m;
    m << stockMigrations();
    // The board finds the reservations for a day by the reserved day.
    m << Migration {
        3, [](Tdbhouse &db) { db.exec(QStringLiteral("create index if not exists ftydb_ydrq on ftydb (ydrq)")); }};
    return m;
}

} // namespace quorvel
