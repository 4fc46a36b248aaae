#pragma once

#include <QDateTime>
#include <QString>

#include "core/report/pagemodel.h"
#include "core/report/reportlayout.h"

namespace quorvel {

// The values of one per-person receipt ticket, by the names of its layout's labels.
struct PerPersonTicket {
    QString gsmc; // title: the company name
    QString boat; // "船名:" the chosen boat text
    QString startTime; // "开始时间:" yyyy-MM-dd HH:mm
    QString priceLine; // the line without a caption: "    单价:" + amount + "元"
    QString persons; // "人数:" persons + "人"
    QString unitPrice; // "单价:"
    QString amount; // "收款金额:" amount + "元"
    QString helpTell; // "救助电话:"
    QString office; // "售票地点:"
    QString operatorName; // "操作员:"
};

// The ticket layout Tcxbbfmyj2: B5 portrait, the title, "收款收据" and ten lines.
ReportLayout perPersonTicketLayout();

PageModel renderPerPersonTicket(const PerPersonTicket &ticket, const QString &strleft, const QDateTime &printTime);

} // namespace quorvel
