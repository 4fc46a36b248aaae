#pragma once

#include <optional>

#include <QString>

#include "cards/texts.h"
#include "core/cardcipher.h"
#include "core/columnwidth.h"

namespace quorvel {

class Tdbhouse;
class TGlobal;

// A card type of fyklxb.
struct CardType {
    QString klx;
    double jfl = 0; // points rate in percent
    double zk = 10; // discount in tenths; 10 = none
    bool sfymm = false; // its cards need a password
    bool sfczk = false; // its cards are stored-value cards
};

// The type of that name; nullopt when no such row exists.
std::optional<CardType> findCardType(Tdbhouse &db, const QString &klx);

// Whether a card of that type must give its password. A type whose row is
// missing is Unknown, and every caller refuses it: never "no password needed".
enum class PasswordNeed { NotNeeded, Needed, Unknown };
PasswordNeed passwordNeed(Tdbhouse &db, const QString &klx);

// The password a card gets when its type asks for none.
QString defaultCardPassword();

// The cipher under this installation's card key.
CardCipher cardCipher(const TGlobal &settings);

// The stored loss flag: "Y" reported lost.
bool isCardLost(Tdbhouse &db, const QString &khkh);

// A birthday box: empty, or a real day of the year as "MM-DD" (02-29 included).
bool isBirthdayText(const QString &typed);

// Card numbers and other keys are trimmed once, where they are typed.
inline QString cardNumber(const QString &typed)
{
    return typedKey(typed);
}

} // namespace quorvel
