/*
 * Runs the single open stock count kept in cppdb. checkStartCount asks before startCount replaces
 * it with a snapshot of cpkcb, and setCounted then stores typed pdsl values one row at a time.
 * finishCount archives every line into cppdbbak and adds each item's counted-minus-snapshot
 * difference to cpkcb, all in one transaction. openCount, countGrid and the export functions only
 * read the open count.
 */
#include "stock/stockcount.h"

#include <algorithm>
#include <map>
#include <optional>

#include <QRegularExpression>

#include "core/clock.h"
#include "core/commontext.h"
#include "core/guarded.h"
#include "core/session.h"
#include "stock/countsheet.h"
#include "stock/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

Rows openCount(Tdbhouse &db)
{
    return db.select(u"select * from cppdb order by cplb, iid"_s);
}

GridDef countGrid()
{
    return {{
        {.name = u"cplb"_s, .caption = u"产品类别"_s, .width = 100, .readOnly = true},
        {.name = u"pyjsm"_s, .caption = u"拼音检索码"_s, .width = 90, .readOnly = true},
        {.name = u"xmmc"_s, .caption = u"项目名称"_s, .width = 160, .readOnly = true},
        {.name = u"dw"_s, .caption = u"单位"_s, .width = 60, .readOnly = true},
        {.name = u"kcsl"_s, .caption = u"库存数量"_s, .kind = CellKind::Quantity, .width = 90, .readOnly = true},
        {.name = u"pdsl"_s, .caption = u"盘点实际数量"_s, .kind = CellKind::Quantity, .width = 110},
        {.name = u"pdrq"_s, .caption = u"盘点日期"_s, .kind = CellKind::Date, .hidden = true},
        {.name = u"czy"_s, .caption = u"操作员"_s, .hidden = true},
    }};
}

Outcome checkStartCount(Tdbhouse &db)
{
    // Any row at all means an open count; an empty cppdb starts without a question.
    if (dbInt(db.scalar(u"select count(*) from cppdb"_s)) > 0)
        return Outcome::ask(stocktext::discardOpenCount());
    return Outcome::done();
}

Outcome startCount(Tdbhouse &db, const Session &session, const QString &itemClass)
{
    Transaction tx(db);
    const bool all = itemClass == stocktext::allClasses();
    // Read in the same transaction as the inserts: the snapshot is one moment.
    const Rows stock = db.select(all ? u"select * from cpkcb order by cplb, iid"_s
                                     : u"select * from cpkcb where cplb= :cplb order by cplb, iid"_s,
        all ? Params {} : Params {{u"cplb"_s, itemClass}});
    // The old count is deleted in the same transaction as the new inserts, so both take effect
    // together at commit.
    db.exec(u"delete from cppdb"_s);
    const QString today = dbDateText(Clock::today());
    for (const Row &r : stock) {
        // The snapshot quantity also seeds pdsl, so a line nobody types into has a zero difference
        // and finishCount leaves that item's stock alone.
        const QVariant quantity = Money::fromVariant(r.value(u"kcsl"_s)).toVariant();
        db.exec(u"insert into cppdb(cplb,xmmc,pyjsm,dw,dj,kcsl,pdsl,czy,pdrq) "
                "values(:cplb,:xmmc,:pyjsm,:dw,:dj,:kcsl,:pdsl,:czy,:pdrq)"_s,
            {{u"cplb"_s, r.value(u"cplb"_s)}, {u"xmmc"_s, r.value(u"xmmc"_s)}, {u"pyjsm"_s, r.value(u"pyjsm"_s)},
                {u"dw"_s, r.value(u"dw"_s)}, {u"dj"_s, Money::fromVariant(r.value(u"dj"_s)).toVariant()},
                {u"kcsl"_s, quantity}, {u"pdsl"_s, quantity}, {u"czy"_s, session.CurrentOperatorName},
                {u"pdrq"_s, today}});
    }
    tx.commit();
    return Outcome::done();
}

namespace {

// Only what the column's key filter lets through, with no more decimals than a quantity keeps.
std::optional<Money> countedQuantity(const QString &typed)
{
    // Digits with an optional point and up to four decimals, or a point with one to four: "12",
    // "12." and ".5" pass; "12.34567", "-1", "" and "1e3" fail.
    static const QRegularExpression form(u"^([0-9]+\\.?[0-9]{0,4}|\\.[0-9]{1,4})$"_s);
    if (!form.match(typed).hasMatch())
        return std::nullopt;
    // An empty result from typedNonNegative leads to the same refusal in setCounted as a text the
    // pattern rejects.
    return Money::typedNonNegative(typed, 4);
}

} // namespace

Outcome setCounted(Tdbhouse &db, qint64 iid, const QString &typed)
{
    const std::optional<Money> counted = countedQuantity(typed);
    if (!counted)
        return Outcome::refused(stocktext::countedNotANumber());
    return guarded(commontext::saveFailed(), [&] {
        const int changed = db.exec(
            u"update cppdb set pdsl = :pdsl where iid = :iid"_s, {{u"pdsl"_s, counted->toVariant()}, {u"iid"_s, iid}});
        // Finished or started afresh at another PC meanwhile.
        return changed == 1 ? Outcome::done() : Outcome::refused(commontext::saveFailed());
    });
}

Outcome finishCount(Tdbhouse &db, qint64 shownLine)
{
    return guarded(commontext::saveFailed(), [&] {
        Transaction tx(db);
        // The lines are locked, so a second finish at another PC waits for this one and then finds
        // no lines, which the shownLine check refuses.
        const Rows lines = db.select(u"select iid, xmmc, kcsl, pdsl from cppdb order by iid"_s + db.forUpdate());
        // Lines are only ever removed all together: a count without the shown line is not this one.
        if (std::none_of(lines.begin(), lines.end(), [&](const Row &l) { return dbInt(l.value(0)) == shownLine; }))
            return Outcome::refused(stocktext::countAlreadyFinished());
        std::map<QString, Money> variance; // by item name: stock rows are locked in name order
        for (const Row &line : lines) {
            const Params one {{u"iid"_s, line.value(0)}};
            // Lines move one iid at a time, so only the lines read and locked above are archived
            // and removed.
            db.exec(u"insert into cppdbbak select * from cppdb where iid = :iid"_s, one);
            db.exec(u"delete from cppdb where iid = :iid"_s, one);
            // Lines of one item add up: counted 5 over snapshot 4 and 3 over 4 give (5-4)+(3-4)=0,
            // and that item's stock is not updated.
            variance[dbText(line.value(1))] += Money::fromVariant(line.value(3)) - Money::fromVariant(line.value(2));
        }
        for (const auto &[item, difference] : variance) {
            if (difference.isZero())
                continue;
            // An item whose stock row has gone is skipped.
            db.exec(u"update cpkcb set kcsl = kcsl + :d where xmmc = :xmmc"_s,
                {{u"d"_s, difference.toVariant()}, {u"xmmc"_s, item}});
        }
        tx.commit();
        return Outcome::done();
    });
}

TRowDatas countExportRows(Tdbhouse &db)
{
    // Reuses the sheet rows, so yksl and the yyyy-MM-dd date arrive as texts; an empty count
    // exports nothing, not even the title row.
    const Rows rows = countSheetRows(db, u"cppdb"_s);
    if (rows.isEmpty())
        return {};
    TRowDatas out;
    out << TColDatas {
        u"产品类别"_s, u"项目名称"_s, u"单位"_s, u"库存数量"_s, u"盘点数量"_s, u"盈亏数量"_s, u"盘点日期"_s};
    for (const Row &r : rows) {
        TColDatas line;
        // Here yksl comes before pdrq, unlike the sheet, to line up with the titles above.
        for (const char16_t *column : {u"cplb", u"xmmc", u"dw", u"kcsl", u"pdsl", u"yksl", u"pdrq"})
            line << r.value(QString::fromUtf16(column)).toString();
        out << line;
    }
    return out;
}

QString countExportName()
{
    return u"盘点报表"_s;
}

} // namespace quorvel
