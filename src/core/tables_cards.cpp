// The tables of member cards, top-ups, loss and replacement, refunds and points.
#include <algorithm>

#include "core/schematables.h"
#include "core/tdbhouse.h"

namespace quorvel {

namespace {

using namespace col;

ColumnDef required(ColumnDef c)
{
    c.notNull = true; // a text primary key admits NULL on SQLite unless told otherwise
    return c;
}

// Widths shared by the card tables, so a value copied from one to another always fits.
constexpr int CardNo = 20;
constexpr int HolderName = 50;
constexpr int IdNumber = 30; // identity-card number; a top-up voucher keeps the phone there
constexpr int Phone = 30;
constexpr int Address = 100;
constexpr int Operator = width::OperatorName;
constexpr int Remark = 100;
constexpr int YesNo = width::YesNo;
constexpr int Branch = 10;
constexpr int CardType = 50;
constexpr int Cipher = 100; // enciphered password: base64 of the SIV and the text
constexpr int VoucherNo = 20; // "CZ" + yymmdd + operator id + serial; room for a serial beyond 9999

// The issue voucher a card's issue record names.
ColumnDef issueVoucher()
{
    return varchar(QStringLiteral("czpzh"), VoucherNo);
}

// Vouchers of the issue, as the issue writes them.
const QString kIssueVoucher = QStringLiteral("c.fkbz = '是'");
// A moment before every stored one.
const QString kNever = QStringLiteral("'1900-01-01 00:00:00'");

// Names the issue voucher of the cards an earlier version issued, where it is certain: the one
// voucher of the card's number since that number last passed to a replacement card, or, for a
// card that came by a replacement, the one voucher its old number received while it was that
// card's. Cards left unnamed keep their vouchers untouched.
void linkIssueVouchers(Tdbhouse &db)
{
    const QString live
        = QStringLiteral(" where czpzh is null and exists (select 1 from fkb f where f.khkh = bkpzh.khkh)");
    const auto link = [&](const QString &from) {
        db.exec(QStringLiteral("update bkpzh set czpzh = (select min(c.czpzh) %1)%2 and (select count(*) %1) = 1")
                    .arg(from, live));
    };
    link(QStringLiteral("from czpzb c where %1 and c.khkh = bkpzh.khkh and c.czrq >= "
                        "coalesce((select max(g.hkrq) from gzkgs g where g.ybh = bkpzh.khkh), %2)")
             .arg(kIssueVoucher, kNever));
    const QString dayOfReplacement = db.isPostgres() ? QStringLiteral("date_trunc('day', g.hkrq)")
                                                     : QStringLiteral("substr(g.hkrq, 1, 10) || ' 00:00:00'");
    link(QStringLiteral(
        "from czpzb c, gzkgs g where g.xbh = bkpzh.khkh "
        "and g.hkrq = (select max(g2.hkrq) from gzkgs g2 where g2.xbh = bkpzh.khkh) "
        // the card still holds the number it was replaced to: not passed on, refunded or issued anew since
        "and g.hkrq > coalesce((select max(g3.hkrq) from gzkgs g3 where g3.ybh = bkpzh.khkh), %2) "
        "and not exists (select 1 from tkb t where t.khkh = bkpzh.khkh and t.tkrq >= %3) "
        "and not exists (select 1 from czpzb n where n.khkh = bkpzh.khkh and n.fkbz = '是' and n.czrq >= g.hkrq) "
        "and %1 and c.khkh = g.ybh and c.czrq <= g.hkrq "
        "and c.czrq >= coalesce((select max(g4.hkrq) from gzkgs g4 where g4.ybh = g.ybh and g4.hkrq < g.hkrq), %2)")
             .arg(kIssueVoucher, kNever, dayOfReplacement));
}

} // namespace

QList<TableDef> cardTables()
{
    QList<TableDef> t;

    // One row per member card.
    t << TableDef {QStringLiteral("fkb"),
        {required(varchar(QStringLiteral("khkh"), CardNo)), varchar(QStringLiteral("khmc"), HolderName),
            varchar(QStringLiteral("sfzh"), IdNumber), varchar(QStringLiteral("addr"), Address),
            varchar(QStringLiteral("tell"), Phone), datetime(QStringLiteral("bkrq")), money(QStringLiteral("cvalue")),
            varchar(QStringLiteral("mm"), Cipher), money(QStringLiteral("ye")), datetime(QStringLiteral("dbkrq")),
            varchar(QStringLiteral("jsr"), Operator), varchar(QStringLiteral("csrq"), 5),
            quantity(QStringLiteral("kzk")), varchar(QStringLiteral("fd"), Branch),
            varchar(QStringLiteral("kbz"), YesNo), varchar(QStringLiteral("bzsm"), Remark),
            varchar(QStringLiteral("klx"), CardType),
            // The issue leaves it out; checkout and the exchange add to and subtract from it.
            quantity(QStringLiteral("kdhzjf"), QStringLiteral("0"))},
        {QStringLiteral("khkh")},
        {{QStringLiteral("fkb_sfzh"), {QStringLiteral("sfzh")}},
            {QStringLiteral("fkb_dbkrq"), {QStringLiteral("dbkrq")}},
            // the card queries and the top-up pick list find cards by a typed prefix
            idx::likePrefixNoCase(QStringLiteral("fkb_khkh_like"), QStringLiteral("khkh"))}};

    // Card types, listed in entry order.
    t << TableDef {QStringLiteral("fyklxb"),
        {varchar(QStringLiteral("klx"), CardType), quantity(QStringLiteral("jfl"), QStringLiteral("0")),
            quantity(QStringLiteral("zk"), QStringLiteral("10")), flag(QStringLiteral("sfymm"), QStringLiteral("0")),
            flag(QStringLiteral("sfczk"), QStringLiteral("0")), identity()},
        {},
        // Cards find their type by name: two types of one name would make that lookup ambiguous.
        {{QStringLiteral("fyklxb_klx"), {QStringLiteral("klx")}, true}}};

    // The loss flag of each card: "Y" lost, "N" not.
    t << TableDef {QStringLiteral("gsb"),
        {required(varchar(QStringLiteral("khkh"), CardNo)),
            // holds the holder's name; a replacement carries it to the new number
            varchar(QStringLiteral("sfzh"), std::max(HolderName, IdNumber)), varchar(QStringLiteral("gsflag"), 1)},
        {QStringLiteral("khkh")}, {}};

    // A points account per card; nothing writes it.
    t << TableDef {QStringLiteral("fyjfb"),
        {required(varchar(QStringLiteral("khkh"), CardNo)), varchar(QStringLiteral("khmc"), HolderName),
            quantity(QStringLiteral("kdhjf"))},
        {QStringLiteral("khkh")}, {}};

    // The issue record of each card: a replacement moves it to the new number, the refund removes
    // it. It names the card's issue voucher, which keeps the number the card was issued under, so
    // a later card of that number never touches it. Not a key: databases of earlier versions may
    // hold rows a replacement left behind.
    t << TableDef {QStringLiteral("bkpzh"),
        {varchar(QStringLiteral("khkh"), CardNo), datetime(QStringLiteral("bkrq")),
            varchar(QStringLiteral("khmc"), HolderName), varchar(QStringLiteral("jbr"), Operator),
            money(QStringLiteral("cvalue")), money(QStringLiteral("ye")),
            issueVoucher()}, // empty for a card that is not a stored-value card
        {}, {{QStringLiteral("bkpzh_khkh"), {QStringLiteral("khkh")}}}};

    // Staff and product commission lists kept for the issue window's hidden pick lists.
    t << TableDef {QStringLiteral("ygb"),
        {varchar(QStringLiteral("fwrbh"), 20), varchar(QStringLiteral("fwr"), width::StaffName)}, {}, {}};
    t << TableDef {QStringLiteral("cptcszb"),
        {varchar(QStringLiteral("cpbm"), 20), varchar(QStringLiteral("cpmc"), width::ItemName),
            quantity(QStringLiteral("tcl"))},
        {}, {}};

    // Issue and top-up vouchers, one row per voucher number.
    t << TableDef {QStringLiteral("czpzb"),
        {required(varchar(QStringLiteral("czpzh"), VoucherNo)), varchar(QStringLiteral("khkh"), CardNo),
            varchar(QStringLiteral("khmc"), HolderName),
            varchar(QStringLiteral("sfzh"), std::max(IdNumber, Phone)), // the phone on a top-up
            money(QStringLiteral("yye")), money(QStringLiteral("xye")), datetime(QStringLiteral("czrq")),
            money(QStringLiteral("czje")), varchar(QStringLiteral("jsr"), Operator), datetime(QStringLiteral("dczrq")),
            money(QStringLiteral("xsje")),
            // top-ups leave it out; the issue writes "是"
            varchar(QStringLiteral("fkbz"), YesNo, QStringLiteral("'否'")), varchar(QStringLiteral("fd"), Branch)},
        {QStringLiteral("czpzh")},
        {{QStringLiteral("czpzb_khkh"), {QStringLiteral("khkh")}},
            {QStringLiteral("czpzb_dczrq"), {QStringLiteral("dczrq")}},
            idx::likePrefixNoCase(QStringLiteral("czpzb_khkh_like"), QStringLiteral("khkh"))}};

    // The replacement log.
    t << TableDef {QStringLiteral("gzkgs"),
        {varchar(QStringLiteral("ybh"), CardNo), varchar(QStringLiteral("xbh"), CardNo),
            varchar(QStringLiteral("khmc"), HolderName), varchar(QStringLiteral("tell"), Phone),
            varchar(QStringLiteral("xmm"), Cipher), money(QStringLiteral("ye")), datetime(QStringLiteral("hkrq")),
            datetime(QStringLiteral("bkrq")), varchar(QStringLiteral("sfzh"), IdNumber),
            money(QStringLiteral("cvalue")), varchar(QStringLiteral("bz"), 10),
            varchar(QStringLiteral("jsr"), Operator), varchar(QStringLiteral("addr"), Address)},
        {}, {{QStringLiteral("gzkgs_ybh"), {QStringLiteral("ybh")}}}};

    // Points tables that only follow a card to its new number.
    const TableDef points {QStringLiteral("xs_jfb"), {varchar(QStringLiteral("khkh"), CardNo)}, {}, {}};
    t << points << points.copyAs(QStringLiteral("xs_jfbbak"));
    t << TableDef {QStringLiteral("xf_jfmxb"), {varchar(QStringLiteral("khkh"), CardNo)}, {}, {}};

    // Refunds, one row per refunded card.
    t << TableDef {QStringLiteral("tkb"),
        {varchar(QStringLiteral("khkh"), CardNo), varchar(QStringLiteral("khmc"), HolderName),
            money(QStringLiteral("tkje")), datetime(QStringLiteral("tkrq")), varchar(QStringLiteral("czy"), Operator)},
        {}, {{QStringLiteral("tkb_khkh"), {QStringLiteral("khkh")}}}};

    // The points exchange log; iid is the key of a reversal.
    t << TableDef {QStringLiteral("jfdhmxb"),
        {identity(), varchar(QStringLiteral("khkh"), CardNo), varchar(QStringLiteral("khmc"), HolderName),
            varchar(QStringLiteral("addr"), Address), varchar(QStringLiteral("tell"), Phone),
            quantity(QStringLiteral("bcdhjf")), quantity(QStringLiteral("yjf")), datetime(QStringLiteral("rq")),
            varchar(QStringLiteral("czy"), Operator), varchar(QStringLiteral("bz"), 10), // "正常" / "冲正"
            varchar(QStringLiteral("sm"), Remark)},
        {}, {{QStringLiteral("jfdhmxb_rq"), {QStringLiteral("rq")}}}};

    return t;
}

QList<Migration> cardMigrations()
{
    return {{9, [](Tdbhouse &db) {
                 // Card-number prefixes ignore letter case on PostgreSQL too: its indexes follow lower(khkh).
                 for (const char *table : {"fkb", "czpzb"}) {
                     const TableDef &t = *Schema::table(QLatin1String(table));
                     for (const IndexDef &i : t.indexes) {
                         if (!i.likePrefix)
                             continue;
                         if (db.isPostgres())
                             db.exec(QStringLiteral("drop index if exists ") + i.name);
                         for (const QString &sql : Schema::indexDdl(t, i, db.isPostgres()))
                             db.exec(sql);
                     }
                 }
                 // Each card names its own issue voucher.
                 if (!db.columns(QStringLiteral("bkpzh")).contains(QStringLiteral("czpzh"), Qt::CaseInsensitive)) {
                     db.exec(QStringLiteral("alter table bkpzh add column ")
                         + Schema::columnDdl(issueVoucher(), db.isPostgres()));
                 }
                 linkIssueVouchers(db);
             }}};
}

} // namespace quorvel
