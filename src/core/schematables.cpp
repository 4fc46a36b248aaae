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
    return {};
}

} // namespace quorvel
