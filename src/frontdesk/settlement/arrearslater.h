#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/outcome.h"
#include "core/report/pagemodel.h"
#include "core/tdbhouse.h"
#include "frontdesk/settlement/latermethods.h"
#include "frontdesk/slips/settlementslip.h"
#include "frontdesk/texts.h"

namespace quorvel {

class CardCipher;
struct Session;

// The numbers of the arrears bills not yet paid, in bill order.
QStringList arrearsBillNumbers(Tdbhouse &db);
// The header of an arrears bill still unpaid; nothing when it is paid or gone.
std::optional<Row> arrearsBill(Tdbhouse &db, const QString &reallsh);

// What the card number box shows once a card is typed, and the discounted total of the bill.
struct CardPreview {
    QString holder; // khmc
    Money balance; // ye
    std::optional<Money> discountedTotal; // the bill's lines under the card type's discount
};
Result<CardPreview> previewCard(Tdbhouse &db, const QString &reallsh, const QString &typedCard);

// The credit units as the unit list shows them: code, blank, name.
QStringList arrearsUnitItems(Tdbhouse &db);
// The bill's total under the discount of the unit named by the item text (its code
// is the text before the first blank); nothing for an unknown unit.
std::optional<Money> unitDiscountedTotal(Tdbhouse &db, const QString &reallsh, const QString &unitItem);

// What the payment dialog collects.
struct ArrearsPaymentInput {
    QString reallsh; // the picked bill
    int methodIndex = -1;
    QString deduction; // as typed
    bool invoiceWanted = false;
    QString invoiceAmount;
    QString cardNumber; // card methods
    QString password;
    QString holderName; // the holder-name box
    QString branchCode; // strfd
};

// A paid bill as the payment wrote it: what the slip needs.
struct ArrearsPayment {
    LaterMethod method;
    QString reallsh;
    QString boatNumber;
    QString boatName;
    Money due; // the bill's xsje
    Money deduction;
    QString deductionText; // as typed, "0" when empty
    Money paid; // what the bill's header now calls zkhje
    QString card;
    Money balanceBefore; // stored-value card only
    Money balanceAfter;
    double points = 0;
    QString firstCashier; // jzr of the first line before the rewrite
    Rows lines; // the rewritten lines by class, then entry
    QString companyName;
    QString companyRemark;
};

// Records the later payment of an arrears bill in one transaction: the lines take
// the method and the remark (a card payment also its discount and number), the header
// is rewritten in place and marked paid later; a card payment writes its voucher and
// points and is charged to the balance. A refusal or failure writes nothing; of two
// PCs paying the same bill, the second is told the bill is already paid. The cipher
// is needed by the card methods only.
Result<ArrearsPayment> payArrearsLater(
    Tdbhouse &db, const Session &session, const CardCipher *cipher, const ArrearsPaymentInput &input);

// The slip of a paid bill: the card slip for a card method, else the plain slip.
SettlementSlip arrearsSlipOf(const ArrearsPayment &payment);
PageModel renderArrearsSlip(const ArrearsPayment &payment, const QString &strleft, const QDateTime &printTime);

// The preview of an unpaid bill's slip from its header and lines.
SettlementSlip arrearsPreviewSlipOf(const Row &header, const Rows &lines, const QString &gsmc, const QString &dz);
PageModel renderArrearsPreview(
    Tdbhouse &db, const QString &reallsh, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
