#include "reports/ui/saleschartview.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QOpenGLContext>
#include <QQuaternion>
#include <QStackedLayout>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QtDataVisualization/QCategory3DAxis>
#include <QtDataVisualization/QCustom3DLabel>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

QAbstract3DSeries::Mesh meshOf(BarMesh mesh)
{
    switch (mesh) {
    case BarMesh::Pyramid:
        return QAbstract3DSeries::MeshPyramid;
    case BarMesh::Cylinder:
        return QAbstract3DSeries::MeshCylinder;
    case BarMesh::Sphere:
        return QAbstract3DSeries::MeshSphere;
    case BarMesh::Arrow:
        return QAbstract3DSeries::MeshArrow;
    case BarMesh::Bar:
        break;
    }
    return QAbstract3DSeries::MeshBar;
}

const QColor BarColour(0x3c, 0x78, 0xd8);
constexpr double Zoom3D = 120; // percent: the bars fill more of the view

QLinearGradient barGradient()
{
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, BarColour.lighter(170));
    g.setColorAt(1, BarColour.darker(130));
    return g;
}

// A round step (1, 2 or 5 times a power of ten) of at least raw; 1 for none.
double niceStep(double raw)
{
    if (raw <= 0)
        return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double f : {1.0, 2.0, 5.0}) {
        if (f * magnitude >= raw)
            return f * magnitude;
    }
    return 10 * magnitude;
}

// The value axis's step below zero holds the dates: no figure stands there.
class ValuesFromZero final : public QValue3DAxisFormatter {
protected:
    QValue3DAxisFormatter *createNewInstance() const override { return new ValuesFromZero; }
    QString stringForValue(qreal value, const QString &format) const override
    {
        return value < 0 ? QString() : QValue3DAxisFormatter::stringForValue(value, format);
    }
};

} // namespace

SalesChartView::SalesChartView(const ChartTexts &texts, bool with3D, QWidget *parent)
    : QWidget(parent)
{
    auto *stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackOne);

    m_chart = new QChart;
    m_chart->setTitle(texts.title);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    // The plot takes what the window gives the chart.
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart->setBackgroundRoundness(0);
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_set = new QBarSet(u"销售金额"_s);
    m_set->setColor(BarColour);
    m_set->setLabelColor(Qt::black); // above the bar, on the chart's white
    m_series = new QBarSeries;
    m_series->append(m_set);
    m_series->setLabelsVisible(true);
    // Above the bar and upright: a narrow bar has no room for its value inside.
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_series->setLabelsAngle(0);
    m_chart->addSeries(m_series);
    // Labelled ranges on a value axis: a page may span more places than it has
    // points (a scaled last page), which a category axis cannot show.
    m_axisX = new QCategoryAxis;
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    m_axisX->setTitleText(texts.foot);
    m_axisX->setGridLineVisible(false);
    m_axisX->setTruncateLabels(false);
    m_axisX->setLabelsAngle(0);
    m_axisY = new QValueAxis;
    m_axisY->setLabelFormat(u"%.2f"_s);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(u"chart2D"_s);
    m_view->setRenderHint(QPainter::Antialiasing);
    stack->addWidget(m_view);

    if (with3D) {
        m_bars3D = new Q3DBars;
        m_bars3D->setTitle(texts.title);
        m_series3D = new QBar3DSeries;
        m_series3D->setItemLabelFormat(u"@colLabel: @valueLabel"_s);
        m_bars3D->addSeries(m_series3D);
        // The dates stand under the bars themselves; a foot would cover them.
        m_bars3D->columnAxis()->setTitle(texts.foot);
        m_bars3D->columnAxis()->setTitleVisible(false);
        // Axis labels turn to face the viewer, so dates and values read upright.
        for (QAbstract3DAxis *axis : {static_cast<QAbstract3DAxis *>(m_bars3D->columnAxis()),
                 static_cast<QAbstract3DAxis *>(m_bars3D->valueAxis()),
                 static_cast<QAbstract3DAxis *>(m_bars3D->rowAxis())}) {
            axis->setLabelAutoRotation(90);
            axis->setTitleFixed(false);
        }
        m_bars3D->valueAxis()->setLabelFormat(u"%.2f"_s);
        m_bars3D->valueAxis()->setFormatter(new ValuesFromZero);
        m_bars3D->activeTheme()->setLabelBackgroundEnabled(false);
        m_bars3D->scene()->activeCamera()->setCameraPosition(0, 12);
        m_container3D = QWidget::createWindowContainer(m_bars3D, this);
        m_container3D->setObjectName(u"chart3D"_s);
        stack->addWidget(m_container3D);
    }
}

SalesChartView::~SalesChartView() = default;

bool SalesChartView::canDraw3D()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen"_s || platform == u"minimal"_s)
        return false;
    QOpenGLContext probe;
    return probe.create();
}

void SalesChartView::setPoints(const QList<SalesPoint> &points)
{
    QList<qreal> values;
    values.reserve(points.size());
    double top = 0;
    for (const SalesPoint &p : points) {
        values << p.value.raw() / double(Money::Scale);
        top = std::max(top, values.back());
    }
    // One replacement of the set, not a point at a time.
    m_set->remove(0, m_set->count());
    m_set->append(values);

    const QStringList old = m_axisX->categoriesLabels();
    for (const QString &label : old)
        m_axisX->remove(label);
    m_axisX->setStartValue(-0.5);
    for (int i = 0; i < points.size(); ++i)
        m_axisX->append(points.at(i).label, i + 0.5); // the place of bar i is i - 0.5 .. i + 0.5
    m_axisY->setRange(0, top > 0 ? top * 1.15 : 1);
    m_axisY->applyNiceNumbers();

    if (m_series3D) {
        auto *row = new QBarDataRow;
        QStringList labels;
        for (int i = 0; i < points.size(); ++i) {
            row->append(QBarDataItem(float(values.at(i))));
            labels << points.at(i).label;
        }
        auto *array = new QBarDataArray;
        array->append(row);
        m_series3D->dataProxy()->resetArray(array, {QString()}, labels);
        // The graph writes column labels along the floor, turned on their
        // side; each bar gets its date below it and its value above it as
        // labels that face the viewer instead. The value axis reaches one
        // step below zero to hold the dates. Labels of bars off the page are
        // out of the axis range and not drawn.
        m_bars3D->columnAxis()->setLabels(QStringList(points.size(), QString()));
        const double step = niceStep(top * 1.15 / 5);
        m_bars3D->valueAxis()->setSegmentCount(6);
        m_bars3D->valueAxis()->setRange(float(-step), float(5 * step));
        m_bars3D->removeCustomItems();
        m_marks3D.clear();
        const auto label = [&](const QString &text, int i, double y) {
            // In the axis labels' font, as large as theirs.
            auto *item = new QCustom3DLabel(text, m_bars3D->activeTheme()->font(), QVector3D(float(i), float(y), 0),
                QVector3D(1, 1, 1), QQuaternion());
            item->setFacingCamera(true);
            item->setBorderEnabled(false);
            m_bars3D->addCustomItem(item);
            return item;
        };
        for (int i = 0; i < points.size(); ++i) {
            label(points.at(i).label, i, -step / 2);
            m_marks3D << label(points.at(i).value.toString(2), i, values.at(i) + step / 3);
        }
    }
}

void SalesChartView::apply(const SalesChartState &state)
{
    // The page's places, then the zoom about their middle.
    const ChartPages &pages = state.pages;
    const double span = std::max(pages.span(), 1);
    const double middle = pages.firstPoint() - 0.5 + span / 2;
    const double half = span / 2 / state.zoom.factor();
    m_axisX->setRange(middle - half, middle + half);

    const BarStyle style = barStyle(state.style);
    if (style.gradient)
        m_set->setBrush(barGradient());
    else
        m_set->setBrush(BarColour);
    m_series->setLabelsVisible(state.marks);

    if (m_series3D) {
        m_series3D->setMesh(meshOf(style.mesh));
        m_series3D->setMeshRotation(style.upsideDown ? QQuaternion::fromAxisAndAngle(0, 0, 1, 180) : QQuaternion());
        m_series3D->setColorStyle(style.gradient ? Q3DTheme::ColorStyleObjectGradient : Q3DTheme::ColorStyleUniform);
        m_series3D->setBaseColor(BarColour);
        m_series3D->setBaseGradient(barGradient());
        m_bars3D->setBarThickness(float(barThickness(state.depth)));
        const int first = pages.firstPoint();
        m_bars3D->columnAxis()->setRange(first, first + std::max(pages.span(), 1) - 1);
        m_bars3D->scene()->activeCamera()->setZoomLevel(float(Zoom3D * state.zoom.factor()));
        for (QCustom3DLabel *mark : std::as_const(m_marks3D))
            mark->setVisible(state.marks);
    }
    auto *stack = static_cast<QStackedLayout *>(layout());
    stack->setCurrentWidget(state.threeD && m_container3D ? m_container3D : static_cast<QWidget *>(m_view));
}

bool SalesChartView::showing3D() const
{
    return m_container3D && static_cast<QStackedLayout *>(layout())->currentWidget() == m_container3D;
}

QString SalesChartView::foot() const
{
    return m_axisX->titleText();
}

QImage SalesChartView::picture() const
{
    if (showing3D())
        return m_bars3D->renderToImage(0, m_container3D->size());
    return m_view->grab().toImage();
}

} // namespace quorvel
