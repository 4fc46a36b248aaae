#pragma once

#include <QVariantMap>

#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "stock/stockdocuments.h"

namespace quorvel {

// Corrections of archived receipts and issues: voiding a whole document or
// deleting one of its lines, each moving the stock on hand back by what the
// lines had moved, in one transaction.

// The line as the query shows it (djh, xmmc, zt): a void line is refused,
// otherwise the question to ask.
Outcome checkVoidDocument(StockDoc doc, const QVariantMap &line);
Outcome checkDeleteArchivedLine(StockDoc doc, const QVariantMap &line);

// Voids every normal line of the document and moves the stock back by exactly
// those lines; a document another PC voided meanwhile moves nothing.
Outcome voidDocument(Tdbhouse &db, StockDoc doc, const QString &djh);
// Deletes one normal line and moves the stock back by its quantity.
Outcome deleteArchivedLine(Tdbhouse &db, StockDoc doc, qint64 iid);

} // namespace quorvel
