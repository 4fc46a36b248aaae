/*
 * Converts driver values read from the database into plain numbers, text and date-times. Null or
 * invalid values read as 0, empty text or an invalid date-time. Date-times are written as
 * "yyyy-MM-dd HH:mm:ss" text.
 */
#include "core/dbvalue.h"

namespace quorvel {

namespace {
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

bool isIntegerMetaType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isFloatMetaType(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

qint64 dbInt(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    const int type = v.metaType().id();
    if (isIntegerMetaType(type) || type == QMetaType::Bool)
        return v.toLongLong();
    if (isFloatMetaType(type))
        return qRound64(v.toDouble());
    // Text is tried as an integer first, then as a decimal rounded to the nearest integer: " 7 "
    // gives 7, "12.6" gives 13 and "abc" gives 0.
    bool ok = false;
    const QString s = v.toString().trimmed();
    const qint64 n = s.toLongLong(&ok);
    if (ok)
        return n;
    const double d = s.toDouble(&ok);
    return ok ? qRound64(d) : 0;
}

double dbDouble(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (v.metaType().id() == QMetaType::QString)
        return ok ? d : 0;
    return v.toDouble();
}

QString dbText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return dbDateText(v.toDateTime());
    if (v.metaType().id() == QMetaType::QDate)
        return dbDateText(v.toDate());
    return v.toString();
}

QDateTime dbDateTime(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime) {
        QDateTime t = v.toDateTime();
        // Rebuilding from the date and time drops any zone or offset the driver attached, so the
        // value is read as local time.
        return QDateTime(t.date(), t.time());
    }
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return parseDbDateTime(v.toString());
}

bool dbFlag(const QVariant &v)
{
    return dbInt(v) != 0;
}

QString dbDateText(const QDateTime &t)
{
    return t.isValid() ? t.toString(kDateTimeFormat) : QString();
}

QString dbDateText(const QDate &d)
{
    // A date alone is written at midnight, in the same layout as a date-time.
    return d.isValid() ? d.toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00") : QString();
}

QDateTime parseDbDateTime(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    // Only the first 19 characters are read, so a trailing fraction or zone is ignored. Failing
    // that, ISO text is tried with its milliseconds dropped, then a bare date at midnight, and
    // otherwise the result is an invalid value.
    QDateTime t = QDateTime::fromString(s.left(19), kDateTimeFormat);
    if (t.isValid())
        return t;
    t = QDateTime::fromString(s, Qt::ISODate);
    if (t.isValid())
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
    const QDate d = QDate::fromString(s.left(10), u"yyyy-MM-dd");
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QDateTime timeOfDayValue(const QTime &t)
{
    // Time-of-day values are anchored on one fixed day, so only their times differ; milliseconds
    // are dropped.
    return QDateTime(QDate(1900, 1, 1), QTime(t.hour(), t.minute(), t.second()));
}

} // namespace quorvel
