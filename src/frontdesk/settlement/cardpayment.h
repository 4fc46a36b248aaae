#pragma once

#include <QString>

#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/texts.h"

namespace quorvel {

class TGlobal;
struct Session;

// What leaving the card number shows: holder, balance and the staged lines'
// amount after the card type's discount. Reads only.
struct CardPreview {
    bool found = false; // false: the number is cleared
    QString holder; // Edit10
    QString balance; // Edit11
    QString discounted; // Edit12
};
Result<CardPreview> previewCardPayment(Tdbhouse &db, const Session &session, const QString &typedNumber);

// Settles the staged boats with a stored-value card: the type's discount on the
// discountable lines, points, the card voucher and the charge to the balance,
// all inside the settlement's transaction. A refusal writes nothing.
Result<SettledBill> settleByCard(Tdbhouse &db, const Session &session, const TGlobal &settings,
    const PaymentMethod &method, const CheckoutInput &input);

// The card slip of a bill settled by card.
SettlementSlip cardSlipOf(const SettledBill &bill);

} // namespace quorvel
