#include "stock/stockarchive.h"

#include <map>

#include "core/guarded.h"
#include "core/vocabulary.h"
#include "stock/stocktexts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

bool isVoid(const QVariantMap &line)
{
    return dbText(line.value(u"zt"_s)) == stockdocstate::voided();
}

// Undoes what the lines moved: a receipt's lines come out of stock again, an
// issue's go back in. Rows are updated in item-name order so that two
// corrections lock them in the same order.
void moveBack(Tdbhouse &db, StockDoc doc, const Rows &lines)
{
    const StockDocDef &d = stockDocDef(doc);
    std::map<QString, Money> moves;
    for (const Row &line : lines)
        moves[dbText(line.value(u"xmmc"_s))] += Money::fromVariant(line.value(d.quantity));
    for (const auto &[item, quantity] : moves) {
        db.exec(u"update cpkcb set kcsl = kcsl + :sl where xmmc = :xmmc"_s,
            {{u"sl"_s, (d.sign > 0 ? -quantity : quantity).toVariant()}, {u"xmmc"_s, item}});
    }
}

} // namespace

Outcome checkVoidDocument(StockDoc doc, const QVariantMap &line)
{
    if (isVoid(line))
        return Outcome::refused(stocktext::documentAlreadyVoid());
    return Outcome::ask(stocktext::voidDocumentQuestion(doc == StockDoc::Receipt, dbText(line.value(u"djh"_s))));
}

Outcome checkDeleteArchivedLine(StockDoc doc, const QVariantMap &line)
{
    if (isVoid(line))
        return Outcome::refused(
            doc == StockDoc::Receipt ? stocktext::documentAlreadyVoid() : stocktext::lineAlreadyVoid());
    return Outcome::ask(stocktext::deleteArchivedLineQuestion(dbText(line.value(u"xmmc"_s))));
}

Outcome voidDocument(Tdbhouse &db, StockDoc doc, const QString &djh)
{
    const StockDocDef &d = stockDocDef(doc);
    return guarded(stocktext::voidFailed(), [&] {
        Transaction tx(db);
        const Params p {{u"djh"_s, djh}, {u"normal"_s, stockdocstate::normal()}};
        // The lines still normal are the ones this void moves; a second PC waits for
        // the first and then finds none.
        const Rows lines
            = db.select(u"select iid, xmmc, %1 from %2 where djh = :djh and zt = :normal"_s.arg(d.quantity, d.archive)
                    + db.forUpdate(),
                p);
        Params change = p;
        change.insert(u"void"_s, stockdocstate::voided());
        const int changed
            = db.exec(u"update %1 set zt = :void where djh = :djh and zt = :normal"_s.arg(d.archive), change);
        if (changed == 0)
            return Outcome::refused(stocktext::documentAlreadyVoid());
        if (changed != lines.size())
            return Outcome::refused(stocktext::voidFailed()); // rolled back
        moveBack(db, doc, lines);
        tx.commit();
        return Outcome::done();
    });
}

Outcome deleteArchivedLine(Tdbhouse &db, StockDoc doc, qint64 iid)
{
    const StockDocDef &d = stockDocDef(doc);
    return guarded(stocktext::voidFailed(), [&] {
        Transaction tx(db);
        const Params p {{u"iid"_s, iid}, {u"normal"_s, stockdocstate::normal()}};
        const Rows line
            = db.select(u"select iid, xmmc, %1 from %2 where iid = :iid and zt = :normal"_s.arg(d.quantity, d.archive)
                    + db.forUpdate(),
                p);
        // Gone or voided at another PC meanwhile: nothing to move.
        if (line.isEmpty() || db.exec(u"delete from %1 where iid = :iid and zt = :normal"_s.arg(d.archive), p) != 1)
            return Outcome::refused(stocktext::voidFailed());
        moveBack(db, doc, line);
        tx.commit();
        return Outcome::done();
    });
}

} // namespace quorvel
