// The tables of stock on hand, stock documents and counts, and the scratch tables of two analyses.
#include "core/schematables.h"
#include "core/tdbhouse.h"

namespace quorvel {

namespace {

using namespace col;

// Stock rows take class, name, initials and unit from the charge item, and document and count
// lines take them from the stock row: all as wide as the charge item's columns.
constexpr int ItemClass = width::Category;
constexpr int ItemName = width::ItemName;
constexpr int Initials = width::Initials;
constexpr int Unit = width::Unit;
constexpr int Operator = width::OperatorName;
constexpr int DocNumber = 20; // "RK"/"CK" + yymmdd + operator id + five digits
constexpr int StockRowsFillFactor = 20; // a page of stock rows keeps four fifths free for their updates

// The operator code of the session that typed a document line: each operator enters and saves
// only his own lines. Last in the row, where an upgraded table gets it too, so that working
// table and archive keep one column order.
ColumnDef lineOwner()
{
    return varchar(QStringLiteral("czydm"), width::OperatorCode);
}

// Adds the indexes of an archive of document lines. Lines are deleted one by one by iid,
// so an iid must name exactly one line.
TableDef documentArchive(const TableDef &working, const QString &name, const QString &dateColumn)
{
    TableDef t = working.copyAs(name);
    t.indexes << IndexDef {name + QStringLiteral("_djh"), {QStringLiteral("djh")}}
              // a typed number prefix, in either case
              << IndexDef {name + QStringLiteral("_djh_like"), {QStringLiteral("djh")}, false, true, true}
              << IndexDef {name + u'_' + dateColumn, {dateColumn}}
              << IndexDef {name + QStringLiteral("_iid"), {QStringLiteral("iid")}, true};
    return t;
}

} // namespace

QList<TableDef> stockTables()
{
    QList<TableDef> t;

    // Stock on hand, one row per stock-kept item name.
    t << TableDef {QStringLiteral("cpkcb"),
        {varchar(QStringLiteral("cplb"), ItemClass), varchar(QStringLiteral("xmmc"), ItemName),
            varchar(QStringLiteral("pyjsm"), Initials), varchar(QStringLiteral("dw"), Unit),
            money(QStringLiteral("dj")),
            // every stock change but the count adds to or subtracts from it
            quantity(QStringLiteral("kcsl"), QStringLiteral("0")), money(QStringLiteral("kcje"), QStringLiteral("0")),
            identity()},
        {},
        // Every stock change names its row by item name: a second row would take half the moves.
        {{QStringLiteral("cpkcb_xmmc"), {QStringLiteral("xmmc")}, true},
            {QStringLiteral("cpkcb_pyjsm"), {QStringLiteral("pyjsm")}, false, true}},
        // Every checkout updates the rows of the items it sold: room on their page keeps the
        // updates in place, with no new index entries and no chain of row versions to walk.
        StockRowsFillFactor};

    // Receipt lines: the shared working table and its archive, copied by whole rows.
    const TableDef receipts {QStringLiteral("cprkb"),
        {varchar(QStringLiteral("pyjsm"), Initials), varchar(QStringLiteral("xmmc"), ItemName),
            quantity(QStringLiteral("rksl")), money(QStringLiteral("jhdj")), money(QStringLiteral("rkje")),
            varchar(QStringLiteral("cplb"), ItemClass), varchar(QStringLiteral("gysmc"), 80),
            varchar(QStringLiteral("czy"), Operator), datetime(QStringLiteral("rkrq")),
            varchar(QStringLiteral("djh"), DocNumber), varchar(QStringLiteral("dw"), Unit),
            // lines are entered without it; the copy to the archive carries this default along
            varchar(QStringLiteral("zt"), 20, QStringLiteral("'正常'")), identity(), lineOwner()},
        {}, {}};
    t << receipts << documentArchive(receipts, QStringLiteral("cprkbbak"), QStringLiteral("rkrq"));

    // Issue lines: the same pair without the supplier.
    const TableDef issues {QStringLiteral("cpckb"),
        {varchar(QStringLiteral("pyjsm"), Initials), varchar(QStringLiteral("xmmc"), ItemName),
            quantity(QStringLiteral("cksl")), money(QStringLiteral("ckdj")), money(QStringLiteral("ckje")),
            varchar(QStringLiteral("cplb"), ItemClass), varchar(QStringLiteral("czy"), Operator),
            datetime(QStringLiteral("ckrq")), varchar(QStringLiteral("djh"), DocNumber),
            varchar(QStringLiteral("dw"), Unit), varchar(QStringLiteral("zt"), 20, QStringLiteral("'正常'")),
            identity(), lineOwner()},
        {}, {}};
    t << issues << documentArchive(issues, QStringLiteral("cpckbbak"), QStringLiteral("ckrq"));

    // The open count and the finished counts.
    const TableDef count {QStringLiteral("cppdb"),
        {varchar(QStringLiteral("cplb"), ItemClass), varchar(QStringLiteral("xmmc"), ItemName),
            varchar(QStringLiteral("pyjsm"), Initials), varchar(QStringLiteral("dw"), Unit),
            money(QStringLiteral("dj")), quantity(QStringLiteral("kcsl")), money(QStringLiteral("kcje")),
            quantity(QStringLiteral("pdsl")), money(QStringLiteral("pdje")), varchar(QStringLiteral("czy"), Operator),
            datetime(QStringLiteral("pdrq")), identity()},
        {}, {}};
    TableDef countArchive = count.copyAs(QStringLiteral("cppdbbak"));
    countArchive.indexes << IndexDef {QStringLiteral("cppdbbak_cplb"), {QStringLiteral("cplb"), QStringLiteral("iid")}};
    t << count << countArchive;

    // Scratch result of the item sales analysis.
    t << TableDef {QStringLiteral("sffxlsb"),
        {varchar(QStringLiteral("xmmc"), ItemName), quantity(QStringLiteral("sl")), money(QStringLiteral("xsje")),
            money(QStringLiteral("zkhje"))},
        {}, {}};

    // Scratch result of the returns and gifts query; widths as the consumption line's columns.
    t << TableDef {QStringLiteral("tdlsb"),
        {varchar(QStringLiteral("fjh"), width::BoatNo), varchar(QStringLiteral("xmmc"), 120),
            money(QStringLiteral("yfhdj")), quantity(QStringLiteral("sl")), money(QStringLiteral("je")),
            varchar(QStringLiteral("sgdh"), width::SlipNo), varchar(QStringLiteral("reallsh"), width::BillNo),
            varchar(QStringLiteral("bz"), 80), datetime(QStringLiteral("djsj"))},
        {}, {}};

    return t;
}

QList<Migration> stockMigrations()
{
    return {{2, [](Tdbhouse &db) {
                 for (const char *table : {"cprkb", "cprkbbak", "cpckb", "cpckbbak"}) {
                     const ColumnDef c = lineOwner();
                     db.exec(QStringLiteral("alter table %1 add column %2 varchar(%3)")
                                 .arg(QLatin1String(table), c.name)
                                 .arg(c.size));
                 }
             }}};
}

} // namespace quorvel
