#include "stock/stockarchive.h"

#include <map>

#include "core/guarded.h"
#include "core/vocabulary.h"
#include "stock/texts.h"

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

// Voids or deletes (change: %1 the archive, %2 the condition) the normal lines
// the condition names, and moves the stock back by exactly the lines changed:
// a second PC waits for the first and then finds none (its refusal: none).
Outcome correctLines(Tdbhouse &db, StockDoc doc, const QString &condition, const QVariant &key, const QString &change,
    const QString &none)
{
    const StockDocDef &d = stockDocDef(doc);
    return guarded(stocktext::voidFailed(), [&] {
        Transaction tx(db);
        const QString normalLines = condition + u" and zt = :normal"_s;
        const Params p {{u"key"_s, key}, {u"normal"_s, stockdocstate::normal()}, {u"void"_s, stockdocstate::voided()}};
        const Rows lines = db.select(
            u"select iid, xmmc, %1 from %2 where %3"_s.arg(d.quantity, d.archive, normalLines) + db.forUpdate(), p);
        const int changed = db.exec(change.arg(d.archive, normalLines), p);
        if (changed == 0)
            return Outcome::refused(none);
        if (changed != lines.size())
            return Outcome::refused(stocktext::voidFailed()); // rolled back
        moveBack(db, doc, lines);
        tx.commit();
        return Outcome::done();
    });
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
    return correctLines(
        db, doc, u"djh = :key"_s, djh, u"update %1 set zt = :void where %2"_s, stocktext::documentAlreadyVoid());
}

Outcome deleteArchivedLine(Tdbhouse &db, StockDoc doc, qint64 iid)
{
    return correctLines(db, doc, u"iid = :key"_s, iid, u"delete from %1 where %2"_s, stocktext::voidFailed());
}

} // namespace quorvel
