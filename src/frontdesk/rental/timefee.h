#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "core/money.h"
#include "core/tdbhouse.h"

namespace quorvel {

// The tariff columns the time fee reads from x_csb.
struct TariffRow {
    double jbsj = 0; // base minutes
    Money jbjg; // base price
    double waitsj = 0; // grace minutes, also the minimum time before staging
    int cgsj = 0; // overtime unit in minutes
    Money cgjg; // price per started overtime unit
};

struct TimeFee {
    bool applicable = false; // a tariff row with an overtime unit was found
    int minutes = 0;
    Money fee;
    std::optional<TariffRow> tariff; // the row read, even when not applicable
    qint64 seconds = 0; // elapsed whole seconds from start to end (negative when end is earlier)
};

// The fee of a rental from start to end by a tariff row. Both instants are cut to
// whole seconds and the elapsed time is counted in seconds, so a rental of exactly
// 70 minutes is 70 minutes, never 69.99999.
TimeFee TimeFeeRule(const std::optional<TariffRow> &tariff, const QDateTime &start, const QDateTime &end);

// The tariff row of a boat type for the holiday flag ("是"/"否"); none when missing.
std::optional<TariffRow> ReadTariff(Tdbhouse &db, const QString &boatType, const QString &holidayFlag);

// Reads the tariff and applies the rule; writes nothing.
TimeFee ComputeTimeFee(
    Tdbhouse &db, const QDateTime &start, const QDateTime &end, const QString &boatType, const QString &holidayFlag);

// The boarding time text of ftb.scsj ("YYYY-MM-DD HH:MM:SS"); invalid when empty or not a date-time.
QDateTime ParseBoardingTime(const QString &scsj);
// The boarding time as ftb.scsj stores it.
QString BoardingTimeText(const QDateTime &t);

// Whole seconds from start to end by the wall clock, after cutting both to seconds.
qint64 ElapsedSeconds(const QDateTime &start, const QDateTime &end);

// True when an applicable tariff's grace minutes are not yet over: the elapsed
// minutes, cut to whole minutes, lie below them. Boats in that time are not staged.
bool BelowMinimumTime(const TimeFee &fee);
// The refusal for a boat still within the minimum time.
QString MinimumTimeMessage(const TariffRow &tariff);

// The tariff as the deposit receipt prints it: "标准收费:50元/60分钟 + 20元/30分钟(超时)";
// without a row every value is empty.
QString TariffText(const std::optional<Row> &tariffRow);
QString TariffText(Tdbhouse &db, const QString &boatType, const QString &holidayFlag);

} // namespace quorvel
