#pragma once

#include <QString>

#include "core/outcome.h"
#include "frontdesk/texts.h"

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

} // namespace quorvel
