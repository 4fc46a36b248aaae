#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace quorvel {

// The kinds of number a driver hands back (bool is neither).
bool isIntegerMetaType(int typeId);
bool isFloatMetaType(int typeId);

// Readers that accept what either driver returns for a column.
qint64 dbInt(const QVariant &v); // NULL -> 0; "30.0000" -> 30
double dbDouble(const QVariant &v); // NULL -> 0
QString dbText(const QVariant &v); // NULL -> ""; dates in the stored form
QDateTime dbDateTime(const QVariant &v); // NULL or bad text -> invalid
bool dbFlag(const QVariant &v); // 0/1 flags

// The one stored form of dates and date-times: "yyyy-MM-dd HH:mm:ss".
QString dbDateText(const QDateTime &t);
QString dbDateText(const QDate &d); // at 00:00:00
QDateTime parseDbDateTime(const QString &text);

// A time of day kept in a date-time column sits on 1900-01-01.
QDateTime timeOfDayValue(const QTime &t);

} // namespace quorvel
