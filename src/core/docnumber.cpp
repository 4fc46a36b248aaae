/*
 * Builds document numbers as a stem (prefix, yyMMdd date, operator id) followed by a zero-padded
 * serial, with each kind's prefix, width, table, column and date source taken from docNumberKind.
 * Both nextNumber and reserveNumber start from largestStoredSerial, which scans the kind's own
 * table, so a number written without the counter is never handed out again. nextNumber only reads,
 * taking one above the larger of that and the docnum counter. reserveNumber advances the docnum
 * row with an upsert and must run inside the caller's open transaction.
 */
#include "core/docnumber.h"

#include <algorithm>
#include <stdexcept>

#include "core/clock.h"
#include "core/session.h"
#include "core/tdbhouse.h"

namespace quorvel {

// The four settings are function statics built once on first call, so the returned reference stays
// valid for the rest of the program.
const DocNumberKind &docNumberKind(DocKind kind)
{
    static const DocNumberKind bill {
        QStringLiteral("XH"), 5, QStringLiteral("zdlshb"), QStringLiteral("zdlsh"), DocDate::Today};
    static const DocNumberKind topUp {
        QStringLiteral("CZ"), 4, QStringLiteral("czpzb"), QStringLiteral("czpzh"), DocDate::BusinessDate};
    static const DocNumberKind stockIn {
        QStringLiteral("RK"), 5, QStringLiteral("cprkbbak"), QStringLiteral("djh"), DocDate::Today};
    static const DocNumberKind stockOut {
        QStringLiteral("CK"), 5, QStringLiteral("cpckbbak"), QStringLiteral("djh"), DocDate::Today};
    switch (kind) {
    case DocKind::Bill:
        return bill;
    case DocKind::TopUp:
        return topUp;
    case DocKind::StockIn:
        return stockIn;
    case DocKind::StockOut:
        return stockOut;
    }
    // Reached only for a value outside the four named kinds, such as an int cast to DocKind.
    throw std::invalid_argument("unknown document kind");
}

QString docNumberStem(DocKind kind, const QString &userId, const QDate &date)
{
    // Nothing separates or pads the parts: a Bill stem is "XH", six date digits, then the user id
    // exactly as given.
    return docNumberKind(kind).prefix + date.toString(QStringLiteral("yyMMdd")) + userId;
}

QDate docNumberDate(DocKind kind, const Session &session)
{
    // In the table above only TopUp takes the session's business date; the other kinds number with
    // the clock's day.
    return docNumberKind(kind).date == DocDate::BusinessDate ? session.BusinessDate.date() : Clock::today();
}

qint64 largestStoredSerial(Tdbhouse &db, DocKind kind, const QString &stem)
{
    const DocNumberKind &k = docNumberKind(kind);
    // The lower bound lets the index find the stem; the prefix test is exact
    // under any collation (a range's upper end would not be).
    const Rows rows = db.select(
        QStringLiteral("select %1 from %2 where %1 >= :stem and substr(%1, 1, :len) = :stem").arg(k.column, k.table),
        {{QStringLiteral("stem"), stem}, {QStringLiteral("len"), int(stem.size())}});
    // Starting at 0 means a stem with no usable stored number yields serial 1 from the callers'
    // +1.
    qint64 largest = 0;
    for (const Row &r : rows) {
        const QString number = dbText(r.value(0)).trimmed();
        // The query compares the untrimmed column, so the prefix is checked again on the trimmed
        // text.
        if (!number.startsWith(stem))
            continue;
        bool ok = false;
        // A tail that is not a whole number fails ok and is ignored, so a malformed number cannot
        // raise or lower the result.
        const qint64 serial = QStringView(number).mid(stem.size()).toLongLong(&ok);
        if (ok && serial > largest)
            largest = serial;
    }
    return largest;
}

namespace {

QString formatNumber(DocKind kind, const QString &stem, qint64 serial)
{
    // The width is a minimum: with width 5, serial 7 becomes "00007", while 123456 is kept whole.
    return stem + QString::number(serial).rightJustified(docNumberKind(kind).serialWidth, u'0');
}

} // namespace

QString nextNumber(Tdbhouse &db, DocKind kind, const QString &userId, const QDate &date)
{
    const QString stem = docNumberStem(kind, userId, date);
    const qint64 stored = largestStoredSerial(db, kind, stem);
    // The counter may lag behind or run ahead of the stored rows, so both are read: stored 12 and
    // counter 15 give serial 16.
    const qint64 counter = dbInt(
        db.scalar(QStringLiteral("select serial from docnum where stem = :stem"), {{QStringLiteral("stem"), stem}}));
    return formatNumber(kind, stem, std::max(stored, counter) + 1);
}

QString nextNumber(Tdbhouse &db, DocKind kind, const Session &session)
{
    return nextNumber(db, kind, session.CurrentUserId, docNumberDate(kind, session));
}

QString reserveNumber(Tdbhouse &db, DocKind kind, const QString &userId, const QDate &date)
{
    // Without an open transaction, the reservation could not be kept or rolled back together with
    // the row that stores the number.
    if (!db.inTransaction())
        throw std::logic_error("a document number is reserved inside the transaction that stores it");
    const QString stem = docNumberStem(kind, userId, date);
    // Numbers stored without a reservation (older data, other tools) still
    // count: the counter never hands out a serial at or below the stored one.
    // The upsert waits for another PC's uncommitted reservation of this stem
    // and then continues after it.
    const qint64 first = largestStoredSerial(db, kind, stem) + 1;
    // A new stem inserts first; an existing one takes the larger of counter+1 and first. Counter
    // 15 with stored 20 gives first 21 and returns 21; counter 30 with first 21 returns 31.
    const qint64 serial = dbInt(db.scalar(
        QStringLiteral("insert into docnum(stem, serial) values(:stem, :first) on conflict (stem) do update set "
                       "serial = case when docnum.serial + 1 > excluded.serial then docnum.serial + 1 "
                       "else excluded.serial end returning serial"),
        {{QStringLiteral("stem"), stem}, {QStringLiteral("first"), first}}));
    // The upsert always yields at least first, so a smaller value means the statement returned no
    // usable serial.
    if (serial < first)
        throw DbError(QStringLiteral("docnum"), QStringLiteral("the number counter returned no serial"));
    return formatNumber(kind, stem, serial);
}

QString reserveNumber(Tdbhouse &db, DocKind kind, const Session &session)
{
    return reserveNumber(db, kind, session.CurrentUserId, docNumberDate(kind, session));
}

} // namespace quorvel
