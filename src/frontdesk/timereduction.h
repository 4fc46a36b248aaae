#pragma once

#include <QString>

#include "core/outcome.h"

namespace quorvel {

class Tdbhouse;
struct Session;

// What the time-reduction dialog collects, as typed.
struct TimeReductionInput {
    QString boatNumber;
    QString minutes; // a whole number below 60, possibly negative
};

// The refusals of bad input or a boat that is not running, else the question to ask.
Outcome checkTimeReduction(Tdbhouse &db, const TimeReductionInput &input);
// Logs the reduction in xgsjb after the same checks; no fee reads the log.
Outcome recordTimeReduction(Tdbhouse &db, const Session &session, const TimeReductionInput &input);

namespace reductiontext {
inline QString minutesEmpty()
{
    return QStringLiteral("减少分钟不能为空！");
}
inline QString boatEmpty()
{
    return QStringLiteral("船号不能为空！");
}
inline QString badMinutes()
{
    return QStringLiteral("数据格式不对！");
}
inline QString tooMany()
{
    return QStringLiteral("分钟不能超过60");
}
inline QString notRunning()
{
    return QStringLiteral("没有此船号或此船号还没有开始计费！");
}
} // namespace reductiontext

} // namespace quorvel
