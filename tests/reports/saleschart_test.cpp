/*
 * Tests the sales chart pieces. salesByPeriod sums the xsje of the ftxhhzb rows written by bill()
 * into one point per day or per month. ChartPages splits a point count into pages and tracks the
 * page shown. SalesChartState ties paging and new points to the zoom. The remaining helpers map
 * style indexes, periods and a slider value to bar settings. Only the salesByPeriod test uses a
 * database and runs per backend; the others work on plain values.
 */
#include <gtest/gtest.h>

#include "reports/saleschart.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class SalesChartTest : public DbTest {
protected:
    // nyf is the bill's month as yyyyMM, so month grouping can use it. reallsh joins the day and
    // the amount, so the two bills of 13 July get different values.
    void bill(const QDate &on, const QString &amount)
    {
        db().exec(u"insert into ftxhhzb(fjh, djrq, nyf, xsje, reallsh) values('B01', :djrq, :nyf, :xsje, :r)"_s,
            {{u"djrq"_s, on}, {u"nyf"_s, on.toString(u"yyyyMM"_s)}, {u"xsje"_s, amount},
                {u"r"_s, u"XH"_s + on.toString(u"yyyyMMdd"_s) + amount}});
    }
    // Each point becomes "label=value", so a whole result compares as one list.
    static QStringList texts(const QList<SalesPoint> &points)
    {
        QStringList out;
        for (const SalesPoint &p : points)
            out << p.label + u'=' + p.value.toPlainString();
        return out;
    }
};

// Days with sales become bars of their summed takings; months are compared
// whole, whatever days the range names.
TEST_P(SalesChartTest, TakingsPerDayAndPerMonth)
{
    // Bills sit on both sides of a year end and of month ends, so each case also shows what its
    // range leaves out.
    bill(QDate(2025, 12, 31), u"9"_s);
    bill(QDate(2026, 1, 3), u"100"_s);
    bill(QDate(2026, 1, 20), u"50.5"_s);
    bill(QDate(2026, 3, 30), u"30"_s);
    bill(QDate(2026, 4, 1), u"7"_s);
    bill(QDate(2026, 7, 13), u"10"_s);
    bill(QDate(2026, 7, 13), u"20"_s);
    bill(QDate(2026, 7, 15), u"5"_s);

    struct Case {
        const char *what;
        ChartPeriod period;
        QString from, to;
        QStringList points;
    };
    // 13 July sums 10+20=30, and 14 July has no bill, so it gives no point rather than a zero bar.
    // The month range runs from 15 January to 2 March, yet January counts 100+50.5=150.5 including
    // the 3rd and March counts the 30th. Whole months are compared; February has no sales, and 31
    // December and 1 April stay out.
    const QList<Case> cases {
        {"three days, sales on two", ChartPeriod::Day, u"2026-07-13"_s, u"2026-07-15"_s,
            {u"2026-07-13=30"_s, u"2026-07-15=5"_s}},
        {"a day to the same day", ChartPeriod::Day, u"2026-07-15"_s, u"2026-07-15"_s, {u"2026-07-15=5"_s}},
        {"months from mid-January to early March", ChartPeriod::Month, u"2026-01-15"_s, u"2026-03-02"_s,
            {u"202601=150.5"_s, u"202603=30"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<QList<SalesPoint>> r = salesByPeriod(db(), c.period, c.from, c.to);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(texts(r.value), c.points);
    }

    // No bill falls after 15 July, so the call is refused with the not-found text.
    const Result<QList<SalesPoint>> none = salesByPeriod(db(), ChartPeriod::Day, u"2026-07-16"_s, u"2026-07-20"_s);
    EXPECT_EQ(none.status, Outcome::Status::Refused);
    EXPECT_EQ(none.text(), u"没有找到您需要的数据！");
    // An empty from date is refused and focuses Edit1.
    const Result<QList<SalesPoint>> empty = salesByPeriod(db(), ChartPeriod::Month, u""_s, u"2026-07-20"_s);
    EXPECT_EQ(empty.text(), u"日期不能为空！");
    EXPECT_EQ(empty.focus, u"Edit1");
}

QUORVEL_BACKENDS(SalesChartTest);

TEST(ChartPages, PagesOfAPointCount)
{
    struct Case {
        int count, perPage;
        bool scaleLast;
        int pages;
        QList<int> firstShownSpan; // of the last page
    };
    // 14 points at 6 a page make 3 pages; the last starts at point 12 and shows 2. With scaleLast
    // the span stays 6, so bars keep their width; without it the span shrinks to the 2 shown. A
    // page size of 0 puts all points on one page, and 0 points still make one page. 366 points
    // need 61 pages, the last holding exactly 6 from point 360.
    const QList<Case> cases {
        {14, 6, true, 3, {12, 2, 6}},
        {14, 6, false, 3, {12, 2, 2}},
        {12, 6, false, 2, {6, 6, 6}},
        {14, 0, true, 1, {0, 14, 14}},
        {0, 6, true, 1, {0, 0, 6}},
        {366, 6, true, 61, {360, 6, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " by " << c.perPage);
        ChartPages p;
        p.setPointCount(c.count);
        p.setPointsPerPage(c.perPage);
        p.setScaleLastPage(c.scaleLast);
        EXPECT_EQ(p.pageCount(), c.pages);
        EXPECT_EQ(p.pageText(), u"1/%1页"_s.arg(c.pages));
        EXPECT_FALSE(p.canGoBack());
        EXPECT_EQ(p.canGoForward(), c.pages > 1);
        p.last();
        EXPECT_EQ((QList<int> {p.firstPoint(), p.pointsShown(), p.span()}), c.firstShownSpan);
        EXPECT_FALSE(p.canGoForward());
        // next() on the last page does nothing, so page() stays equal to the page count.
        p.next(); // stays on the last page
        EXPECT_EQ(p.page(), c.pages);
    }
}

TEST(ChartPages, MovesAndAShrinkingPageCount)
{
    ChartPages p;
    p.setPointCount(14);
    p.setPointsPerPage(6);
    p.next();
    EXPECT_EQ(p.pageText(), u"2/3页");
    EXPECT_TRUE(p.canGoBack());
    EXPECT_TRUE(p.canGoForward());
    EXPECT_EQ(p.firstPoint(), 6);
    p.last();
    // From page 3 of 3, ten points a page make two pages, and the current page is clamped down to
    // 2.
    p.setPointsPerPage(10); // two pages now
    EXPECT_EQ(p.pageText(), u"2/2页");
    // A page size of 0 collapses everything to one page.
    p.setPointsPerPage(0);
    EXPECT_EQ(p.pageText(), u"1/1页");
    // previous() on page 1 stays on page 1.
    p.previous();
    EXPECT_EQ(p.page(), 1);
    p.setPointCount(3); // new points start on page 1
    EXPECT_EQ(p.page(), 1);
}

TEST(SalesChartState, PagingAndNewPointsUndoTheZoom)
{
    SalesChartState s;
    s.pages.setPointsPerPage(6);
    // Fourteen default points at 6 a page give three pages, so next() below has somewhere to go.
    s.setPoints(QList<SalesPoint>(14));
    s.zoom.zoomIn();
    EXPECT_TRUE(s.zoom.zoomed());
    // One zoomIn gives 1.2. After the reset, one zoomOut gives 0.8, so each step moves the factor
    // 0.2 from 1.
    EXPECT_DOUBLE_EQ(s.zoom.factor(), 1.2);
    // turnTo takes the ChartPages move to call, so every move goes through one place that also
    // undoes the zoom.
    s.turnTo(&ChartPages::next);
    EXPECT_FALSE(s.zoom.zoomed());
    EXPECT_EQ(s.pages.page(), 2);
    s.zoom.zoomOut();
    EXPECT_DOUBLE_EQ(s.zoom.factor(), 0.8);
    // Three points fit on one page, so the text reads 1/1页 and the zoom is undone again.
    s.setPoints(QList<SalesPoint>(3));
    EXPECT_FALSE(s.zoom.zoomed());
    EXPECT_EQ(s.pages.pageText(), u"1/1页");
}

TEST(SalesChart, StylesTextsAndDepth)
{
    EXPECT_EQ(barStyleNames(),
        (QStringList {u"棱柱图"_s, u"棱锥图"_s, u"反棱锥"_s, u"圆柱图"_s, u"圆饼图"_s, u"箭矢图"_s, u"渐变图"_s}));
    // Index order follows barStyleNames. The pyramid and bar meshes each appear twice, told apart
    // by the two flags.
    const QList<BarStyle> styles {{BarMesh::Bar, false, false}, {BarMesh::Pyramid, false, false},
        {BarMesh::Pyramid, true, false}, {BarMesh::Cylinder, false, false}, {BarMesh::Sphere, false, false},
        {BarMesh::Arrow, false, false}, {BarMesh::Bar, false, true}};
    for (int i = 0; i < styles.size(); ++i)
        EXPECT_EQ(barStyle(i), styles.at(i)) << i;
    // An index outside the list gives a default BarStyle.
    EXPECT_EQ(barStyle(-1), BarStyle());

    const ChartTexts day = chartTexts(ChartPeriod::Day);
    EXPECT_EQ(
        QStringList({day.caption, day.title, day.foot}), (QStringList {u"日销售图示"_s, u"销售日统计"_s, u"日期："_s}));
    const ChartTexts month = chartTexts(ChartPeriod::Month);
    EXPECT_EQ(QStringList({month.caption, month.title, month.foot}),
        (QStringList {u"销售月图示"_s, u"销售月统计"_s, u"月份："_s}));

    // 100 gives 1 and 25 gives 4, as 100 divided by the value; 0 yields 100 instead of a division
    // by zero.
    EXPECT_DOUBLE_EQ(barThickness(100), 1.0); // as deep as wide
    EXPECT_DOUBLE_EQ(barThickness(25), 4.0);
    EXPECT_DOUBLE_EQ(barThickness(0), 100.0); // the slider's floor
}

} // namespace
