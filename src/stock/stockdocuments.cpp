/*
 * Handles stock receipts and issues through one code path, set up per kind by the StockDocDef that
 * stockDocDef returns. addLine checks a typed line and inserts it into the working table under the
 * session's user code. documentLines and deleteLine touch only that owner's rows or rows with no
 * owner. saveDocument reserves a number, archives those rows under it and moves each item's kcsl
 * in cpkcb by the summed quantities: up for receipts, down for issues. stockClasses, findStock,
 * removeOrphanStock and the grid definitions serve the item list lines are picked from.
 */
#include "stock/stockdocuments.h"

#include <map>
#include <stdexcept>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/commontext.h"
#include "core/guarded.h"
#include "core/session.h"
#include "stock/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

const StockDocDef &stockDocDef(StockDoc doc)
{
    // Built once, on first call. Values are positional in StockDocDef's member order, so
    // reordering that struct means reordering these. Any doc other than Receipt gets the issue
    // definition.
    static const StockDocDef receipt {StockDoc::Receipt, DocKind::StockIn, u"cprkb"_s, u"cprkbbak"_s, u"rksl"_s,
        u"jhdj"_s, u"rkje"_s, u"rkrq"_s, 1, u"入库数量"_s, u"购进单价"_s, u"入库日期"_s,
        stocktext::receiptQuantityZero()};
    static const StockDocDef issue {StockDoc::Issue, DocKind::StockOut, u"cpckb"_s, u"cpckbbak"_s, u"cksl"_s, u"ckdj"_s,
        u"ckje"_s, u"ckrq"_s, -1, u"出库数量"_s, u"出库单价"_s, u"出库日期"_s, stocktext::issueQuantityZero()};
    return doc == StockDoc::Receipt ? receipt : issue;
}

namespace {

// Lines typed before the working rows had an owner belong to whoever saves next.
QString ownLines(const QString &alias = {})
{
    // With an alias the column is qualified: "w" gives "(w.czydm = :owner or w.czydm is null)".
    // Every call in this file passes no alias.
    const QString c = alias.isEmpty() ? StockLineOwner : alias + u'.' + StockLineOwner;
    return u"(%1 = :owner or %1 is null)"_s.arg(c);
}

Params owner(const Session &session)
{
    // Binds the :owner placeholder that every ownLines condition uses.
    return {{u"owner"_s, session.CurrentUserCode}};
}

} // namespace

QStringList stockClasses(Tdbhouse &db)
{
    // The all-classes entry always comes first, then the distinct xl values of sfxmb rows with
    // sfcykc = 1, in order.
    QStringList classes {stocktext::allClasses()};
    for (const Row &r : db.select(u"select distinct xl from sfxmb where sfcykc= :t0 order by xl"_s, {{u"t0"_s, 1}}))
        classes << dbText(r.value(0));
    return classes;
}

void removeOrphanStock(Tdbhouse &db)
{
    db.tryExec(u"delete from cpkcb where not exists (select 1 from sfxmb where sfxmb.xmmc = cpkcb.xmmc)"_s);
}

Rows findStock(Tdbhouse &db, const QString &text, const QString &itemClass)
{
    QStringList where;
    Params p;
    if (!text.isEmpty()) {
        where << u"("_s + db.likeNoCase(u"pyjsm"_s, u"pyjsm"_s) + u" or xmmc like :xmmc escape '\\')"_s;
        p.insert(u"pyjsm"_s, Tdbhouse::likePrefix(text));
        p.insert(u"xmmc"_s, Tdbhouse::likePrefix(text));
    }
    // Compares cpkcb.cplb with the class text, while stockClasses lists its classes from sfxmb.xl.
    if (itemClass != stocktext::allClasses()) {
        where << u"cplb= :xl"_s;
        p.insert(u"xl"_s, itemClass);
    }
    // Conditions are joined with "and"; with no text and all classes, the query has no where
    // clause.
    const QString filter = where.isEmpty() ? QString() : u" where "_s + where.join(u" and "_s);
    return db.select(u"select * from cpkcb"_s + filter + u" order by xmmc"_s, p);
}

GridDef stockListGrid()
{
    return {{
        {.name = u"pyjsm"_s, .caption = u"检索码"_s, .width = 80},
        {.name = u"cplb"_s, .caption = u"产品类别"_s, .width = 90},
        {.name = u"xmmc"_s, .caption = u"项目名称"_s, .width = 150},
        {.name = u"dw"_s, .caption = u"单位"_s, .width = 50},
        {.name = u"kcsl"_s, .caption = u"库存数量"_s, .kind = CellKind::Quantity, .width = 80},
    }};
}

QString previewNumber(Tdbhouse &db, const Session &session, StockDoc doc)
{
    // Uses nextNumber on the same DocKind for which saveDocument calls reserveNumber.
    return nextNumber(db, stockDocDef(doc).numbers, session);
}

Rows documentLines(Tdbhouse &db, const Session &session, StockDoc doc)
{
    return db.select(
        u"select * from %1 where %2 order by iid"_s.arg(stockDocDef(doc).working, ownLines()), owner(session));
}

GridDef documentLinesGrid(StockDoc doc)
{
    const StockDocDef &d = stockDocDef(doc);
    GridDef g {{
        {.name = u"pyjsm"_s, .caption = u"检索码"_s, .width = 80},
        {.name = u"xmmc"_s, .caption = u"项目名称"_s, .width = 150},
        {.name = u"dw"_s, .caption = u"单位"_s, .width = 50},
        {.name = u"cplb"_s, .caption = u"产品类别"_s, .width = 90},
        {.name = d.price,
            .caption = doc == StockDoc::Receipt ? u"进货单价"_s : u"出货单价"_s,
            .kind = CellKind::Money,
            .width = 80},
        {.name = d.quantity, .caption = d.quantityBox, .kind = CellKind::Quantity, .width = 80},
    }};
    // Only issues show an amount column, though addLine stores an amount for receipts too.
    if (doc == StockDoc::Issue)
        g.columns << GridColumn {.name = d.amount, .caption = u"出库金额"_s, .kind = CellKind::Money, .width = 90};
    return g;
}

Outcome addLine(Tdbhouse &db, const Session &session, StockDoc doc, const StockLineEntry &entry)
{
    const StockDocDef &d = stockDocDef(doc);
    const QString quantityText = entry.quantity.trimmed();
    // Empty text or a bare "0" is refused as missing before parsing; a zero written another way,
    // such as "0.00", parses and is then refused by the zeroQuantity check with the document's own
    // text.
    if (quantityText.isEmpty() || quantityText == u"0")
        return Outcome::refused(stocktext::quantityMissing(), u"Edit2"_s);
    const auto quantity = Money::typedNonNegative(quantityText, 4);
    if (!quantity)
        return Outcome::refused(stocktext::notANumber(d.quantityBox), u"Edit2"_s);
    // An empty price counts as 0, so a line may carry a zero price and amount.
    const QString priceText = entry.price.trimmed().isEmpty() ? u"0"_s : entry.price.trimmed();
    const auto price = Money::typedNonNegative(priceText, 4);
    if (!price)
        return Outcome::refused(stocktext::notANumber(d.priceBox), u"Edit3"_s);
    // An empty date means today; any other text must be a valid date in exactly yyyy-MM-dd form.
    QDate date = Clock::today();
    if (!entry.date.trimmed().isEmpty()) {
        date = QDate::fromString(entry.date.trimmed(), u"yyyy-MM-dd"_s);
        if (!date.isValid())
            return Outcome::refused(stocktext::badDate(d.dateBox), u"Edit6"_s);
    }
    // An empty item name is refused without naming a box to focus.
    if (entry.xmmc.isEmpty())
        return Outcome::refused(stocktext::itemNameMissing());
    if (quantity->isZero())
        return Outcome::refused(d.zeroQuantity, u"Edit2"_s);
    QString operatorName = entry.operatorName;
    // fitText gets a local copy it may change before the insert; a non-empty return is the
    // refusal, pointed at Edit5.
    if (const QString refusal = fitText(operatorName, d.working, u"czy"_s, u"操作员"_s); !refusal.isEmpty())
        return Outcome::refused(refusal, u"Edit5"_s);

    return guarded(commontext::saveFailed(), [&] {
        // Both lie below the typed ceiling: the product fits.
        const Money amount = price->times(*quantity).rounded(4);
        // One statement: a failed insert leaves nothing behind.
        db.exec(u"insert into %1(pyjsm, xmmc, %2, %3, %4, cplb, czy, %5, dw, %6) "
                "values(:pyjsm, :xmmc, :sl, :dj, :je, :cplb, :czy, :rq, :dw, :owner)"_s.arg(
                    d.working, d.quantity, d.price, d.amount, d.date, StockLineOwner),
            {{u"pyjsm"_s, entry.pyjsm}, {u"xmmc"_s, entry.xmmc}, {u"sl"_s, quantity->toVariant()},
                {u"dj"_s, price->toVariant()}, {u"je"_s, amount.toVariant()}, {u"cplb"_s, entry.cplb},
                {u"czy"_s, operatorName}, {u"rq"_s, dbDateText(date)}, {u"dw"_s, entry.dw},
                {u"owner"_s, session.CurrentUserCode}});
        return Outcome::done();
    });
}

Outcome deleteLine(Tdbhouse &db, const Session &session, StockDoc doc, qint64 iid)
{
    return guarded(commontext::deleteFailed(), [&] {
        Params p = owner(session);
        p.insert(u"iid"_s, iid);
        // An iid that is gone or belongs to another owner deletes nothing and still returns done.
        db.exec(u"delete from %1 where iid = :iid and %2"_s.arg(stockDocDef(doc).working, ownLines()), p);
        return Outcome::done();
    });
}

Result<QString> saveDocument(Tdbhouse &db, const Session &session, StockDoc doc)
{
    const StockDocDef &d = stockDocDef(doc);
    return guarded(commontext::saveFailed(), [&]() -> Result<QString> {
        Transaction tx(db);
        // The rows read here are the document: another PC's line typed meanwhile is
        // neither archived nor applied, and a second save of the same lines waits and
        // then finds them gone.
        const Rows lines
            = db.select(u"select iid, xmmc, %1 from %2 where %3 order by iid"_s.arg(d.quantity, d.working, ownLines())
                    + db.forUpdate(),
                owner(session));
        // With no own lines, no number is reserved and nothing changes.
        if (lines.isEmpty())
            return Outcome::silent();
        // The number is reserved inside the transaction, only after lines to save are known to
        // exist.
        const QString number = reserveNumber(db, d.numbers, session);
        std::map<QString, Money> moves; // by item name: stock rows are locked in name order
        for (const Row &line : lines) {
            const Params one {{u"iid"_s, line.value(0)}};
            // djh is stamped on the working row before the copy, so the archived row carries the
            // number.
            db.exec(u"update %1 set djh = :djh where iid = :iid"_s.arg(d.working),
                {{u"iid"_s, line.value(0)}, {u"djh"_s, number}});
            db.exec(u"insert into %1 select * from %2 where iid = :iid"_s.arg(d.archive, d.working), one);
            db.exec(u"delete from %1 where iid = :iid"_s.arg(d.working), one);
            // Quantities add up by item: receipt lines of 2 and 3 for one item raise its kcsl by 5
            // in a single update, and the same issue lines lower it by 5.
            moves[dbText(line.value(1))] += Money::fromVariant(line.value(2));
        }
        for (const auto &[item, quantity] : moves) {
            // A line whose item has no stock row moves nothing.
            db.exec(u"update cpkcb set kcsl = kcsl + :sl where xmmc = :xmmc"_s,
                {{u"sl"_s, (d.sign < 0 ? -quantity : quantity).toVariant()}, {u"xmmc"_s, item}});
        }
        tx.commit();
        // The reserved number is returned only once the commit has been done.
        return {Outcome::done(), number};
    });
}

} // namespace quorvel
