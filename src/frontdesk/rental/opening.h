#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/outcome.h"
#include "frontdesk/texts.h"

namespace quorvel {

class Tdbhouse;
struct Session;

// What the opening dialog collects.
struct OpeningInput {
    QString boatNumber;
    QString slipNo; // sgdh
    QString waiter; // fwy
    QString guests; // as typed; empty reads as 0
    QString deposit; // as typed; empty reads as 0
    QDateTime openedAt; // rq is its date, djsj the instant (whole seconds)
    bool reservationGuest = false; // the guest of today's reservation: it is used up by the opening
    QString shownBillNumber; // the number the dialog showed
};

// What an opening produced.
struct Opening {
    QString billNumber; // the number reserved for the rental
    bool billNumberChanged = false; // another PC took the shown number meanwhile
    Money deposit;
    int guests = 0;
};

// A count of guests as typed: an empty box is 0; anything but a whole number a
// smallint holds is refused.
std::optional<int> parseGuests(const QString &text);

// The waiters to choose from, in entry order.
QStringList waiterNames(Tdbhouse &db);
// The bill number the opening dialog shows (not reserved yet).
QString shownBillNumber(Tdbhouse &db, const Session &session);

// True when the deposit typed (empty or zero) is 0: the open button asks first.
bool depositIsZero(const QString &deposit);
QString zeroDepositQuestion();

// Opens a free or reserved boat: reserves the bill number, records it in zdlshb
// and turns the boat occupied in one transaction. A boat another PC opened
// meanwhile is refused and left as that PC wrote it.
Result<Opening> openRental(Tdbhouse &db, const Session &session, const OpeningInput &input);

// The guest data of an open rental, as the guest-data dialog shows them.
struct GuestData {
    QString boatNumber; // fjh
    QString boatName; // fjmc
    QString billNumber; // zdlsh
    QString slipNo; // sgdh
    QString waiter; // fwy
    int guests = 0; // xhrs
    QDate openingDate; // rq
    QDateTime openedAt; // djsj
};
std::optional<GuestData> loadGuestData(Tdbhouse &db, const QString &boatNumber);

struct GuestDataInput {
    QString boatNumber;
    QString billNumber; // the rental the dialog was opened for
    QString slipNo;
    QString waiter;
    QString guests; // as typed; empty reads as 0
};
// Saves guests, slip and waiter of the rental still open under that bill number;
// the opening time, boarding time, deposit and landing time stay as they are.
Outcome saveGuestData(Tdbhouse &db, const GuestDataInput &input);

// Cancelling an opening, in two steps: check before the question, perform after.
// The check's value is the bill number of the rental the question is about, for perform.
Result<QString> checkCancelOpening(
    Tdbhouse &db, const Session &session, const QString &boatNumber, const QString &caption);
// Re-checks under the boat's lock and frees the boat: its open lines and its
// reservations for that day are deleted. Given the check's bill number, a boat
// whose rental changed since the question (settled and opened again) is refused.
Outcome performCancelOpening(Tdbhouse &db, const Session &session, const QString &boatNumber, const QDate &today,
    const QString &billNumber = {});

} // namespace quorvel
