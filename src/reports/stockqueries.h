#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/outcome.h"
#include "core/querydef.h"
#include "core/report/reportlayout.h"
#include "core/texport2excel.h"
#include "stock/stockdocuments.h"

namespace quorvel {

// The export of a stock query to an .xls file: the rows the query's criteria
// select, as texts under their titles.
struct StockExport {
    QString proposedName; // "库存报表"
    QString filter; // of the save dialog; empty: none
    QStringList titles;
    QStringList fields; // one per title
    QString emptyText;
    bool needsShownRows = false; // only after a query that showed rows
    bool beforePrint = false; // its command stands before "打印" rather than after it
};

// A stock query window: the query, its export, and for receipts and issues
// the corrections of archived documents.
struct StockQuery {
    QueryDef query;
    std::optional<StockExport> xls;
    std::optional<StockDoc> archive;
};

StockQuery stockOnHandQuery(); // TFormkccx
StockQuery receiptQuery(); // TFormcprkcx
StockQuery issueQuery(); // TFormcpckcx
StockQuery countQuery(); // TFormpdcx
QList<StockQuery> stockQueries();

// The rows of the export under the criteria as they stand; the query's
// refusals, or the export's empty text when nothing is selected.
Result<TRowDatas> stockExportRows(Tdbhouse &db, const StockQuery &query, const QueryInput &input);

ReportLayout stockOnHandLayout(); // TFormkcbb "产品库存报表"
// TFormgzsckbbtong1 "产品入库明细报表" / TFormgzsckbbtong8 "产品出库明细报表": one group per document.
ReportLayout stockDocumentLayout(StockDoc doc);

} // namespace quorvel
