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
    // Card-number prefixes are found by index.
    m << Migration {
        8, [](Tdbhouse &db) {
            for (const char *table : {"fkb", "czpzb"}) {
                const TableDef &t = *Schema::table(QLatin1String(table));
                for (const IndexDef &i : t.indexes)
                    for (const QString &sql : i.likePrefix ? Schema::indexDdl(t, i, db.isPostgres()) : QStringList())
                        db.exec(sql);
            }
        }};
    return m;
}

} // namespace quorvel
