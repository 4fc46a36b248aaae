#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/vocabulary.h"
#include "frontdesk/texts.h"

namespace quorvel {

class Tdbhouse;
class TGlobal;

enum class BoatState { Free, Reserved, Occupied };
// Every state other than free and reserved counts as occupied.
BoatState boatStateOf(const QString &fjzt);

// One thumbnail of the board.
struct BoardBoat {
    qint64 iid = 0;
    QString fjh; // boat number, trimmed
    QString ftlx; // boat type, trimmed
    QString fjzt;
    QString caption; // "boat number" + " " + "type"
    QString picture; // file name under pic/
};

// The first filter item: every type.
QString allTypesItem();
// "所有" followed by every boat type in entry order.
QStringList boatTypeFilter(Tdbhouse &db);

// Turns free boats with a reservation for today whose window holds now (both
// ends included) into reserved ones. Returns how many boats changed.
int applyReservationTurn(Tdbhouse &db, const QDateTime &now);

// The board's pictures: free, reserved, and occupied by the venue settings
// strtq/strwq. The lookup shows every occupied boat with the first one.
QString statePicture(const QString &fjzt, const TGlobal &settings);
QString lookupPicture(const QString &fjzt);

// The boats of one type in iid order; the first filter item (or empty) lists all.
QList<BoardBoat> loadBoard(Tdbhouse &db, const QString &typeFilter, const TGlobal &settings);
// The refresh: reservation turn, then the boats of the filter.
QList<BoardBoat> refreshBoard(Tdbhouse &db, const QString &typeFilter, const TGlobal &settings, const QDateTime &now);
// Boats whose number or card ID (typed by a reader) is the text.
QList<BoardBoat> lookupBoats(Tdbhouse &db, const QString &text);

// The boat number of a thumbnail caption: its text before the first blank.
QString boatNumberOfCaption(const QString &caption);

// The information pop-up of a boat clicked on the board.
struct BoatPopup {
    QString title;
    QString text; // lines joined by "\n"
    int timeoutSeconds = 4;
};
// Nothing when the boat is gone or its data cannot be shown (a bad boarding time).
std::optional<BoatPopup> boatPopup(Tdbhouse &db, const QString &fjh, const QString &holidayFlag, const QDateTime &now);

// What a board command does with a boat, decided from its current row.
struct BoardStep {
    enum class Kind {
        Nothing, // the boat is gone
        Refuse, // show text
        Open, // opening dialog
        ConfirmReservation, // ask text; yes opens the dialog for the reservation's guest
        Consumption, // consumption entry
    };
    Kind kind = Kind::Nothing;
    QString text;
};
BoardStep openCommandStep(Tdbhouse &db, const QString &fjh); // "开台"
BoardStep doubleClickStep(Tdbhouse &db, const QString &fjh, const QDate &today); // double-click on a thumbnail
BoardStep consumptionCommandStep(Tdbhouse &db, const QString &fjh); // "消费录入"

// What the opening dialog is given by the board.
struct OpeningHandover {
    QString caption; // the thumbnail caption, shown in Edit3
    QString boatNumber;
    QString boatType; // Edit7
    Money hourlyPrice; // dj of the type, Edit6
    bool reservationGuest = false; // the operator confirmed the reservation's guest
};
std::optional<OpeningHandover> openingHandover(Tdbhouse &db, const QString &fjh, bool reservationGuest);

// What consumption entry is given by the board.
struct ConsumptionHandover {
    QString boatNumber;
    QString groupCaption; // caption + "->消费清单"
    QString total; // sum of the open lines' xsje
};
std::optional<ConsumptionHandover> consumptionHandover(Tdbhouse &db, const QString &fjh);

} // namespace quorvel
