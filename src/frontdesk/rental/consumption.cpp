/*
 * Manages the open consumption lines in ftxhmxlsb for an occupied boat: searching sale items in
 * sfxmb, listing and totalling a boat's lines, and adding or deleting lines. Each write runs in a
 * Transaction that first locks the boat's ftb row through lockBoatForLines. That lock refuses the
 * write when the boat is no longer occupied or has a row in zbjzfjb, and only then is a line
 * inserted or removed. Line numbers in xh are kept dense: an insert takes one past the highest,
 * and a delete renumbers the rest in iid order. checkDeleteLine is an unlocked pre-check that
 * produces the confirmation question before deleteConsumptionLine does the locked work.
 */
#include "frontdesk/rental/consumption.h"

#include "core/clock.h"
#include "core/session.h"
#include "core/vocabulary.h"
#include "frontdesk/rental/board.h"

namespace quorvel {

namespace {

Params byBoat(const QString &boatNumber)
{
    return {{QStringLiteral("fjh"), boatNumber}};
}

SaleItem saleItemOf(const Row &r)
{
    SaleItem i;
    i.iid = dbInt(r.value(QStringLiteral("iid")));
    i.xmmc = dbText(r.value(QStringLiteral("xmmc")));
    i.pyjsm = dbText(r.value(QStringLiteral("pyjsm")));
    i.dw = dbText(r.value(QStringLiteral("dw")));
    i.dl = dbText(r.value(QStringLiteral("dl")));
    i.xl = dbText(r.value(QStringLiteral("xl")));
    i.yhhdj = Money::fromVariant(r.value(QStringLiteral("yhhdj")));
    return i;
}

ConsumptionLine lineOf(const Row &r)
{
    const auto v = [&](const char *column) { return r.value(QLatin1String(column)); };
    ConsumptionLine l;
    l.iid = dbInt(v("iid"));
    l.xh = int(dbInt(v("xh")));
    l.fjh = dbText(v("fjh"));
    l.fjmc = dbText(v("fjmc"));
    l.zdlsh = dbText(v("zdlsh"));
    l.reallsh = dbText(v("reallsh"));
    l.xmmc = dbText(v("xmmc"));
    l.xmmcbz = dbText(v("xmmcbz"));
    l.pyjsm = dbText(v("pyjsm"));
    l.dw = dbText(v("dw"));
    l.dl = dbText(v("dl"));
    l.xl = dbText(v("xl"));
    l.sl = Money::fromVariant(v("sl"));
    l.yfhdj = Money::fromVariant(v("yfhdj"));
    l.xsje = Money::fromVariant(v("xsje"));
    l.zkhje = Money::fromVariant(v("zkhje"));
    l.dyf = dbText(v("dyf"));
    l.kwsm = dbText(v("kwsm"));
    l.fwy = dbText(v("fwy"));
    l.czy = dbText(v("czy"));
    l.tdyy = dbText(v("tdyy"));
    l.bz = dbText(v("bz"));
    return l;
}

// Sums one money column over all of the boat's lines with the database's own sum expression;
// moneySum converts whatever scalar comes back into Money.
Money sumOf(Tdbhouse &db, const QString &column, const QString &boatNumber)
{
    return Tdbhouse::moneySum(
        db.scalar(QStringLiteral("select %1 as expr1001 from ftxhmxlsb where fjh= :fjh").arg(db.moneySumSql(column)),
            byBoat(boatNumber)));
}

QVariant textOrNull(const QString &text)
{
    // An empty text is bound as SQL null rather than as an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

bool ConsumptionLine::isReturn() const
{
    // Return and free markers are found by substring in xmmcbz, which setItem first sets to the
    // item name.
    return xmmcbz.contains(QStringLiteral("退单"));
}

bool ConsumptionLine::isFree() const
{
    return xmmcbz.contains(QStringLiteral("赠送"));
}

QString allCategoriesItem()
{
    return QStringLiteral("所有类别");
}

QStringList itemCategories(Tdbhouse &db)
{
    QStringList items {allCategoriesItem()};
    // Distinct classes other than the time-fee class, sorted, after the all-categories entry;
    // r.value(0) is the only selected column.
    for (const Row &r : db.select(QStringLiteral("select distinct xl from sfxmb where xl<> :xl order by xl"),
             {{QStringLiteral("xl"), itemclass::timeFee()}}))
        items << dbText(r.value(0));
    return items;
}

QList<SaleItem> searchItems(Tdbhouse &db, const QString &initials, const QString &category)
{
    // An empty category or the all-categories entry means no class filter. Without initials that
    // listing still leaves out the time-fee class in iid order; the initials query adds no such
    // condition.
    const bool allClasses = category.isEmpty() || category == allCategoriesItem();
    Rows rows;
    if (initials.isEmpty()) {
        if (allClasses)
            rows = db.select(QStringLiteral("select * from sfxmb where xl<> :xl order by iid"),
                {{QStringLiteral("xl"), itemclass::timeFee()}});
        else
            rows = db.select(
                QStringLiteral("select * from sfxmb where xl= :xl order by xmmc"), {{QStringLiteral("xl"), category}});
    } else {
        // The initials become a prefix pattern through likePrefix, and the pyjsm parameter is
        // bound to the condition built by likeNoCase.
        Params p {{QStringLiteral("pyjsm"), Tdbhouse::likePrefix(initials)}};
        QString sql = QStringLiteral("select * from sfxmb where ")
            + db.likeNoCase(QStringLiteral("pyjsm"), QStringLiteral("pyjsm"));
        if (!allClasses) {
            sql += QStringLiteral(" and xl= :xl");
            p.insert(QStringLiteral("xl"), category);
        }
        rows = db.select(sql + QStringLiteral(" order by xmmc"), p);
    }
    QList<SaleItem> items;
    items.reserve(rows.size());
    for (const Row &r : rows)
        items << saleItemOf(r);
    return items;
}

QList<ConsumptionLine> openLines(Tdbhouse &db, const QString &boatNumber)
{
    QList<ConsumptionLine> lines;
    for (const Row &r :
        db.select(QStringLiteral("select * from ftxhmxlsb where fjh= :fjh order by iid"), byBoat(boatNumber)))
        lines << lineOf(r);
    return lines;
}

std::optional<ConsumptionLine> openLine(Tdbhouse &db, const QString &boatNumber, qint64 iid)
{
    // Requiring both iid and fjh means an iid belonging to another boat yields nothing.
    const auto r = db.selectOne(QStringLiteral("select * from ftxhmxlsb where iid= :iid and fjh= :fjh"),
        {{QStringLiteral("iid"), iid}, {QStringLiteral("fjh"), boatNumber}});
    if (!r)
        return std::nullopt;
    return lineOf(*r);
}

Money openLinesTotal(Tdbhouse &db, const QString &boatNumber)
{
    return sumOf(db, QStringLiteral("xsje"), boatNumber);
}

Money openLinesNetTotal(Tdbhouse &db, const QString &boatNumber)
{
    return sumOf(db, QStringLiteral("zkhje"), boatNumber);
}

bool boatIsStaged(Tdbhouse &db, const QString &boatNumber)
{
    // Any row for the boat in zbjzfjb means it is staged, and its lines are frozen.
    return dbInt(db.scalar(
               QStringLiteral("select count(*) as expr1001 from zbjzfjb where fjh= :fjh"), byBoat(boatNumber)))
        > 0;
}

std::optional<QString> linesFrozen(Tdbhouse &db, const QString &boatNumber)
{
    // Takes no lock, so this only serves as a pre-check; the locked path repeats the staged test.
    if (boatIsStaged(db, boatNumber))
        return consumptiontext::staged();
    return std::nullopt;
}

LockedBoat lockBoatForLines(Tdbhouse &db, const QString &boatNumber)
{
    LockedBoat b;
    // The lock comes first: a staging in progress on another PC holds it, so
    // the staged test below sees that staging once it is committed.
    b.row = db.selectOne(QStringLiteral("select * from ftb where fjh= :fjh") + db.forUpdate(), byBoat(boatNumber));
    // The row is reset on refusal so that callers need to test only row and then read refusal.
    if (!b.row || boatStateOf(dbText(b.row->value(QStringLiteral("fjzt")))) != BoatState::Occupied) {
        // Checked out or cancelled meanwhile: lines now would land on the next rental.
        b.row.reset();
        b.refusal = boardtext::openFirst();
        return b;
    }
    if (boatIsStaged(db, boatNumber)) {
        b.row.reset();
        b.refusal = consumptiontext::staged();
    }
    return b;
}

void NewLine::setItem(const QString &name, const QString &initials, const QString &unit, const QString &category,
    const QString &itemClass)
{
    xmmc = name;
    // xmmcbz starts as the plain name; isReturn and isFree search it for their markers.
    xmmcbz = name;
    pyjsm = initials;
    dw = unit;
    dl = category;
    xl = itemClass;
}

void NewLine::setAmount(const Money &quantity, const Money &price)
{
    sl = quantity;
    yfhdj = price;
    // The amount is price times quantity with half-even rounding, and zkhje starts equal to it, so
    // a new line carries no discount.
    xsje = price.times(quantity, Rounding::HalfEven);
    zkhje = xsje;
}

NewLine lineOfBoat(const Row &boat, const Session &session, const QDateTime &now)
{
    const auto v = [&](const char *column) { return boat.value(QLatin1String(column)); };
    NewLine l;
    l.fjh = dbText(v("fjh")).trimmed();
    l.fjmc = dbText(v("fjmc"));
    l.zdlsh = dbText(v("zdlsh"));
    l.sgdh = dbText(v("sgdh"));
    // reallsh starts as a copy of the boat's zdlsh.
    l.reallsh = l.zdlsh;
    l.rs = int(dbInt(v("xhrs")));
    l.fwy = dbText(v("fwy"));
    l.djsj = now;
    l.djrq = now.date();
    l.czy = session.CurrentUserCode;
    return l;
}

qint64 insertOpenLine(Tdbhouse &db, const NewLine &line)
{
    // The next xh is one past the current maximum. Under the boat lock taken by
    // addConsumptionLine, two PCs adding to the same boat cannot read the same maximum.
    const int xh = int(dbInt(db.scalar(
                       QStringLiteral("select max(xh) as expr1001 from ftxhmxlsb where fjh= :fjh "), byBoat(line.fjh))))
        + 1;
    // The insert returns the new iid. zkd is fixed at 10 and dyf at its constant, and zkdj is
    // bound as null when the line has none.
    return dbInt(db.scalar(
        QStringLiteral("insert into ftxhmxlsb(xh,Fjh,Fjmc,Zdlsh,Sgdh,Rs,Djsj,Djrq,Czy,Xmmc,Pyjsm,Sl,Yfhdj,Xsje,Zkd,"
                       "Zkhje,Fwy,Dyf,dw,xmmcbz,zkdj,dl,xl,reallsh,bz) values(:xh,:fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,"
                       ":djrq,:czy,:xmmc,:pyjsm,:sl,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:dyf,:dw,:xmmcbz,:zkdj,:dl,:xl,"
                       ":reallsh,:bz) returning iid"),
        {{QStringLiteral("xh"), xh}, {QStringLiteral("fjh"), line.fjh}, {QStringLiteral("fjmc"), line.fjmc},
            {QStringLiteral("zdlsh"), line.zdlsh}, {QStringLiteral("sgdh"), line.sgdh}, {QStringLiteral("rs"), line.rs},
            {QStringLiteral("djsj"), line.djsj}, {QStringLiteral("djrq"), line.djrq}, {QStringLiteral("czy"), line.czy},
            {QStringLiteral("xmmc"), line.xmmc}, {QStringLiteral("pyjsm"), line.pyjsm},
            {QStringLiteral("sl"), QVariant::fromValue(line.sl)},
            {QStringLiteral("yfhdj"), QVariant::fromValue(line.yfhdj)},
            {QStringLiteral("xsje"), QVariant::fromValue(line.xsje)}, {QStringLiteral("zkd"), 10},
            {QStringLiteral("zkhje"), QVariant::fromValue(line.zkhje)}, {QStringLiteral("fwy"), line.fwy},
            {QStringLiteral("dyf"), QStringLiteral("否")}, {QStringLiteral("dw"), line.dw},
            {QStringLiteral("xmmcbz"), line.xmmcbz},
            {QStringLiteral("zkdj"), line.zkdj ? QVariant::fromValue(*line.zkdj) : QVariant()},
            {QStringLiteral("dl"), line.dl}, {QStringLiteral("xl"), line.xl}, {QStringLiteral("reallsh"), line.reallsh},
            {QStringLiteral("bz"), textOrNull(line.bz)}}));
}

// Walks the lines in iid order and rewrites xh only where it is null or differs from the 1-based
// position. Example: xh 1, 2, 4 left after a delete become 1, 2, 3 with a single update.
void renumberOpenLines(Tdbhouse &db, const QString &boatNumber)
{
    const Rows rows
        = db.select(QStringLiteral("select iid, xh from ftxhmxlsb where fjh= :fjh order by iid"), byBoat(boatNumber));
    int xh = 0;
    for (const Row &r : rows) {
        ++xh;
        if (!r.value(1).isNull() && dbInt(r.value(1)) == xh)
            continue;
        db.exec(QStringLiteral("update ftxhmxlsb set xh= :xh where iid= :iid"),
            {{QStringLiteral("xh"), xh}, {QStringLiteral("iid"), dbInt(r.value(0))}});
    }
}

std::optional<Money> parseQuantity(const QString &text)
{
    const QString t = text.trimmed();
    // An empty field means a quantity of one whole unit, the raw value Money::Scale.
    if (t.isEmpty())
        return Money::fromRaw(Money::Scale);
    // Otherwise parsing is left to Money::typedNonNegative with 4 as its second argument; an empty
    // result refuses the add.
    return Money::typedNonNegative(t, 4);
}

Result<qint64> addConsumptionLine(Tdbhouse &db, const Session &session, const AddLineInput &input)
{
    // The quantity is parsed before the transaction, so bad input refuses without locking the
    // boat.
    const auto quantity = parseQuantity(input.quantity);
    if (!quantity)
        return Outcome::refused(consumptiontext::badQuantity());
    const QString boat = input.boatNumber.trimmed();
    // A single clock read feeds both djsj and djrq, so the date and time of the line agree.
    const QDateTime now = Clock::now();

    // Early returns below leave the transaction uncommitted.
    Transaction tx(db);
    const LockedBoat locked = lockBoatForLines(db, boat);
    if (!locked.row)
        return Outcome::refused(locked.refusal);
    NewLine line = lineOfBoat(*locked.row, session, now);
    // The caller's boat name replaces the fjmc read from the locked row.
    line.fjmc = input.boatName;
    const SaleItem &item = input.item;
    line.setItem(item.xmmc, item.pyjsm, item.dw, item.dl, item.xl);
    line.setAmount(*quantity, item.yhhdj);
    // zkdj records the unit price the line was charged at.
    line.zkdj = line.yfhdj;
    const qint64 iid = insertOpenLine(db, line);
    tx.commit();
    return {Outcome::done(), iid};
}

Outcome checkDeleteLine(Tdbhouse &db, const QString &boatNumber, const ConsumptionLine &line)
{
    // A staged boat is refused here without a lock; deleteConsumptionLine repeats the check under
    // the lock.
    if (const auto frozen = linesFrozen(db, boatNumber.trimmed()))
        return Outcome::refused(*frozen);
    return Outcome::ask(QStringLiteral("您确定要删除项目名称为：") + line.xmmc + QStringLiteral("的记录吗？"));
}

Outcome deleteConsumptionLine(Tdbhouse &db, const QString &boatNumber, qint64 iid)
{
    const QString boat = boatNumber.trimmed();
    Transaction tx(db);
    const LockedBoat locked = lockBoatForLines(db, boat);
    if (!locked.row)
        return Outcome::refused(locked.refusal);
    // A line another PC deleted meanwhile is gone all the same.
    db.exec(QStringLiteral("delete from ftxhmxlsb where iid= :iid and fjh= :fjh"),
        {{QStringLiteral("iid"), iid}, {QStringLiteral("fjh"), boat}});
    // Renumbering runs inside the same transaction, so the delete and the new xh values commit
    // together.
    renumberOpenLines(db, boat);
    tx.commit();
    return Outcome::done();
}

} // namespace quorvel
