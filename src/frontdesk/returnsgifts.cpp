/*
 * Checks and records returns and gifts of a boat's open consumption lines, and adds packages of
 * lines. Each check function reads the line without a lock and, when allowed, fills the form the
 * dialog shows. Each perform function, and addPackage, takes a transaction and calls
 * lockBoatForLines first, and the perform functions re-run the same refusal tests under that lock.
 * A return inserts a new line with a negative quantity, a gift zeroes the amounts of the existing
 * line, and a package inserts one line per package item. Returns are matched to lines only by item
 * name and price, through notYetReturned.
 */
#include "frontdesk/returnsgifts.h"

#include <algorithm>

#include "core/clock.h"
#include "core/session.h"
#include "core/tdbhouse.h"

namespace quorvel {

namespace {

// Builds a failed ConsumptionResult that carries the message.
ConsumptionResult refused(const QString &message)
{
    return {false, message};
}

// A free line is given back at what it cost the guest: nothing.
Money returnPrice(const ConsumptionLine &line)
{
    return line.isFree() ? Money() : line.yfhdj;
}

// Return lines do not say which line they came from, so returns are counted
// against every line of the same item at the same price: what the boat took
// of the item at that price (free lines at 0) less what it gave back.
Money notYetReturned(Tdbhouse &db, const QString &boatNumber, const QString &item, const Money &price)
{
    // Reads every line of the boat with this item name, return lines included.
    const Rows rows
        = db.select(QStringLiteral("select sl, yfhdj, xmmcbz from ftxhmxlsb where fjh= :fjh and xmmc= :xmmc"),
            {{QStringLiteral("fjh"), boatNumber}, {QStringLiteral("xmmc"), item}});
    Money taken;
    Money returned;
    for (const Row &r : rows) {
        ConsumptionLine l;
        l.sl = Money::fromVariant(r.value(0));
        l.yfhdj = Money::fromVariant(r.value(1));
        l.xmmcbz = dbText(r.value(2));
        // Return lines hold a negative sl, because performReturn writes -quantity, so subtracting
        // it makes returned positive. Example: lines of 3 and 2 at 10 plus a return of -1 at 10
        // give taken 5, returned 1, result 4.
        if (l.isReturn()) {
            // A return line's yfhdj already holds the price it was returned at, which is 0 for a
            // free line, so it is compared as it stands.
            if (l.yfhdj == price)
                returned -= l.sl;
        } else if (returnPrice(l) == price) {
            taken += l.sl;
        }
    }
    return taken - returned;
}

// What may still be returned from this line: at most its own quantity.
Money returnable(Tdbhouse &db, const QString &boatNumber, const ConsumptionLine &line)
{
    // Example: for a line of sl 3, a pool of 5 gives 3 and a pool of 1 gives 1.
    const Money left = std::min(line.sl, notYetReturned(db, boatNumber, line.xmmc, returnPrice(line)));
    // A pool that has gone negative, for example -2, is clamped to 0.
    return std::max(left, Money());
}

// Why the line cannot be taken back, if it cannot.
std::optional<QString> returnRefusal(Tdbhouse &db, const QString &boatNumber, const ConsumptionLine &line)
{
    // A return line can't itself be returned, and a line with nothing left gets the same
    // alreadyReturned text.
    if (line.isReturn() || returnable(db, boatNumber, line) <= Money())
        return returntext::alreadyReturned(line.xmmc);
    return std::nullopt;
}

// Why the line cannot be given free, if it cannot. A line partly returned at its
// price would leave a refund for something the guest no longer pays for.
std::optional<QString> giftRefusal(Tdbhouse &db, const QString &boatNumber, const ConsumptionLine &line)
{
    if (line.isFree())
        return returntext::alreadyFree(line.xmmc);
    if (line.isReturn())
        return returntext::alreadyReturned(line.xmmc);
    // Example: a line of 3 at 10 with one unit returned at 10 leaves a pool of 2, which is less
    // than 3, so the gift is refused. A second, untouched line of 3 at 10 would raise the pool to
    // 5, and the gift would pass.
    if (notYetReturned(db, boatNumber, line.xmmc, line.yfhdj) < line.sl)
        return returntext::alreadyReturned(line.xmmc);
    return std::nullopt;
}

} // namespace

ReturnCheck checkReturn(Tdbhouse &db, const QString &boatNumber, qint64 iid)
{
    const QString boat = boatNumber.trimmed();
    ReturnCheck c;
    // A frozen boat is refused before its line is even looked up.
    if (const auto frozen = linesFrozen(db, boat)) {
        c.refusal = *frozen;
        return c;
    }
    const auto line = openLine(db, boat, iid);
    // A line that isn't found gives a check with neither a refusal nor a form.
    if (!line)
        return c;
    if (const auto refusal = returnRefusal(db, boat, *line)) {
        c.refusal = *refusal;
        return c;
    }
    ReturnForm f;
    f.boatNumber = boat;
    f.iid = line->iid;
    f.reallsh = line->reallsh;
    f.itemName = line->xmmc;
    f.price = returnPrice(*line);
    f.priceText = f.price.toPlainString();
    // The quantity box starts at the most that can still be returned.
    f.quantity = returnable(db, boat, *line).toPlainString();
    f.reason = line->tdyy;
    f.category = line->dl;
    f.itemClass = line->xl;
    f.unit = line->dw;
    f.pinyin = line->pyjsm;
    c.form = f;
    return c;
}

ReturnResult performReturn(Tdbhouse &db, const Session &session, const ReturnInput &input)
{
    const auto refusedReturn = [](const QString &message, bool badQuantity = false) {
        ReturnResult r;
        r.message = message;
        r.badQuantity = badQuantity;
        return r;
    };
    // The quantity is checked before the transaction. badQuantity marks these refusals apart from
    // refusals about the line itself.
    if (input.quantity.trimmed().isEmpty())
        return refusedReturn(returntext::emptyQuantity(), true);
    bool ok = false;
    const Money quantity = Money::parse(input.quantity.trimmed(), &ok);
    if (!ok || quantity <= Money())
        return refusedReturn(returntext::badQuantity(), true);
    const QString boat = input.boatNumber.trimmed();
    const QDateTime now = Clock::now();

    // The early returns below leave tx without a commit.
    Transaction tx(db);
    const LockedBoat locked = lockBoatForLines(db, boat);
    if (!locked.row)
        return refusedReturn(locked.refusal);
    const auto returnedLine = openLine(db, boat, input.iid);
    if (!returnedLine)
        return refusedReturn(returntext::lineGone());
    // The refusal tests run again under the boat lock, because the line may have changed since
    // checkReturn.
    if (const auto refusal = returnRefusal(db, boat, *returnedLine))
        return refusedReturn(*refusal);
    const Money left = returnable(db, boat, *returnedLine);
    // Example: with 2 left and 3 typed, the refusal is tooMany("2").
    if (quantity > left)
        return refusedReturn(returntext::tooMany(left.toPlainString()), true);

    const Money price = returnPrice(*returnedLine);
    NewLine line = lineOfBoat(*locked.row);
    line.reallsh = returnedLine->reallsh;
    line.djsj = now;
    line.djrq = now.date();
    line.czy = session.CurrentUserCode;
    // xmmc keeps the item's name so that notYetReturned, which selects by xmmc, counts this
    // return.
    line.xmmc = returnedLine->xmmc;
    line.xmmcbz = returnedLine->xmmc + consumptiontext::returnMarker();
    line.pyjsm = returnedLine->pyjsm;
    line.dw = returnedLine->dw;
    line.dl = returnedLine->dl;
    line.xl = returnedLine->xl;
    // Example: returning 2 at 10 gives sl -2 and xsje -20, rounded half-even, and zkhje matches
    // xsje.
    line.sl = -quantity;
    line.yfhdj = price;
    line.xsje = (-price).times(quantity, Rounding::HalfEven);
    line.zkhje = line.xsje;
    line.zkdj = price;
    line.bz = input.reason;
    insertOpenLine(db, line);
    tx.commit();
    ReturnResult r;
    r.ok = true;
    r.message = returntext::returned();
    return r;
}

GiftCheck checkGift(Tdbhouse &db, const QString &boatNumber, qint64 iid)
{
    const QString boat = boatNumber.trimmed();
    GiftCheck c;
    if (const auto frozen = linesFrozen(db, boat)) {
        c.refusal = *frozen;
        return c;
    }
    const auto line = openLine(db, boat, iid);
    if (!line)
        return c;
    if (const auto refusal = giftRefusal(db, boat, *line)) {
        c.refusal = *refusal;
        return c;
    }
    GiftForm f;
    f.boatNumber = boat;
    f.iid = line->iid;
    f.itemName = line->xmmc;
    f.priceText = line->yfhdj.toPlainString();
    // The whole quantity is shown, since a gift frees the entire line.
    f.quantity = line->sl.toPlainString();
    f.reason = line->tdyy;
    c.form = f;
    return c;
}

ConsumptionResult performGift(Tdbhouse &db, const GiftInput &input)
{
    const QString boat = input.boatNumber.trimmed();
    Transaction tx(db);
    const LockedBoat locked = lockBoatForLines(db, boat);
    if (!locked.row)
        return refused(locked.refusal);
    const auto line = openLine(db, boat, input.iid);
    if (!line)
        return refused(returntext::lineGone());
    // The gift refusals are repeated under the lock before the line is rewritten.
    if (const auto refusal = giftRefusal(db, boat, *line))
        return refused(*refusal);
    // The quantity, price and zkdj stay: the line is the same goods, given free.
    db.exec(QStringLiteral("update ftxhmxlsb set tdyy= :tdyy,xmmcbz= :xmmcbz,xsje= :xsje,zkhje= :zkhje where "
                           "iid= :iid and fjh= :fjh"),
        {{QStringLiteral("tdyy"), input.reason}, {QStringLiteral("xmmcbz"), line->xmmc + consumptiontext::giftMarker()},
            {QStringLiteral("xsje"), 0}, {QStringLiteral("zkhje"), 0}, {QStringLiteral("iid"), line->iid},
            {QStringLiteral("fjh"), boat}});
    tx.commit();
    return {true, returntext::given()};
}

QStringList packageNames(Tdbhouse &db)
{
    QStringList names;
    // Package names come in the order of their iid.
    for (const Row &r : db.select(QStringLiteral("select * from tcmlb order by iid")))
        names << dbText(r.value(QStringLiteral("tcmc")));
    return names;
}

ConsumptionResult addPackage(Tdbhouse &db, const Session &session, const PackageInput &input)
{
    // An empty package name is refused before any transaction starts.
    if (input.packageName.isEmpty())
        return refused(returntext::choosePackage());
    const QString boat = input.boatNumber.trimmed();
    const QDateTime now = Clock::now();

    Transaction tx(db);
    const LockedBoat locked = lockBoatForLines(db, boat);
    if (!locked.row)
        return refused(locked.refusal);
    // With overwrite set, every open line of the boat is deleted first, return and gift lines
    // included.
    if (input.overwrite)
        db.exec(QStringLiteral("delete from ftxhmxlsb where fjh= :fjh"), {{QStringLiteral("fjh"), boat}});
    // A package with no items still commits, after the delete when overwrite is set, and reports
    // success.
    const Rows items = db.select(QStringLiteral("select * from tcszb where tcmc= :tcmc order by iid"),
        {{QStringLiteral("tcmc"), input.packageName}});
    for (const Row &item : items) {
        const auto v = [&](const char *column) { return item.value(QLatin1String(column)); };
        NewLine line = lineOfBoat(*locked.row);
        line.djsj = now;
        line.djrq = now.date();
        line.czy = session.CurrentUserCode;
        line.xmmc = dbText(v("xmmc"));
        line.xmmcbz = line.xmmc;
        line.pyjsm = dbText(v("pyjsm"));
        line.dw = dbText(v("dw"));
        line.dl = dbText(v("dl"));
        line.xl = dbText(v("xl"));
        line.sl = Money::fromVariant(v("sl"));
        line.yfhdj = Money::fromVariant(v("yfhdj"));
        // Example: yfhdj 12.50 times sl 3 gives xsje 37.50, and zkhje matches it.
        line.xsje = line.yfhdj.times(line.sl, Rounding::HalfEven);
        line.zkhje = line.xsje;
        insertOpenLine(db, line);
    }
    tx.commit();
    // Success carries an empty message.
    return {true, {}};
}

} // namespace quorvel
