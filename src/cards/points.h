#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "cards/texts.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"

namespace quorvel {

class CardCipher;
struct Session;

// A card found for an exchange: what the window shows and the number the
// exchange is bound to, whatever the card box holds later.
struct PointsCard {
    QString khkh;
    QString khmc;
    QString tell;
    QString addr;
    Money kdhzjf; // exchangeable points when looked up
    QDateTime bkrq; // issue time: tells this card from a later one of the same number
};

// Finds a card by number and, when its type asks for one, by its password.
Result<PointsCard> lookUpPointsCard(
    Tdbhouse &db, const CardCipher &cipher, const QString &number, const QString &password);

// The input checks of an exchange and its question; nothing is written.
Outcome checkExchange(const PointsCard *card, const QString &points);
// Writes the exchange: the card is re-read (a lost or refunded card is
// refused) and debited only while it still holds the points; a remark
// longer than its column is refused.
Result<Money> exchangePoints(
    Tdbhouse &db, const Session &session, const PointsCard &card, const QString &points, const QString &remark);

// Gives an exchange's points back, once, to the card's current number.
Outcome reverseExchange(Tdbhouse &db, qint64 iid);

// The exchange list and its total.
struct ExchangeFilter {
    QDate from;
    QDate to;
    QString card; // exact; empty: every card
    bool reversed = false; // "冲正" rows, else "正常" ones
};
struct PointsList {
    Rows rows;
    Money total;
};
PointsList exchangeList(Tdbhouse &db, const ExchangeFilter &filter);

// Points earned by settled bills of cards still held; total and list agree.
struct EarnedFilter {
    QDate from;
    QDate to;
    QString card;
};
PointsList earnedPoints(Tdbhouse &db, const EarnedFilter &filter);

} // namespace quorvel
