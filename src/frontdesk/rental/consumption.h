#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "frontdesk/texts.h"

namespace quorvel {

struct Session;

// A charge item offered in consumption entry.
struct SaleItem {
    qint64 iid = 0;
    QString xmmc;
    QString pyjsm;
    QString dw;
    QString dl;
    QString xl;
    Money yhhdj; // sales price
};

// The first item of the category box: every class but the time fee.
QString allCategoriesItem();
// "所有类别" followed by every item class other than the time fee.
QStringList itemCategories(Tdbhouse &db);
// The item grid. Without initials: the class chosen, or every item but the time
// fee. With initials: the items whose initials start with them (letters in
// either case), in the class chosen or in all classes, boat types included.
QList<SaleItem> searchItems(Tdbhouse &db, const QString &initials, const QString &category);

// One open line of a boat (ftxhmxlsb).
struct ConsumptionLine {
    qint64 iid = 0;
    int xh = 0;
    QString fjh;
    QString fjmc;
    QString zdlsh;
    QString reallsh;
    QString xmmc;
    QString xmmcbz; // the name shown, with its return or gift marker
    QString pyjsm;
    QString dw;
    QString dl;
    QString xl;
    Money sl; // quantity, exact to four decimals; negative on a return
    Money yfhdj;
    Money xsje;
    Money zkhje;
    QString dyf;
    QString kwsm;
    QString fwy;
    QString czy;
    QString tdyy;
    QString bz;

    bool isReturn() const; // carries the return marker
    bool isFree() const; // carries the gift marker
    // Shown green; returns and free lines red.
    bool isCharged() const { return sl > Money() && xsje > Money(); }
};

// The boat's open lines in entry order.
QList<ConsumptionLine> openLines(Tdbhouse &db, const QString &boatNumber);
std::optional<ConsumptionLine> openLine(Tdbhouse &db, const QString &boatNumber, qint64 iid);
// Sums of the boat's open lines: the amounts, and the amounts after discount.
Money openLinesTotal(Tdbhouse &db, const QString &boatNumber);
Money openLinesNetTotal(Tdbhouse &db, const QString &boatNumber);

// True while a cashier desk (any PC) has the boat staged for checkout.
bool boatIsStaged(Tdbhouse &db, const QString &boatNumber);
// The refusal shown before a change of the boat's lines is even offered.
std::optional<QString> linesFrozen(Tdbhouse &db, const QString &boatNumber);

// For the writers of open lines, inside their transaction: locks the boat's
// row, then checks that it holds an open rental that no cashier desk has
// staged. The boat's row, or the refusal.
struct LockedBoat {
    std::optional<Row> row;
    QString refusal;
};
LockedBoat lockBoatForLines(Tdbhouse &db, const QString &boatNumber);

// The values of a new open line; xh and iid are given on insert.
struct NewLine {
    QString fjh;
    QString fjmc;
    QString zdlsh;
    QString sgdh;
    QString reallsh;
    int rs = 0;
    QDateTime djsj;
    QDate djrq;
    QString czy;
    QString xmmc;
    QString xmmcbz;
    QString pyjsm;
    Money sl;
    QString dw;
    Money yfhdj;
    Money xsje;
    Money zkhje;
    std::optional<Money> zkdj; // unset: left empty
    QString fwy;
    QString dl;
    QString xl;
    QString bz; // empty: left empty

    // The item's name (also the name shown), initials, unit, category and class.
    void setItem(const QString &name, const QString &initials, const QString &unit, const QString &category,
        const QString &itemClass);
    // Quantity and price; the amount, before and after discount, is their
    // product to four decimals, ties to even.
    void setAmount(const Money &quantity, const Money &price);
};
// A new line of the boat's rental (its columns from the boat's row), entered
// now by the session's operator.
NewLine lineOfBoat(const Row &boat, const Session &session, const QDateTime &now);
// Inserts the line as the boat's last (largest xh + 1); returns its iid.
qint64 insertOpenLine(Tdbhouse &db, const NewLine &line);
// Numbers the boat's open lines 1, 2, 3 in entry order.
void renumberOpenLines(Tdbhouse &db, const QString &boatNumber);

// A quantity as typed: empty reads as 1; anything but a number >= 0 is refused.
std::optional<Money> parseQuantity(const QString &text);

struct AddLineInput {
    QString boatNumber;
    QString boatName; // the group box's caption before its arrow
    SaleItem item;
    QString quantity; // as typed
};
// Adds one line of the item for the open rental of the boat; value: the new line's iid.
Result<qint64> addConsumptionLine(Tdbhouse &db, const Session &session, const AddLineInput &input);

// Deleting a line, in two steps: the refusal or the question, then the delete.
Outcome checkDeleteLine(Tdbhouse &db, const QString &boatNumber, const ConsumptionLine &line);
// Deletes the line of the boat and numbers the remaining ones again.
Outcome deleteConsumptionLine(Tdbhouse &db, const QString &boatNumber, qint64 iid);

} // namespace quorvel
