#pragma once

#include <QDateTime>
#include <QString>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"
#include "core/tdbhouse.h"

namespace quorvel {

// The count sheet TFormpdbb (产品盘点报表): A4 portrait, one line per counted
// item with its profit or loss (yksl = counted − snapshot).
ReportLayout countSheetLayout();

// The lines of a count table (cppdb: the open count; cppdbbak: finished
// counts, optionally of one day), with yksl, as the layout reads them.
Rows countSheetRows(Tdbhouse &db, const QString &table, const QDate &day = {});

PageModel renderCountSheet(const Rows &rows, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
