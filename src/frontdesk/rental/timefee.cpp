/*
 * Works out a boat rental's time fee from one x_csb tariff row. Start and end are cut to whole
 * wall-clock seconds. Within the base plus grace minutes the fee is the base price; past them, one
 * overtime price is added per started overtime unit. Tariff minutes are held as ten-thousandths
 * and elapsed seconds are scaled to match, so every comparison is in integers. The same rules also
 * parse and format boarding times, test the minimum time and build the receipt's tariff text.
 */
#include "frontdesk/rental/timefee.h"

#include <cmath>

namespace quorvel {

namespace {

// Minutes kept as ten-thousandths, the precision of the tariff columns, so the
// comparisons with the elapsed seconds stay exact.
qint64 tenThousandths(double minutes)
{
    // Rounds half away from zero, e.g. 1.5 minutes gives 15000 and 10 minutes gives 100000.
    return std::llround(minutes * 10000.0);
}

// One second is 10000 units, so minutes×10000×60 and seconds×10000 share a unit: 60 minutes and
// 3600 s both give 36,000,000.
constexpr qint64 kUnitsPerSecond = 10000; // elapsed seconds scaled like the tariff minutes / 60
constexpr qint64 kUnitsPerMinute = 60 * kUnitsPerSecond;

// Drops milliseconds and re-tags the clock-face date and time as UTC, so secsTo counts the plain
// field difference with no zone or daylight-saving shift.
QDateTime wallClock(const QDateTime &t)
{
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}

// A null cell prints empty rather than as zero.
QString plain(const QVariant &v)
{
    return v.isNull() ? QString() : Money::fromVariant(v).toPlainString();
}

} // namespace

// E.g. 10:00:00.900 to 11:10:00.100 gives 4200 s, as the milliseconds are dropped before
// subtracting.
qint64 ElapsedSeconds(const QDateTime &start, const QDateTime &end)
{
    return wallClock(start).secsTo(wallClock(end));
}

QDateTime ParseBoardingTime(const QString &scsj)
{
    const QString text = scsj.trimmed();
    if (text.isEmpty())
        return {};
    // Single-digit fields are read too, as the time texts of older rows may have them.
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-M-d H:m:s"));
    // Any text the pattern can't read ends as an invalid QDateTime, just as an empty one does.
    return t.isValid() ? t : QDateTime();
}

QString BoardingTimeText(const QDateTime &t)
{
    // Always two-digit fields, which ParseBoardingTime reads back unchanged.
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TimeFee TimeFeeRule(const std::optional<TariffRow> &tariff, const QDateTime &start, const QDateTime &end)
{
    TimeFee result;
    result.tariff = tariff;
    // Set before the tariff check, so even a non-applicable result carries the elapsed seconds;
    // fee and minutes stay at their defaults then.
    result.seconds = ElapsedSeconds(start, end);
    // A negative overtime unit would make longer rentals cheaper: treated like a missing one.
    if (!tariff || tariff->cgsj <= 0)
        return result;
    result.applicable = true;

    const qint64 s = result.seconds;
    // E.g. jbsj 60 and waitsj 10 give (600000+100000)×60 = 42,000,000, i.e. 4200 s.
    const qint64 included = (tenThousandths(tariff->jbsj) + tenThousandths(tariff->waitsj)) * 60; // in 1/10000 s
    const qint64 elapsed = s * kUnitsPerSecond;
    if (elapsed <= included) {
        result.fee = tariff->jbjg;
        // Truncates: 3599 s gives 59 minutes.
        result.minutes = int(s / 60); // cut toward zero, as for a negative span
        return result;
    }
    // Only whole minutes beyond the grace time start an overtime unit.
    const qint64 over = (elapsed - included) / kUnitsPerMinute;
    // Ceiling division, safe since cgsj > 0 was checked: 31 minutes over a 30-minute unit gives 1
    // + 1 = 2 units, so with jbjg 50 and cgjg 20 the fee is 90.
    const qint64 units = over / tariff->cgsj + (over % tariff->cgsj != 0 ? 1 : 0);
    result.fee = tariff->jbjg + tariff->cgjg.times(units);
    // Past the included time, minutes round half to even, unlike the truncation above: 6090 s is
    // 101.5 minutes and gives 102.
    result.minutes = int(roundedDivide(s, 60, Rounding::HalfEven));
    return result;
}

std::optional<TariffRow> ReadTariff(Tdbhouse &db, const QString &boatType, const QString &holidayFlag)
{
    const auto row = db.selectOne(QStringLiteral("select * from x_csb where clx= :clx and sfjr= :sfjr "),
        {{QStringLiteral("clx"), boatType}, {QStringLiteral("sfjr"), holidayFlag}});
    if (!row)
        return std::nullopt;
    TariffRow t;
    t.jbsj = dbDouble(row->value(QStringLiteral("jbsj")));
    t.jbjg = Money::fromVariant(row->value(QStringLiteral("jbjg")));
    t.waitsj = dbDouble(row->value(QStringLiteral("waitsj")));
    // A zero or negative cgsj read here makes TimeFeeRule return a non-applicable result.
    t.cgsj = int(dbInt(row->value(QStringLiteral("cgsj"))));
    t.cgjg = Money::fromVariant(row->value(QStringLiteral("cgjg")));
    return t;
}

TimeFee ComputeTimeFee(
    Tdbhouse &db, const QDateTime &start, const QDateTime &end, const QString &boatType, const QString &holidayFlag)
{
    return TimeFeeRule(ReadTariff(db, boatType, holidayFlag), start, end);
}

// With waitsj 10: 599 s gives 9 whole minutes, 90000 < 100000, so true; 600 s gives false. A
// non-applicable fee never blocks.
bool BelowMinimumTime(const TimeFee &fee)
{
    if (!fee.applicable || !fee.tariff)
        return false;
    const qint64 wholeMinutes = fee.seconds / 60;
    return wholeMinutes * 10000 < tenThousandths(fee.tariff->waitsj);
}

QString MinimumTimeMessage(const TariffRow &tariff)
{
    // The grace minutes go through Money's plain text of their ten-thousandths value to print as a
    // plain number.
    return Money::fromRaw(tenThousandths(tariff.waitsj)).toPlainString()
        + QStringLiteral("分时间之内，不能结算,要取消，请点取消开台！");
}

QString TariffText(const std::optional<Row> &tariffRow)
{
    // Without a row each value is empty; a null cell prints empty too.
    auto column
        = [&](const char *name) { return tariffRow ? plain(tariffRow->value(QLatin1String(name))) : QString(); };
    return QStringLiteral("标准收费:") + column("jbjg") + QStringLiteral("元") + u'/' + column("jbsj")
        + QStringLiteral("分钟") + QStringLiteral(" + ") + column("cgjg") + QStringLiteral("元") + u'/' + column("cgsj")
        + QStringLiteral("分钟(超时)");
}

QString TariffText(Tdbhouse &db, const QString &boatType, const QString &holidayFlag)
{
    // No row matching the flag and type gives the text with every value empty.
    return TariffText(db.selectOne(QStringLiteral("select * from x_csb where sfjr= :sfjr and clx= :clx "),
        {{QStringLiteral("sfjr"), holidayFlag}, {QStringLiteral("clx"), boatType}}));
}

} // namespace quorvel
