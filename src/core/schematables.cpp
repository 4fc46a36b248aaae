// The tables of the program, one description each, in creation order.
#include "core/schematables.h"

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
    return m;
}

} // namespace quorvel
