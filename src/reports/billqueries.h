#pragma once

#include "core/griddef.h"
#include "core/report/reportlayout.h"
#include "reports/queryspec.h"

namespace quorvel {

// The settled-bill queries of the manager: the per-bill list, the daily
// takings, income by class and the payment-method statistics.
QuerySpec billListQuery(); // TFormjzmxcx
QuerySpec dailyTakingsQuery(); // TFormmrcx
QuerySpec incomeByClassQuery(); // TFormflsrcx
QuerySpec paymentMethodsQuery(); // TFormjsfstj

// The four, as the window registry opens them.
QList<QuerySpec> billQuerySpecs();

// The lines of one bill (TFormxhmx) and its layout.
GridDef billLinesGrid();
ReportLayout billLinesLayout(); // "消费明细报表"

ReportLayout billListLayout(); // "结帐汇总表"
ReportLayout dailyTakingsLayout(); // "营业报表"
ReportLayout incomeByClassLayout(); // "分类收入报表"
ReportLayout paymentMethodsLayout(); // "结算方式统计报表"

} // namespace quorvel
