#pragma once

#include "core/querydef.h"
#include "core/report/reportlayout.h"
#include "reports/texts.h"

namespace quorvel {

// The manager's commission and item analyses. Each reads the settled lines,
// headers or commission rows directly, so two managers running the same
// analysis at once never see each other's rows.
QueryDef waiterLinesQuery(); // TFormfwytjgl, page "员工服务明细查询"
QueryDef waiterTotalsQuery(); // TFormfwytjgl, page "提成金额汇总"
QueryDef staffCommissionQuery(); // TFormygtc
QueryDef itemSalesQuery(); // TFormsffx
QueryDef returnsGiftsQuery(); // TFormtdcx
QueryDef creditBillsQuery(); // TFormqdcx

// The analyses that are plain query windows, as the window registry opens them.
QList<QueryDef> analysisQueryDefs();

ReportLayout staffCommissionLayout(); // TFormgzsckbbtong9 "员工提成报表"
ReportLayout itemSalesLayout(); // TFormsffxbb "收费项目销售分析"
ReportLayout returnsGiftsLayout(bool gifts); // TFormtdcxbb, "退单查询报表" or "赠单查询报表"
ReportLayout creditBillsLayout(); // TFormqdbb "签单单位挂帐报表"

} // namespace quorvel
