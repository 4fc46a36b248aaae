/*
 * Reads the takings of ftxhhzb per day or per month for a typed date range and keeps the paging
 * and zoom state of the chart that shows them. salesByPeriod checks the range with typedRange,
 * groups the rows by djrq or nyf with xsje summed through the backend's money-sum SQL, and turns
 * each row into a labelled point. ChartPages splits the points into pages. SalesChartState ties
 * the points, the pages and the zoom together, so new points or a page move undo the zoom.
 */
#include "reports/saleschart.h"

#include <algorithm>

#include "core/dbvalue.h"
#include "core/querydef.h"

using namespace Qt::StringLiterals;

namespace quorvel {

Result<QList<SalesPoint>> salesByPeriod(Tdbhouse &db, ChartPeriod period, const QString &from, const QString &to)
{
    // An empty or bad date is refused here, before any statement runs.
    const Result<DateRange> range = typedRange(from, to);
    if (!range.ok())
        return Outcome(range);
    const QDate d0 = range.value.from;
    const QDate d1 = range.value.to;

    const QString sum = db.moneySumSql(u"xsje"_s);
    Rows rows;
    if (period == ChartPeriod::Day) {
        // Dates are stored at midnight: the day after the end keeps the whole last day.
        rows = db.select(u"select djrq, %1 as expr1001 from ftxhhzb where djrq>= :rq0 and djrq< :rq1 "
                         "group by djrq order by djrq"_s.arg(sum),
            {{u"rq0"_s, d0}, {u"rq1"_s, d1.addDays(1)}});
    } else {
        // Months compare as "YYYYMM" texts: the days of both ends are dropped.
        rows = db.select(
            u"select nyf, %1 as expr1001 from ftxhhzb where nyf>= :rq0 and nyf<= :rq1 group by nyf order by nyf"_s.arg(
                sum),
            {{u"rq0"_s, d0.toString(u"yyyyMM"_s)}, {u"rq1"_s, d1.toString(u"yyyyMM"_s)}});
    }
    // An empty range is refused instead of giving an empty chart.
    if (rows.isEmpty())
        return Outcome::refused(querytext::noDataFound());
    QList<SalesPoint> points;
    points.reserve(rows.size());
    for (const Row &r : rows) {
        // Day labels keep only the date part; month labels are the stored text as read.
        const QString label
            = period == ChartPeriod::Day ? dbDateTime(r.value(0)).date().toString(u"yyyy-MM-dd"_s) : dbText(r.value(0));
        points.append({label, Tdbhouse::moneySum(r.value(1))});
    }
    return {Outcome::done(), points};
}

ChartTexts chartTexts(ChartPeriod period)
{
    if (period == ChartPeriod::Day)
        return {u"日销售图示"_s, u"销售日统计"_s, u"日期："_s};
    return {u"销售月图示"_s, u"销售月统计"_s, u"月份："_s};
}

QStringList barStyleNames()
{
    return {u"棱柱图"_s, u"棱锥图"_s, u"反棱锥"_s, u"圆柱图"_s, u"圆饼图"_s, u"箭矢图"_s, u"渐变图"_s};
}

BarStyle barStyle(int index)
{
    // The cases follow the order of barStyleNames; index 0 and any index outside 1 to 6 give the
    // default plain bar.
    switch (index) {
    case 1:
        return {BarMesh::Pyramid, false, false};
    case 2:
        return {BarMesh::Pyramid, true, false};
    case 3:
        return {BarMesh::Cylinder, false, false};
    case 4:
        return {BarMesh::Sphere, false, false};
    case 5:
        return {BarMesh::Arrow, false, false};
    case 6:
        return {BarMesh::Bar, false, true};
    default:
        return {};
    }
}

double barThickness(int depthPercent)
{
    // Clamped to 1..100: the default depth 15 gives about 6.67, 100 gives 1, and 0 or a negative
    // value counts as 1, giving 100.
    return 100.0 / std::clamp(depthPercent, 1, 100);
}

void ChartPages::setPointCount(int count)
{
    // A negative count counts as 0.
    m_count = std::max(count, 0);
    m_page = 1;
}

void ChartPages::setPointsPerPage(int perPage)
{
    m_perPage = std::max(perPage, 0);
    // The page stays unless it lies past the new last page. For example, on page 4 of 10 points at
    // 3 per page, switching to 5 per page gives 2 pages and moves to page 2.
    m_page = std::min(m_page, pageCount());
}

int ChartPages::pageCount() const
{
    if (m_perPage <= 0 || m_count == 0)
        return 1;
    // Rounds up: 10 points at 3 per page give 4 pages. No points, or no page size, give one page,
    // so the page number never falls below 1.
    return (m_count + m_perPage - 1) / m_perPage;
}

QString ChartPages::pageText() const
{
    return u"%1/%2页"_s.arg(m_page).arg(pageCount());
}

void ChartPages::previous()
{
    m_page = std::max(m_page - 1, 1);
}

void ChartPages::next()
{
    m_page = std::min(m_page + 1, pageCount());
}

int ChartPages::firstPoint() const
{
    // Page 4 at 3 per page starts at index 9.
    return m_perPage <= 0 ? 0 : (m_page - 1) * m_perPage;
}

int ChartPages::pointsShown() const
{
    if (m_perPage <= 0)
        return m_count;
    // On that last page, min(3, 10 - 9) shows 1 point.
    return std::min(m_perPage, m_count - firstPoint());
}

int ChartPages::span() const
{
    if (m_perPage <= 0)
        return m_count;
    // On that last page the axis spans 3 points when scaled and 1 otherwise.
    return m_scaleLastPage ? m_perPage : pointsShown();
}

void SalesChartState::setPoints(QList<SalesPoint> newPoints)
{
    points = std::move(newPoints);
    pages.setPointCount(static_cast<int>(points.size()));
    zoom.reset();
}

// `move` is a member such as &ChartPages::next; the zoom is undone even when the move leaves the
// page where it was, as next does on the last page.
void SalesChartState::turnTo(void (ChartPages::*move)())
{
    (pages.*move)();
    zoom.reset();
}

} // namespace quorvel
