/*
 * Fills a database with a deterministic history of boat rentals, goods, stock movements,
 * reservations and member cards, for the benchmarks to run against. Every table is filled by
 * set-based SQL statements run through GenSql, which writes the few dialect differences between
 * SQLite and PostgreSQL and substitutes {name} tokens. The steps share temporary tables (gen_day,
 * gen_bill, gen_rental, gen_m, gen_sum, gen_card, gen_class): each is built by one step and joined
 * by later ones, so generate() must keep its order. Random-looking values come from a hash of row
 * keys and the configured seed, so one Config always yields the same rows.
 */
#include "historygenerator.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include <QElapsedTimer>

#include "core/tdbhouse.h"

namespace quorvel {

namespace {

using Subst = std::initializer_list<std::pair<const char *, QString>>;

// The generator's SQL differs between the dialects only in a few functions; they are
// written through this helper. Statements carry no user text, only numbers and names
// of our own, so values are written into the text instead of being bound.
class GenSql {
public:
    // Keeps a reference to the database, which must outlive the helper, and a copy of the config
    // for the seed. The dialect is read once and picks the text in pad(), ts() and analyze().
    GenSql(Tdbhouse &db, const HistoryGenerator::Config &config)
        : m_db(db)
        , m_pg(db.isPostgres())
        , m_config(config)
    {
    }

    // Lets a step write a whole statement per dialect where a single function does not suffice, as
    // calendar() does for date arithmetic.
    bool pg() const { return m_pg; }

    // A deterministic pseudo-random value 0..65535 of an integer expression: the upper
    // half of a multiplicative hash modulo 2^32, one odd multiplier per stream so that
    // the streams do not follow each other.
    QString rnd(const QString &expr, int stream) const
    {
        // Twelve multipliers; the stream index is taken modulo 12, so stream 12 would repeat
        // stream 0.
        static const char *const multipliers[] = {"2654435761", "2246822519", "3266489917", "668265263", "374761393",
            "2870177451", "1640531527", "3432918353", "461845907", "2034339101", "1597334677", "3812015801"};
        // The seed shifts the hashed input of every stream, so a different seed gives different
        // rows. The product is 64-bit so that a large seed does not overflow int.
        const qint64 offset = qint64(m_config.seed) * 1000003;
        // The SQL operators group left to right: ((x + offset) * multiplier) % 2^32, then integer
        // division by 65536 keeps the upper 16 bits. For example, a remainder of 131072 yields 2.
        // The bigint product stays in range only while x + offset is below about 2.4e9.
        return QStringLiteral("(cast((%1) + %2 as bigint) * %3 % 4294967296 / 65536)")
            .arg(expr, QString::number(offset), QLatin1String(multipliers[stream % 12]));
    }

    // Zero-padded decimal text of an integer expression.
    QString pad(const QString &expr, int width) const
    {
        // PostgreSQL's lpad cuts text longer than the width down to the width, while SQLite's
        // printf keeps every digit. Keep values within the width; for example, pad("i", 3) gives
        // '007' for i = 7.
        return m_pg ? QStringLiteral("lpad(cast((%1) as text), %2, '0')").arg(expr, QString::number(width))
                    : QStringLiteral("printf('%0") + QString::number(width) + QStringLiteral("d', ") + expr + u')';
    }

    // "yyyy-MM-dd HH:mm:ss" of a day text and seconds after its midnight (below 86400).
    QString timeText(const QString &dayText, const QString &seconds) const
    {
        // The seconds expression is parenthesized so its own operators bind before / and %. For
        // example, 32460 gives 09:01:00. The value must stay below 86400 for the hour to stay two
        // digits and at most 23.
        const QString s = u'(' + seconds + u')';
        return dayText + QStringLiteral(" || ' ' || ") + pad(s + QStringLiteral(" / 3600"), 2)
            + QStringLiteral(" || ':' || ") + pad(s + QStringLiteral(" / 60 % 60"), 2) + QStringLiteral(" || ':' || ")
            + pad(s + QStringLiteral(" % 60"), 2);
    }

    // A date-time column's value from its stored text form.
    QString ts(const QString &text) const
    {
        // On PostgreSQL the text is cast to timestamp; on SQLite the text itself is the stored
        // value.
        return m_pg ? QStringLiteral("cast((%1) as timestamp)").arg(text) : u'(' + text + u')';
    }

    // Statistics for the planner of the next statements (PostgreSQL: without them a join
    // with a freshly filled table may be planned as a nested loop over a million rows).
    void analyze(const char *table) const
    {
        // SQLite gathers no statistics here; the call does nothing there.
        if (m_pg)
            m_db.exec(QStringLiteral("analyze ") + QLatin1String(table));
    }

    // Numbers are cast to text before they are joined with ||, so both dialects concatenate them
    // the same way.
    QString asText(const QString &expr) const { return QStringLiteral("cast((%1) as varchar(30))").arg(expr); }

    // Runs one statement after replacing {name} tokens.
    void run(QString text, Subst subst = {}) const
    {
        // Each token is replaced everywhere in the statement, in the order of the list.
        for (const auto &[key, value] : subst)
            text.replace(u'{' + QLatin1String(key) + u'}', value);
        // Only the exec is timed; the token replacement above is not.
        QElapsedTimer timer;
        timer.start();
        m_db.exec(text);
        // With the variable set, each statement's time and its first 90 characters go to stderr.
        if (qEnvironmentVariableIsSet("QUORVEL_BENCH_VERBOSE"))
            std::fprintf(stderr, "%7lld ms  %s\n", qint64(timer.elapsed()), qPrintable(text.left(90)));
    }

private:
    Tdbhouse &m_db;
    bool m_pg;
    HistoryGenerator::Config m_config;
};

// Quotes text as an SQL string literal and doubles embedded quotes, so a'b becomes 'a''b'.
QString literal(const QString &text)
{
    QString t = text;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString number(qint64 n)
{
    return QString::number(n);
}

// Also the stride of the line keys: line m of bill b gets key b * 12 + m, so the lines of
// different bills never share an iid. gen_m holds 0..11 for the same reason. headersAndBookings
// writes the 12 as a literal.
constexpr int LinesPerBillMax = 12; // a bill has 8..12 lines
// The last TypeCount item ids are the boat types' time-fee mirrors, which is why the goods count
// is items - TypeCount throughout.
constexpr int TypeCount = 4;

// Prices are kept as text because they are spliced into the SQL text unchanged.
struct BoatType {
    const char *name;
    const char *initials;
    const char *hourly;
    const char *base; // price of the first 60 minutes, weekday
    const char *overtime; // per started 30 minutes, weekday
};

// The array order gives the type ids 1..4, and boat i gets type (i - 1) % 4 + 1.
const BoatType kTypes[TypeCount] = {
    {"脚踏船", "JTC", "40", "40", "20"},
    {"电动船", "DDC", "80", "60", "30"},
    {"手划船", "SHC", "30", "30", "15"},
    {"快艇", "KT", "200", "150", "80"},
};

// Item classes: class, category, unit.
const char *const kClasses[][3] = {
    {"酒水", "吧台", "瓶"},
    {"饮料", "吧台", "瓶"},
    {"小吃", "厨部", "份"},
    {"香烟", "吧台", "包"},
    {"热菜", "厨部", "份"},
    {"凉菜", "厨部", "份"},
    {"主食", "厨部", "份"},
    {"水果", "其它", "盘"},
    {"零食", "吧台", "袋"},
    {"租赁", "其它", "个"},
    {"茶水", "吧台", "壶"},
    {"其它", "其它", "个"},
};

// Inserts the boat types, their tariffs, the goods and their mirrors, the waiters, the operators,
// the boats and the opening stock. Type t gets iid t + 1, its weekday tariff 2t + 1 and its
// holiday tariff 2t + 2.
void masterData(const GenSql &g, const HistoryGenerator::Config &c)
{
    // For example, 300 items give goods 1..296 and time-fee mirrors 297..300.
    const int goods = c.items - TypeCount;
    QStringList types;
    QStringList tariffs;
    QStringList mirrors;
    for (int t = 0; t < TypeCount; ++t) {
        const BoatType &b = kTypes[t];
        const QString name = literal(QString::fromUtf8(b.name));
        // The name is already quoted by literal(), while the initials are placed inside plain
        // quotes without escaping.
        types << QStringLiteral("(%1, %2, %3, '%4')")
                     .arg(t + 1)
                     .arg(name, QLatin1String(b.hourly), QLatin1String(b.initials));
        // Weekday and holiday tariffs: 60 base minutes, 10 grace minutes, overtime per started 30 minutes.
        tariffs << QStringLiteral("(%1, '否', %2, 60, %3, 30, %4, 10)")
                       .arg(2 * t + 1)
                       .arg(name, QLatin1String(b.base), QLatin1String(b.overtime));
        // The holiday tariff multiplies the base and overtime prices by 1.5 in SQL, so a base of
        // 60 becomes 90.
        tariffs << QStringLiteral("(%1, '是', %2, 60, %3 * 1.5, 30, %4 * 1.5, 10)")
                       .arg(2 * t + 2)
                       .arg(name, QLatin1String(b.base), QLatin1String(b.overtime));
        // Every boat type is mirrored as a charge item of the time-fee class.
        mirrors << QStringLiteral("(%1, %1, %2, '其它', '计时费用', '小时', 0, %3, 0, 0, 0, '%4', 0)")
                       .arg(goods + t + 1)
                       .arg(name, QLatin1String(b.hourly), QLatin1String(b.initials));
    }
    g.run(QStringLiteral("insert into ftlxb(iid, ftlx, dj, pyjsm) values ") + types.join(u','));
    g.run(QStringLiteral("insert into x_csb(iid, sfjr, clx, jbsj, jbjg, cgsj, cgjg, waitsj) values ")
        + tariffs.join(u','));

    g.run(QStringLiteral(
        "create temp table gen_class(c integer primary key, xl varchar(20), dl varchar(20), dw varchar(10))"));
    QStringList classes;
    // One row per class, with c = 0..11. This matches the goods query's join on i % 12.
    for (int i = 0; i < 12; ++i)
        classes << QStringLiteral("(%1, %2, %3, %4)")
                       .arg(i)
                       .arg(literal(QString::fromUtf8(kClasses[i][0])), literal(QString::fromUtf8(kClasses[i][1])),
                           literal(QString::fromUtf8(kClasses[i][2])));
    // The goods insert that follows gives item i the class i % 12. Its price is 100 + rnd % 9900
    // hundredths (1.00..99.99), and its cost is half of that with integer division. For example,
    // 2501 gives a price of 25.01 and a cost of 12.50. Every third item is stock-kept and every
    // fourth earns a commission of 0.5.
    g.run(QStringLiteral("insert into gen_class(c, xl, dl, dw) values ") + classes.join(u','));

    // Goods: every third is stock-kept, every fourth carries a commission.
    g.run(
        QStringLiteral("insert into sfxmb(iid, xh, xmmc, dl, xl, dw, cbdj, yhhdj, Sfcykc, sfcyjf, Sfcyyf, Pyjsm, Ygtc) "
                       "with recursive n(i) as (select 1 union all select i + 1 from n where i < {goods}) "
                       "select i, i, '商品' || {padi}, k.dl, k.xl, k.dw, ({price} / 2) / 100.0, {price} / 100.0, "
                       "case when i % 3 = 0 then 1 else 0 end, 1, 1, 'sp' || {padi}, "
                       "case when i % 4 = 0 then 0.5 else 0 end "
                       "from n join gen_class k on k.c = i % 12 order by i"),
        {{"goods", number(goods)}, {"padi", g.pad(QStringLiteral("i"), 3)},
            {"price", QStringLiteral("(100 + ") + g.rnd(QStringLiteral("i"), 0) + QStringLiteral(" % 9900)")}});
    // Inserted after the goods so the mirror ids follow the goods ids.
    g.run(
        QStringLiteral("insert into sfxmb(iid, xh, xmmc, dl, xl, dw, cbdj, yhhdj, Sfcykc, sfcyjf, Sfcyyf, Pyjsm, Ygtc) "
                       "values ")
        + mirrors.join(u','));

    // Waiters 1..n, alternating by parity, aged 20 + i % 20.
    g.run(QStringLiteral("insert into fwydjb(iid, xh, Ygxm, Ygxb, Nl, gw, Bmmc, Pyjsm) "
                         "with recursive n(i) as (select 1 union all select i + 1 from n where i < {waiters}) "
                         "select i, i, '服务员' || {pad}, case when i % 2 = 0 then '女' else '男' end, 20 + i % 20, "
                         "'服务员', '前台', 'fwy' || {pad} from n"),
        {{"waiters", number(c.waiters)}, {"pad", g.pad(QStringLiteral("i"), 2)}});

    // Operator i logs in as 'op' + i with an empty password, and his user id is i + 1 padded to
    // three digits: op1 gets '002'. The bill numbers embed this same id.
    g.run(QStringLiteral("insert into userk(dm, loginuser, pd, userid) "
                         "with recursive n(i) as (select 1 union all select i + 1 from n where i < {ops}) "
                         "select 'op' || {i}, 'op' || {i}, '', {id} from n"),
        {{"ops", number(c.operators)}, {"i", g.asText(QStringLiteral("i"))},
            {"id", g.pad(QStringLiteral("i + 1"), 3)}});

    // Boat i's number is i padded to three digits, and its type is the one whose iid is (i - 1) %
    // 4 + 1. For example, boat 5 is '005' of type 1.
    g.run(QStringLiteral("insert into ftb(iid, xh, fjh, fjmc, fjzt, ftlx, edrs, xhrs, yj) "
                         "with recursive n(i) as (select 1 union all select i + 1 from n where i < {boats}) "
                         "select i, i, {fjh}, {fjh} || ' ' || t.ftlx, '空闲', t.ftlx, 4, 0, 0 "
                         "from n join ftlxb t on t.iid = (i - 1) % 4 + 1 order by i"),
        {{"boats", number(c.boats)}, {"fjh", g.pad(QStringLiteral("i"), 3)}});

    // Each stock-kept good starts with 100000 units, valued at its cost.
    g.run(QStringLiteral(
        "insert into cpkcb(cplb, xmmc, pyjsm, dw, dj, kcsl, kcje) "
        "select xl, xmmc, pyjsm, dw, cbdj, 100000, 100000 * cbdj from sfxmb where Sfcykc = 1 order by iid"));
}

// Writes gen_day with d = 0..days inclusive, so there are days + 1 rows; the last one, d = days,
// is the day the other steps treat as today. Each row has the ISO day, yyMMdd for document numbers
// and yyyyMM for month columns.
void calendar(const GenSql &g, const HistoryGenerator::Config &c)
{
    g.run(QStringLiteral("create temp table gen_day(d integer primary key, dday varchar(10), ymd varchar(6), "
                         "ym varchar(6))"));
    // The history's days and today.
    const QString first = literal(c.firstDay.toString(Qt::ISODate));
    // PostgreSQL adds an integer to a date, while SQLite uses date modifiers; both branches
    // produce the same three texts.
    if (g.pg()) {
        g.run(QStringLiteral("insert into gen_day(d, dday, ymd, ym) "
                             "with recursive n(d) as (select 0 union all select d + 1 from n where d < {days}) "
                             "select d, to_char(date {first} + d, 'YYYY-MM-DD'), to_char(date {first} + d, 'YYMMDD'), "
                             "to_char(date {first} + d, 'YYYYMM') from n"),
            {{"days", number(c.days)}, {"first", first}});
    } else {
        g.run(QStringLiteral("insert into gen_day(d, dday, ymd, ym) "
                             "with recursive n(d) as (select 0 union all select d + 1 from n where d < {days}) "
                             "select d, date({first}, '+' || d || ' days'), "
                             "substr(strftime('%Y%m%d', {first}, '+' || d || ' days'), 3), "
                             "strftime('%Y%m', {first}, '+' || d || ' days') from n"),
            {{"days", number(c.days)}, {"first", first}});
    }
}

// One row per bill and one per boat of a bill. Bill k of a day is written by operator
// k % operators; his j-th bill of the day takes the serials 4j+1..4j+3 for its boats'
// openings and 4j+4 for the combined number of a bill of two or three boats.
void bills(const GenSql &g, const HistoryGenerator::Config &c)
{
    // There are days * billsPerDay bills, and bill b falls on day b / per at position k = b % per.
    // A bill has 1..3 boats and 8..12 lines and opens at 08:00 + k * gap plus up to 59 seconds,
    // with gap = 36000 / per spreading them over ten hours. It lasts 1800..8999 seconds, so it
    // lands before midnight, as timeText needs.
    const QString ops = number(c.operators);
    g.run(QStringLiteral("create temp table gen_bill(b integer primary key, d integer, k integer, op integer, "
                         "nb integer, nl integer, open_s integer, dur_s integer, waiter integer, guests integer, "
                         "reallsh varchar(20))"));
    g.run(QStringLiteral(
              "insert into gen_bill(b, d, k, op, nb, nl, open_s, dur_s, waiter, guests, reallsh) "
              "with recursive n(b) as (select 0 union all select b + 1 from n where b < {last}), "
              "x as (select b, b / {per} as d, b % {per} as k, 1 + {rnb} % 3 as nb from n) "
              "select x.b, x.d, x.k, x.k % {ops} + 1, x.nb, 8 + {rnl} % 5, "
              "28800 + x.k * {gap} + {ropen} % 60, 1800 + {rdur} % 7200, {rwaiter} % {waiters} + 1, 1 + {rguests} % 6, "
              "'XH' || y.ymd || {opid} || {serial} "
              "from x join gen_day y on y.d = x.d order by x.b"),
        {{"last", number(qint64(c.days) * c.billsPerDay - 1)}, {"per", number(c.billsPerDay)}, {"ops", ops},
            {"gap", number(36000 / c.billsPerDay)}, {"waiters", number(c.waiters)},
            {"rnb", g.rnd(QStringLiteral("b"), 1)}, {"rnl", g.rnd(QStringLiteral("x.b"), 2)},
            {"ropen", g.rnd(QStringLiteral("x.b"), 3)}, {"rdur", g.rnd(QStringLiteral("x.b"), 4)},
            {"rwaiter", g.rnd(QStringLiteral("x.b"), 5)}, {"rguests", g.rnd(QStringLiteral("x.b"), 6)},
            {"opid", g.pad(QStringLiteral("x.k % ") + ops + QStringLiteral(" + 2"), 3)},
            {"serial",
                g.pad(QStringLiteral("(x.k / ") + ops + QStringLiteral(") * 4 + case when x.nb >= 2 then 4 else 1 end"),
                    5)}});

    // PostgreSQL statistics are gathered here, before gen_bill and gen_day are joined again.
    g.analyze("gen_day");
    g.analyze("gen_bill");
    // gen_m is a multiplier table that fans each row out into m = 0..n-1. It sets the boats of a
    // bill (m < nb), its lines (m < nl), the reservations of a day (m < 5) and today's open lines.
    g.run(QStringLiteral("create temp table gen_m(m integer primary key)"));
    QStringList ms;
    for (int m = 0; m < LinesPerBillMax; ++m)
        ms << QStringLiteral("(%1)").arg(m);
    g.run(QStringLiteral("insert into gen_m(m) values ") + ms.join(u','));

    // The boats of a bill are distinct: 67 and 134 apart.
    g.run(QStringLiteral("create temp table gen_rental(b integer, j integer, boat integer, zdlsh varchar(20), "
                         "primary key(b, j))"));
    // For example, with 200 boats and rnd % 200 = 150, the boats are 151, 18 and 85. A boat's
    // number uses the bill's operator id (op + 1 = k % ops + 2) and serial 4j + m + 1, so a
    // one-boat bill's own number equals that of its only rental.
    g.run(QStringLiteral("insert into gen_rental(b, j, boat, zdlsh) "
                         "select x.b, m.m, ({rboat} % {boats} + m.m * 67) % {boats} + 1, "
                         "'XH' || y.ymd || {opid} || {serial} "
                         "from gen_bill x join gen_m m on m.m < x.nb join gen_day y on y.d = x.d order by x.b, m.m"),
        {{"boats", number(c.boats)}, {"rboat", g.rnd(QStringLiteral("x.b"), 7)},
            {"opid", g.pad(QStringLiteral("x.op + 1"), 3)},
            {"serial", g.pad(QStringLiteral("(x.k / ") + ops + QStringLiteral(") * 4 + m.m + 1"), 5)}});
    // Statistics are refreshed for the joins of settledLines.
    g.analyze("gen_m");
    g.analyze("gen_rental");
}

// The settled lines: per boat of a bill its time-fee line first, then the goods.
void settledLines(const GenSql &g, const HistoryGenerator::Config &c)
{
    // Same goods range as in masterData; the ritem hash picks from it.
    const int goods = c.items - TypeCount;
    // The key is unique per line because m < 12, and the line's iid is this key + 1.
    const QString lineKey = QStringLiteral("x.b * %1 + m.m").arg(LinesPerBillMax);
    // Whole minutes, truncated.
    const QString durMin = QStringLiteral("(x.dur_s / 60)");
    // Fee: base price for 60 minutes, then per started 30 minutes.
    const QString fee
        = QStringLiteral("(t.jbjg + t.cgjg * (case when %1 > 60 then (%1 - 60 + 29) / 30 else 0 end))").arg(durMin);
    // The first nb lines of a bill are the time-fee lines, one per boat. Line m goes to boat m %
    // nb, so the goods lines rotate over the boats.
    const QString tf = QStringLiteral("(m.m < x.nb)");
    // One value in 50 is a return (quantity -1, negative amount, remark) and one is free (amount
    // 0); the rest are sold.
    const QString kind = g.rnd(lineKey, 9) + QStringLiteral(" % 50"); // 0 returned, 1 free, else sold
    const QString qty = QStringLiteral("(1 + ") + g.rnd(lineKey, 8) + QStringLiteral(" % 3)");
    const QString opened = g.timeText(QStringLiteral("y.dday"), QStringLiteral("x.open_s"));
    // Goods line m is entered m minutes after the opening.
    const QString entered = g.timeText(QStringLiteral("y.dday"), QStringLiteral("x.open_s + m.m * 60"));
    const QString landed = g.timeText(QStringLiteral("y.dday"), QStringLiteral("x.open_s + x.dur_s"));

    // Every line joins the weekday tariff of its boat's type and one good. The CASE expressions
    // take the time-fee values for the first nb lines and the good's values for the others.
    // Landing time, minutes and opening text are set only on time-fee lines.
    g.run(QStringLiteral(
              "insert into ftxhmxb(xh, Fjh, Fjmc, Zdlsh, Sgdh, Rs, Djsj, Djrq, Czy, Xmmc, Pyjsm, Sl, Yfhdj, Xsje, Zkd, "
              "Zkhje, Fwy, Dyf, Kwsm, Khkh, Jzfs, Jzsj, dw, tdyy, xmmcbz, zkdj, dl, xl, jzr, reallsh, bz, xhsj, iid, "
              "scsj, tcje) "
              "select m.m + 1, f.fjh, f.fjmc, r.zdlsh, {slip}, x.guests, "
              "case when {tf} then {opened} else {entered} end, {day}, 'op' || {op}, "
              "case when {tf} then f.ftlx else s.xmmc end, "
              "case when {tf} then t.pyjsm else s.Pyjsm end, "
              "case when {tf} then t.jbjg when {kind} = 0 then -1 else {qty} end, "
              "case when {tf} then t.jbsj else s.yhhdj end, "
              "case when {tf} then {fee} when {kind} = 1 then 0 when {kind} = 0 then -s.yhhdj "
              "else {qty} * s.yhhdj end, "
              "10, "
              "case when {tf} then {fee} when {kind} = 1 then 0 when {kind} = 0 then -s.yhhdj "
              "else {qty} * s.yhhdj end, "
              "w.Ygxm, '否', null, '', '现金结帐', case when {tf} then {landed} end, "
              "case when {tf} then '小时' else s.dw end, "
              "case when not {tf} and {kind} = 1 then '招待' end, "
              "case when {tf} then f.ftlx when {kind} = 0 then s.xmmc || '(退单)' "
              "when {kind} = 1 then s.xmmc || '(赠送)' else s.xmmc end, "
              "case when {tf} then 0 else s.yhhdj end, "
              "case when {tf} then '其它' else s.dl end, case when {tf} then '计时费用' else s.xl end, "
              "'op' || {op}, x.reallsh, case when not {tf} and {kind} = 0 then '客人退单' end, "
              "case when {tf} then {minutes} end, {iid}, case when {tf} then {openedText} end, "
              "case when {tf} then 0 end "
              "from gen_bill x join gen_m m on m.m < x.nl join gen_rental r on r.b = x.b and r.j = m.m % x.nb "
              "join gen_day y on y.d = x.d join ftb f on f.iid = r.boat "
              "join (select q.clx, q.jbjg, q.jbsj, q.cgjg, l.pyjsm from x_csb q join ftlxb l on l.ftlx = q.clx "
              "where q.sfjr = '否') t on t.clx = f.ftlx "
              "join sfxmb s on s.iid = {ritem} % {goods} + 1 join fwydjb w on w.iid = x.waiter "
              "order by x.b, m.m"),
        {{"tf", tf}, {"kind", kind}, {"qty", qty}, {"fee", fee}, {"goods", number(goods)},
            {"ritem", g.rnd(lineKey, 10)}, {"slip", g.asText(QStringLiteral("x.b + 100000"))}, {"opened", g.ts(opened)},
            {"entered", g.ts(entered)}, {"landed", g.ts(landed)}, {"openedText", opened},
            {"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))}, {"op", g.asText(QStringLiteral("x.op"))},
            {"minutes", g.asText(durMin)}, {"iid", QStringLiteral("(") + lineKey + QStringLiteral(" + 1)")}});
}

// Builds a header per bill from its settled lines, then the commissions, the issued numbers and
// the stock documents.
void headersAndBookings(const GenSql &g)
{
    // PostgreSQL statistics are refreshed on the freshly filled lines before they are grouped.
    g.analyze("ftxhmxb");
    // One header per bill from its lines; the first boat names the bill. The settled
    // lines have no index on iid, which only this step needs.
    g.run(QStringLiteral("create temp table gen_sum(reallsh varchar(20) primary key, xsje numeric(19,4), "
                         "zkhje numeric(19,4), bt numeric(19,4), cb numeric(19,4), qt numeric(19,4))"));
    // One sum row per bill number: total, after discount, and the discounted amount split over the
    // three categories.
    g.run(QStringLiteral(
        "insert into gen_sum(reallsh, xsje, zkhje, bt, cb, qt) select reallsh, sum(Xsje), sum(Zkhje), "
        "sum(case when dl = '吧台' then Zkhje else 0 end), sum(case when dl = '厨部' then Zkhje else 0 end), "
        "sum(case when dl = '其它' then Zkhje else 0 end) from ftxhmxb group by reallsh"));
    g.analyze("gen_sum");
    // The header join looks lines up by iid. The index is created only for that join and dropped
    // right after it.
    g.run(QStringLiteral("create index gen_lines_iid on ftxhmxb(iid)"));
    g.analyze("ftxhmxb");
    // Line iid b * 12 + 1 is line m = 0, the first boat's time-fee line, so the first boat's
    // number, name and times name the bill. The month column gets yyyyMM.
    g.run(QStringLiteral(
        "insert into ftxhhzb(fjh, fjmc, zdlsh, sgdh, rs, djsj, djrq, czy, yfhdj, xsje, zkd, zkhje, fwy, khkh, btje, "
        "cbje, qtje, lsxje, zjje, Sgsryhje, fpje, jzfs, jzsj, jzr, reallsh, nyf, scsj) "
        "select l.Fjh, l.Fjmc, l.Zdlsh, l.Sgdh, l.Rs, l.Djsj, l.Djrq, l.Czy, l.Yfhdj, s.xsje, 10, s.zkhje, l.Fwy, '', "
        "s.bt, s.cb, s.qt, 0, 0, 0, 0, l.Jzfs, l.Jzsj, l.jzr, x.reallsh, y.ym, l.scsj "
        "from gen_bill x join gen_day y on y.d = x.d join ftxhmxb l on l.iid = x.b * 12 + 1 "
        "join gen_sum s on s.reallsh = x.reallsh order by x.b"));
    g.run(QStringLiteral("drop index gen_lines_iid"));

    // Lines are matched to goods by name, and only goods with a commission count. A returned line
    // has quantity -1 and so gives a negative commission. Time-fee lines match a mirror, which has
    // no commission.
    g.run(QStringLiteral("insert into ygtcb(ygxm, xmmc, sl, dwtcje, ztcje, rq, zdlsh, xmdj) "
                         "select l.Fwy, l.xmmcbz, l.Sl, s.Ygtc, l.Sl * s.Ygtc, l.Djrq, l.reallsh, l.Yfhdj "
                         "from ftxhmxb l join sfxmb s on s.xmmc = l.Xmmc where s.Ygtc > 0 order by l.iid"));

    // Every issued bill number, and the counters that reserved them.
    g.run(QStringLiteral("insert into zdlshb(zdlsh) select zdlsh from gen_rental order by b, j"));
    // Combined numbers are inserted only for bills of two or three boats, because a one-boat
    // bill's number is its rental's, already inserted above.
    g.run(QStringLiteral("insert into zdlshb(zdlsh) select reallsh from gen_bill where nb >= 2 order by b"));

    // Monthly stock receipts of every stock-kept item.
    g.run(QStringLiteral(
              "insert into cprkbbak(pyjsm, xmmc, rksl, jhdj, rkje, cplb, gysmc, czy, rkrq, djh, dw, zt, iid) "
              "select s.Pyjsm, s.xmmc, 500, s.cbdj, 500 * s.cbdj, s.xl, '供应商', 'admin', {day}, "
              "'RK' || y.ymd || '001' || {serial}, s.dw, '正常', y.d * 1000 + s.iid "
              "from gen_day y join sfxmb s on s.Sfcykc = 1 where substr(y.dday, 9, 2) = '01' order by y.d, s.iid"),
        {{"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))}, {"serial", g.pad(QStringLiteral("s.iid"), 5)}});
    // A daily issue of half the stock-kept items to the bar, and a count of every one on the 15th.
    g.run(QStringLiteral(
              "insert into cpckbbak(pyjsm, xmmc, cksl, ckdj, ckje, cplb, czy, ckrq, djh, dw, zt, iid) "
              "select s.Pyjsm, s.xmmc, 1 + (y.d + s.iid) % 5, s.cbdj, (1 + (y.d + s.iid) % 5) * s.cbdj, s.xl, 'admin', "
              "{day}, 'CK' || y.ymd || '001', s.dw, '正常', y.d * 1000 + s.iid "
              "from gen_day y join sfxmb s on s.Sfcykc = 1 where (y.d + s.iid) % 2 = 0 "
              "order by y.d, s.iid"),
        {{"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))}});
    // On each 15th the book quantity 100000 is counted as 100000 - iid % 3, a difference of 0..2
    // units. The receipts, issues and counts all use iid d * 1000 + item iid, which stays unique
    // per day only while there are fewer than 1000 items.
    g.run(QStringLiteral("insert into cppdbbak(cplb, xmmc, pyjsm, dw, dj, kcsl, kcje, pdsl, pdje, czy, pdrq, iid) "
                         "select s.xl, s.xmmc, s.Pyjsm, s.dw, s.cbdj, 100000, 100000 * s.cbdj, 100000 - s.iid % 3, "
                         "(100000 - s.iid % 3) * s.cbdj, 'admin', {day}, y.d * 1000 + s.iid "
                         "from gen_day y join sfxmb s on s.Sfcykc = 1 where substr(y.dday, 9, 2) = '15' "
                         "order by y.d, s.iid"),
        {{"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))}});
}

// Five reservations a day, today's for the evening (the board turns none of them now).
void reservations(const GenSql &g, const HistoryGenerator::Config &c)
{
    // A reservation covers two hours starting at 10:00 + 2m for m = 0..4, on the fixed day
    // 1900-01-01, so only the time of day matters.
    const QString from = QStringLiteral("'1900-01-01 ' || ") + g.pad(QStringLiteral("10 + r.m * 2"), 2)
        + QStringLiteral(" || ':00:00'");
    const QString to = QStringLiteral("'1900-01-01 ' || ") + g.pad(QStringLiteral("12 + r.m * 2"), 2)
        + QStringLiteral(" || ':00:00'");
    // Five per day, today included, each on a hashed boat. Today's row d = days gets 18:00-20:00
    // for all five.
    g.run(QStringLiteral(
              "insert into ftydb(fjh, fjmc, rs, ydsj, drq, sj, cs, dh, bz, czy, ydrq, ydsjc, ydsjd) "
              "select f.fjh, f.fjmc, 2 + r.m, {day}, {day}, '', '', '138' || {phone}, '', 'admin', {day}, {from}, {to} "
              "from gen_day y join gen_m r on r.m < 5 join ftb f on f.iid = {rboat} % {boats} + 1 "
              "order by y.d, r.m"),
        {{"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))}, {"phone", g.pad(QStringLiteral("y.d * 5 + r.m"), 8)},
            {"rboat", g.rnd(QStringLiteral("y.d * 5 + r.m"), 11)}, {"boats", number(c.boats)},
            {"from",
                g.ts(
                    QStringLiteral("case when y.d = %1 then '1900-01-01 18:00:00' else %2 end").arg(c.days).arg(from))},
            {"to",
                g.ts(
                    QStringLiteral("case when y.d = %1 then '1900-01-01 20:00:00' else %2 end").arg(c.days).arg(to))}});
}

// Today: the first boats are out, opened by the built-in operator this morning, landed by 13:00,
// each with a few open lines.
void todaysRentals(const GenSql &g, const HistoryGenerator::Config &c)
{
    // Today's boats get numbers with the stem 'XH' + yyMMdd + '001'. The stem is 11 characters, as
    // the docnum insert in generate() expects, and '001' is below every generated operator id,
    // which start at '002'.
    const QDate day = HistoryGenerator::today(c);
    const QString dayText = literal(day.toString(Qt::ISODate));
    const QString stem = QStringLiteral("XH") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("001");
    // Boat iid opens at 09:00 plus iid minutes, so boat 1 opens at 09:01:00. The seconds stay
    // below 86400 only while iid is under 960.
    const QString opened = g.timeText(dayText, QStringLiteral("32400 + iid * 60"));
    // Landing is 13:00 plus iid seconds.
    const QString landed = g.timeText(dayText, QStringLiteral("46800 + iid"));
    // Boats 1..occupiedToday become occupied with 2 guests, slip iid + 900000 (the settled bills
    // use b + 100000), a waiter chosen by iid and a deposit of 100.
    g.run(QStringLiteral("update ftb set fjzt = '占用', xhrs = 2, sgdh = {slip}, zdlsh = '{stem}' || {serial}, "
                         "fwy = (select Ygxm from fwydjb w where w.iid = ftb.iid % {waiters} + 1), rq = {day}, "
                         "djsj = {opened}, yj = 100, scsj = {openedText}, jzsj = {landed} where iid <= {occupied}"),
        {{"slip", g.asText(QStringLiteral("iid + 900000"))}, {"stem", stem},
            {"serial", g.pad(QStringLiteral("iid"), 5)}, {"waiters", number(c.waiters)},
            {"day", g.ts(dayText + QStringLiteral(" || ' 00:00:00'"))}, {"opened", g.ts(opened)},
            {"openedText", opened}, {"landed", g.ts(landed)}, {"occupied", number(c.occupiedToday)}});
    // Today's numbers are also recorded, so the counter derived in generate() covers them.
    g.run(QStringLiteral("insert into zdlshb(zdlsh) select zdlsh from ftb where iid <= {occupied} order by iid"),
        {{"occupied", number(c.occupiedToday)}});

    // Open lines continue the identity of the settled ones.
    const qint64 base = qint64(c.days) * c.billsPerDay * LinesPerBillMax;
    const int goods = c.items - TypeCount;
    // Boat iid has 3 + iid % 4 open lines, at most 6, so a stride of 16 keeps the boats apart. For
    // example, boat 2 gets lines m = 0..4 with iids base + 33..base + 37.
    const QString key = QStringLiteral("f.iid * 16 + m.m");
    g.run(
        QStringLiteral(
            "insert into ftxhmxlsb(iid, xh, Fjh, Fjmc, Zdlsh, Sgdh, Rs, Djsj, Djrq, Czy, Xmmc, Pyjsm, Sl, Yfhdj, Xsje, "
            "Zkd, Zkhje, Fwy, Dyf, dw, xmmcbz, zkdj, dl, xl, reallsh) "
            "select {base} + {key} + 1, m.m + 1, f.fjh, f.fjmc, f.zdlsh, f.sgdh, f.xhrs, {entered}, {day}, 'admin', "
            "s.xmmc, s.Pyjsm, {qty}, s.yhhdj, {qty} * s.yhhdj, 10, {qty} * s.yhhdj, f.fwy, '否', s.dw, s.xmmc, "
            "s.yhhdj, s.dl, s.xl, f.zdlsh "
            "from ftb f join gen_m m on m.m < 3 + f.iid % 4 join sfxmb s on s.iid = {ritem} % {goods} + 1 "
            "where f.iid <= {occupied} order by f.iid, m.m"),
        {{"base", number(base)}, {"key", key},
            {"qty", QStringLiteral("(1 + ") + g.rnd(key, 8) + QStringLiteral(" % 3)")},
            {"entered", g.ts(g.timeText(dayText, QStringLiteral("32400 + f.iid * 60 + m.m * 300")))},
            {"day", g.ts(dayText + QStringLiteral(" || ' 00:00:00'"))}, {"ritem", g.rnd(key, 10)},
            {"goods", number(goods)}, {"occupied", number(c.occupiedToday)}});
}

// Member cards issued evenly over the history, each with its issue voucher and loss
// flag; top-ups of cards already issued; and every n-th bill paid by card, with its
// payment voucher and earned points.
void cards(const GenSql &g, const HistoryGenerator::Config &c)
{
    // Two card types with discounts 10 and 9.
    g.run(QStringLiteral("insert into fyklxb(klx, jfl, zk, sfymm, sfczk) values ('普通卡', 1, 10, 0, 1), "
                         "('金卡', 2, 9, 1, 1)"));
    const QString ops = number(c.operators);
    const QString cards = number(c.cards);
    // For example, with 1000 cards over 365 days, card 1 is issued on day 0 and card 1000 on day
    // 364. Card numbers start at 80000001, and the value is 100..1000 in steps of 100.
    const QString days = number(c.days);
    // Card i (1-based) is issued on day (i - 1) * days / cards.
    g.run(QStringLiteral("create temp table gen_card(i integer primary key, d integer, khkh varchar(20), "
                         "khmc varchar(50), cvalue integer)"));
    g.run(QStringLiteral("insert into gen_card(i, d, khkh, khmc, cvalue) "
                         "with recursive n(i) as (select 1 union all select i + 1 from n where i < {cards}) "
                         "select i, (i - 1) * {days} / {cards}, {khkh}, '会员' || {name}, 100 * (1 + {rvalue} % 10) "
                         "from n order by i"),
        {{"cards", cards}, {"days", days}, {"khkh", g.asText(QStringLiteral("80000000 + i"))},
            {"name", g.asText(QStringLiteral("i"))}, {"rvalue", g.rnd(QStringLiteral("i"), 0)}});
    // PostgreSQL statistics on gen_card before it is joined to gen_day.
    g.analyze("gen_card");
    // Issue times fall between 30000 seconds and just under 60000 seconds after midnight.
    const QString issued = g.timeText(QStringLiteral("y.dday"), QStringLiteral("30000 + k.i % 30000"));
    // The balance is value * (rnd % 100) / 100. Every fourth card is the gold type with discount
    // 9. The birth date gets month 1..12 and day 1..28, so every combination exists.
    g.run(QStringLiteral(
              "insert into fkb(khkh, khmc, sfzh, addr, tell, bkrq, cvalue, mm, ye, dbkrq, jsr, csrq, kzk, fd, kbz, "
              "bzsm, klx, kdhzjf) "
              "select k.khkh, k.khmc, '', '', '139' || {phone}, {issued}, k.cvalue, '', k.cvalue * ({rleft} % 100) / "
              "100, "
              "{day}, 'op' || {op}, {month} || '-' || {dayOfMonth}, case when k.i % 4 = 0 then 9 else 10 end, 'A', "
              "'是', '', case when k.i % 4 = 0 then '金卡' else '普通卡' end, {rpoints} % 500 "
              "from gen_card k join gen_day y on y.d = k.d order by k.i"),
        {{"phone", g.pad(QStringLiteral("k.i"), 8)}, {"issued", g.ts(issued)},
            {"rleft", g.rnd(QStringLiteral("k.i"), 1)}, {"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))},
            {"op", g.asText(QStringLiteral("k.i % ") + ops + QStringLiteral(" + 1"))},
            {"month", g.pad(QStringLiteral("1 + ") + g.rnd(QStringLiteral("k.i"), 2) + QStringLiteral(" % 12"), 2)},
            {"dayOfMonth",
                g.pad(QStringLiteral("1 + ") + g.rnd(QStringLiteral("k.i"), 3) + QStringLiteral(" % 28"), 2)},
            {"rpoints", g.rnd(QStringLiteral("k.i"), 4)}});
    // Every hundredth card is flagged with 'Y'.
    g.run(QStringLiteral("insert into gsb(khkh, sfzh, gsflag) select khkh, khmc, "
                         "case when i % 100 = 0 then 'Y' else 'N' end from gen_card order by i"));
    // Issue vouchers: "CZ" + day + operator + a serial of the card.
    g.run(QStringLiteral("insert into czpzb(czpzh, khkh, khmc, sfzh, yye, xye, czrq, czje, jsr, dczrq, xsje, fkbz, fd) "
                         "select 'CZ' || y.ymd || {opid} || {serial}, k.khkh, k.khmc, '', 0, k.cvalue, {issued}, "
                         "k.cvalue, 'op' || {op}, {day}, k.cvalue, '是', 'A' "
                         "from gen_card k join gen_day y on y.d = k.d order by k.i"),
        {{"opid", g.pad(QStringLiteral("k.i % ") + ops + QStringLiteral(" + 2"), 3)},
            {"serial", g.pad(QStringLiteral("k.i"), 7)}, {"issued", g.ts(issued)},
            {"op", g.asText(QStringLiteral("k.i % ") + ops + QStringLiteral(" + 1"))},
            {"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))}});
    // Top-ups of the cards issued by that day, serials after the issue vouchers'.
    const QString perDay = number(c.topUpsPerDay);
    // The card is drawn from 1..(d + 1) * cards / days, roughly the cards issued by day d. For
    // example, day 0 with 1000 cards over 365 days gives 1 + r % 2. The modulus must be positive,
    // which on day 0 needs cards >= days.
    const QString card
        = QStringLiteral("(1 + %1 % ((x.d + 1) * %2 / %3))").arg(g.rnd(QStringLiteral("x.j"), 5), cards, days);
    // A top-up's serial is j + cards + 1, which follows the issue vouchers' serials 1..cards. The
    // amount is 50..500 in steps of 50.
    g.run(QStringLiteral(
              "insert into czpzb(czpzh, khkh, khmc, sfzh, yye, xye, czrq, czje, jsr, dczrq, xsje, fkbz, fd) "
              "with recursive n(j) as (select 0 union all select j + 1 from n where j < {last}), "
              "x as (select j, j / {perDay} as d from n) "
              "select 'CZ' || y.ymd || {opid} || {serial}, k.khkh, k.khmc, '', 100, 100 + {amount}, {at}, {amount}, "
              "'op' || {op}, {day}, {amount}, '否', 'A' "
              "from x join gen_day y on y.d = x.d join gen_card k on k.i = {card} order by x.j"),
        {{"last", number(qint64(c.days) * c.topUpsPerDay - 1)}, {"perDay", perDay}, {"card", card},
            {"opid", g.pad(QStringLiteral("x.j % ") + ops + QStringLiteral(" + 2"), 3)},
            {"serial", g.pad(QStringLiteral("x.j + ") + cards + QStringLiteral(" + 1"), 7)},
            {"amount", QStringLiteral("(50 * (1 + ") + g.rnd(QStringLiteral("x.j"), 6) + QStringLiteral(" % 10))")},
            {"at", g.ts(g.timeText(QStringLiteral("y.dday"), QStringLiteral("30000 + x.j % 36000")))},
            {"op", g.asText(QStringLiteral("x.j % ") + ops + QStringLiteral(" + 1"))},
            {"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))}});
    // Card payments: the payment voucher and the points of every n-th bill.
    const QString billCard
        = QStringLiteral("(1 + %1 % ((x.d + 1) * %2 / %3))").arg(g.rnd(QStringLiteral("x.b"), 7), cards, days);
    // A card payment is dated at the bill's landing time.
    const QString paid = g.ts(g.timeText(QStringLiteral("y.dday"), QStringLiteral("x.open_s + x.dur_s")));
    // Every cardBillEvery-th bill (b % every = 0) gets a payment voucher numbered like the bill,
    // for 20..419, on a card chosen as for the top-ups.
    g.run(QStringLiteral(
              "insert into xhpzhhz(xhpzh, khkh, khmc, yhhje, xye, jsr, rq, yye, yhje, sfzh, drq, xhzt, djh, fd, xhje, "
              "kzk, kbz, czy) "
              "select x.reallsh, k.khkh, k.khmc, {amount}, 100, 'op' || {op}, {paid}, 100 + {amount}, 0, '', {day}, "
              "'正常消费', {slip}, 'A', {amount}, 10, '是', 'op' || {op} "
              "from gen_bill x join gen_day y on y.d = x.d join gen_card k on k.i = {card} "
              "where x.b % {every} = 0 order by x.b"),
        {{"card", billCard}, {"every", number(c.cardBillEvery)},
            {"amount", QStringLiteral("(20 + ") + g.rnd(QStringLiteral("x.b"), 8) + QStringLiteral(" % 400)")},
            {"op", g.asText(QStringLiteral("x.op"))}, {"paid", paid},
            {"day", g.ts(QStringLiteral("y.dday || ' 00:00:00'"))},
            {"slip", g.asText(QStringLiteral("x.b + 100000"))}});
    // One points row per payment voucher, earning the paid amount divided by 100.
    g.run(QStringLiteral("insert into xfjfhzb(reallsh, khkh, bcjf, rq, czy) "
                         "select xhpzh, khkh, yhhje / 100, drq, jsr from xhpzhhz order by iid"));
}

} // namespace

// Names come in type-id order, matching kTypes.
QStringList HistoryGenerator::boatTypes()
{
    QStringList names;
    for (const BoatType &t : kTypes)
        names << QString::fromUtf8(t.name);
    return names;
}

// All inserts happen in one transaction. The temporary tables are dropped before the commit, and
// the vacuum runs after it, since PostgreSQL does not run vacuum inside a transaction block.
void HistoryGenerator::generate(Tdbhouse &db, const Config &config)
{
    const GenSql g(db, config);
    {
        Transaction tx(db);
        // Order matters: masterData makes the goods, boats and gen_class, calendar makes gen_day,
        // and bills makes gen_bill, gen_m and gen_rental. The later steps join these.
        masterData(g, config);
        calendar(g, config);
        bills(g, config);
        settledLines(g, config);
        headersAndBookings(g);
        reservations(g, config);
        todaysRentals(g, config);
        cards(g, config);
        // The counters that reserved every stored number.
        g.run(QStringLiteral("insert into docnum(stem, serial) select substr(zdlsh, 1, 11), "
                             "max(cast(substr(zdlsh, 12) as integer)) from zdlshb group by substr(zdlsh, 1, 11)"));
        // docnum, filled just above, takes per 11-character stem ('XH' + yyMMdd + operator id) the
        // highest serial recorded in zdlshb. The temporary tables are then dropped in the same
        // transaction.
        for (const char *t : {"gen_card", "gen_sum", "gen_rental", "gen_bill", "gen_m", "gen_day", "gen_class"})
            g.run(QStringLiteral("drop table ") + QLatin1String(t));
        tx.commit();
    }
    // Each of these tables had its iid values written explicitly by the statements above.
    for (const char *t : {"ftlxb", "x_csb", "sfxmb", "fwydjb", "ftb", "ftxhmxlsb"})
        db.resyncIdentity(QLatin1String(t));
    // A server that has run for a year has its statistics, and autovacuum has marked the old
    // pages all-visible (what lets a covering index answer alone); the embedded file has no
    // statistics, as the program never gathers them.
    if (db.isPostgres())
        db.exec(QStringLiteral("vacuum analyze"));
}

} // namespace quorvel
