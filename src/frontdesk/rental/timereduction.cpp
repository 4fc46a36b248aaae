/*
 * Checks and logs a time reduction for a running boat. The typed minutes are parsed first; then
 * the boat must be occupied in ftb. checkTimeReduction ends in the confirmation question.
 * recordTimeReduction repeats every check before inserting the xgsjb row with the operator and the
 * minutes. Each refusal names the box the operator is sent back to.
 */
#include "frontdesk/rental/timereduction.h"

#include <optional>

#include "core/clock.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/vocabulary.h"

namespace quorvel {

namespace {

const QString kMinutesBox = QStringLiteral("Edit2");

// The minutes as a whole number; the refusal (pointing at the minutes box) otherwise.
Result<int> parsedMinutes(const TimeReductionInput &input)
{
    const QString text = input.minutes.trimmed();
    // The minutes are tested before the boat, so with both empty the minutes refusal wins.
    if (text.isEmpty())
        return Outcome::refused(reductiontext::minutesEmpty(), kMinutesBox);
    if (input.boatNumber.trimmed().isEmpty())
        return Outcome::refused(reductiontext::boatEmpty(), QStringLiteral("Edit1"));
    bool ok = false;
    // A signed text such as "-5" is accepted; a fraction or stray letters are refused.
    const int minutes = text.toInt(&ok);
    if (!ok)
        return Outcome::refused(reductiontext::badMinutes(), kMinutesBox);
    // Only the upper bound is checked: 59 passes, 60 is refused, and negative values pass.
    if (minutes >= 60)
        return Outcome::refused(reductiontext::tooMany(), kMinutesBox);
    return {Outcome::done(), minutes};
}

bool boatIsRunning(Tdbhouse &db, const QString &boat)
{
    // Counts the ftb rows of this boat number that are in the occupied state.
    return dbInt(db.scalar(QStringLiteral("select count(*) as expr1001 from ftb where fjh= :fjh and fjzt= :fjzt "),
               {{QStringLiteral("fjh"), boat}, {QStringLiteral("fjzt"), boatstate::occupied()}}))
        > 0;
}

} // namespace

Outcome checkTimeReduction(Tdbhouse &db, const TimeReductionInput &input)
{
    const Result<int> minutes = parsedMinutes(input);
    if (!minutes.ok())
        return minutes;
    const QString boat = input.boatNumber.trimmed();
    if (!boatIsRunning(db, boat))
        return Outcome::refused(reductiontext::notRunning(), QStringLiteral("Edit1"));
    return Outcome::ask(QStringLiteral("您确定要减少船号为：") + boat + QStringLiteral("的时间吗？"));
}

Outcome recordTimeReduction(Tdbhouse &db, const Session &session, const TimeReductionInput &input)
{
    const Result<int> minutes = parsedMinutes(input);
    if (!minutes.ok())
        return minutes;
    // Checked again because the boat may have been settled between the question and the answer.
    if (!boatIsRunning(db, input.boatNumber.trimmed()))
        return Outcome::refused(reductiontext::notRunning(), QStringLiteral("Edit1"));
    const QDateTime now = Clock::now();
    // bznr is written empty, drq gets today's date, sj the full time and jssj the parsed minutes.
    db.exec(QStringLiteral("insert into xgsjb(bznr,drq,sj,czy,jssj) values(:bznr,:drq,:sj,:czy,:jssj)"),
        {{QStringLiteral("bznr"), QString()}, {QStringLiteral("drq"), now.date()}, {QStringLiteral("sj"), now},
            {QStringLiteral("czy"), session.CurrentOperatorName}, {QStringLiteral("jssj"), minutes.value}});
    return Outcome::done();
}

} // namespace quorvel
