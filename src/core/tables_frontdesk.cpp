// The tables of rentals: consumption lines, staging at the cashier desk, settled bills, card
// vouchers, credit units, time reductions and reservations.
#include "core/schematables.h"

#include "core/vocabulary.h"

namespace quorvel {

using namespace col;
using namespace idx;
using namespace Qt::StringLiterals;

namespace {

// The consumption line. Open, staged, settled and later-paid lines are copied between their tables
// as whole rows, so all four are made from this one column list; only the open lines number
// their rows themselves.
TableDef consumptionLines()
{
    return {u"ftxhmxlsb"_s,
        {
            integer(u"xh"_s),
            varchar(u"Fjh"_s, width::BoatNo),
            varchar(u"Fjmc"_s, width::BoatName),
            varchar(u"Zdlsh"_s, width::BillNo),
            varchar(u"Sgdh"_s, width::SlipNo),
            smallint(u"Rs"_s),
            datetime(u"Djsj"_s),
            datetime(u"Djrq"_s),
            varchar(u"Czy"_s, width::OperatorCode),
            varchar(u"Xmmc"_s, width::ItemName),
            varchar(u"Pyjsm"_s, width::Initials), // the item's initials
            numeric(u"Sl"_s, 19, 4), // quantity; the base price on a time-fee line
            money(u"Yfhdj"_s), // unit price; the base minutes on a time-fee line
            money(u"Xsje"_s),
            numeric(u"Zkd"_s, 19, 4), // discount in tenths, such as 7.5
            money(u"Zkhje"_s),
            varchar(u"Fwy"_s, width::StaffName),
            varchar(u"Dyf"_s, width::YesNo),
            varchar(u"Kwsm"_s, 60),
            varchar(u"Khkh"_s, 30),
            varchar(u"Jzfs"_s, 40),
            datetime(u"Jzsj"_s),
            varchar(u"dw"_s, width::Unit), // the item's unit
            varchar(u"tdyy"_s, 100),
            varchar(u"xmmcbz"_s, 120),
            money(u"zkdj"_s),
            varchar(u"dl"_s, width::Category), // the item's category
            varchar(u"xl"_s, width::Category), // the item's class
            varchar(u"jzr"_s, width::OperatorName),
            varchar(u"reallsh"_s, width::BillNo),
            varchar(u"bz"_s, 100), // takes a return's reason, typed in the same box as tdyy
            varchar(u"xhsj"_s, 50),
            identity(),
            varchar(u"scsj"_s, width::TimeText),
            money(u"tcje"_s),
        },
        {}, {plain(u"ftxhmxlsb_fjh"_s, {u"Fjh"_s}), plain(u"ftxhmxlsb_reallsh"_s, {u"reallsh"_s})}};
}

TableDef linesCopy(const TableDef &lines, const QString &name, const QList<IndexDef> &indexes)
{
    TableDef t = lines.copyAs(name);
    t.indexes = indexes;
    return t;
}

// The settled lines of one marker (returns, gifts) by day: a few of many, so the manager's
// search for them reads only them.
IndexDef markedLines(const QString &name, const QString &marker)
{
    IndexDef i = plain(name, {u"Djrq"_s});
    i.where = linemarker::markedSql(u"xmmcbz"_s, marker);
    return i;
}

} // namespace

QList<TableDef> frontdeskTables()
{
    QList<TableDef> t;

    const TableDef lines = consumptionLines();
    t << lines;
    // Staged lines, selected by the staging operator and removed by boat.
    t << linesCopy(
        lines, u"ftjzmxlsb"_s, {plain(u"ftjzmxlsb_czy"_s, {u"Czy"_s}), plain(u"ftjzmxlsb_fjh"_s, {u"Fjh"_s})});
    // Settled lines: by bill, by business date, and by bill number for the per-person delete;
    // the manager's sums by class and by waiter over a range read only their index.
    t << linesCopy(lines, u"ftxhmxb"_s,
        {plain(u"ftxhmxb_reallsh"_s, {u"reallsh"_s}), plain(u"ftxhmxb_djrq"_s, {u"Djrq"_s}),
            plain(u"ftxhmxb_zdlsh"_s, {u"Zdlsh"_s}), plain(u"ftxhmxb_djrq_xl"_s, {u"Djrq"_s, u"xl"_s, u"Zkhje"_s}),
            plain(u"ftxhmxb_djrq_fwy"_s, {u"Djrq"_s, u"Fwy"_s, u"tcje"_s}),
            markedLines(u"ftxhmxb_returned"_s, linemarker::returned()),
            markedLines(u"ftxhmxb_gift"_s, linemarker::gift())});
    // The lines of a bill while it is paid later.
    t << linesCopy(lines, u"ftqdbj"_s, {plain(u"ftqdbj_reallsh"_s, {u"reallsh"_s})});

    // Boats staged for checkout: one row per boat, whoever staged it.
    t << TableDef {u"zbjzfjb"_s,
        {identity(), varchar(u"fjh"_s, width::BoatNo), varchar(u"fjmc"_s, width::BoatName),
            varchar(u"czy"_s, width::OperatorCode)},
        {}, {unique(u"zbjzfjb_fjh"_s, {u"fjh"_s}), plain(u"zbjzfjb_czy"_s, {u"czy"_s})}};

    // Occupied boats offered for staging, shared by every cashier desk.
    t << TableDef {u"dxjzfjb"_s,
        {identity(), varchar(u"fjh"_s, width::BoatNo), varchar(u"fjmc"_s, width::BoatName),
            varchar(u"czy"_s, width::OperatorCode), varchar(u"snr"_s, width::CardId)},
        {}, {plain(u"dxjzfjb_fjh"_s, {u"fjh"_s})}};

    // Settled bill headers. Text columns copied from a line have the line's width.
    t << TableDef {u"ftxhhzb"_s,
        {varchar(u"fjh"_s, width::BoatNo), varchar(u"fjmc"_s, width::BoatName), varchar(u"zdlsh"_s, width::BillNo),
            varchar(u"sgdh"_s, width::SlipNo), integer(u"rs"_s), datetime(u"djsj"_s), datetime(u"djrq"_s),
            varchar(u"czy"_s, width::OperatorCode), money(u"yfhdj"_s), money(u"xsje"_s),
            numeric(u"zkd"_s, 19, 4), // discount in tenths
            money(u"zkhje"_s), varchar(u"fwy"_s, width::StaffName), varchar(u"khkh"_s, 30), money(u"btje"_s),
            money(u"cbje"_s), money(u"qtje"_s), money(u"lsxje"_s), money(u"zjje"_s), money(u"Sgsryhje"_s),
            money(u"zhsxsje"_s), money(u"fpje"_s), varchar(u"jzfs"_s, 40), datetime(u"jzsj"_s),
            varchar(u"jzr"_s, width::OperatorName), varchar(u"reallsh"_s, width::BillNo),
            varchar(u"nyf"_s, 6), // "YYYYMM"
            varchar(u"scsj"_s, width::TimeText),
            varchar(u"sfybz"_s, width::YesNo, u"'否'"_s), // checkout never writes it: not paid later
            identity()},
        {},
        {plain(u"ftxhhzb_reallsh"_s, {u"reallsh"_s}), plain(u"ftxhhzb_djrq"_s, {u"djrq"_s}),
            plain(u"ftxhhzb_zdlsh"_s, {u"zdlsh"_s}), plain(u"ftxhhzb_khkh"_s, {u"khkh"_s}),
            plain(u"ftxhhzb_nyf"_s, {u"nyf"_s, u"xsje"_s})}}; // sales by month

    // Staff commission per settled line.
    t << TableDef {u"ygtcb"_s,
        {varchar(u"ygxm"_s, width::StaffName), // the line's waiter
            varchar(u"xmmc"_s, 120), // the line's displayed name, with its return or gift marker
            numeric(u"sl"_s, 19, 4), money(u"dwtcje"_s), money(u"ztcje"_s), datetime(u"rq"_s),
            varchar(u"zdlsh"_s, width::BillNo), money(u"xmdj"_s),
            identity()}, // makes the list's order unique, so it can be read a page at a time
        {},
        {plain(u"ygtcb_zdlsh"_s, {u"zdlsh"_s}), plain(u"ygtcb_rq"_s, {u"rq"_s}),
            // the list's order: a page is read from its place in the index, not sorted from the range
            plain(u"ygtcb_order"_s, {u"ygxm"_s, u"rq"_s, u"zdlsh"_s, u"xmmc"_s, u"iid"_s})}};

    // Points earned by a card-paid bill; a reopened and settled again bill may carry two rows.
    t << TableDef {u"xfjfhzb"_s,
        {varchar(u"reallsh"_s, width::BillNo), varchar(u"khkh"_s, 30),
            numeric(u"bcjf"_s, 19, 4), // points with a fraction
            datetime(u"rq"_s), varchar(u"czy"_s, width::OperatorName)},
        {}, {plain(u"xfjfhzb_reallsh"_s, {u"reallsh"_s}), plain(u"xfjfhzb_rq"_s, {u"rq"_s})}};

    // The member-card voucher of a card-paid bill, one per bill. czy is listed by the member
    // consumption report, iid orders its rows.
    t << TableDef {u"xhpzhhz"_s,
        {varchar(u"xhpzh"_s, width::BillNo), varchar(u"khkh"_s, 30), varchar(u"khmc"_s, 80), money(u"yhhje"_s),
            money(u"xye"_s), varchar(u"jsr"_s, width::OperatorName), datetime(u"rq"_s), money(u"yye"_s),
            money(u"yhje"_s), varchar(u"sfzh"_s, 30), datetime(u"drq"_s), varchar(u"xhzt"_s, 20),
            varchar(u"djh"_s, width::SlipNo), varchar(u"fd"_s, 10), money(u"xhje"_s), numeric(u"kzk"_s, 19, 4),
            varchar(u"kbz"_s, width::YesNo), varchar(u"czy"_s, width::OperatorName), identity()},
        {}, {unique(u"xhpzhhz_xhpzh"_s, {u"xhpzh"_s}), plain(u"xhpzhhz_drq"_s, {u"drq"_s})}};

    // Credit units. A unit's code is what its bills carry and what every join uses.
    t << TableDef {u"qddwb"_s,
        {varchar(u"dwbh"_s, 20), varchar(u"dwmc"_s, 80), varchar(u"bz"_s, 80),
            numeric(u"zkd"_s, 19, 4), // discount in tenths, such as 7.5; empty when not typed
            identity()},
        {}, {unique(u"qddwb_dwbh"_s, {u"dwbh"_s})}};

    // Manual reductions of billing minutes.
    t << TableDef {u"xgsjb"_s,
        {identity(), varchar(u"bznr"_s, 100), datetime(u"drq"_s), datetime(u"sj"_s),
            varchar(u"czy"_s, width::OperatorName),
            integer(u"jssj"_s)}, // whole minutes typed with an optional minus sign
        {}, {plain(u"xgsjb_drq"_s, {u"drq"_s})}};

    // Reservations. The window's ends are times of day kept on 1900-01-01; the board finds
    // a day's reservations by ydrq, the list by drq.
    t << TableDef {u"ftydb"_s,
        {varchar(u"fjh"_s, width::BoatNo), // taken from a boat's name, so as wide as ftb.fjh
            varchar(u"fjmc"_s, width::BoatName), smallint(u"rs"_s, u"0"_s), datetime(u"ydsj"_s), datetime(u"drq"_s),
            varchar(u"sj"_s, 20), varchar(u"cs"_s, 20), varchar(u"dh"_s, 60), varchar(u"bz"_s, 200),
            varchar(u"czy"_s, width::OperatorName), datetime(u"ydrq"_s), datetime(u"ydsjc"_s), datetime(u"ydsjd"_s),
            identity()},
        {},
        {plain(u"ftydb_drq"_s, {u"drq"_s}), plain(u"ftydb_ydrq"_s, {u"ydrq"_s}), plain(u"ftydb_fjh"_s, {u"fjh"_s})}};

    return t;
}

} // namespace quorvel
