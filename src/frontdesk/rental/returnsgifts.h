#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "core/money.h"
#include "frontdesk/rental/consumption.h"
#include "frontdesk/texts.h"

namespace quorvel {

class Tdbhouse;
struct Session;

// What the return dialog shows for the line taken back.
struct ReturnForm {
    QString boatNumber;
    qint64 iid = 0; // the returned line
    QString reallsh; // of the returned line
    QString itemName; // xmmc
    QString priceText; // the price the return is made at
    QString quantity; // proposed: what is still returnable, as a plain number
    QString reason; // the line's tdyy
    // The returned line's values the return line takes.
    QString category; // dl
    QString itemClass; // xl
    QString unit; // dw
    QString pinyin; // pyjsm
    Money price; // the line's price; 0 for a free line
};

// The box of the return dialog a refused quantity sends the operator back to.
inline QString returnQuantityBox()
{
    return QStringLiteral("Edit3");
}

// Before the return dialog opens: refusals, or the dialog's values. A line
// gone meanwhile is neither refused nor offered (silent).
Result<ReturnForm> checkReturn(Tdbhouse &db, const QString &boatNumber, qint64 iid);

struct ReturnInput {
    QString boatNumber;
    qint64 iid = 0; // the returned line
    QString quantity; // as typed
    QString reason;
};
// Adds the return line ("(退单)", negative quantity and amount). The returned
// line stays as it is. The text: the refusal, or "退单成功！"; a quantity the
// operator may correct points at the quantity box.
Outcome performReturn(Tdbhouse &db, const Session &session, const ReturnInput &input);

// What the gift dialog shows.
struct GiftForm {
    QString boatNumber;
    qint64 iid = 0;
    QString itemName;
    QString priceText;
    QString quantity;
    QString reason; // the line's tdyy
};

Result<GiftForm> checkGift(Tdbhouse &db, const QString &boatNumber, qint64 iid);

struct GiftInput {
    QString boatNumber;
    qint64 iid = 0;
    QString reason;
};
// Makes the line free ("(赠送)", amounts 0; quantity and price kept).
// The text: the refusal, or "赠送成功！".
Outcome performGift(Tdbhouse &db, const GiftInput &input);

// Every package name, in entry order.
QStringList packageNames(Tdbhouse &db);

struct PackageInput {
    QString boatNumber;
    QString packageName; // empty: none chosen
    bool overwrite = true; // "覆盖原餐台的消费记录": the boat's lines are replaced
};
// Adds every item of the package as a line, after deleting the boat's lines
// when overwriting; all in one transaction.
Outcome addPackage(Tdbhouse &db, const Session &session, const PackageInput &input);

} // namespace quorvel
