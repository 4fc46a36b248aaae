#pragma once

#include <QDateTime>
#include <QString>

#include "cards/texts.h"
#include "core/money.h"
#include "core/outcome.h"

namespace quorvel {

class CardCipher;
class Tdbhouse;
struct Session;

// A card as the loss windows find it.
struct LossCard {
    QString khkh;
    QString khmc;
    QString tell;
    QString sfzh;
    QString addr;
    QDateTime bkrq;
    Money ye;
    Money cvalue;
    // A stored-value card whose type needs a password: it is found only with it,
    // and its replacement asks for a new one.
    bool needsPassword = false;
};

// What the operator typed to name a card: its number (or, where the window
// allows it, the holder's identity-card number) and the password box.
struct CardLookup {
    QString typed;
    QString password;
    bool byIdNumber = true; // the replacement finds the old card by its number only
};

// Enter in the card box: the card of that number or identity-card number,
// without its password.
Result<LossCard> findCardByNumberOrId(Tdbhouse &db, const QString &typed);

// The card, checked against its password where it needs one; refused with
// notFound when there is no such card or the password is wrong, and with the
// missing-type text when a stored-value card's type is gone.
Result<LossCard> findCardWithPassword(
    Tdbhouse &db, const CardCipher &cipher, const CardLookup &lookup, const QString &notFound);

// "确定" of the loss report before its question: the card found and not yet lost.
Result<LossCard> checkReportLoss(Tdbhouse &db, const CardCipher &cipher, const CardLookup &lookup);
// Sets the card's loss flag; a card without its flag row gets one.
Outcome reportLoss(Tdbhouse &db, const QString &khkh);

// "确定" of the cancellation before its question: the card found and lost.
Result<LossCard> checkWithdrawLoss(Tdbhouse &db, const CardCipher &cipher, const CardLookup &lookup);
// Clears the card's loss flag.
Outcome withdrawLoss(Tdbhouse &db, const QString &khkh);

// "确定" of the replacement before its question: the old card found and lost,
// the new number free. The value's needsPassword says whether the new card's
// password is asked or the default one is given.
Result<LossCard> checkReplaceCard(
    Tdbhouse &db, const CardCipher &cipher, const CardLookup &oldCard, const QString &typedNewNumber);

struct Replacement {
    QString oldNumber;
    QString newNumber; // as typed; trimmed here
    QString password; // the new card's password in the clear
};
// Moves the lost card to its new number in one transaction: the card row with
// its balance, points and new password, its issue record and points tables,
// a fresh loss flag, and the log row linking old and new number.
Outcome replaceCard(Tdbhouse &db, const Session &session, const CardCipher &cipher, const Replacement &r);

// Where the card that carried a number at some moment is now. A replaced
// number is freed and may be issued again, so the replacement log is followed
// by date: from the event, each number's earliest replacement made after it.
struct CardTrace {
    enum class End {
        Held, // number is that card's, its row locked until the transaction ends
        Refunded, // the card was refunded since the event
        Missing, // the number reached is held by no card
        Unclear, // the event and a replacement fall on one day and the number was issued again
    };
    End end = End::Missing;
    QString number;
    bool held() const { return end == End::Held; }
};
enum class EventTime {
    Exact, // the event's time of day is known
    Day, // the event keeps its day only
};
// Reads the card's row for update when it is found. Refunds keep their day only,
// so one on the day of the event or of a replacement counts as after it.
CardTrace traceCard(Tdbhouse &db, const QString &khkh, const QDateTime &at, EventTime precision);

} // namespace quorvel
