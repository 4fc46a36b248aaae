#include "frontdesk/rental/returnsgifts.h"

#include <algorithm>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/vocabulary.h"

namespace quorvel {

namespace {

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
        if (l.isReturn()) {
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
    const Money left = std::min(line.sl, notYetReturned(db, boatNumber, line.xmmc, returnPrice(line)));
    return std::max(left, Money());
}

// Why the line cannot be taken back, if it cannot.
std::optional<QString> returnRefusal(Tdbhouse &db, const QString &boatNumber, const ConsumptionLine &line)
{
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
    if (notYetReturned(db, boatNumber, line.xmmc, line.yfhdj) < line.sl)
        return returntext::alreadyReturned(line.xmmc);
    return std::nullopt;
}

using LineRefusal = std::optional<QString> (*)(Tdbhouse &, const QString &, const ConsumptionLine &);

// The line a return or a gift acts on, or why it cannot be changed.
struct LineToChange {
    QString refusal;
    std::optional<ConsumptionLine> line; // set when it may be changed
    std::optional<Row> boat; // the locked boat's row (lockedLine only)
};

// Before the dialog opens. A line gone meanwhile is neither refused nor offered.
LineToChange lineToOffer(Tdbhouse &db, const QString &boatNumber, qint64 iid, LineRefusal refusalOf)
{
    LineToChange c;
    if (const auto frozen = linesFrozen(db, boatNumber)) {
        c.refusal = *frozen;
        return c;
    }
    const auto line = openLine(db, boatNumber, iid);
    if (!line)
        return c;
    if (const auto refusal = refusalOf(db, boatNumber, *line)) {
        c.refusal = *refusal;
        return c;
    }
    c.line = line;
    return c;
}

// Inside the writer's transaction: the boat is locked and every check is made again.
LineToChange lockedLine(Tdbhouse &db, const QString &boatNumber, qint64 iid, LineRefusal refusalOf)
{
    LineToChange c;
    const LockedBoat locked = lockBoatForLines(db, boatNumber);
    if (!locked.row) {
        c.refusal = locked.refusal;
        return c;
    }
    const auto line = openLine(db, boatNumber, iid);
    if (!line) {
        c.refusal = returntext::lineGone();
        return c;
    }
    if (const auto refusal = refusalOf(db, boatNumber, *line)) {
        c.refusal = *refusal;
        return c;
    }
    c.line = line;
    c.boat = locked.row;
    return c;
}

} // namespace

Result<ReturnForm> checkReturn(Tdbhouse &db, const QString &boatNumber, qint64 iid)
{
    const QString boat = boatNumber.trimmed();
    const LineToChange checked = lineToOffer(db, boat, iid, returnRefusal);
    if (!checked.line)
        return checked.refusal.isEmpty() ? Outcome::silent() : Outcome::refused(checked.refusal);
    const ConsumptionLine &line = *checked.line;
    ReturnForm f;
    f.boatNumber = boat;
    f.iid = line.iid;
    f.reallsh = line.reallsh;
    f.itemName = line.xmmc;
    f.price = returnPrice(line);
    f.priceText = f.price.toPlainString();
    f.quantity = returnable(db, boat, line).toPlainString();
    f.reason = line.tdyy;
    f.category = line.dl;
    f.itemClass = line.xl;
    f.unit = line.dw;
    f.pinyin = line.pyjsm;
    return {Outcome::done(), f};
}

Outcome performReturn(Tdbhouse &db, const Session &session, const ReturnInput &input)
{
    const auto refusedReturn = [](const QString &message, bool badQuantity = false) {
        return Outcome::refused(message, badQuantity ? returnQuantityBox() : QString());
    };
    if (input.quantity.trimmed().isEmpty())
        return refusedReturn(returntext::emptyQuantity(), true);
    const auto typedQuantity = Money::typedNonNegative(input.quantity, 4);
    if (!typedQuantity || typedQuantity->isZero())
        return refusedReturn(returntext::badQuantity(), true);
    const Money quantity = *typedQuantity;
    QString reason = input.reason;
    if (const QString tooLong
        = fitText(reason, QStringLiteral("ftxhmxlsb"), QStringLiteral("bz"), QStringLiteral("退单原因"));
        !tooLong.isEmpty())
        return refusedReturn(tooLong);
    const QString boat = input.boatNumber.trimmed();
    const QDateTime now = Clock::now();

    Transaction tx(db);
    const LineToChange locked = lockedLine(db, boat, input.iid, returnRefusal);
    if (!locked.line)
        return refusedReturn(locked.refusal);
    const ConsumptionLine &returned = *locked.line;
    const Money left = returnable(db, boat, returned);
    if (quantity > left)
        return refusedReturn(returntext::tooMany(left.toPlainString()), true);

    NewLine line = lineOfBoat(*locked.boat, session, now);
    line.reallsh = returned.reallsh;
    line.setItem(returned.xmmc, returned.pyjsm, returned.dw, returned.dl, returned.xl);
    line.xmmcbz = returned.xmmc + linemarker::returned();
    line.setAmount(-quantity, returnPrice(returned));
    line.zkdj = line.yfhdj;
    line.bz = reason;
    insertOpenLine(db, line);
    tx.commit();
    return Outcome::done(returntext::returned());
}

Result<GiftForm> checkGift(Tdbhouse &db, const QString &boatNumber, qint64 iid)
{
    const QString boat = boatNumber.trimmed();
    const LineToChange checked = lineToOffer(db, boat, iid, giftRefusal);
    if (!checked.line)
        return checked.refusal.isEmpty() ? Outcome::silent() : Outcome::refused(checked.refusal);
    const ConsumptionLine &line = *checked.line;
    GiftForm f;
    f.boatNumber = boat;
    f.iid = line.iid;
    f.itemName = line.xmmc;
    f.priceText = line.yfhdj.toPlainString();
    f.quantity = line.sl.toPlainString();
    f.reason = line.tdyy;
    return {Outcome::done(), f};
}

Outcome performGift(Tdbhouse &db, const GiftInput &input)
{
    const QString boat = input.boatNumber.trimmed();
    QString reason = input.reason;
    if (const QString tooLong
        = fitText(reason, QStringLiteral("ftxhmxlsb"), QStringLiteral("tdyy"), QStringLiteral("赠送原因"));
        !tooLong.isEmpty())
        return Outcome::refused(tooLong);
    Transaction tx(db);
    const LineToChange locked = lockedLine(db, boat, input.iid, giftRefusal);
    if (!locked.line)
        return Outcome::refused(locked.refusal);
    const ConsumptionLine &line = *locked.line;
    // The quantity, price and zkdj stay: the line is the same goods, given free.
    db.exec(QStringLiteral("update ftxhmxlsb set tdyy= :tdyy,xmmcbz= :xmmcbz,xsje= :xsje,zkhje= :zkhje where "
                           "iid= :iid and fjh= :fjh"),
        {{QStringLiteral("tdyy"), reason}, {QStringLiteral("xmmcbz"), line.xmmc + linemarker::gift()},
            {QStringLiteral("xsje"), 0}, {QStringLiteral("zkhje"), 0}, {QStringLiteral("iid"), line.iid},
            {QStringLiteral("fjh"), boat}});
    tx.commit();
    return Outcome::done(returntext::given());
}

QStringList packageNames(Tdbhouse &db)
{
    QStringList names;
    for (const Row &r : db.select(QStringLiteral("select * from tcmlb order by iid")))
        names << dbText(r.value(QStringLiteral("tcmc")));
    return names;
}

Outcome addPackage(Tdbhouse &db, const Session &session, const PackageInput &input)
{
    if (input.packageName.isEmpty())
        return Outcome::refused(returntext::choosePackage());
    const QString boat = input.boatNumber.trimmed();
    const QDateTime now = Clock::now();

    Transaction tx(db);
    const LockedBoat locked = lockBoatForLines(db, boat);
    if (!locked.row)
        return Outcome::refused(locked.refusal);
    if (input.overwrite)
        db.exec(QStringLiteral("delete from ftxhmxlsb where fjh= :fjh"), {{QStringLiteral("fjh"), boat}});
    const Rows items = db.select(QStringLiteral("select * from tcszb where tcmc= :tcmc order by iid"),
        {{QStringLiteral("tcmc"), input.packageName}});
    for (const Row &item : items) {
        const auto v = [&](const char *column) { return item.value(QLatin1String(column)); };
        NewLine line = lineOfBoat(*locked.row, session, now);
        line.setItem(dbText(v("xmmc")), dbText(v("pyjsm")), dbText(v("dw")), dbText(v("dl")), dbText(v("xl")));
        line.setAmount(Money::fromVariant(v("sl")), Money::fromVariant(v("yfhdj")));
        insertOpenLine(db, line);
    }
    tx.commit();
    return Outcome::done();
}

} // namespace quorvel
