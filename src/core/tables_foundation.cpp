// The tables of operators and rights, parameters, boats, tariffs, charge items, packages and staff.
#include "core/schematables.h"

namespace quorvel {

using namespace col;
using namespace idx;
using namespace Qt::StringLiterals;

namespace {

// A list of names in entry order, each name once.
TableDef nameList(const QString &table, const QString &column, int size)
{
    return {table, {identity(), varchar(column, size)}, {}, {unique(table + u"_"_s + column, {column})}};
}

} // namespace

QList<TableDef> foundationTables()
{
    QList<TableDef> t;

    // Every issued bill number.
    t << TableDef {u"zdlshb"_s, {varchar(u"zdlsh"_s, width::BillNo)}, {}, {unique(u"zdlshb_zdlsh"_s, {u"zdlsh"_s})}};

    // Reserved document-number serials per stem (prefix + date + operator id).
    t << TableDef {u"docnum"_s, {varchar(u"stem"_s, 20), integer(u"serial"_s, u"0"_s)}, {u"stem"_s}, {}};

    // The login log.
    t << TableDef {u"yhczrz"_s,
        {identity(u"yhid"_s), varchar(u"yhmc"_s, 50), varchar(u"sbsj"_s, 50), varchar(u"xbsj"_s, 50),
            datetime(u"drq"_s)},
        {}, {plain(u"yhczrz_drq"_s, {u"drq"_s})}};

    // Operators. The password is kept as a salted hash, far longer than the typed digits.
    t << TableDef {u"userk"_s,
        {varchar(u"dm"_s, 7), varchar(u"loginuser"_s, 10), varchar(u"pd"_s, 200), varchar(u"grant1"_s, 50),
            varchar(u"userid"_s, 3), money(u"yfjejx"_s)},
        {}, {unique(u"userk_dm"_s, {u"dm"_s}), unique(u"userk_userid"_s, {u"userid"_s})}};

    // Rights: one row per operator code and menu item.
    t << TableDef {u"yhqxb"_s,
        {varchar(u"loginuser"_s, width::OperatorCode), // an operator code (dm of userk)
            varchar(u"funcename"_s, 50), varchar(u"funccname"_s, 50)},
        {}, {unique(u"yhqxb_right"_s, {u"loginuser"_s, u"funcename"_s})}};

    // The catalogs rights are granted from: the governed top-level menus and their items.
    t << TableDef {u"fcd"_s,
        {varchar(u"ownerename"_s, 50), // a menu item's component name, as funcename
            varchar(u"ownercname"_s, 50)}, // its caption, as funccname
        {}, {unique(u"fcd_ownerename"_s, {u"ownerename"_s})}};
    t << TableDef {u"scd"_s,
        {varchar(u"ownerename"_s, 50), // the parent's name in fcd
            varchar(u"funcename"_s, 50), varchar(u"funccname"_s, 50)},
        {}, {unique(u"scd_funcename"_s, {u"funcename"_s}), plain(u"scd_ownerename"_s, {u"ownerename"_s})}};

    // Old working tables that only the initialisation empties; nothing reads their rows.
    for (const QString &name : {u"bakfkb"_s, u"xhmxb"_s, u"xhmxjz"_s, u"ygtc"_s})
        t << TableDef {name, {identity()}, {}, {}};
    t << TableDef {u"xstcb"_s, {identity(), datetime(u"rq"_s)}, {}, {}};
    t << TableDef {u"xhpzh"_s, {identity(), datetime(u"dxhrq"_s)}, {}, {}};

    // Single-row parameter tables.
    t << TableDef {u"dycsb"_s,
        {varchar(u"gsmc"_s, 100), // company name, printed as a slip's title
            varchar(u"dz"_s, 200), // remark line under it
            numeric(u"tcbl"_s, 19, 4), // commission rate in percent, may carry a fraction
            varchar(u"qzdh"_s, 50), // help phone
            varchar(u"spdz"_s, 100), // ticket office address
            varchar(u"posdy"_s, width::YesNo)},
        {}, {}};
    t << TableDef {u"x_szb"_s, {varchar(u"sfqy"_s, 10)}, {}, {}}; // "是"/"否" typed into an editable box
    t << TableDef {u"xsb"_s,
        {numeric(u"dy45"_s, 19, 4), numeric(u"xy30"_s, 19, 4)}, // minute thresholds, typed as numbers
        {}, {}};
    // The manual-discount password, hashed like the operators' passwords; at most one row.
    t << TableDef {u"test3"_s, {varchar(u"ygbh"_s, 200)}, {}, {unique(u"test3_one"_s, {u"(1)"_s})}};
    t << TableDef {u"ccb"_s,
        {varchar(u"cc"_s, 20), // meal period name
            varchar(u"kssj"_s, 10), varchar(u"jssj"_s, 10)}, // "HH:MM" texts
        {}, {unique(u"ccb_cc"_s, {u"cc"_s})}};

    // Pick lists; widths follow the item and staff columns that take their values.
    t << nameList(u"dwb"_s, u"dwmc"_s, width::Unit);
    t << nameList(u"gwmcb"_s, u"gwmc"_s, 80);
    t << nameList(u"bmmcb"_s, u"bmmc"_s, 80);
    t << nameList(u"xlb"_s, u"xllx"_s, width::Category);

    // Boats, each row also holding the boat's current rental.
    t << TableDef {u"ftb"_s,
        {identity(), integer(u"xh"_s), varchar(u"fjh"_s, width::BoatNo), varchar(u"fjmc"_s, width::BoatName),
            varchar(u"fjzt"_s, 10, u"'空闲'"_s), varchar(u"ftlx"_s, width::BoatType), smallint(u"edrs"_s, u"4"_s),
            flag(u"sfjf"_s), smallint(u"xybxs"_s, u"30"_s), smallint(u"dybxs"_s, u"60"_s), money(u"bxfy"_s),
            varchar(u"fwy"_s, width::StaffName), // takes a waiter's name from the staff list
            smallint(u"xhrs"_s), varchar(u"Sgdh"_s, width::SlipNo), varchar(u"Zdlsh"_s, width::BillNo),
            datetime(u"rq"_s), datetime(u"djsj"_s), varchar(u"ksjzf"_s, 4), money(u"yj"_s),
            varchar(u"scsj"_s, width::TimeText), datetime(u"jzsj"_s), varchar(u"snr"_s, width::CardId)},
        {}, {unique(u"ftb_fjh"_s, {u"fjh"_s}), unique(u"ftb_fjmc"_s, {u"fjmc"_s}), plain(u"ftb_snr"_s, {u"snr"_s})}};

    // Boat types.
    t << TableDef {u"ftlxb"_s,
        {identity(), varchar(u"ftlx"_s, width::BoatType), money(u"dj"_s), varchar(u"pyjsm"_s, width::Initials)}, {},
        {unique(u"ftlxb_ftlx"_s, {u"ftlx"_s})}};

    // Tariffs: one per boat type and holiday flag. Minutes may carry a fraction (30.5).
    t << TableDef {u"x_csb"_s,
        {identity(), varchar(u"sfjr"_s, width::YesNo), varchar(u"clx"_s, width::BoatType), numeric(u"jbsj"_s, 19, 4),
            money(u"jbjg"_s), numeric(u"cgsj"_s, 19, 4), money(u"cgjg"_s), numeric(u"waitsj"_s, 19, 4)},
        {}, {unique(u"x_csb_tariff"_s, {u"clx"_s, u"sfjr"_s})}};

    // Charge items.
    t << TableDef {u"sfxmb"_s,
        {identity(), integer(u"xh"_s), varchar(u"xmmc"_s, width::ItemName), varchar(u"dl"_s, width::Category),
            varchar(u"xl"_s, width::Category), varchar(u"dw"_s, width::Unit), money(u"cbdj"_s, u"0"_s),
            money(u"yhhdj"_s, u"0"_s), flag(u"Sfcykc"_s), flag(u"sfcyjf"_s), flag(u"Sfcyyf"_s),
            varchar(u"Pyjsm"_s, width::Initials), money(u"Ygtc"_s, u"0"_s)},
        {}, {unique(u"sfxmb_xmmc"_s, {u"xmmc"_s}), initials(u"sfxmb_pyjsm"_s, u"Pyjsm"_s)}};

    // Item categories.
    t << nameList(u"dlb"_s, u"dllx"_s, width::Category);

    // Packages and their items.
    t << TableDef {u"tcmlb"_s,
        {identity(), varchar(u"pyjsmtc"_s, width::Initials), varchar(u"tcmc"_s, width::ItemName)}, {},
        {unique(u"tcmlb_tcmc"_s, {u"tcmc"_s})}};
    t << TableDef {u"tcszb"_s,
        {identity(), varchar(u"pyjsmtc"_s, width::Initials), varchar(u"tcmc"_s, width::ItemName),
            varchar(u"xmmc"_s, width::ItemName), varchar(u"dw"_s, width::Unit), money(u"yfhdj"_s), datetime(u"djrq"_s),
            varchar(u"czy"_s, width::OperatorName), varchar(u"pyjsm"_s, width::Initials),
            varchar(u"dl"_s, width::Category), varchar(u"xl"_s, width::Category), numeric(u"sl"_s, 19, 4)},
        {}, {unique(u"tcszb_item"_s, {u"tcmc"_s, u"xmmc"_s})}};

    // Waiters and other staff.
    t << TableDef {u"fwydjb"_s,
        {integer(u"xh"_s), varchar(u"Ygxm"_s, width::StaffName), varchar(u"Ygxb"_s, 10), smallint(u"Nl"_s, u"0"_s),
            varchar(u"gw"_s, 80), varchar(u"Bmmc"_s, 80), varchar(u"jtzz"_s, 100), varchar(u"lxfs"_s, 20),
            varchar(u"Sfzh"_s, 20), varchar(u"Pyjsm"_s, width::StaffName), identity()},
        {}, {unique(u"fwydjb_ygxm"_s, {u"Ygxm"_s})}}; // a rental's waiter column holds the name

    return t;
}

} // namespace quorvel
