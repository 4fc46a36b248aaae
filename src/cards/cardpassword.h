#pragma once

#include <QString>

#include "cards/texts.h"
#include "core/outcome.h"

namespace quorvel {

class CardCipher;
class Tdbhouse;

// What the password-change window holds when "确定" is pressed.
struct CardPasswordChange {
    QString cardNumber; // Edit4, as typed
    QString oldPassword; // Edit1
    QString newPassword; // Edit2
    QString confirmation; // Edit3
};

// The boxes of the password-change window that Enter checks before moving on.
enum class PasswordChangeBox { Old, New, Confirmation };

// Enter in one of the password boxes: refused (pointing at the box) when the
// box is empty or, for the confirmation, differs from the new password.
Outcome checkPasswordChangeBox(PasswordChangeBox box, const CardPasswordChange &typed);

// The card-issue rule for a password a card is given: at most seven digits or points.
// Empty when the password passes, otherwise the refusal.
QString newCardPasswordRefusal(const QString &password);

// Changes a card's password after checking the old one. The card is found and
// changed by one conditional update, so of two PCs changing the same card with
// the same old password exactly one succeeds; the other is told the old
// password is wrong.
Outcome changeCardPassword(Tdbhouse &db, const CardCipher &cipher, const CardPasswordChange &typed);

} // namespace quorvel
