#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "frontdesk/settlement/paymentmethod.h"
#include "frontdesk/slips/settlementslip.h"
#include "frontdesk/texts.h"

namespace quorvel {

struct Session;
class TGlobal;

// What the checkout dialog collects.
struct CheckoutInput {
    int methodIndex = -1; // ComboBox1
    QString deduction; // Edit7, as typed
    bool invoiceWanted = false; // cb1
    QString invoiceAmount; // Edit3
    QString cardNumber; // Edit8
    QString cardPassword; // Edit9
};

// A settled bill as the settlement wrote it: everything the slip needs,
// copied inside the transaction so that printing never reads the database.
struct SettledBill {
    PaymentMethod method;
    QString reallsh; // the settled number
    bool combined = false; // several boats under one new number
    QString boatNumber; // the first staged boat
    QString boatName;
    Money total; // xsje of the header: the staged lines' amount
    Money deduction;
    QString deductionText; // as typed ("0" when empty): the slip tests the text
    Money invoice;
    Rows lines; // the staged lines after the stamping, by class, then entry
    QString companyName; // gsmc of dycsb
    QString companyRemark; // dz of dycsb
    // Paid by card: the card, its balance before and after, and the amount charged.
    QString cardNumber;
    Money balanceBefore;
    Money balanceAfter;
    Money charged;
};

// Thrown by a payment path's hook: rolls the settlement back and shows its message.
struct SettlementRefused {
    QString message;
};

// The header amounts a payment path writes.
struct HeaderAmounts {
    double zkd = 10;
    Money zkhje;
    Money zjje;
    Money sgsryhje;
};

// What a bill's header takes besides its first line's columns.
struct HeaderValues {
    QString boatNumber; // fjh
    QString boatName; // fjmc
    Money total; // xsje
    HeaderAmounts amounts;
    QString card; // khkh
    Money invoice; // fpje
    QString method; // jzfs
    QDateTime at; // jzsj, and nyf its month
    QString cashier; // jzr
    QString sumColumn; // btje, cbje, qtje sum this column of the lines
};
// The header's values by column name: the first line's copied columns, the class sums over the
// lines and the given values. The statement adds its own (number, boarding time, paid flag).
Params headerParams(const Row &first, const Rows &lines, const HeaderValues &h);

// How one payment path differs from the common settlement. Every hook runs
// inside the settlement's transaction.
struct SettlementRules {
    QString failureMessage; // shown when the transaction fails
    QString categorySumColumn = QStringLiteral("zkhje"); // btje, cbje, qtje sum this column
    QString cardNumber; // stamped into khkh of the lines when not empty
    // After the stamping, before the lines are read for the archive (a card's discount).
    std::function<void(Tdbhouse &)> afterStamping;
    // The header's amounts from the total and the deduction.
    std::function<HeaderAmounts(Tdbhouse &, const Money &total, const Money &deduction)> amounts;
    // After the header, before the clean-up, commission and stock (a card's voucher and balance).
    std::function<void(Tdbhouse &, const SettledBill &)> beforeCleanup;
};

// The deduction and the invoice amount as the dialog typed them.
struct TypedAmounts {
    Money deduction;
    QString deductionText; // as typed, "0" when empty: the slip tests the text
    Money invoice; // 0 when no invoice is wanted
};
// Refused with the failure message for text that is no amount and for an invoice wanted without
// one; a negative deduction is out of range.
Result<TypedAmounts> typedAmounts(
    const QString &deduction, bool invoiceWanted, const QString &invoiceAmount, const QString &failure);

// The company name and remark a slip is headed with (gsmc, dz of dycsb); empty when unset.
struct SlipHeading {
    QString name;
    QString remark;
};
SlipHeading slipHeading(Tdbhouse &db);

// The sum of a column over settled lines, of one class (dl) only when given.
Money sumOfLines(const Rows &lines, const QString &column, const QString &category = {});

// The points a card-paid bill earned: its points row of the day, added to the card's
// exchangeable points. Nothing when it earned none.
void bookBillPoints(Tdbhouse &db, const QString &reallsh, const QString &card, double points, const QDate &day,
    const QString &operatorName);

// Settles every boat the operator has staged, with one payment method, in one
// transaction: the lines into ftxhmxb, one ftxhhzb header, commission into
// ygtcb, stock out of cpkcb, the boats freed. A refusal or failure writes nothing.
// The card path needs the counter's settings (card key, branch).
Result<SettledBill> settleCheckout(
    Tdbhouse &db, const Session &session, const CheckoutInput &input, const TGlobal *settings = nullptr);
// The common settlement with a path's own rules (the card path builds on it).
Result<SettledBill> settleWithRules(Tdbhouse &db, const Session &session, const PaymentMethod &method,
    const CheckoutInput &input, const SettlementRules &rules);

// "应找": deduction + received − total as money text; empty when nothing was
// received or a box does not hold a number.
QString changeText(const QString &received, const QString &deduction, const QString &total);

// The plain slip of a bill settled by the common or voucher path.
SettlementSlip plainSlipOf(const SettledBill &bill);
PageModel renderSettledBillSlip(const SettledBill &bill, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
