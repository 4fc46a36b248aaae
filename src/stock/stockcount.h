#pragma once

#include <QString>

#include "core/griddef.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "core/texport2excel.h"

namespace quorvel {

struct Session;

// The stock count (盘点): one open count for the whole installation in cppdb,
// a snapshot of the stock on hand that the operators type counted quantities
// into; finishing it applies the differences and archives it in cppdbbak.

// The open count, by class.
Rows openCount(Tdbhouse &db);
GridDef countGrid();

// Asks before an open count is discarded.
Outcome checkStartCount(Tdbhouse &db);
// Replaces the open count with a snapshot of the stock rows of itemClass
// ("所有类别": every row), in one transaction.
Outcome startCount(Tdbhouse &db, const Session &session, const QString &itemClass);
// Stores a typed counted quantity of one count row: digits with at most one
// point and four decimals, as the column's key filter lets them through.
Outcome setCounted(Tdbhouse &db, qint64 iid, const QString &typed);
// Archives the open count that holds shownLine (the count the operator sees)
// and moves each counted item's stock by the difference between counted and
// snapshot quantity, so movements since the snapshot stay; all or nothing.
// Refused when that count is no longer open: finished, or replaced by a new
// one, at another PC.
Outcome finishCount(Tdbhouse &db, qint64 shownLine);

// The export of the open count: titles, then one row of texts per line.
TRowDatas countExportRows(Tdbhouse &db);
QString countExportName();

} // namespace quorvel
