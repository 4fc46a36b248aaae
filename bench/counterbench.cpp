// The counter's operations over a year of history, each beside its raw floor.
//
// The floors (the *Raw functions) are hand copies of the SQL each operation sends, written
// with the fewest statements that read and write the same rows. They must be updated whenever
// an operation's statements change, or the ratios in README.md compare with a stale floor.
#include "counterbench.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "core/dbvalue.h"
#include "core/money.h"
#include "core/routines.h"
#include "core/tdbhouse.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/opening.h"
#include "frontdesk/rental/timefee.h"
#include "frontdesk/settlement/cashierdesk.h"
#include "frontdesk/settlement/checkout.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Upper bound on the charge items the generated lines use: occupyWithLines takes item ((j·lines +
// k)·7) mod 296 + 1, which always falls in 1..296. For j = 1, k = 2 and 9 lines that is (11·7) mod
// 296 + 1 = 78.
constexpr int Goods = 296; // charge items 1..296; 297..300 mirror the boat types

const QString kOpeningBoat = u"150"_s; // free
const QString kConsumptionBoat = u"010"_s; // out, with open lines
const QString kStagingBoat = u"011"_s; // out, landed, six open lines
const QStringList kCheckoutBoats {u"190"_s, u"191"_s, u"192"_s};
const QStringList kStageCheckoutBoats {u"193"_s, u"194"_s, u"195"_s};
// stageDirectly adds one time-fee line per boat, so three boats give 3 × 9 + 3 = 30 lines at
// checkout.
constexpr int LinesPerCheckoutBoat = 9; // with the time-fee line, 30 lines for three boats

// Left-pads with zeros to the given width, as in pad(42, 5) = "00042". A number already wider than
// the width is kept whole, not cut.
QString pad(qint64 n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

// A value read from one table bound into another as the driver gave it, dates in their stored text form.
QVariant stored(const QVariant &v)
{
    // Dates and date-times become the text form that dbDateText writes. Then a raw statement binds
    // the same value the stored row holds, not a driver date object.
    if (v.typeId() == QMetaType::QDateTime)
        return dbDateText(v.toDateTime());
    if (v.typeId() == QMetaType::QDate)
        return dbDateText(v.toDate());
    // Every other type is bound exactly as the driver returned it.
    return v;
}

// Finds the highest serial among stored numbers that begin with stem, and writes it to *largest (0
// when none match). Each first column is trimmed before the prefix test. Only a tail that parses
// fully as an integer counts, so other numbers that share the prefix are skipped. With stem
// "XH240615001", the number "XH24061500100007" gives 7. Returns the stem it was given.
QString largestNumber(const RawRows &rows, const QString &stem, qint64 *largest)
{
    *largest = 0;
    for (const QVariantList &r : rows.rows) {
        const QString number = r.at(0).toString().trimmed();
        if (!number.startsWith(stem))
            continue;
        bool ok = false;
        const qint64 serial = QStringView(number).mid(stem.size()).toLongLong(&ok);
        if (ok && serial > *largest)
            *largest = serial;
    }
    return stem;
}

// Reserves a serial per stem in one statement. The first call for a stem stores :first. Later
// calls take the larger of the stored serial + 1 and :first. Stored 7 with first 5 gives 8; stored
// 7 with first 12 gives 12. The statement returns the serial it just reserved.
const QString kReserveSql = u"insert into docnum(stem, serial) values(:stem, :first) on conflict (stem) do update set "
                            "serial = case when docnum.serial + 1 > excluded.serial then docnum.serial + 1 "
                            "else excluded.serial end returning serial"_s;
// Every number that starts with the stem also sorts at or after the stem, so the >= bound drops no
// match. It gives the database a range to start from, and the substr test keeps only exact
// prefixes.
const QString kStoredNumbersSql = u"select zdlsh from zdlshb where zdlsh >= :stem and substr(zdlsh, 1, :len) = :stem"_s;

} // namespace

// Business time is fixed at 14:00 of today. The session and the shared clock both use this value,
// so every run sees the same "now".
CounterBench::CounterBench(std::unique_ptr<BenchDatabase> database, const QDate &today)
    : m_database(std::move(database))
    , m_today(today)
    , m_now(today, QTime(14, 0, 0))
{
    // The benchmark's own connection. The operations under test and the raw floors both run on it,
    // so they see the same data and settings.
    m_db = m_database->connect();
    // The floor keeps a reference to *m_db, so it must not outlive the connection (see the
    // destructor).
    m_raw = std::make_unique<RawFloor>(*m_db);
    // Settings come from a file in m_dir. The staging floor reads strsfjr from them to pick the
    // tariff row.
    m_settings = std::make_unique<TGlobal>(m_dir.filePath(u"bench.ini"_s));
    m_session.CurrentOperatorName = u"admin"_s;
    m_session.CurrentUserCode = u"admin"_s;
    m_session.CurrentUserId = u"001"_s;
    m_session.BusinessDate = m_now;
    m_session.CommissionRate = 5;
    // With this value, stagingRaw stamps the landing time itself before it checks that the boat
    // has landed.
    m_session.DepositStartsTiming = u"是"_s;
    // Pins the clock that the code under test reads, so its times match m_now.
    Clock::set(m_now);
    // SQLite folds its WAL into the database at the first commit after 1000 pages, an fsync of
    // tens of milliseconds at a random iteration of whichever benchmark runs then. Here the WAL
    // is folded with the timer paused instead (settle()); the counter pays it about once per
    // thousand written pages.
    if (!m_db->isPostgres())
        m_db->exec(u"pragma wal_autocheckpoint = 0"_s);
    // Precondition: sfxmb holds a row with iid 7. The result is dereferenced without a check. The
    // consumption benchmarks add this item in both the operation and the floor.
    const auto item = m_db->selectOne(u"select * from sfxmb where iid = 7"_s);
    m_item.iid = 7;
    m_item.xmmc = quorvel::dbText(item->value(u"xmmc"_s));
    m_item.pyjsm = quorvel::dbText(item->value(u"pyjsm"_s));
    m_item.dw = quorvel::dbText(item->value(u"dw"_s));
    m_item.dl = quorvel::dbText(item->value(u"dl"_s));
    m_item.xl = quorvel::dbText(item->value(u"xl"_s));
    // The price is kept as Money so the floor can compute price × 2 the same way the operation
    // does.
    m_item.yhhdj = Money::fromVariant(item->value(u"yhhdj"_s));
    // The cashier window has listed the boats that are out.
    m_db->exec(u"insert into dxjzfjb(fjh, fjmc, czy, snr) select fjh, fjmc, 'admin', snr from ftb "
               "where fjzt = '占用' order by iid"_s);
}

// Destroys the raw floor before the connection it refers to. Declaration order does not matter
// here.
CounterBench::~CounterBench()
{
    // Must come before m_db.reset(): the floor was built on *m_db.
    m_raw.reset();
    m_db.reset();
}

QString CounterBench::backend() const
{
    // Used as the <backend> part of the benchmark names, for example "Opening/SQLite/operation".
    return m_database->dialect() == Dialect::Postgres ? u"PostgreSQL"_s : u"SQLite"_s;
}

// A static table of benchmark name, kind, member to run, and count. Each operation sits next to
// its floor with the same count, so both run equally often and their times can be compared as a
// ratio.
const QList<CounterBench::Entry> &CounterBench::entries()
{
    static const QList<Entry> e {
        {"Opening", "operation", &CounterBench::openingOperation, 300},
        {"Opening", "floor", &CounterBench::openingFloor, 300},
        {"ConsumptionLine", "operation", &CounterBench::consumptionOperation, 300},
        {"ConsumptionLine", "floor", &CounterBench::consumptionFloor, 300},
        {"Staging", "operation", &CounterBench::stagingOperation, 200},
        {"Staging", "floor", &CounterBench::stagingFloor, 200},
        {"Checkout3Boats30Lines", "operation", &CounterBench::checkoutOperation, 100},
        {"Checkout3Boats30Lines", "floor", &CounterBench::checkoutFloor, 100},
        {"StageAndCheckout3Boats", "operation", &CounterBench::stageAndCheckoutOperation, 60},
        {"StageAndCheckout3Boats", "floor", &CounterBench::stageAndCheckoutFloor, 60},
        {"BoardRefresh200", "operation", &CounterBench::board200Operation, 300},
        {"BoardRefresh200", "floor", &CounterBench::board200Floor, 300},
        {"BoardRefresh500", "operation", &CounterBench::board500Operation, 200},
        {"BoardRefresh500", "floor", &CounterBench::board500Floor, 200},
        {"NextBillNumber", "operation", &CounterBench::nextBillNumberOperation, 2000},
        {"NextBillNumber", "floor", &CounterBench::nextBillNumberFloor, 2000},
    };
    return e;
}

// ---------------------------------------------------------------------------------------------
// Setup and undo (never measured)

void CounterBench::undoOpening(const QString &boat, const QString &bill)
{
    // Puts the boat back to free, with its opening fields cleared. All three writes are in one
    // transaction.
    Transaction tx(*m_db);
    m_db->exec(u"update ftb set fjzt = '空闲', xhrs = 0, sgdh = '', zdlsh = '', fwy = '', rq = null, djsj = null, "
               "yj = 0, scsj = '' where fjh = :fjh"_s,
        {{u"fjh"_s, boat}});
    // Removes the bill number the opening stored. The next opening's scan of stored numbers then
    // finds the same largest serial again.
    m_db->exec(u"delete from zdlshb where zdlsh = :z"_s, {{u"z"_s, bill}});
    // The stem is the first 11 characters: "XH" + yyMMdd + the three-character user id.
    // "XH24061500100008" gives "XH240615001". Lowering its counter by one lets the next iteration
    // reserve the same serial, so every iteration does identical work.
    m_db->exec(u"update docnum set serial = serial - 1 where stem = :s"_s, {{u"s"_s, bill.left(11)}});
    tx.commit();
    // Folds the WAL outside the timed region (setup and undo always run with the timer paused).
    settle();
}

// Reverts one staging. It deletes the boat's staged lines (the time-fee line too) and its
// staged-boat row. It then lists the boat again as a candidate: delete first, then insert, so
// exactly one candidate row remains.
void CounterBench::undoStaging(const QString &boat)
{
    Transaction tx(*m_db);
    m_db->exec(u"delete from ftjzmxlsb where fjh = :fjh"_s, {{u"fjh"_s, boat}});
    m_db->exec(u"delete from zbjzfjb where fjh = :fjh"_s, {{u"fjh"_s, boat}});
    m_db->exec(u"delete from dxjzfjb where fjh = :fjh"_s, {{u"fjh"_s, boat}});
    m_db->exec(u"insert into dxjzfjb(fjh, fjmc, czy, snr) select fjh, fjmc, 'admin', snr from ftb where fjh = :fjh"_s,
        {{u"fjh"_s, boat}});
    tx.commit();
    settle();
}

// Rents each boat and gives it linesPerBoat open lines, all in one transaction. The boat was
// opened three hours before m_now (11:00) and landed 20 minutes before it (13:40), so it is ready
// to stage. Callers must settle afterwards; this method does not.
void CounterBench::occupyWithLines(const QStringList &boats, int linesPerBoat)
{
    Transaction tx(*m_db);
    const QDateTime opened = m_now.addSecs(-3 * 3600);
    for (int j = 0; j < boats.size(); ++j) {
        // m_serial++ gives every rental a new bill number, so repeated setups never write a number
        // that is already stored.
        const QString bill = u"XH"_s + m_today.toString(u"yyMMdd"_s) + m_session.CurrentUserId + pad(m_serial++, 5);
        const Params boat {{u"fjh"_s, boats[j]}};
        // sgdh is the last six characters of the bill number. jzsj is set, so the staging checks
        // see a landed boat.
        m_db->exec(u"update ftb set fjzt = '占用', xhrs = 2, sgdh = :sgdh, zdlsh = :zdlsh, fwy = '服务员01', rq = :rq, "
                   "djsj = :djsj, yj = 100, scsj = :scsj, jzsj = :jzsj where fjh = :fjh"_s,
            {{u"fjh"_s, boats[j]}, {u"sgdh"_s, bill.right(6)}, {u"zdlsh"_s, bill}, {u"rq"_s, m_today},
                {u"djsj"_s, opened}, {u"scsj"_s, BoardingTimeText(opened)}, {u"jzsj"_s, m_now.addSecs(-1200)}});
        // Delete-then-insert keeps exactly one candidate row per boat, even if the boat was listed
        // already.
        m_db->exec(u"delete from dxjzfjb where fjh = :fjh"_s, boat);
        m_db->exec(
            u"insert into dxjzfjb(fjh, fjmc, czy, snr) select fjh, fjmc, 'admin', snr from ftb where fjh = :fjh"_s,
            boat);
        for (int k = 0; k < linesPerBoat; ++k) {
            // Spreads items across the goods: with 9 lines per boat, boat 0 takes items 1, 8, 15,
            // … and boat 1 starts at (9·7) mod 296 + 1 = 64. A one-boat call always gets the same
            // items.
            const int item = ((j * linesPerBoat + k) * 7) % Goods + 1;
            // Each line copies the boat's bill, slip and guests and the item's name and price,
            // with quantity 2. xh runs 1..linesPerBoat, and the entry times are five minutes
            // apart.
            m_db->exec(
                u"insert into ftxhmxlsb(xh, Fjh, Fjmc, Zdlsh, Sgdh, Rs, Djsj, Djrq, Czy, Xmmc, Pyjsm, Sl, Yfhdj, "
                "Xsje, Zkd, Zkhje, Fwy, Dyf, dw, xmmcbz, zkdj, dl, xl, reallsh) "
                "select :xh, f.fjh, f.fjmc, f.zdlsh, f.sgdh, f.xhrs, :djsj, :djrq, 'admin', s.xmmc, s.Pyjsm, "
                "2, s.yhhdj, 2 * s.yhhdj, 10, 2 * s.yhhdj, f.fwy, '否', s.dw, s.xmmc, s.yhhdj, s.dl, s.xl, "
                "f.zdlsh from ftb f, sfxmb s where f.fjh = :fjh and s.iid = :item"_s,
                {{u"xh"_s, k + 1}, {u"djsj"_s, opened.addSecs(k * 300)}, {u"djrq"_s, m_today}, {u"fjh"_s, boats[j]},
                    {u"item"_s, item}});
        }
    }
    tx.commit();
}

// Stages the boats without the cashier desk, under operator 'admin', which matches the session's
// user code. The checkout benchmarks then find them.
void CounterBench::stageDirectly(const QStringList &boats)
{
    Transaction tx(*m_db);
    for (const QString &b : boats) {
        const Params boat {{u"fjh"_s, b}};
        m_db->exec(u"insert into zbjzfjb(fjh, fjmc, czy) select fjh, fjmc, 'admin' from ftb where fjh = :fjh"_s, boat);
        // select * copy: ftjzmxlsb must keep the same columns, in the same order, as ftxhmxlsb.
        m_db->exec(u"insert into ftjzmxlsb select * from ftxhmxlsb where fjh = :fjh order by iid"_s, boat);
        // Adds the time-fee line with fixed amounts. Its iid is the current maximum + 1,000,000,
        // which keeps it above every iid the copy just inserted.
        m_db->exec(
            u"insert into ftjzmxlsb(fjh, fjmc, zdlsh, sgdh, reallsh, rs, djsj, djrq, czy, xmmc, pyjsm, sl, "
            "yfhdj, xsje, zkd, zkhje, fwy, dyf, jzsj, dw, xmmcbz, zkdj, dl, xl, jzr, iid, xhsj, scsj, tcje) "
            "select fjh, fjmc, zdlsh, sgdh, zdlsh, xhrs, djsj, rq, 'admin', ftlx, 'X', 60, 60, 100, 10, 100, "
            "fwy, '否', jzsj, '小时', ftlx, 0, '其它', '计时费用', 'admin', "
            "(select coalesce(max(iid), 0) + 1000000 from ftjzmxlsb), '160', scsj, 5 from ftb where fjh = :fjh"_s,
            boat);
        // A staged boat is no longer a candidate at the cashier window.
        m_db->exec(u"delete from dxjzfjb where fjh = :fjh"_s, boat);
    }
    tx.commit();
    settle();
}

// On SQLite, copies the WAL into the database without waiting for readers (passive). On PostgreSQL
// it does nothing.
void CounterBench::settle()
{
    if (!m_db->isPostgres())
        m_db->exec(u"pragma wal_checkpoint(passive)"_s);
}

// Adds boats with xh 201..upTo, all free. Nothing is added when upTo ≤ 200. The type cycles
// through boatTypes(): boat i takes types[(i − 1) mod count]. Precondition: boatTypes() is not
// empty.
void CounterBench::addBoats(int upTo)
{
    const QStringList types = HistoryGenerator::boatTypes();
    Transaction tx(*m_db);
    for (int i = 201; i <= upTo; ++i) {
        const QString type = types[(i - 1) % types.size()];
        // Names follow the form "<number> <type>".
        m_db->exec(u"insert into ftb(xh, fjh, fjmc, fjzt, ftlx) values(:xh, :fjh, :fjmc, '空闲', :ftlx)"_s,
            {{u"xh"_s, i}, {u"fjh"_s, HistoryGenerator::boatNumber(i)},
                {u"fjmc"_s, HistoryGenerator::boatNumber(i) + u' ' + type}, {u"ftlx"_s, type}});
    }
    tx.commit();
}

void CounterBench::removeBoatsAbove(int n)
{
    // Removes the boats added by addBoats, matched by xh, and keeps the first 200.
    m_db->exec(u"delete from ftb where xh > :n"_s, {{u"n"_s, n}});
    settle();
}

// ---------------------------------------------------------------------------------------------
// Raw floors

QString CounterBench::openingRaw(const QString &boat)
{
    // The floor of an opening. It locks and reads the boat's state, reserves the next bill number,
    // stores it, and updates the boat on condition that the state is still the one read.
    RawFloor &r = *m_raw;
    const QString stem = u"XH"_s + m_today.toString(u"yyMMdd"_s) + m_session.CurrentUserId;
    r.begin();
    const RawRows state = r.select(u"select fjzt from ftb where fjh= :fjh"_s + r.forUpdate(), {{u"fjh"_s, boat}});
    // Precondition: the boat exists. Its current state becomes the guard of the update below.
    const QString expected = state.rows.at(0).at(0).toString();
    qint64 largest = 0;
    // Reservation is two steps. The largest stored serial sets the lowest allowed value, then
    // docnum gives the next one. For example, with 7 stored and a counter of 7, first is 8, the
    // reserve returns 8, and the bill ends in "00008".
    largestNumber(r.select(kStoredNumbersSql, {{u"stem"_s, stem}, {u"len"_s, int(stem.size())}}), stem, &largest);
    const qint64 serial = r.scalar(kReserveSql, {{u"stem"_s, stem}, {u"first"_s, largest + 1}}).toLongLong();
    const QString bill = stem + pad(serial, 5);
    r.exec(u"insert into zdlshb(zdlsh) values(:zdlsh)"_s, {{u"zdlsh"_s, bill}});
    const int changed = r.exec(
        u"update ftb set fjzt= :fjzt,xhrs= :xhrs,sgdh= :sgdh,zdlsh= :zdlsh,fwy= :fwy,rq= :rq ,djsj= :djsj,"
        "yj= :yj,scsj= :scsj,jzsj= null where fjh= :fjh and fjzt= :expected"_s,
        {{u"fjzt"_s, u"占用"_s}, {u"xhrs"_s, 2}, {u"sgdh"_s, u"S1"_s}, {u"zdlsh"_s, bill}, {u"fwy"_s, u"服务员01"_s},
            {u"rq"_s, dbDateText(m_today)}, {u"djsj"_s, dbDateText(m_now)}, {u"yj"_s, u"100"_s},
            {u"scsj"_s, BoardingTimeText(m_now)}, {u"fjh"_s, boat}, {u"expected"_s, expected}});
    // Any count other than one row changed aborts with an exception. RawFloor's handling of the
    // open transaction then applies.
    if (changed != 1)
        throw std::runtime_error("opening floor: the boat was not free");
    r.commit();
    return bill;
}

// The floor of adding one line: refuse if the boat is staged, read the boat, append the line with
// the next xh, then read the lines and their total again, all in one transaction.
void CounterBench::consumptionRaw(const QString &boat)
{
    RawFloor &r = *m_raw;
    const Params byBoat {{u"fjh"_s, boat}};
    r.begin();
    if (r.scalar(u"select count(*) as expr1001 from zbjzfjb where fjh= :fjh"_s, byBoat).toInt() > 0)
        throw std::runtime_error("consumption floor: the boat is staged");
    const RawRows b = r.select(u"select * from ftb where fjh= :fjh"_s, byBoat);
    // With no lines, max is null and toLongLong gives 0, so the first line gets xh 1.
    const qint64 xh = r.scalar(u"select max(xh) as expr1001 from ftxhmxlsb where fjh= :fjh"_s, byBoat).toLongLong();
    // The item as the item grid shows it, two of them.
    const Money price = m_item.yhhdj;
    const Money amount = price.times(2);
    // The boat fields are bound through stored(), so dates keep the text form already in ftb.
    r.exec(u"insert into ftxhmxlsb(xh, Fjh, Fjmc, Zdlsh, Sgdh, Rs, Djsj, Djrq, Czy, Xmmc, Pyjsm, Sl, Yfhdj, Xsje, "
           "Zkd, Zkhje, Fwy, Dyf, dw, xmmcbz, zkdj, dl, xl, reallsh) values(:xh, :fjh, :fjmc, :zdlsh, :sgdh, :rs, "
           ":djsj, :djrq, :czy, :xmmc, :pyjsm, :sl, :yfhdj, :xsje, 10, :zkhje, :fwy, '否', :dw, :xmmcbz, :zkdj, "
           ":dl, :xl, :reallsh)"_s,
        {{u"xh"_s, xh + 1}, {u"fjh"_s, boat}, {u"fjmc"_s, stored(b.at(0, u"fjmc"_s))},
            {u"zdlsh"_s, stored(b.at(0, u"zdlsh"_s))}, {u"sgdh"_s, stored(b.at(0, u"sgdh"_s))},
            {u"rs"_s, stored(b.at(0, u"xhrs"_s))}, {u"djsj"_s, dbDateText(m_now)}, {u"djrq"_s, dbDateText(m_today)},
            {u"czy"_s, m_session.CurrentUserCode}, {u"xmmc"_s, m_item.xmmc}, {u"pyjsm"_s, m_item.pyjsm}, {u"sl"_s, 2},
            {u"yfhdj"_s, price.toVariant()}, {u"xsje"_s, amount.toVariant()}, {u"zkhje"_s, amount.toVariant()},
            {u"fwy"_s, stored(b.at(0, u"fwy"_s))}, {u"dw"_s, u"份"_s}, {u"xmmcbz"_s, u"商品007"_s},
            {u"zkdj"_s, price.toVariant()}, {u"dl"_s, u"厨部"_s}, {u"xl"_s, u"热菜"_s},
            {u"reallsh"_s, stored(b.at(0, u"zdlsh"_s))}});
    // The lines and the total shown again.
    r.select(u"select * from ftxhmxlsb where fjh= :fjh order by iid"_s, byBoat);
    r.scalar(u"select sum(xsje) as expr1001 from ftxhmxlsb where fjh= :fjh"_s, byBoat);
    r.commit();
}

// The floor of staging one boat. It checks that the boat is out, has landed and is not staged yet.
// It then stages the boat, copies its lines and adds a time-fee line from the tariff. Finally it
// renumbers the operator's staged lines and reads back the window's lists and total, all in one
// transaction.
void CounterBench::stagingRaw(const QString &boat)
{
    RawFloor &r = *m_raw;
    const Params byBoat {{u"fjh"_s, boat}};
    const Params byOperator {{u"czy"_s, m_session.CurrentUserCode}};
    r.begin();
    if (r.scalar(u"select count(*) as expr1001 from ftb where fjzt= :fjzt and fjh= :fjh "_s,
             {{u"fjzt"_s, u"占用"_s}, {u"fjh"_s, boat}})
            .toInt()
        == 0)
        throw std::runtime_error("staging floor: the boat is not out");
    // The constructor sets this flag, so the landing time is always stamped here in the bench. The
    // null check below is then passed.
    if (m_session.DepositStartsTiming == u"是")
        r.exec(u"update  ftb set jzsj= :jzsj  where fjh= :fjh  "_s, {{u"jzsj"_s, dbDateText(m_now)}, {u"fjh"_s, boat}});
    const RawRows landed = r.select(u"select * from ftb where fjh= :fjh  "_s, byBoat);
    if (landed.at(0, u"jzsj"_s).isNull())
        throw std::runtime_error("staging floor: the boat has not landed");
    if (r.scalar(u"select count(*) as expr1001 from zbjzfjb where fjh= :fjh "_s, byBoat).toInt() > 0)
        throw std::runtime_error("staging floor: the boat is staged already");
    r.exec(u"insert into zbjzfjb(fjh,fjmc,czy) values(:fjh,:fjmc,:czy)"_s,
        {{u"fjh"_s, boat}, {u"fjmc"_s, stored(landed.at(0, u"fjmc"_s))}, {u"czy"_s, m_session.CurrentUserCode}});
    r.exec(u"insert into ftjzmxlsb select * from ftxhmxlsb where fjh= :fjh order by iid"_s, byBoat);
    r.select(u"select * from zbjzfjb where czy= :czy order by iid"_s, byOperator);
    const RawRows b = r.select(u"select * from ftb where fjh= :fjh  "_s, byBoat);
    // The boat type looks up the tariff row (with the settings' strsfjr). It is also the name of
    // the time-fee line.
    const QString type = b.at(0, u"ftlx"_s).toString().trimmed();
    const RawRows t = r.select(u"select * from  x_csb where clx= :clx and sfjr= :sfjr "_s,
        {{u"clx"_s, type}, {u"sfjr"_s, m_settings->strsfjr}});
    QString initials;
    // Builds the line's pyjsm from the type. Each character contributes its PinyinInitial when
    // there is one. Otherwise ASCII letters and digits are kept as they are, and every other
    // character is dropped.
    for (const QChar ch : type) {
        const QChar p = PinyinInitial(QStringView(&ch, 1));
        if (!p.isNull())
            initials += p;
        else if (ch.unicode() < 128 && ch.isLetterOrNumber())
            initials += ch;
    }
    // Taken before the insert, so the fee line gets the next iid after every existing line.
    const qint64 iid = r.scalar(u"select max(iid) as expr1001 from ftjzmxlsb "_s).toLongLong() + 1;
    // The fee line is added only if the boat has no line named after its type yet. Staging twice
    // therefore never charges the time twice.
    if (r.scalar(u"select count(*) as expr1001 from ftjzmxlsb where xmmc= :xmmc and fjh= :fjh"_s,
             {{u"xmmc"_s, type}, {u"fjh"_s, boat}})
            .toInt()
        == 0) {
        // With no tariff row, TimeFeeRule gets no tariff. Whether a fee applies is then up to the
        // rule.
        std::optional<TariffRow> tariff;
        if (!t.isEmpty()) {
            TariffRow row;
            row.jbsj = dbDouble(t.at(0, u"jbsj"_s));
            row.jbjg = Money::fromVariant(t.at(0, u"jbjg"_s));
            row.waitsj = dbDouble(t.at(0, u"waitsj"_s));
            row.cgsj = int(dbInt(t.at(0, u"cgsj"_s)));
            row.cgjg = Money::fromVariant(t.at(0, u"cgjg"_s));
            tariff = row;
        }
        const TimeFee fee
            = TimeFeeRule(tariff, ParseBoardingTime(b.at(0, u"scsj"_s).toString()), dbDateTime(b.at(0, u"jzsj"_s)));
        if (fee.applicable && BelowMinimumTime(fee))
            throw std::runtime_error("staging floor: within the minimum time");
        if (fee.applicable && fee.fee.raw() > 0) {
            const Money commission
                = fee.fee.times(Money::fromString(QString::number(m_session.CommissionRate))).dividedBy(100).rounded(0);
            r.exec(u"insert into ftjzmxlsb(fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,pyjsm,sl,yfhdj,xsje,zkd,"
                   "zkhje,fwy,dyf,kwsm,xhsj  ,khkh,jzfs,jzsj,dw,tdyy,xmmcbz,zkdj,dl,xl,jzr,bz,iid,scsj,tcje) "
                   "values(:fjh,:fjmc,:zdlsh,:sgdh,:reallsh,:rs,:djsj,:djrq,:czy,:xmmc,:pyjsm,:sl,:yfhdj,:xsje,:zkd,"
                   ":zkhje,:fwy,:dyf,:kwsm,:xhsj,:khkh,:jzfs,:jzsj,:dw,:tdyy,:xmmcbz,:zkdj,:dl,:xl,:jzr,:bz,:iid,:scsj,"
                   ":tcje)"_s,
                {{u"fjh"_s, boat}, {u"fjmc"_s, stored(b.at(0, u"fjmc"_s))}, {u"zdlsh"_s, stored(b.at(0, u"zdlsh"_s))},
                    {u"sgdh"_s, stored(b.at(0, u"sgdh"_s))}, {u"reallsh"_s, stored(b.at(0, u"zdlsh"_s))},
                    {u"rs"_s, stored(b.at(0, u"xhrs"_s))}, {u"djsj"_s, stored(b.at(0, u"djsj"_s))},
                    {u"djrq"_s, stored(b.at(0, u"rq"_s))}, {u"czy"_s, m_session.CurrentUserCode}, {u"xmmc"_s, type},
                    {u"pyjsm"_s, initials}, {u"sl"_s, fee.tariff->jbjg.toVariant()}, {u"yfhdj"_s, fee.tariff->jbsj},
                    {u"xsje"_s, fee.fee.toVariant()}, {u"zkd"_s, 10}, {u"zkhje"_s, fee.fee.toVariant()},
                    {u"fwy"_s, stored(b.at(0, u"fwy"_s))}, {u"dyf"_s, u"否"_s}, {u"kwsm"_s, QString()},
                    {u"xhsj"_s, QString::number(fee.minutes)}, {u"khkh"_s, QString()}, {u"jzfs"_s, QString()},
                    {u"jzsj"_s, stored(b.at(0, u"jzsj"_s))}, {u"dw"_s, u"小时"_s}, {u"tdyy"_s, QString()},
                    {u"xmmcbz"_s, type}, {u"zkdj"_s, 0}, {u"dl"_s, u"其它"_s}, {u"xl"_s, u"计时费用"_s},
                    {u"jzr"_s, m_session.CurrentOperatorName}, {u"bz"_s, QString()}, {u"iid"_s, iid},
                    {u"scsj"_s, stored(b.at(0, u"scsj"_s))}, {u"tcje"_s, commission.toVariant()}});
        }
    }
    // Renumbers xh over all of the operator's staged lines by boat, then iid. Lines of boat 010
    // with iid 5 and 9 and of boat 011 with iid 3 become 1, 2 and 3.
    r.exec(u"update ftjzmxlsb set xh=n.xh from (select iid,row_number() over (order by fjh,iid) as xh "
           "from ftjzmxlsb where czy= :czy) n where ftjzmxlsb.iid=n.iid and ftjzmxlsb.czy= :czy"_s,
        byOperator);
    // What the window shows after staging, kept in the one transaction.
    r.select(u"select * from ftjzmxlsb where czy= :czy order by fjh,iid"_s, byOperator);
    // The boat leaves the candidate list only after its lines are staged. The list and the total
    // are then read as the window refreshes them.
    r.exec(u"delete from dxjzfjb where fjh= :fjh"_s, byBoat);
    r.select(u"select * from dxjzfjb    order by iid"_s);
    r.scalar(u"select sum(xsje) as expr1001 from ftjzmxlsb where czy= :czy "_s, byOperator);
    r.commit();
}

// The floor of a cash checkout of everything the operator has staged. It locks the staged boats,
// chooses the bill number, stamps the lines, and sums them per category. It then writes the detail
// and summary rows, frees the boats, pays commissions and lowers stock, all in one transaction.
// Precondition: at least one boat is staged.
void CounterBench::checkoutRaw()
{
    RawFloor &r = *m_raw;
    const Params byOperator {{u"czy"_s, m_session.CurrentUserCode}};
    const QString method = u"现金结帐"_s;
    r.begin();
    // The staged boats, locked, with their opening numbers.
    const RawRows boats = r.select(u"select z.fjh,z.fjmc,f.zdlsh from zbjzfjb z join ftb f on f.fjh=z.fjh "
                                   "where z.czy= :czy order by z.iid"_s
            + r.forUpdate(),
        byOperator);
    // Two or more boats are settled under a newly reserved number. A single boat keeps the number
    // it was opened with.
    const bool combined = boats.size() >= 2;
    QString number = boats.at(0, u"zdlsh"_s).toString();
    if (combined) {
        const QString stem = u"XH"_s + m_today.toString(u"yyMMdd"_s) + m_session.CurrentUserId;
        qint64 largest = 0;
        largestNumber(r.select(kStoredNumbersSql, {{u"stem"_s, stem}, {u"len"_s, int(stem.size())}}), stem, &largest);
        const qint64 serial = r.scalar(kReserveSql, {{u"stem"_s, stem}, {u"first"_s, largest + 1}}).toLongLong();
        number = stem + pad(serial, 5);
        r.exec(u"insert into zdlshb(zdlsh) values(:zdlsh)"_s, {{u"zdlsh"_s, number}});
    }
    // Every staged line of the operator gets the settlement date, operator, method and bill number
    // before it is copied to history.
    r.exec(u"update ftjzmxlsb set djrq= :t0,jzr= :jzr,jzfs= :jzfs,reallsh= :reallsh,zkd=10  where czy= :czy"_s,
        {{u"t0"_s, dbDateText(m_today)}, {u"jzr"_s, m_session.CurrentOperatorName}, {u"jzfs"_s, method},
            {u"reallsh"_s, number}, {u"czy"_s, m_session.CurrentUserCode}});
    const RawRows lines = r.select(u"select * from ftjzmxlsb where czy= :czy order by xl,iid"_s, byOperator);
    Money total;
    Money sums[3];
    const QString categories[3] = {u"吧台"_s, u"厨部"_s, u"其它"_s};
    // total sums xsje over all lines. The three sums take zkhje only from lines whose dl matches
    // one of the three categories, so lines in no category count only in the total.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        total += Money::fromVariant(lines.at(i, u"xsje"_s));
        for (int c = 0; c < 3; ++c)
            if (lines.at(i, u"dl"_s).toString() == categories[c])
                sums[c] += Money::fromVariant(lines.at(i, u"zkhje"_s));
    }
    r.exec(u"insert into ftxhmxb select * from ftjzmxlsb where czy= :czy  order by iid"_s, byOperator);
    // The summary row takes its opening fields from the first line in (xl, iid) order.
    const auto first = [&](const char *column) { return stored(lines.at(0, QLatin1String(column))); };
    r.exec(u"insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,"
           "lsxje,zjje,Sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf,scsj) values(:fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,"
           ":czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,:cbje,:qtje,:lsxje,:zjje,:Sgsryhje,:fpje,:jzfs,:jzsj,:jzr,"
           ":reallsh,:nyf,:scsj)"_s,
        {{u"fjh"_s, boats.at(0, u"fjh"_s)}, {u"fjmc"_s, boats.at(0, u"fjmc"_s)}, {u"zdlsh"_s, first("zdlsh")},
            {u"sgdh"_s, first("sgdh")}, {u"rs"_s, first("rs")}, {u"djsj"_s, first("djsj")}, {u"djrq"_s, first("djrq")},
            {u"czy"_s, first("czy")}, {u"yfhdj"_s, first("yfhdj")}, {u"xsje"_s, total.toVariant()}, {u"zkd"_s, 10},
            {u"zkhje"_s, total.toVariant()}, {u"fwy"_s, first("fwy")}, {u"khkh"_s, first("khkh")},
            {u"btje"_s, sums[0].toVariant()}, {u"cbje"_s, sums[1].toVariant()}, {u"qtje"_s, sums[2].toVariant()},
            {u"lsxje"_s, 0}, {u"zjje"_s, 0}, {u"Sgsryhje"_s, 0}, {u"fpje"_s, 0}, {u"jzfs"_s, method},
            {u"jzsj"_s, dbDateText(m_now)}, {u"jzr"_s, first("jzr")}, {u"reallsh"_s, number},
            {u"nyf"_s, m_today.toString(u"yyyyMM"_s)}, {u"scsj"_s, first("scsj")}});
    // Steps are ordered: open lines are deleted through the staged lines' iids, and boats are
    // freed through zbjzfjb. Only then are those two tables cleared.
    r.exec(u"delete from ftxhmxlsb where iid in (select iid from ftjzmxlsb where czy= :czy)"_s, byOperator);
    // Only boats still occupied are freed. Deposit and boarding time are cleared, and jzsj is set
    // to null.
    r.exec(u"update ftb set fjzt= :fjzt,yj= :yj,scsj= :scsj,jzsj= null "
           "where fjh in (select fjh from zbjzfjb where czy= :czy) and fjzt= :occupied"_s,
        {{u"fjzt"_s, u"空闲"_s}, {u"yj"_s, 0}, {u"scsj"_s, QString(u""_s)}, {u"czy"_s, m_session.CurrentUserCode},
            {u"occupied"_s, u"占用"_s}});
    r.exec(u"delete from zbjzfjb where czy= :czy"_s, byOperator);
    // One commission row per staged line whose item has ygtc > 0, with the amount sl × ygtc
    // rounded to 4 places.
    r.exec(u"insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
           "select l.fwy,l.xmmcbz,l.sl,s.ygtc,round(l.sl*s.ygtc,4),l.djrq,l.reallsh,l.yfhdj "
           "from ftjzmxlsb l join sfxmb s on s.xmmc=l.xmmc where l.czy= :czy and s.ygtc>0 order by l.xl,l.iid"_s,
        byOperator);
    // On PostgreSQL, locks the stock rows in item-name order before updating them. Concurrent
    // checkouts that share items then wait for each other in one order, instead of taking locks in
    // opposite orders.
    if (m_db->isPostgres())
        r.select(u"select xmmc from cpkcb where xmmc in (select l.xmmc from ftjzmxlsb l join sfxmb s "
                 "on s.xmmc=l.xmmc where l.czy= :czy and s.sfcykc<>0) order by xmmc for update"_s,
            byOperator);
    // Stock falls by the total quantity per stock-kept item. Two lines of the same item with sl 2
    // each lower kcsl by 4.
    r.exec(u"update cpkcb set kcsl=kcsl-d.sl from (select l.xmmc,sum(l.sl) as sl from ftjzmxlsb l join sfxmb s "
           "on s.xmmc=l.xmmc where l.czy= :czy and s.sfcykc<>0 group by l.xmmc) d where cpkcb.xmmc=d.xmmc"_s,
        byOperator);
    // Last step: the staged lines were the source for history, commissions and stock, so they can
    // go only now.
    r.exec(u"delete from ftjzmxlsb where czy= :czy"_s, byOperator);
    r.commit();
}

// The floor of a board refresh. Boats with a reservation covering 14:00 today move from free to
// reserved, then every boat is read in iid order.
void CounterBench::boardRaw()
{
    RawFloor &r = *m_raw;
    r.begin(false);
    const RawRows reservations = r.select(u"select * from ftydb where drq= :drq "_s, {{u"drq"_s, dbDateText(m_today)}});
    const QTime now = m_now.time();
    for (qsizetype i = 0; i < reservations.size(); ++i) {
        const QTime from = dbDateTime(reservations.at(i, u"ydsjc"_s)).time();
        const QTime to = dbDateTime(reservations.at(i, u"ydsjd"_s)).time();
        // Both ends of the window are inclusive, and only the time of day is compared. Only a boat
        // that is still free changes.
        if (from <= now && now <= to)
            r.exec(u"update ftb set fjzt= :fjzt1 where fjh= :fjh and fjzt= :fjzt2 "_s,
                {{u"fjzt1"_s, u"预订"_s}, {u"fjh"_s, reservations.at(i, u"fjh"_s)}, {u"fjzt2"_s, u"空闲"_s}});
    }
    const RawRows boats = r.select(u"select * from ftb order by iid"_s);
    // Keeps the read from being discarded as unused.
    benchmark::DoNotOptimize(boats.size());
    r.commit();
}

// The floor of showing the next bill number: it reads, reserves nothing and writes nothing.
QString CounterBench::nextBillNumberRaw()
{
    RawFloor &r = *m_raw;
    const QString stem = u"XH"_s + m_today.toString(u"yyMMdd"_s) + m_session.CurrentUserId;
    r.begin(false);
    qint64 largest = 0;
    largestNumber(r.select(kStoredNumbersSql, {{u"stem"_s, stem}, {u"len"_s, int(stem.size())}}), stem, &largest);
    // No docnum row for the stem gives null, and toLongLong makes it 0.
    const qint64 counter
        = r.scalar(u"select serial from docnum where stem = :stem"_s, {{u"stem"_s, stem}}).toLongLong();
    r.commit();
    // The larger of the stored and counted serials, plus one. Largest 12 and counter 15 give
    // "…00016".
    return stem + pad(std::max(largest, counter) + 1, 5);
}

// ---------------------------------------------------------------------------------------------
// Benchmarks. Setup and undo run with the timer paused.

void CounterBench::openingOperation(benchmark::State &state)
{
    OpeningInput input;
    input.boatNumber = kOpeningBoat;
    input.slipNo = u"S1"_s;
    input.waiter = u"服务员01"_s;
    input.guests = u"2"_s;
    input.deposit = u"100"_s;
    input.openedAt = m_now;
    // Each refusal ends the benchmark with the operation's message. The timer is paused first, so
    // the check and the undo stay unmeasured.
    for (auto _ : state) {
        const Result<Opening> r = openRental(*m_db, m_session, input);
        state.PauseTiming();
        if (!r.ok()) {
            state.SkipWithError(qPrintable(u"opening refused: "_s + r.text()));
            break;
        }
        undoOpening(kOpeningBoat, r.value.billNumber);
        state.ResumeTiming();
    }
}

void CounterBench::openingFloor(benchmark::State &state)
{
    for (auto _ : state) {
        const QString bill = openingRaw(kOpeningBoat);
        state.PauseTiming();
        undoOpening(kOpeningBoat, bill);
        state.ResumeTiming();
    }
}

// One line of the item × 2 on boat 010, then the lines and the total shown again, as the
// dialog does; the line is taken away with the timer paused.
void CounterBench::consumptionOperation(benchmark::State &state)
{
    // The line count before the loop. Each iteration deletes lines with xh above it. That is
    // exactly the added line when the boat's lines are numbered 1..n.
    const qint64 lines
        = dbInt(m_db->scalar(u"select count(*) from ftxhmxlsb where fjh = :fjh"_s, {{u"fjh"_s, kConsumptionBoat}}));
    // The boat name has the "<number> <type>" form that addBoats writes.
    const AddLineInput input {
        kConsumptionBoat, kConsumptionBoat + u' ' + HistoryGenerator::boatTypes()[1], m_item, u"2"_s};
    for (auto _ : state) {
        const Result<qint64> r = addConsumptionLine(*m_db, m_session, input);
        // Reading the lines and the total is part of the timed work, as the dialog reloads them
        // after adding.
        benchmark::DoNotOptimize(openLines(*m_db, kConsumptionBoat).size());
        benchmark::DoNotOptimize(openLinesTotal(*m_db, kConsumptionBoat).raw());
        state.PauseTiming();
        if (!r.ok()) {
            state.SkipWithError(qPrintable(u"consumption refused: "_s + r.text()));
            break;
        }
        m_db->exec(
            u"delete from ftxhmxlsb where fjh = :fjh and xh > :n"_s, {{u"fjh"_s, kConsumptionBoat}, {u"n"_s, lines}});
        settle();
        state.ResumeTiming();
    }
}

void CounterBench::consumptionFloor(benchmark::State &state)
{
    const qint64 lines
        = dbInt(m_db->scalar(u"select count(*) from ftxhmxlsb where fjh = :fjh"_s, {{u"fjh"_s, kConsumptionBoat}}));
    for (auto _ : state) {
        consumptionRaw(kConsumptionBoat);
        state.PauseTiming();
        m_db->exec(
            u"delete from ftxhmxlsb where fjh = :fjh and xh > :n"_s, {{u"fjh"_s, kConsumptionBoat}, {u"n"_s, lines}});
        settle();
        state.ResumeTiming();
    }
}

// Stages boat 011 with its time-fee line, then the window's lists and total are read again.
void CounterBench::stagingOperation(benchmark::State &state)
{
    // One desk serves every iteration. Its state is reused, as in a window that stays open.
    CashierDesk desk(*m_db, m_session, *m_settings);
    for (auto _ : state) {
        // The four reads after stage are timed with it. They are what the window reloads.
        const Result<QString> r = desk.stage(kStagingBoat);
        benchmark::DoNotOptimize(desk.stagedBoats().size());
        benchmark::DoNotOptimize(desk.stagedLines().size());
        benchmark::DoNotOptimize(desk.candidates().size());
        benchmark::DoNotOptimize(desk.stagedTotal().raw());
        state.PauseTiming();
        if (!r.ok()) {
            state.SkipWithError(qPrintable(u"staging refused: "_s + r.texts.join(u' ')));
            break;
        }
        // Restores boat 011 to out-and-unstaged, so the next stage does the same work.
        undoStaging(kStagingBoat);
        state.ResumeTiming();
    }
}

void CounterBench::stagingFloor(benchmark::State &state)
{
    for (auto _ : state) {
        stagingRaw(kStagingBoat);
        state.PauseTiming();
        undoStaging(kStagingBoat);
        state.ResumeTiming();
    }
}

// Settles the operator's three staged boats (30 lines) in cash; they are rented and staged
// again with the timer paused.
void CounterBench::checkoutOperation(benchmark::State &state)
{
    // Each iteration rents and stages the three boats again with the timer paused. Checkout then
    // frees them, so the next setup can reuse them.
    const CheckoutInput cash {0, u"0"_s, false, QString()};
    for (auto _ : state) {
        state.PauseTiming();
        occupyWithLines(kCheckoutBoats, LinesPerCheckoutBoat);
        stageDirectly(kCheckoutBoats);
        state.ResumeTiming();
        // Only the checkout is timed.
        const Result<SettledBill> r = settleCheckout(*m_db, m_session, cash);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(u"checkout refused: "_s + r.text()));
            break;
        }
    }
}

// Same setup as the operation. Only checkoutRaw is timed.
void CounterBench::checkoutFloor(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        occupyWithLines(kCheckoutBoats, LinesPerCheckoutBoat);
        stageDirectly(kCheckoutBoats);
        state.ResumeTiming();
        checkoutRaw();
    }
}

// Staging the three boats one after another at the cashier desk, then checkout.
void CounterBench::stageAndCheckoutOperation(benchmark::State &state)
{
    // Three stagings and one combined checkout are timed together.
    CashierDesk desk(*m_db, m_session, *m_settings);
    const CheckoutInput cash {0, u"0"_s, false, QString()};
    for (auto _ : state) {
        state.PauseTiming();
        occupyWithLines(kStageCheckoutBoats, LinesPerCheckoutBoat);
        // occupyWithLines does not fold the WAL, so it is done here, outside the timing.
        settle();
        state.ResumeTiming();
        QString refusal;
        for (const QString &boat : kStageCheckoutBoats) {
            const Result<QString> s = desk.stage(boat);
            // A refusal is kept and the run goes on to checkout. The error is reported once, at
            // the end of the iteration, and the last refusal wins.
            if (!s.ok())
                refusal = s.texts.join(u' ');
            benchmark::DoNotOptimize(desk.stagedBoats().size());
            benchmark::DoNotOptimize(desk.stagedLines().size());
            benchmark::DoNotOptimize(desk.candidates().size());
            benchmark::DoNotOptimize(desk.stagedTotal().raw());
        }
        const Result<SettledBill> r = settleCheckout(*m_db, m_session, cash);
        if (!r.ok())
            refusal = r.text();
        if (!refusal.isEmpty()) {
            state.SkipWithError(qPrintable(u"refused: "_s + refusal));
            break;
        }
    }
}

// The floor of the same sequence: three stagingRaw calls, then checkoutRaw.
void CounterBench::stageAndCheckoutFloor(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        occupyWithLines(kStageCheckoutBoats, LinesPerCheckoutBoat);
        settle();
        state.ResumeTiming();
        for (const QString &boat : kStageCheckoutBoats)
            stagingRaw(boat);
        checkoutRaw();
    }
}

void CounterBench::board200Operation(benchmark::State &state)
{
    // The board over the first 200 boats.
    for (auto _ : state)
        benchmark::DoNotOptimize(refreshBoard(*m_db, allTypesItem(), *m_settings, m_now).size());
}

void CounterBench::board200Floor(benchmark::State &state)
{
    for (auto _ : state)
        boardRaw();
}

void CounterBench::board500Operation(benchmark::State &state)
{
    // 300 extra free boats, added before the loop and removed after it, so only the refreshes are
    // timed.
    addBoats(500);
    settle();
    for (auto _ : state)
        benchmark::DoNotOptimize(refreshBoard(*m_db, allTypesItem(), *m_settings, m_now).size());
    removeBoatsAbove(200);
}

void CounterBench::board500Floor(benchmark::State &state)
{
    // The same 500 boats as the operation, so both sides read the same rows.
    addBoats(500);
    settle();
    for (auto _ : state)
        boardRaw();
    removeBoatsAbove(200);
}

void CounterBench::nextBillNumberOperation(benchmark::State &state)
{
    // Each iteration only computes the number. Nothing is reserved, so every iteration sees the
    // same state.
    for (auto _ : state)
        benchmark::DoNotOptimize(NextBillNumber(*m_db, m_session.CurrentUserId, m_today));
}

void CounterBench::nextBillNumberFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nextBillNumberRaw());
}

// The boats 201.. are rented with nine lines each, every boat the same items (three of them
// stock-kept), and staged each under an operator code of its own, so that every checkout
// settles one boat. The PCs then settle their boats as fast as they can; the latency of each
// checkout is taken on its own thread, the throughput over the whole run.
void CounterBench::concurrentCheckout(benchmark::State &state)
{
    // The number of PCs, from the benchmark's argument. perPc = 400 / pcs rounds down: 3 PCs
    // settle 133 each, 399 in all.
    const int pcs = int(state.range(0));
    constexpr int Checkouts = 400; // in all, shared out among the PCs
    const int perPc = Checkouts / pcs;
    // Operator code per boat, for example codeOf(2, 7) = "p02k007".
    const auto codeOf
        = [](int pc, int k) { return u"p%1k%2"_s.arg(pc, 2, 10, QChar(u'0')).arg(k, 3, 10, QChar(u'0')); };
    // PC pc gets the consecutive boats 201 + pc·perPc … 201 + pc·perPc + perPc − 1.
    const auto boatOf = [&](int pc, int k) { return HistoryGenerator::boatNumber(201 + pc * perPc + k); };
    addBoats(200 + pcs * perPc);
    for (int pc = 0; pc < pcs; ++pc) {
        for (int k = 0; k < perPc; ++k) {
            const QString boat = boatOf(pc, k);
            // Each boat is rented alone, so every boat gets the same nine items.
            occupyWithLines({boat}, LinesPerCheckoutBoat);
            stageDirectly({boat});
            const Params staged {{u"fjh"_s, boat}, {u"czy"_s, codeOf(pc, k)}};
            // Moving the lines and the staged row to the boat's own code makes each checkout
            // settle exactly one boat. That keeps the opening number, so no new number is
            // reserved.
            m_db->exec(u"update ftjzmxlsb set czy = :czy where fjh = :fjh"_s, staged);
            m_db->exec(u"update zbjzfjb set czy = :czy where fjh = :fjh"_s, staged);
        }
    }
    settle();

    // The stock rows every checkout updates: how many of their updates stayed on their page (HOT),
    // and how large the table and its indexes grew.
    const auto stockStats = [this] {
        m_db->exec(u"select pg_stat_clear_snapshot()"_s);
        return *m_db->selectOne(u"select n_tup_upd, n_tup_hot_upd, pg_total_relation_size('cpkcb') as size "
                                "from pg_stat_user_tables where relname = 'cpkcb'"_s);
    };
    const Row statsBefore = stockStats();
    for (auto _ : state) {
        std::vector<std::vector<double>> latencies(pcs);
        std::atomic<int> failures {0};
        // ready counts every PC thread plus the main thread. Connections are opened before ready.
        // t0 is taken before start is released, so connecting is not timed.
        std::latch ready(pcs + 1);
        std::latch start(1);
        std::vector<std::thread> threads;
        for (int pc = 0; pc < pcs; ++pc) {
            threads.emplace_back([&, pc] {
                // A connection is used only by the thread that opened it.
                std::unique_ptr<Tdbhouse> db = m_database->connect();
                const CheckoutInput cash {0, u"0"_s, false, QString()};
                ready.count_down();
                start.wait();
                for (int k = 0; k < perPc; ++k) {
                    // A copy of the session per checkout, so threads never share or change
                    // m_session.
                    Session session = m_session;
                    session.CurrentUserCode = codeOf(pc, k);
                    const auto t0 = std::chrono::steady_clock::now();
                    const Result<SettledBill> r = settleCheckout(*db, session, cash);
                    // Each thread writes only its own vector, so the latencies need no lock.
                    // failures is atomic because all threads update it.
                    latencies[pc].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    if (!r.ok())
                        ++failures;
                }
            });
        }
        ready.arrive_and_wait();
        const auto t0 = std::chrono::steady_clock::now();
        start.count_down();
        for (std::thread &t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The wall time from the start signal until the last thread joins becomes this iteration's
        // time.
        state.SetIterationTime(seconds);
        if (failures > 0) {
            state.SkipWithError(qPrintable(u"%1 checkouts failed"_s.arg(failures.load())));
            break;
        }
        std::vector<double> all;
        for (const auto &l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        // Nearest-rank on the sorted latencies: index min(n − 1, ⌊p·n⌋). With 400 checkouts, p50
        // is all[200] and p99 is all[396].
        const auto percentile = [&](double p) { return all[std::min(all.size() - 1, size_t(p * double(all.size())))]; };
        state.counters["checkouts_per_s"] = double(all.size()) / seconds;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the PCs' statistics reach the server
    const Row statsAfter = stockStats();
    const auto grew = [&](const char *column) {
        return double(dbInt(statsAfter.value(QLatin1String(column))) - dbInt(statsBefore.value(QLatin1String(column))));
    };
    // Share of the stock updates that stayed on their page, over this run only. For example, 1200
    // updates with 900 HOT give 75. It is 0 when there were no updates.
    state.counters["stock_hot_pct"] = grew("n_tup_upd") > 0 ? 100.0 * grew("n_tup_hot_upd") / grew("n_tup_upd") : 0;
    // Size in KiB of cpkcb with its indexes after the run, not the growth.
    state.counters["stock_kb"] = dbInt(statsAfter.value(u"size"_s)) / 1024.0;
    // Drops the added boats and leaves the first 200.
    removeBoatsAbove(200);
}

// ---------------------------------------------------------------------------------------------

void CounterBench::runOnce(const std::function<void(const QString &)> &before)
{
    before(u"Opening operation"_s);
    OpeningInput input;
    input.boatNumber = kOpeningBoat;
    input.guests = u"2"_s;
    input.deposit = u"100"_s;
    input.openedAt = m_now;
    // This opening gives no slip number or waiter. The undo uses whatever bill number the result
    // holds.
    undoOpening(kOpeningBoat, openRental(*m_db, m_session, input).value.billNumber);
    before(u"Opening floor"_s);
    undoOpening(kOpeningBoat, openingRaw(kOpeningBoat));
    before(u"ConsumptionLine operation"_s);
    // The added lines stay on boat 010. Nothing here removes them.
    addConsumptionLine(*m_db, m_session, {kConsumptionBoat, kConsumptionBoat, m_item, u"2"_s});
    openLines(*m_db, kConsumptionBoat);
    openLinesTotal(*m_db, kConsumptionBoat);
    before(u"ConsumptionLine floor"_s);
    consumptionRaw(kConsumptionBoat);
    before(u"Staging operation"_s);
    {
        CashierDesk desk(*m_db, m_session, *m_settings);
        desk.stage(kStagingBoat);
        desk.stagedBoats();
        desk.stagedLines();
        desk.candidates();
        desk.stagedTotal();
    }
    undoStaging(kStagingBoat);
    before(u"Staging floor"_s);
    stagingRaw(kStagingBoat);
    undoStaging(kStagingBoat);
    // Setup comes before the label, so the following step is the checkout alone.
    occupyWithLines(kCheckoutBoats, LinesPerCheckoutBoat);
    stageDirectly(kCheckoutBoats);
    before(u"Checkout3Boats30Lines operation"_s);
    // Uses the same cash input as the checkout benchmarks.
    settleCheckout(*m_db, m_session, {0, u"0"_s, false, QString()});
    occupyWithLines(kCheckoutBoats, LinesPerCheckoutBoat);
    stageDirectly(kCheckoutBoats);
    before(u"Checkout3Boats30Lines floor"_s);
    checkoutRaw();
    before(u"BoardRefresh operation"_s);
    // Uses the first 200 boats: no boats are added here.
    refreshBoard(*m_db, allTypesItem(), *m_settings, m_now);
    before(u"BoardRefresh floor"_s);
    boardRaw();
    before(u"NextBillNumber operation"_s);
    NextBillNumber(*m_db, m_session.CurrentUserId, m_today);
    before(u"NextBillNumber floor"_s);
    nextBillNumberRaw();
    // An empty label tells the caller that the last step has finished.
    before(QString());
}

} // namespace quorvel
