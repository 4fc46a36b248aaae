#pragma once

#include <QString>

#include "cards/texts.h"
#include "core/money.h"
#include "core/outcome.h"

namespace quorvel {

class CardCipher;
class Tdbhouse;
struct Session;

// What the refund window holds when "确定" is pressed.
struct RefundInput {
    QString cardNumber; // Edit2, as typed
    QString password; // Edit1, as typed
};

// A card refunded: what the operator pays back.
struct RefundDone {
    QString khkh;
    QString khmc;
    Money amount; // the balance the card held when it was removed
};

// Refunds a card: checks the card, its loss flag and (when its type asks for
// one) its password, then removes the card, its loss flag, its issue record
// and its issue voucher and records the refund in tkb, all in one
// transaction. The amount is read from the card row inside that transaction,
// locked until the end, so a second PC refunding the same card finds it gone.
Result<RefundDone> refundCard(Tdbhouse &db, const Session &session, const CardCipher &cipher, const RefundInput &input);

} // namespace quorvel
