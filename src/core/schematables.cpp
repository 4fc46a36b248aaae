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

namespace {

// The prefix indexes of the tables as their descriptions now have them.
void addLikePrefixIndexes(Tdbhouse &db, std::initializer_list<const char *> tables)
{
    for (const char *table : tables) {
        const TableDef &t = *Schema::table(QLatin1String(table));
        for (const IndexDef &i : t.indexes)
            for (const QString &sql : i.likePrefix ? Schema::indexDdl(t, i, db.isPostgres()) : QStringList())
                db.exec(sql);
    }
}

// Gives a table the identity column its description now has, numbering the rows in their
// stored order. SQLite cannot add a key column to a table: the table is built anew.
void addIdentity(Tdbhouse &db, const char *table)
{
    const TableDef &t = *Schema::table(QLatin1String(table));
    QStringList kept;
    const ColumnDef *identity = nullptr;
    for (const ColumnDef &c : t.columns) {
        if (c.type == ColType::Identity)
            identity = &c;
        else
            kept << c.name;
    }
    // An upgrade from further back may meet a table that has it already.
    if (db.columns(t.name).contains(identity->name, Qt::CaseInsensitive))
        return;
    if (db.isPostgres()) {
        db.exec(QStringLiteral("alter table %1 add column %2").arg(t.name, Schema::columnDdl(*identity, true)));
        return;
    }
    TableDef fresh = t;
    fresh.name = t.name + QStringLiteral("_new");
    fresh.indexes.clear();
    db.exec(Schema::ddl(fresh, false).front());
    const QString columns = kept.join(u", ");
    db.exec(QStringLiteral("insert into %1 (%2) select %2 from %3 order by rowid").arg(fresh.name, columns, t.name));
    db.exec(QStringLiteral("drop table ") + t.name);
    db.exec(QStringLiteral("alter table %1 rename to %2").arg(fresh.name, t.name));
    for (const IndexDef &i : t.indexes)
        for (const QString &sql : Schema::indexDdl(t, i, false))
            db.exec(sql);
}

} // namespace

QList<Migration> migrations()
{
    QList<Migration> m;
    m << stockMigrations();
    // The board finds the reservations for a day by the reserved day.
    m << Migration {
        3, [](Tdbhouse &db) { db.exec(QStringLiteral("create index if not exists ftydb_ydrq on ftydb (ydrq)")); }};
    // The manager's sums over a range of settled lines or by month read a covering index.
    m << Migration {
        4, [](Tdbhouse &db) {
            for (const char *sql : {"create index if not exists ftxhmxb_djrq_xl on ftxhmxb (Djrq, xl, Zkhje)",
                     "create index if not exists ftxhmxb_djrq_fwy on ftxhmxb (Djrq, Fwy, tcje)",
                     "create index if not exists ftxhhzb_nyf on ftxhhzb (nyf, xsje)"})
                db.exec(QString::fromLatin1(sql));
        }};
    // Card-number prefixes are found by index.
    m << Migration {5, [](Tdbhouse &db) { addLikePrefixIndexes(db, {"fkb", "czpzb"}); }};
    // Returns and gifts are found by their own partial indexes.
    m << Migration {
        6, [](Tdbhouse &db) {
            const TableDef &t = *Schema::table(QStringLiteral("ftxhmxb"));
            for (const IndexDef &i : t.indexes)
                for (const QString &sql : i.where.isEmpty() ? QStringList() : Schema::indexDdl(t, i, db.isPostgres()))
                    db.exec(sql);
        }};
    // Archived stock documents are found by a number prefix through an index.
    m << Migration {7, [](Tdbhouse &db) { addLikePrefixIndexes(db, {"cprkbbak", "cpckbbak"}); }};
    // The staff commission list is read a page at a time, ordered up to a unique iid.
    m << Migration {8, [](Tdbhouse &db) { addIdentity(db, "ygtcb"); }};
    m << cardMigrations();
    // The staff commission pages follow an index of their order; the stock rows every checkout
    // updates leave room on their pages (PostgreSQL), rewritten so that the rows there now do too.
    m << Migration {
        10, [](Tdbhouse &db) {
            db.exec(QStringLiteral("create index if not exists ygtcb_order on ygtcb (ygxm, rq, zdlsh, xmmc, iid)"));
            if (!db.isPostgres())
                return;
            const TableDef &stock = *Schema::table(QStringLiteral("cpkcb"));
            db.exec(QStringLiteral("alter table cpkcb set (fillfactor = %1)").arg(stock.fillFactor));
            db.exec(QStringLiteral("cluster cpkcb using cpkcb_xmmc"));
        }};
    return m;
}

} // namespace quorvel
