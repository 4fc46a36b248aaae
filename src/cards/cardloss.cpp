/*
 * Handles lost cards: finding a card by number or identity-card number, checking its password,
 * setting and clearing its loss flag in gsb, moving a lost card to a new number, and following a
 * number forward through the replacement log. Each window action comes in two steps. A check
 * function refuses or returns an ask outcome together with the card, and the matching action then
 * locks the card's fkb row inside a transaction and tests its condition again, so two PCs acting
 * on one card take turns. gsb holds one flag row per khkh, and gzkgs records each replacement as
 * old number, new number and time, which traceCard reads.
 */
#include "cards/cardloss.h"

#include <QSet>

#include "cards/cardmodel.h"
#include "core/cardcipher.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dbvalue.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/vocabulary.h"

namespace quorvel {

namespace {

// The columns every candidate row carries; mm, kbz and klx are read only by findCardWithPassword,
// not by cardOf.
const QString kCardColumns = QStringLiteral("khkh, khmc, tell, sfzh, addr, bkrq, ye, cvalue, mm, kbz, klx");

// needsPassword stays false here; only findCardWithPassword sets it.
LossCard cardOf(const Row &r)
{
    LossCard c;
    c.khkh = dbText(r.value(QStringLiteral("khkh")));
    c.khmc = dbText(r.value(QStringLiteral("khmc")));
    c.tell = dbText(r.value(QStringLiteral("tell")));
    c.sfzh = dbText(r.value(QStringLiteral("sfzh")));
    c.addr = dbText(r.value(QStringLiteral("addr")));
    c.bkrq = dbDateTime(r.value(QStringLiteral("bkrq")));
    c.ye = Money::fromVariant(r.value(QStringLiteral("ye")));
    c.cvalue = Money::fromVariant(r.value(QStringLiteral("cvalue")));
    return c;
}

// The cards a typed text names: the card of that number first, then those of
// that identity-card number.
Rows candidates(Tdbhouse &db, const QString &number, bool byIdNumber)
{
    if (!byIdNumber) {
        return db.select(QStringLiteral("select %1 from fkb where khkh = :khkh").arg(kCardColumns),
            {{QStringLiteral("khkh"), number}});
    }
    // The exact number match sorts first and the rest follow by card number, so
    // findCardByNumberOrId, which takes the first row, prefers a card number over an identity-card
    // match of the same text.
    return db.select(QStringLiteral("select %1 from fkb where khkh = :khkh or sfzh = :sfzh "
                                    "order by case when khkh = :first then 0 else 1 end, khkh")
                         .arg(kCardColumns),
        {{QStringLiteral("khkh"), number}, {QStringLiteral("sfzh"), number}, {QStringLiteral("first"), number}});
}

// Keeps the outcome's kind and text and only changes the box that gets focus, so a refusal from
// findCardWithPassword points at the calling window's box.
Outcome withFocus(Outcome o, const QString &focus)
{
    o.focus = focus;
    return o;
}

// The card whose flag the operation changes, locked until the caller's
// transaction ends, so a second PC acting on it waits and then sees the result.
std::optional<Row> lockCard(Tdbhouse &db, const QString &khkh)
{
    // Lighter than kCardColumns: the flag actions need only the holder data that replaceCard
    // copies into its log row.
    return db.selectOne(QStringLiteral("select khkh, khmc, tell, sfzh, addr, bkrq, ye, cvalue from fkb "
                                       "where khkh = :khkh")
            + db.forUpdate(),
        {{QStringLiteral("khkh"), khkh}});
}

bool numberTaken(Tdbhouse &db, const QString &khkh)
{
    // Not locked: this only tests whether the number exists.
    return db.selectOne(QStringLiteral("select khkh from fkb where khkh = :khkh"), {{QStringLiteral("khkh"), khkh}})
        .has_value();
}

} // namespace

Result<LossCard> findCardByNumberOrId(Tdbhouse &db, const QString &typed)
{
    // A text that leaves no number skips the query and is refused like an unknown card.
    const QString number = cardNumber(typed);
    const Rows rows = number.isEmpty() ? Rows() : candidates(db, number, true);
    if (rows.isEmpty())
        return Outcome::refused(losstext::noCardOrPassword(), QStringLiteral("Edit3"));
    return {Outcome::done(), cardOf(rows.first())};
}

Result<LossCard> findCardWithPassword(
    Tdbhouse &db, const CardCipher &cipher, const CardLookup &lookup, const QString &notFound)
{
    const QString number = cardNumber(lookup.typed);
    if (number.isEmpty())
        return Outcome::refused(notFound);
    // Only the typed password is trimmed, and it is enciphered once so each candidate's stored mm
    // can be compared to it.
    const QString enciphered = cipher.lock(lookup.password.trimmed());
    // Starts as notFound; a stored-value card with a vanished type switches it to the missing-type
    // text, but a later candidate that passes still wins. For example, if candidate A's type is
    // gone and candidate B has the wrong password, the result is the missing-type refusal.
    Outcome refusal = Outcome::refused(notFound);
    for (const Row &r : candidates(db, number, lookup.byIdNumber)) {
        LossCard card = cardOf(r);
        // Only a stored-value card is asked for its password, and only when its type wants one.
        if (dbText(r.value(QStringLiteral("kbz"))) == yesno::yes()) {
            const PasswordNeed need = passwordNeed(db, dbText(r.value(QStringLiteral("klx"))));
            if (need == PasswordNeed::Unknown) {
                refusal = Outcome::refused(cardtext::typeMissing());
                continue;
            }
            card.needsPassword = need == PasswordNeed::Needed;
            if (card.needsPassword && dbText(r.value(QStringLiteral("mm"))) != enciphered)
                continue;
        }
        return {Outcome::done(), card};
    }
    return refusal;
}

Result<LossCard> checkReportLoss(Tdbhouse &db, const CardCipher &cipher, const CardLookup &lookup)
{
    // Tested first so an empty box gets its own prompt instead of the not-found text.
    if (cardNumber(lookup.typed).isEmpty())
        return Outcome::refused(losstext::enterCardNumber(), QStringLiteral("Edit3"));
    Result<LossCard> found = findCardWithPassword(db, cipher, lookup, losstext::noCardOrPassword());
    if (!found.ok())
        return withFocus(found, QStringLiteral("Edit3"));
    // The refusal still carries the card so the window can show whose card is already lost.
    if (isCardLost(db, found.value.khkh))
        return {Outcome::refused(losstext::alreadyLost(), QStringLiteral("Edit1")), found.value};
    // The window asks this question and calls reportLoss only after the operator agrees.
    return {Outcome::ask(losstext::askReport()), found.value};
}

Outcome reportLoss(Tdbhouse &db, const QString &khkh)
{
    // Each early return leaves tx uncommitted, so nothing is written.
    Transaction tx(db);
    const auto card = lockCard(db, khkh);
    if (!card)
        return Outcome::refused(losstext::noCardOrPassword(), QStringLiteral("Edit3"));
    // A card that never got its flag row gets one; an already lost card changes no row.
    const int changed = db.exec(QStringLiteral("insert into gsb(khkh, sfzh, gsflag) values(:khkh, :name, :lost) "
                                               "on conflict (khkh) do update set gsflag = excluded.gsflag "
                                               "where coalesce(gsb.gsflag, '') <> excluded.gsflag"),
        {{QStringLiteral("khkh"), khkh}, {QStringLiteral("name"), card->value(QStringLiteral("khmc"))},
            {QStringLiteral("lost"), lossflag::lost()}});
    // The upsert reports 1 for a new row and for a flag switched from not lost, and 0 when the
    // flag was already lost. A second PC reporting the same card waits on the lock and then gets
    // 0.
    if (changed != 1)
        return Outcome::refused(losstext::alreadyLost(), QStringLiteral("Edit1"));
    tx.commit();
    return Outcome::done(losstext::reported());
}

Result<LossCard> checkWithdrawLoss(Tdbhouse &db, const CardCipher &cipher, const CardLookup &lookup)
{
    if (cardNumber(lookup.typed).isEmpty())
        return Outcome::refused(losstext::enterCardNumber(), QStringLiteral("Edit3"));
    // This uses the plain no-card text, where the loss report uses the no-card-or-password text.
    Result<LossCard> found = findCardWithPassword(db, cipher, lookup, losstext::noCard());
    if (!found.ok())
        return withFocus(found, QStringLiteral("Edit3"));
    // A card without its flag row was never reported lost either.
    if (!isCardLost(db, found.value.khkh))
        return {Outcome::refused(losstext::notLost()), found.value};
    return {Outcome::ask(losstext::askWithdraw()), found.value};
}

Outcome withdrawLoss(Tdbhouse &db, const QString &khkh)
{
    Transaction tx(db);
    if (!lockCard(db, khkh))
        return Outcome::refused(losstext::noCard(), QStringLiteral("Edit3"));
    // Matches only a row whose flag is lost, so an unlost card or one without a gsb row changes 0
    // rows and is refused.
    const int changed
        = db.exec(QStringLiteral("update gsb set gsflag = :notLost where khkh = :khkh and gsflag = :lost"),
            {{QStringLiteral("khkh"), khkh}, {QStringLiteral("notLost"), lossflag::notLost()},
                {QStringLiteral("lost"), lossflag::lost()}});
    if (changed != 1)
        return Outcome::refused(losstext::notLost());
    tx.commit();
    return Outcome::done(losstext::withdrawn());
}

Result<LossCard> checkReplaceCard(
    Tdbhouse &db, const CardCipher &cipher, const CardLookup &oldCard, const QString &typedNewNumber)
{
    if (cardNumber(oldCard.typed).isEmpty())
        return Outcome::refused(losstext::enterOldCardNumber(), QStringLiteral("Edit4"));
    // A copy, so the caller's lookup keeps its own byIdNumber setting.
    CardLookup byNumber = oldCard;
    byNumber.byIdNumber = false;
    Result<LossCard> found = findCardWithPassword(db, cipher, byNumber, losstext::noCard());
    if (!found.ok())
        return withFocus(found, QStringLiteral("Edit1"));
    // Only a lost card is replaced.
    if (!isCardLost(db, found.value.khkh))
        return {Outcome::refused(losstext::notLost()), found.value};
    // Each refusal from here on still carries the found card.
    QString newNumber = cardNumber(typedNewNumber);
    if (newNumber.isEmpty())
        return {Outcome::refused(losstext::enterNewCardNumber(), QStringLiteral("Edit3")), found.value};
    // fitText returns a message naming "新卡号" when the number is too long for fkb.khkh, and an
    // empty string when it fits.
    if (const QString tooLong
        = fitText(newNumber, QStringLiteral("fkb"), QStringLiteral("khkh"), QStringLiteral("新卡号"));
        !tooLong.isEmpty())
        return {Outcome::refused(tooLong, QStringLiteral("Edit3")), found.value};
    if (numberTaken(db, newNumber))
        return {Outcome::refused(losstext::duplicateNumber(), QStringLiteral("Edit3")), found.value};
    return {Outcome::ask(losstext::askReplace()), found.value};
}

Outcome replaceCard(Tdbhouse &db, const Session &session, const CardCipher &cipher, const Replacement &r)
{
    // Checked again here because this action runs on the texts it is given, independently of
    // checkReplaceCard.
    QString newNumber = cardNumber(r.newNumber);
    if (newNumber.isEmpty())
        return Outcome::refused(losstext::enterNewCardNumber(), QStringLiteral("Edit3"));
    if (const QString tooLong
        = fitText(newNumber, QStringLiteral("fkb"), QStringLiteral("khkh"), QStringLiteral("新卡号"));
        !tooLong.isEmpty())
        return Outcome::refused(tooLong, QStringLiteral("Edit3"));
    const QString oldNumber = cardNumber(r.oldNumber);
    return guarded(losstext::replaceFailed(), [&]() -> Outcome {
        Transaction tx(db);
        // Checked again under the lock: another PC may have replaced or found the card meanwhile.
        const auto row = lockCard(db, oldNumber);
        if (!row)
            return Outcome::refused(losstext::noCard(), QStringLiteral("Edit1"));
        // The flag row's sfzh column holds whatever reportLoss stored there, which is the holder's
        // name. It is read so the new row can keep it.
        const auto flag = db.selectOne(QStringLiteral("select sfzh from gsb where khkh = :khkh and gsflag = :lost"),
            {{QStringLiteral("khkh"), oldNumber}, {QStringLiteral("lost"), lossflag::lost()}});
        if (!flag)
            return Outcome::refused(losstext::notLost());
        if (numberTaken(db, newNumber))
            return Outcome::refused(losstext::duplicateNumber(), QStringLiteral("Edit3"));
        const LossCard card = cardOf(*row);
        const QString enciphered = cipher.lock(r.password);
        const Params move {{QStringLiteral("old"), oldNumber}, {QStringLiteral("new"), newNumber}};

        // Balance, total paid in, points, type and holder data stay on the row.
        Params cardMove = move;
        cardMove.insert(QStringLiteral("mm"), enciphered);
        // Renaming the row carries the balance, total paid in, type and holder data to the new
        // number. A count other than 1 refuses before any other table is touched.
        if (db.exec(QStringLiteral("update fkb set khkh = :new, mm = :mm where khkh = :old"), cardMove) != 1)
            return Outcome::refused(losstext::noCard(), QStringLiteral("Edit1"));
        // The issue record follows too, so editing or refunding the card finds it and, through it,
        // the issue voucher, which stays under the old number.
        for (const char *table : {"bkpzh", "xs_jfb", "xs_jfbbak", "xf_jfmxb"}) {
            // Row counts are ignored here, since a card may have no rows in these tables.
            db.exec(QStringLiteral("update %1 set khkh = :new where khkh = :old").arg(QLatin1String(table)), move);
        }
        // This log row, with ybh as the old number, xbh as the new one and hkrq as the time, is
        // the link traceCard follows.
        db.exec(
            QStringLiteral("insert into gzkgs(ybh, xbh, khmc, tell, xmm, ye, hkrq, bkrq, sfzh, cvalue, bz, jsr, addr) "
                           "values(:old, :new, :khmc, :tell, :xmm, :ye, :hkrq, :bkrq, :sfzh, :cvalue, :bz, :jsr, "
                           ":addr)"),
            {{QStringLiteral("old"), oldNumber}, {QStringLiteral("new"), newNumber},
                {QStringLiteral("khmc"), card.khmc}, {QStringLiteral("tell"), card.tell},
                {QStringLiteral("xmm"), enciphered}, {QStringLiteral("ye"), card.ye.toVariant()},
                {QStringLiteral("hkrq"), Clock::now()}, {QStringLiteral("bkrq"), card.bkrq},
                {QStringLiteral("sfzh"), card.sfzh}, {QStringLiteral("cvalue"), card.cvalue.toVariant()},
                {QStringLiteral("bz"), losstext::replacementRemark()},
                {QStringLiteral("jsr"), session.CurrentOperatorName}, {QStringLiteral("addr"), card.addr}});

        // The new number starts not lost, its flag row keeping the holder's name as the old one had it.
        db.exec(QStringLiteral("delete from gsb where khkh = :old"), move);
        Params flagRow = move;
        flagRow.insert(QStringLiteral("name"), flag->value(0));
        flagRow.insert(QStringLiteral("notLost"), lossflag::notLost());
        // The upsert overwrites any flag row already stored under the new number instead of
        // failing on it.
        db.exec(QStringLiteral("insert into gsb(khkh, sfzh, gsflag) values(:new, :name, :notLost) "
                               "on conflict (khkh) do update set sfzh = excluded.sfzh, gsflag = excluded.gsflag"),
            flagRow);
        tx.commit();
        return Outcome::done(losstext::replaced());
    });
}

CardTrace traceCard(Tdbhouse &db, const QString &khkh, const QDateTime &at, EventTime precision)
{
    // The trace starts as Missing with the normalized number. An invalid time returns it
    // unchanged, without queries.
    CardTrace trace {CardTrace::End::Missing, cardNumber(khkh)};
    if (!at.isValid())
        return trace;
    QDateTime since = at;
    QSet<QString> seen;
    // Refunds between the day of `since` and the end of the day `until` falls on.
    const auto refunded = [&](const QDateTime &until) {
        QString sql = QStringLiteral("select count(*) from tkb where khkh = :khkh and tkrq >= :from");
        Params p {{QStringLiteral("khkh"), trace.number}, {QStringLiteral("from"), dbDateText(since.date())}};
        if (until.isValid()) {
            sql += QStringLiteral(" and tkrq < :to");
            p.insert(QStringLiteral("to"), dbDateText(until.date().addDays(1)));
        }
        return dbInt(db.scalar(sql, p)) > 0;
    };
    for (;;) {
        // The same number and start time seen twice means the log loops, so the trace stops with
        // the end it has, which is Missing.
        const QString step = trace.number + u'|' + dbDateText(since);
        if (seen.contains(step))
            return trace;
        seen.insert(step);
        // Finds the earliest replacement of the current number at or after the current moment.
        const auto next
            = db.selectOne(QStringLiteral("select xbh, hkrq from gzkgs where ybh = :khkh and hkrq >= :since "
                                          "order by hkrq limit 1"),
                {{QStringLiteral("khkh"), trace.number}, {QStringLiteral("since"), dbDateText(since)}});
        if (!next) {
            // Locked before the refund check, so a refund committing meanwhile is seen or waited for.
            const bool held = db.selectOne(QStringLiteral("select khkh from fkb where khkh = :khkh") + db.forUpdate(),
                                    {{QStringLiteral("khkh"), trace.number}})
                                  .has_value();
            // A refund takes precedence over the row being held; with neither, the number reaches
            // no card.
            trace.end = refunded({}) ? CardTrace::End::Refunded : held ? CardTrace::End::Held : CardTrace::End::Missing;
            return trace;
        }
        const QDateTime replaced = dbDateTime(next->value(1));
        // A refund between the current moment's day and the replacement's day means the card left
        // before it could move on.
        if (refunded(replaced)) {
            trace.end = CardTrace::End::Refunded;
            return trace;
        }
        // Replaced on the event's day and issued again since: the event may be the new holder's.
        if (precision == EventTime::Day && replaced.date() == since.date()
            && dbInt(db.scalar(QStringLiteral("select (select count(*) from fkb where khkh = :khkh) "
                                              "+ (select count(*) from gzkgs where ybh = :khkh and hkrq > :at) "
                                              "+ (select count(*) from tkb where khkh = :khkh and tkrq >= :day)"),
                   {{QStringLiteral("khkh"), trace.number}, {QStringLiteral("at"), dbDateText(replaced)},
                       {QStringLiteral("day"), dbDateText(replaced.date())}}))
                > 0) {
            trace.end = CardTrace::End::Unclear;
            return trace;
        }
        trace.number = dbText(next->value(0));
        since = replaced;
        // Later steps start from exact gzkgs timestamps, so this same-day doubt no longer applies.
        precision = EventTime::Exact;
    }
}

} // namespace quorvel
