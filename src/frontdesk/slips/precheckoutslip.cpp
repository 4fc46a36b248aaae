/*
 * Builds the A4 pre-checkout slip of one boat and fills it before the bill is settled.
 * preCheckoutSlipLayout describes the bands: a header with company, boat, start time and state
 * labels, a column header, one detail row per line, a subtotal footer per category (dl) and a
 * summary with the total and a remark. loadPreCheckoutSlip reads the boat's open lines ordered by
 * dl then iid, so each category's lines arrive together under their footer. It also reads the
 * company row and the boat's start time. renderPreCheckoutSlip hands the layout, the label texts,
 * the lines, the left-margin setting and the print time to renderWithTexts.
 */
#include "frontdesk/slips/precheckoutslip.h"

#include "core/report/labeltexts.h"
#include "core/report/reportengine.h"
#include "frontdesk/rental/timefee.h"

namespace quorvel {

namespace {

// Every font on this slip is 宋体 sized in points; only the size and the bold flag vary.
ReportFont font(double points, bool bold = false)
{
    return ReportFont::points(QStringLiteral("宋体"), points, bold);
}

// The rental started when the guests boarded, or at the opening without a boarding time.
QDateTime rentalStart(const Row &boat)
{
    // The boarding time comes from the trimmed scsj text. Whenever that parse is not valid, for
    // example when the text is empty, djsj is used instead, and that value may itself be invalid.
    const QDateTime boarded = ParseBoardingTime(dbText(boat.value(QStringLiteral("scsj"))).trimmed());
    return boarded.isValid() ? boarded : dbDateTime(boat.value(QStringLiteral("djsj")));
}

} // namespace

ReportLayout preCheckoutSlipLayout()
{
    ReportLayout r(QStringLiteral("预打印结算单"), ReportUnit::Millimetre);
    r.setPage(QPageSize::A4, QPageLayout::Portrait);
    r.setMargins(QMarginsF(15, 15, 15, 15));
    r.setDefaultFont(font(10));
    // 180 mm is the A4 width of 210 mm less the 15 mm left and right margins; every full-width
    // line and label spans it.
    const double width = 180;

    ReportBand &header = r.pageHeader();
    header.height = 38;
    header.addLabel(QStringLiteral("qgsmc"), {0, 0, width, 9}).withFont(font(16, true)).aligned(Qt::AlignHCenter);
    header.addText({0, 10, width, 7}, QStringLiteral("预打印结算单"))
        .withFont(font(13, true))
        .aligned(Qt::AlignHCenter);
    header.addText({0, 20, 20, 6}, QStringLiteral("餐台号："));
    header.addLabel(QStringLiteral("qrfjh"), {20, 20, 50, 6});
    header.addText({75, 20, 22, 6}, QStringLiteral("开始时间："));
    header.addLabel(QStringLiteral("qrsj"), {97, 20, 45, 6});
    header.addText({0, 28, 22, 6}, QStringLiteral("结帐状态："));
    header.addLabel(QStringLiteral("qrzt"), {22, 28, 50, 6});

    ReportBand &columns = r.columnHeader();
    columns.height = 8;
    columns.addLine({0, 0, width, 0});
    columns.addText({0, 1, 90, 6}, QStringLiteral("消费项目名称"));
    columns.addText({90, 1, 30, 6}, QStringLiteral("单价")).aligned(Qt::AlignRight);
    columns.addText({120, 1, 25, 6}, QStringLiteral("数量")).aligned(Qt::AlignRight);
    columns.addText({145, 1, 35, 6}, QStringLiteral("金额")).aligned(Qt::AlignRight);
    // The second rule sits at 7.5 of the band's 8 mm, so the captions stand between two lines.
    columns.addLine({0, 7.5, width, 7.5});

    r.detail().height = 6;
    r.detail().addField(QStringLiteral("xmmcbz"), {0, 0, 90, 6});
    // Price and amount use the format 0.00, while the quantity below uses 0.#### so that
    // fractional quantities keep up to four places.
    r.detail().addField(QStringLiteral("yfhdj"), {90, 0, 30, 6}, QStringLiteral("0.00")).aligned(Qt::AlignRight);
    r.detail().addField(QStringLiteral("sl"), {120, 0, 25, 6}, QStringLiteral("0.####")).aligned(Qt::AlignRight);
    r.detail().addField(QStringLiteral("zkhje"), {145, 0, 35, 6}, QStringLiteral("0.00")).aligned(Qt::AlignRight);

    // Grouping on dl depends on the rows already being ordered by dl; loadPreCheckoutSlip's query
    // supplies that order.
    ReportGroup &byCategory = r.addGroup(QStringLiteral("dl"));
    byCategory.footer.height = 8;
    byCategory.footer.addLine({100, 0.5, width, 0.5});
    byCategory.footer.addText({100, 1, 30, 6}, QStringLiteral("小计栏："));
    // In the group footer SUM(zkhje) totals one category; the same expression in the summary
    // totals all lines.
    byCategory.footer.addExpression(QStringLiteral("SUM(zkhje)"), {130, 1, 50, 6}, QStringLiteral("0.00"))
        .aligned(Qt::AlignRight);

    ReportBand &summary = r.summary();
    summary.height = 18;
    summary.addLine({0, 1, width, 1});
    summary.addText({100, 2, 30, 7}, QStringLiteral("总计栏：")).withFont(font(11, true));
    summary.addExpression(QStringLiteral("SUM(zkhje)"), {130, 2, 50, 7}, QStringLiteral("0.00"))
        .withFont(font(11, true))
        .aligned(Qt::AlignRight);
    // qrbz is filled from the company's dz and is wrapped so that a long text stays within the 180
    // mm width.
    summary.addLabel(QStringLiteral("qrbz"), {0, 10, width, 7}).wrapped();
    return r;
}

std::optional<PreCheckoutSlip> loadPreCheckoutSlip(Tdbhouse &db, const QString &boatNumber)
{
    // The trimmed number is used for both the line query and the boat query, so stray spaces in
    // the input still find the boat.
    const QString boat = boatNumber.trimmed();
    PreCheckoutSlip s;
    s.lines = db.select(
        QStringLiteral("select * from ftxhmxlsb where fjh= :fjh order by dl, iid"), {{QStringLiteral("fjh"), boat}});
    // A boat without open lines gets no slip at all, even when its ftb row exists.
    if (s.lines.isEmpty())
        return std::nullopt;
    // The query has no filter, so the company values come from whichever single row selectOne
    // returns. Without a row, qgsmc and qrbz stay empty.
    if (const auto company = db.selectOne(QStringLiteral("select * from dycsb "))) {
        s.qgsmc = dbText(company->value(QStringLiteral("gsmc")));
        s.qrbz = dbText(company->value(QStringLiteral("dz")));
    }
    // The boat name is taken from the first line, because every selected line belongs to the same
    // fjh.
    s.qrfjh = dbText(s.lines.first().value(QStringLiteral("fjmc")));
    if (const auto b
        = db.selectOne(QStringLiteral("select * from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), boat}})) {
        const QDateTime start = rentalStart(*b);
        // When neither time is valid, qrsj stays empty and the start-time label prints nothing.
        if (start.isValid())
            s.qrsj = start.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
    }
    s.qrzt = QStringLiteral("结帐前预打印");
    return s;
}

PageModel renderPreCheckoutSlip(const PreCheckoutSlip &slip, const QString &strleft, const QDateTime &printTime)
{
    // The layout is rebuilt on every render. The five labels are filled by name, and the lines
    // feed the detail, group and summary bands.
    return renderWithTexts(preCheckoutSlipLayout(),
        {{QStringLiteral("qgsmc"), slip.qgsmc}, {QStringLiteral("qrbz"), slip.qrbz},
            {QStringLiteral("qrfjh"), slip.qrfjh}, {QStringLiteral("qrsj"), slip.qrsj},
            {QStringLiteral("qrzt"), slip.qrzt}},
        strleft, slip.lines, printTime);
}

} // namespace quorvel
