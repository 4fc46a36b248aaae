/*
 * Backs the merge and change windows: it lists boats by state, turns a chosen name into its boat
 * number, bill number and guest count, and moves one rental's open lines onto another boat. Both
 * perform functions open a transaction and lock the two boats' rows through lockAndCheck. They
 * then re-check staging and that the source still holds the chosen rental, rewrite ftxhmxlsb and
 * ftb, and free the source. Each ftb update names the state and bill number it expects and counts
 * the rows it touched, so a rental another PC changed becomes a refusal before commit. The check
 * functions run before the question and read no database.
 */
#include "frontdesk/rental/mergechange.h"

#include "core/guarded.h"
#include "core/vocabulary.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/opening.h"
#include "frontdesk/settlement/cashierdesk.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QString text(const Row &r, const char *column)
{
    // Callers compare and copy plain strings, so every column is read through dbText.
    return dbText(r.value(QLatin1String(column)));
}

// Both boats' rows, read under their row locks in boat-number order, so two
// PCs moving the same pair never wait on each other crosswise.
struct LockedPair {
    std::optional<Row> source;
    std::optional<Row> target;
};

LockedPair lockBoth(Tdbhouse &db, const QString &source, const QString &target)
{
    LockedPair pair;
    // A row matching neither number is skipped. When source and target are the same boat, only
    // pair.source is filled, and lockAndCheck then refuses with the data-failed text.
    for (const Row &r : db.select(u"select * from ftb where fjh in (:a, :b) order by fjh"_s + db.forUpdate(),
             {{u"a"_s, source}, {u"b"_s, target}})) {
        const QString fjh = text(r, "fjh");
        if (fjh == source)
            pair.source = r;
        else if (fjh == target)
            pair.target = r;
    }
    return pair;
}

bool eitherStaged(Tdbhouse &db, const QString &source, const QString &target)
{
    // Any zbjzfjb row for either boat counts; one staged boat is enough to refuse the whole move.
    return dbInt(
               db.scalar(u"select count(*) from zbjzfjb where fjh in (:a, :b)"_s, {{u"a"_s, source}, {u"b"_s, target}}))
        > 0;
}

// Still the rental the operator chose: occupied under the same bill number.
bool sameRental(const Row &row, const ChosenBoat &chosen)
{
    // The state is trimmed before comparing, but the bill number is compared as stored. A rental
    // settled and opened again under a new number no longer matches.
    return text(row, "fjzt").trimmed() == boatstate::occupied() && text(row, "zdlsh") == chosen.billNumber;
}

// The refusal when the pair cannot be moved as chosen; empty when it can.
QString lockAndCheck(Tdbhouse &db, const ChosenBoat &source, const ChosenBoat &target, LockedPair &pair)
{
    // The checks run in this order: a boat gone, then staging, then the source's rental. The
    // target's own check differs (merge needs the same rental, change needs a free boat), so it is
    // left to the callers.
    pair = lockBoth(db, source.boatNumber, target.boatNumber);
    if (!pair.source || !pair.target)
        return rentaltext::dataFailed();
    if (eitherStaged(db, source.boatNumber, target.boatNumber))
        return cashiertext::stagedElsewhere();
    if (!sameRental(*pair.source, source))
        return rentaltext::rentalClosed();
    return {};
}

// Frees the source boat unless another PC changed its rental meanwhile: true when freed.
bool freeSource(Tdbhouse &db, const ChosenBoat &source, Params values, const QString &assignments)
{
    // values is taken by copy, so these keys extend only this call's parameters. The caller's
    // assignments follow fjzt in the same update. coalesce lets a chosen empty bill number match a
    // null zdlsh. Exactly one row means freed; zero means the source's state or bill changed.
    values.insert(u"fjh"_s, source.boatNumber);
    values.insert(u"fjzt"_s, boatstate::free());
    values.insert(u"occupied"_s, boatstate::occupied());
    values.insert(u"bill"_s, source.billNumber);
    return db.exec(u"update ftb set fjzt= :fjzt,"_s + assignments
                   + u" where fjh= :fjh and fjzt= :occupied and coalesce(zdlsh,'')= :bill"_s,
               values)
        == 1;
}

Outcome checkMove(const MoveChoice &choice, bool merging)
{
    // Silent when either list has no choice or the target lookup found no boat. The same-name
    // refusal applies only to merging, and it comes before the missing-source check.
    if (choice.sourceName.isEmpty() || choice.targetName.isEmpty() || !choice.target)
        return Outcome::silent();
    if (merging && choice.sourceName == choice.targetName)
        return Outcome::refused(mergetext::sameBoat());
    if (!choice.source)
        return Outcome::refused(mergetext::chooseFirst());
    return Outcome::ask(merging ? mergetext::mergeQuestion() : mergetext::changeQuestion());
}

} // namespace

QList<ListedBoat> boatsInState(Tdbhouse &db, const QString &state)
{
    QList<ListedBoat> boats;
    // Ordered by iid, which gives the entry order the lists show.
    for (const Row &r : db.select(u"select fjh,fjmc from ftb where fjzt= :fjzt order by iid"_s, {{u"fjzt"_s, state}}))
        boats << ListedBoat {text(r, "fjh"), text(r, "fjmc")};
    return boats;
}

std::optional<ChosenBoat> chooseBoat(Tdbhouse &db, const QString &boatName)
{
    const auto r = db.selectOne(u"select fjh,xhrs,zdlsh from ftb where fjmc= :fjmc"_s, {{u"fjmc"_s, boatName}});
    if (!r)
        return std::nullopt;
    // xhrs becomes the guest count, and a boat without a bill reads as an empty bill number.
    return ChosenBoat {text(*r, "fjh"), text(*r, "zdlsh"), int(dbInt(r->value(u"xhrs"_s)))};
}

Rows sourceLines(Tdbhouse &db, const QString &boatNumber)
{
    // Every column is returned, ordered by iid, for the grid to pick from.
    return db.select(u"select * from ftxhmxlsb where fjh= :fjh order by iid"_s, {{u"fjh"_s, boatNumber}});
}

Outcome checkMerge(const MoveChoice &choice)
{
    return checkMove(choice, true);
}

Outcome checkChange(const MoveChoice &choice)
{
    return checkMove(choice, false);
}

Outcome performMerge(Tdbhouse &db, const ChosenBoat &source, const ChosenBoat &target)
{
    // Refused before the transaction. Otherwise lockBoth would fill only the source and the
    // refusal would read as a data failure.
    if (source.boatNumber == target.boatNumber)
        return Outcome::refused(mergetext::sameBoat());
    return guarded(mergetext::mergeFailed(), [&]() -> Outcome {
        Transaction tx(db);
        LockedPair pair;
        if (const QString refusal = lockAndCheck(db, source, target, pair); !refusal.isEmpty())
            return Outcome::refused(refusal);
        // Merging also needs the target to still hold the rental chosen for it.
        if (!sameRental(*pair.target, target))
            return Outcome::refused(rentaltext::rentalClosed());

        // The moved lines join the target's bill: its first open line says under
        // which number, slip and waiter; a rental without lines yet, its own row.
        QString bill = text(*pair.target, "zdlsh");
        // These are the target row's own values. The query below replaces them with those of the
        // target's lowest-iid open line when it has one.
        QString slip = text(*pair.target, "sgdh");
        QString waiter = text(*pair.target, "fwy");
        if (const auto first
            = db.selectOne(u"select reallsh,sgdh,fwy from ftxhmxlsb where fjh= :fjh order by iid limit 1"_s,
                {{u"fjh"_s, target.boatNumber}})) {
            bill = text(*first, "reallsh");
            slip = text(*first, "sgdh");
            waiter = text(*first, "fwy");
        }
        // The target's xhrs is replaced by the source's count, not added to it. The moved lines'
        // rs takes the same value.
        const int guests = int(dbInt(pair.source->value(u"xhrs"_s)));
        // reallsh and zdlsh both receive the chosen bill, so each moved line carries the target
        // line's reallsh as its bill number.
        db.exec(u"update ftxhmxlsb set reallsh= :reallsh,zdlsh= :zdlsh,sgdh= :sgdh,fjh= :fjh1,fwy= :fwy,fjmc= :fjmc,"
                "rs= :rs where fjh= :fjh2"_s,
            {{u"reallsh"_s, bill}, {u"zdlsh"_s, bill}, {u"sgdh"_s, slip}, {u"fjh1"_s, target.boatNumber},
                {u"fwy"_s, waiter}, {u"fjmc"_s, text(*pair.target, "fjmc")}, {u"rs"_s, guests},
                {u"fjh2"_s, source.boatNumber}});
        // The source's deposit stays with the guests, now on the target's bill.
        const int targetRows = db.exec(u"update ftb set xhrs= :xhrs,yj= coalesce(yj,0) + :yj where fjh= :fjh "
                                       "and fjzt= :occupied and coalesce(zdlsh,'')= :bill"_s,
            {{u"xhrs"_s, guests}, {u"yj"_s, Money::fromVariant(pair.source->value(u"yj"_s)).toVariant()},
                {u"fjh"_s, target.boatNumber}, {u"occupied"_s, boatstate::occupied()}, {u"bill"_s, target.billNumber}});
        // A target that no longer matches its chosen bill, or a source another PC changed, refuses
        // before commit. In merging, for example, a target deposit of 100 plus a source deposit of
        // 50 is written as 150.
        if (targetRows != 1
            || !freeSource(db, source,
                {{u"xhrs"_s, 0}, {u"fwy"_s, QString()}, {u"zdlsh"_s, QString()}, {u"sgdh"_s, QString()}, {u"yj"_s, 0}},
                u"xhrs= :xhrs,fwy= :fwy,zdlsh= :zdlsh,sgdh= :sgdh,yj= :yj"_s))
            return Outcome::refused(rentaltext::rentalClosed());
        tx.commit();
        return Outcome::done(mergetext::merged());
    });
}

Outcome performChange(Tdbhouse &db, const ChosenBoat &source, const ChosenBoat &target)
{
    return guarded(mergetext::changeFailed(), [&]() -> Outcome {
        Transaction tx(db);
        LockedPair pair;
        if (const QString refusal = lockAndCheck(db, source, target, pair); !refusal.isEmpty())
            return Outcome::refused(refusal);
        // The target is trimmed and compared with the free state. A merge target would be
        // occupied, but a change needs an empty boat.
        if (text(*pair.target, "fjzt").trimmed() != boatstate::free())
            return Outcome::refused(boardtext::occupied());

        // The count of moved lines picks the final message.
        const int lines = db.exec(u"update ftxhmxlsb set fjh= :fjh1,fjmc= :fjmc where fjh= :fjh2"_s,
            {{u"fjh1"_s, target.boatNumber}, {u"fjmc"_s, text(*pair.target, "fjmc")}, {u"fjh2"_s, source.boatNumber}});
        // The rental keeps its opening, boarding and landing times and its deposit.
        const Row &s = *pair.source;
        // The update requires fjzt to still be free, so a target another PC opened after the lock
        // check touches zero rows.
        const int targetRows = db.exec(
            u"update ftb set fjzt= :fjzt,xhrs= :xhrs,fwy= :fwy,zdlsh= :zdlsh,sgdh= :sgdh,rq= :rq,djsj= :djsj,yj= :yj,"
            "scsj= :scsj,jzsj= :jzsj where fjh= :fjh and fjzt= :free"_s,
            {{u"fjzt"_s, boatstate::occupied()}, {u"xhrs"_s, int(dbInt(s.value(u"xhrs"_s)))},
                {u"fwy"_s, text(s, "fwy")}, {u"zdlsh"_s, text(s, "zdlsh")}, {u"sgdh"_s, text(s, "sgdh")},
                {u"rq"_s, dbDateTime(s.value(u"rq"_s))}, {u"djsj"_s, dbDateTime(s.value(u"djsj"_s))},
                {u"yj"_s, Money::fromVariant(s.value(u"yj"_s)).toVariant()}, {u"scsj"_s, text(s, "scsj")},
                {u"jzsj"_s, dbDateTime(s.value(u"jzsj"_s))}, {u"fjh"_s, target.boatNumber},
                {u"free"_s, boatstate::free()}});
        if (targetRows != 1)
            return Outcome::refused(boardtext::occupied());
        // The change also clears the source's boarding time and landing time, which merging leaves
        // as stored.
        if (!freeSource(db, source,
                {{u"fwy"_s, QString()}, {u"zdlsh"_s, QString()}, {u"sgdh"_s, QString()}, {u"xhrs"_s, 0}, {u"yj"_s, 0},
                    {u"scsj"_s, QString()}},
                u"fwy= :fwy,zdlsh= :zdlsh,sgdh= :sgdh,xhrs= :xhrs,yj= :yj,scsj= :scsj,jzsj= null"_s))
            return Outcome::refused(rentaltext::rentalClosed());
        tx.commit();
        // For example, zero lines moved gives the changed-without-lines text, and three gives the
        // changed text.
        return Outcome::done(lines > 0 ? mergetext::changed() : mergetext::changedWithoutLines());
    });
}

} // namespace quorvel
