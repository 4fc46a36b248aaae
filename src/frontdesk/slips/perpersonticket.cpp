/*
 * Lays out and renders the per-person ticket. A page header holds the gsmc label over a fixed
 * title. The title band holds nine label lines and a closing text line. renderPerPersonTicket
 * fills the labels from PerPersonTicket, using map keys that must match the label names in the
 * layout.
 */
#include "frontdesk/slips/perpersonticket.h"

#include "core/report/labeltexts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

ReportLayout perPersonTicketLayout()
{
    ReportLayout r(u"收款收据"_s, ReportUnit::Pixel);
    r.setPage(QPageSize::JisB5, QPageLayout::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setPrintIfEmpty(true);
    r.setDefaultFont(ReportFont::pixels(u"宋体"_s, 16));

    ReportBand &header = r.pageHeader();
    header.height = 100;
    header.addLabel(u"gsmc"_s, {0, 10, 600, 32})
        .withFont(ReportFont::pixels(u"宋体"_s, 24, true))
        .aligned(Qt::AlignHCenter);
    header.addText({0, 56, 600, 28}, u"收款收据"_s)
        .withFont(ReportFont::pixels(u"宋体"_s, 20, true))
        .aligned(Qt::AlignHCenter);

    ReportBand &lines = r.title();
    const struct {
        const char *caption; // empty: the value fills the whole line
        const char *name;
    } rows[] = {{"船名:", "boat"}, {"开始时间:", "startTime"}, {"", "priceLine"}, {"人数:", "persons"},
        {"单价:", "unitPrice"}, {"收款金额:", "amount"}, {"救助电话:", "helpTell"}, {"售票地点:", "office"},
        {"操作员:", "operatorName"}};
    double y = 0;
    for (const auto &row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        // With no caption, the value label spans from x 40 across 560 units, which the priceLine
        // row uses.
        if (caption.isEmpty()) {
            lines.addLabel(QString::fromLatin1(row.name), {40, y, 560, 24});
        } else {
            lines.addText({40, y, 100, 24}, caption);
            lines.addLabel(QString::fromLatin1(row.name), {140, y, 460, 24});
        }
        // Rows are 34 apart, so the nine rows end at y 306. The fixed "按人收费" line goes there, and
        // the band height becomes 306 + 34 = 340.
        y += 34;
    }
    lines.addText({40, y, 560, 24}, u"   按人收费"_s);
    lines.height = y + 34;
    return r;
}

PageModel renderPerPersonTicket(const PerPersonTicket &ticket, const QString &strleft, const QDateTime &printTime)
{
    // Each key names a label of perPersonTicketLayout; a key with no matching label, or a label
    // with no key, leaves that text out.
    return renderWithTexts(perPersonTicketLayout(),
        {{u"gsmc"_s, ticket.gsmc}, {u"boat"_s, ticket.boat}, {u"startTime"_s, ticket.startTime},
            {u"priceLine"_s, ticket.priceLine}, {u"persons"_s, ticket.persons}, {u"unitPrice"_s, ticket.unitPrice},
            {u"amount"_s, ticket.amount}, {u"helpTell"_s, ticket.helpTell}, {u"office"_s, ticket.office},
            {u"operatorName"_s, ticket.operatorName}},
        strleft, {}, printTime);
}

} // namespace quorvel
