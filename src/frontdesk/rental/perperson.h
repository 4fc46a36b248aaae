#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "frontdesk/slips/perpersonticket.h"
#include "frontdesk/texts.h"

namespace quorvel {

class TGlobal;
struct Session;

// What the per-person entry collects, as typed.
struct PerPersonInput {
    QString boatType; // "船类型"
    QString boatText; // "船号/船名": the chosen boat's name
    QString persons; // "人数"; empty reads as 1
    QString unitPrice; // "单价"; empty reads as 0
    QString amount; // "金额"
    QString method; // "收款方式"
};

// A per-person sale checked and converted, before anything is written.
struct PerPersonSale {
    QString boatText;
    QString boatNumber; // the boat text up to its first blank
    QString boatName; // the rest after that blank; the whole text when there is none
    int persons = 1;
    Money unitPrice;
    Money amount;
    QString method;
    // The boxes as the ticket shows them, after the empty ones got their defaults.
    QString personsText;
    QString unitPriceText;
    QString amountText;
};

// A bill issued: its number and the ticket to print once it is committed.
struct PerPersonBill {
    QString number;
    PerPersonTicket ticket;
};

// The settled lines of a date range, with their count and the total received.
struct SettledLineList {
    Rows rows;
    Money total;
};

// Boat types that have a tariff, and the boats of one type (any state) by their trimmed names.
QStringList perPersonBoatTypes(Tdbhouse &db);
QStringList perPersonBoats(Tdbhouse &db, const QString &boatType);
// "收款方式": five methods and an empty last item.
QStringList perPersonMethods();

// "金额" from persons and unit price as typed; nothing while either box is
// empty, "0" or not a number.
std::optional<QString> perPersonAmount(const QString &persons, const QString &unitPrice);

// The checks of "开票" and "打印预览" in order, then every box converted.
Result<PerPersonSale> checkPerPersonSale(const PerPersonInput &input);

// The ticket of a sale; the company name comes from dycsb.
PerPersonTicket perPersonTicket(
    Tdbhouse &db, const PerPersonSale &sale, const Session &session, const TGlobal &settings, const QDateTime &now);

// "开票": the line, the header and the issued number written in one
// transaction under a newly reserved bill number. Bad input and failures
// write nothing; the ticket is printed by the caller after this returns.
Result<PerPersonBill> issuePerPersonBill(
    Tdbhouse &db, const Session &session, const TGlobal &settings, const PerPersonInput &input);

// "查询": every settled line whose day lies in the range, both ends included
// (date texts "yyyy-MM-dd" as the date boxes hold them).
Result<SettledLineList> settledLines(Tdbhouse &db, const QString &from, const QString &to);

// "删除", in two steps: the check (administrator only; silent without a bill)
// asks the question; the delete removes the per-person bill's lines and header
// in one transaction and refuses any other bill (those are reopened instead).
Outcome checkDeletePerPersonBill(const Session &session, const QString &billNumber);
Outcome deletePerPersonBill(Tdbhouse &db, const Session &session, const QString &billNumber);

} // namespace quorvel
