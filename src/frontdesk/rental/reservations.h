#pragma once

#include <utility>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariantMap>

#include "core/griddef.h"
#include "core/outcome.h"
#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"
#include "core/tdbhouse.h"
#include "frontdesk/texts.h"

namespace quorvel {

struct Session;

// A boat offered for a reservation: the list shows the name, the row's number is what is stored.
struct ReservableBoat {
    QString fjh;
    QString fjmc;
};
// Every boat, whatever its state, by number.
QList<ReservableBoat> reservableBoats(Tdbhouse &db);

// What the reservation window collects, as typed.
struct ReservationInput {
    QString boatNumber; // fjh of the chosen boat's row; empty: none chosen
    QString people; // empty reads as 0
    QString phone;
    QString remark;
    QString date; // the reserved day, "yyyy-MM-dd"
    QString from; // "HH:MM"
    QString to;
    QDateTime shownAt; // when the window was shown: the registration instant
};

// A time box's "HH:MM" (hour may be one digit); nothing for a blank or partial text.
std::optional<QTime> parseTimeOfDay(const QString &text);
// A date box's "yyyy-MM-dd"; nothing for anything else.
std::optional<QDate> parseDayText(const QString &text);

// Records one reservation; bad input is refused with the box it points at and nothing is written.
// The boat is not changed: the board's reservation turn marks it on the reserved day.
Outcome recordReservation(Tdbhouse &db, const Session &session, const ReservationInput &input);

// A reservation acts on the day it is for (ydrq), not on the day it was made.
// The reservations for a day, in entry order.
Rows reservationsFor(Tdbhouse &db, const QDate &day);
// The phone and remark of the boat's first reservation for the day; empty texts when it has none.
std::pair<QString, QString> reservationContact(Tdbhouse &db, const QString &fjh, const QDate &day);
// The boat's reservations for the day are used up (its guest came, or the opening was cancelled).
void deleteReservationsFor(Tdbhouse &db, const QString &fjh, const QDate &day);

// The reservation list, selected by the day a reservation was made.
struct ReservationQuery {
    QString from; // "yyyy-MM-dd"
    QString to;
    QString boatName; // exact fjmc; empty: every boat
};
Result<Rows> findReservations(Tdbhouse &db, const ReservationQuery &query);

// How the list shows the rows: the window's ends as times of day.
GridDef reservationGridDef();
QList<QVariantMap> reservationGridRows(const Rows &rows);

// The question before cancelling the row's reservation; the double-click asks in its own words.
QString cancelReservationQuestion(const QVariantMap &row, bool byDoubleClick);
// Deletes the reservation and frees its boat when it is still only reserved
// (an opened boat keeps its rental). Silent when the row is already gone.
Outcome cancelReservation(Tdbhouse &db, qint64 iid);

// The printed list TFormftydbb: A4 portrait, one line per reservation.
ReportLayout reservationListLayout();
PageModel renderReservationList(const Rows &rows, const QDateTime &printTime);

} // namespace quorvel
