#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/griddef.h"
#include "core/outcome.h"
#include "core/report/pagemodel.h"
#include "core/tdbhouse.h"
#include "frontdesk/slips/settlementslip.h"
#include "frontdesk/texts.h"

namespace quorvel {

// What the bill list of the reprint window is asked for, as typed.
struct SettledBillQuery {
    QString number; // a prefix of the settled number; empty: every bill
    QString from; // settlement day from, "yyyy-MM-dd"; empty: no lower bound
    QString to; // settlement day to; empty: no upper bound
};

// The settled bills (ftxhhzb) of the criteria, in entry order. Refused with a
// message for a box that holds no date, and when nothing matches.
Result<Rows> findSettledBills(Tdbhouse &db, const SettledBillQuery &query);

GridDef settledBillGridDef();
QList<QVariantMap> settledBillGridRows(const Rows &bills);

// A settled bill's slip as it is printed again: which layout, its labels and its lines.
struct ReprintedSlip {
    bool card = false; // the card slip; else the plain slip
    SettlementSlip slip;
    Rows lines; // the bill's stored lines, by class, then entry
};

// Rebuilds the slip of a settled bill from its stored rows: the header as listed, its lines,
// the company data and, for a card bill, its own voucher. Reads only.
ReprintedSlip reprintedSlip(Tdbhouse &db, const Row &header);
// The slip of a bill taken from the list, its header read again: refused when the
// bill is no longer settled (reopened on another PC since the list was read).
Result<ReprintedSlip> reprintListedBill(Tdbhouse &db, const Row &listed);
PageModel renderReprintedSlip(const ReprintedSlip &reprint, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
