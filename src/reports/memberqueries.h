#pragma once

#include "core/griddef.h"
#include "core/outcome.h"
#include "core/querydef.h"
#include "core/report/reportlayout.h"
#include "core/tdbhouse.h"
#include "reports/texts.h"

namespace quorvel {

// What members paid by card: the vouchers of the range, optionally of one
// card, with the lines of each paid bill (TFormfyxhcx).
QueryDef memberConsumptionQuery();
ReportLayout memberConsumptionLayout(); // TFormfyxhbb "会员消息汇总表"

// The manual reductions of billing minutes (TFormjscscx). Each date filled in
// bounds the range; the operator is matched as a prefix.
struct TimeReductionInput {
    QString from; // as typed; empty: no lower bound
    QString to;
    QString operatorPrefix;
};
// Refuses a date that is no date; an empty result is done with its note.
Result<Rows> timeReductions(Tdbhouse &db, const TimeReductionInput &input);
GridDef timeReductionGrid();

} // namespace quorvel
