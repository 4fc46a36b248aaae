#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"
#include "core/tdbhouse.h"

namespace quorvel {

// The pre-checkout slip of a boat: its open lines by category, with the values
// of the layout's labels.
struct PreCheckoutSlip {
    Rows lines; // ftxhmxlsb rows, by category
    QString qgsmc; // company name
    QString qrbz; // remark under the total
    QString qrfjh; // boat name
    QString qrsj; // start of the rental
    QString qrzt; // state of the bill
};

// The layout TFormgzsckbbtong2: A4 portrait, lines grouped by category with
// subtotals and a total.
ReportLayout preCheckoutSlipLayout();

// Nothing when the boat has no open lines.
std::optional<PreCheckoutSlip> loadPreCheckoutSlip(Tdbhouse &db, const QString &boatNumber);

PageModel renderPreCheckoutSlip(const PreCheckoutSlip &slip, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
