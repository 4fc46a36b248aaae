#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "reports/texts.h"

namespace quorvel {

// The takings of the settled bills per day or per month, and the state of the
// chart that shows them (Txs_cptsfm), kept apart from the widgets.

enum class ChartPeriod { Day, Month };

struct SalesPoint {
    QString label; // "yyyy-MM-dd" or "YYYYMM"
    Money value;
};

// "查询统计": refuses an empty or bad date and an empty result.
Result<QList<SalesPoint>> salesByPeriod(Tdbhouse &db, ChartPeriod period, const QString &from, const QString &to);

// The window caption, the chart title and its foot for the chart shown.
struct ChartTexts {
    QString caption;
    QString title;
    QString foot;
};
ChartTexts chartTexts(ChartPeriod period);

// The bar shapes of the style list, in list order.
enum class BarMesh { Bar, Pyramid, Cylinder, Sphere, Arrow };
struct BarStyle {
    BarMesh mesh = BarMesh::Bar;
    bool upsideDown = false;
    bool gradient = false;
    bool operator==(const BarStyle &) const = default;
};
QStringList barStyleNames();
BarStyle barStyle(int index); // an index off the list gives the plain bar

// The 3D depth in percent of a bar's width (the slider, 1 to 100) as the ratio
// of width to depth that the 3D bars take.
double barThickness(int depthPercent);

// Splits the points into pages of at most a number of points.
class ChartPages {
public:
    void setPointCount(int count); // back to page 1
    void setPointsPerPage(int perPage); // 0: all points on one page; the page stays where it can
    void setScaleLastPage(bool on) { m_scaleLastPage = on; }

    int pointCount() const { return m_count; }
    int pointsPerPage() const { return m_perPage; }
    bool scaleLastPage() const { return m_scaleLastPage; }
    int page() const { return m_page; } // from 1
    int pageCount() const;
    QString pageText() const; // "1/3页"
    bool canGoBack() const { return m_page > 1; }
    bool canGoForward() const { return m_page < pageCount(); }

    void first() { m_page = 1; }
    void previous();
    void next();
    void last() { m_page = pageCount(); }

    int firstPoint() const; // index of the page's first point
    int pointsShown() const; // the points on this page
    // The points the axis spans: a full page, or on the last page only its own
    // points unless it is scaled like the full pages.
    int span() const;

private:
    int m_count = 0;
    int m_perPage = 0;
    int m_page = 1;
    bool m_scaleLastPage = true;
};

// "放 大" / "缩 小" / "重 设": the factor the shown range is zoomed by.
class ChartZoom {
public:
    static constexpr double InFactor = 1.2;
    static constexpr double OutFactor = 0.8;

    void zoomIn() { m_factor *= InFactor; }
    void zoomOut() { m_factor *= OutFactor; }
    void reset() { m_factor = 1.0; }
    double factor() const { return m_factor; }
    bool zoomed() const { return m_factor != 1.0; }

private:
    double m_factor = 1.0;
};

// Everything one chart (by day or by month) remembers.
struct SalesChartState {
    QList<SalesPoint> points;
    ChartPages pages;
    ChartZoom zoom;
    int style = 0;
    bool threeD = true;
    int depth = 15; // percent
    bool marks = true;

    void setPoints(QList<SalesPoint> newPoints); // back to page 1, zoom undone
    void turnTo(void (ChartPages::*move)()); // a page move; the zoom is undone
};

} // namespace quorvel
