#pragma once

#include <QDate>
#include <QString>

namespace quorvel {

class Tdbhouse;
struct Session;

// The kinds of document number: prefix + yymmdd + operator id + serial.
enum class DocKind {
    Bill, // "XH", rental bills
    TopUp, // "CZ", card top-up and issue vouchers
    StockIn, // "RK", stock receipts
    StockOut, // "CK", stock issues
};

// Which day goes into a number.
enum class DocDate { Today, BusinessDate };

struct DocNumberKind {
    QString prefix;
    int serialWidth = 5; // zero-padded to at least this many digits
    QString table; // where issued numbers are stored
    QString column;
    DocDate date = DocDate::Today;
};

const DocNumberKind &docNumberKind(DocKind kind);

// prefix + yymmdd + operator id: numbering restarts per day and operator.
QString docNumberStem(DocKind kind, const QString &userId, const QDate &date);
// The day a kind numbers with: the clock's today or the session's business date.
QDate docNumberDate(DocKind kind, const Session &session);

// The largest serial stored in the kind's table under that stem (compared as
// numbers, so 100000 beats 99999); 0 when there is none.
qint64 largestStoredSerial(Tdbhouse &db, DocKind kind, const QString &stem);

// The number a reservation would hand out now; reads only.
QString nextNumber(Tdbhouse &db, DocKind kind, const QString &userId, const QDate &date);
QString nextNumber(Tdbhouse &db, DocKind kind, const Session &session);

// Reserves the next number in the counter table. Must run inside the caller's
// transaction, which also stores the number: another PC waits for it and then
// gets the following serial.
QString reserveNumber(Tdbhouse &db, DocKind kind, const QString &userId, const QDate &date);
QString reserveNumber(Tdbhouse &db, DocKind kind, const Session &session);

} // namespace quorvel
