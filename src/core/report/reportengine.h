#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"

namespace quorvel {

// Lays rows out along a ReportLayout into pages (see reportlayout.h).
class ReportEngine {
public:
    // printTime feeds DATE/TIME/DATETIME (pass Clock::now()). Throws
    // std::invalid_argument when the rows lack a column the layout reads.
    // No rows and no printIfEmpty: a model without pages.
    static PageModel render(const ReportLayout &layout, const QList<QSqlRecord> &rows, const QDateTime &printTime);
};

// A row set built by hand (labels-only slips, tests): one record per value
// list, columns typed after the first non-null value of each.
QList<QSqlRecord> makeReportRows(const QStringList &columns, const QList<QVariantList> &values);

} // namespace quorvel
