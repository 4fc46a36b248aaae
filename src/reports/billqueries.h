#pragma once

#include "core/griddef.h"
#include "core/querydef.h"
#include "core/report/reportlayout.h"

namespace quorvel {

// The settled-bill queries of the manager: the per-bill list, the daily
// takings, income by class and the payment-method statistics.
QueryDef billListQuery(); // TFormjzmxcx
QueryDef dailyTakingsQuery(); // TFormmrcx
QueryDef incomeByClassQuery(); // TFormflsrcx
QueryDef paymentMethodsQuery(); // TFormjsfstj

// The four, as the window registry opens them.
QList<QueryDef> billQueryDefs();

// The lines of one bill (TFormxhmx) and its layout.
GridDef billLinesGrid();
ReportLayout billLinesLayout(); // TFormxhmxbb "消费明细报表"

ReportLayout billListLayout(); // TFormjzmxbb "结帐汇总表"
ReportLayout dailyTakingsLayout(); // TFormmrcxbb "营业报表"
ReportLayout incomeByClassLayout(); // TFormflsrcxbb "分类收入报表"
ReportLayout paymentMethodsLayout(); // TFormjsfstjbb "结算方式统计报表"

} // namespace quorvel
