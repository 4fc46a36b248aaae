#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include "reports/saleschart.h"

class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;
class QBar3DSeries;
class Q3DBars;
class QCustom3DLabel;

namespace quorvel {

// One chart of the sales window: the flat bars (always there) and, where the
// machine can draw it, the 3D bars. The series is built once per query; pages,
// zoom and styles only move axes and switch properties, so a year of days stays
// quick to page through.
class SalesChartView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SalesChartView)
public:
    SalesChartView(const ChartTexts &texts, bool with3D, QWidget *parent = nullptr);
    ~SalesChartView() override;

    static bool canDraw3D(); // an OpenGL context can be made here

    void setPoints(const QList<SalesPoint> &points); // clears and loads the series
    void apply(const SalesChartState &state); // page, zoom, style, 3D, marks

    QChart *chart() const { return m_chart; }
    QBarSeries *series() const { return m_series; }
    QBarSet *bars() const { return m_set; }
    QCategoryAxis *axisX() const { return m_axisX; }
    bool showing3D() const; // the 3D bars are on screen
    QString foot() const;
    QImage picture() const; // the chart as shown

private:
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QBarSeries *m_series = nullptr;
    QBarSet *m_set = nullptr;
    QCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    Q3DBars *m_bars3D = nullptr;
    QWidget *m_container3D = nullptr;
    QBar3DSeries *m_series3D = nullptr;
    QList<QCustom3DLabel *> m_marks3D; // owned by the graph
};

} // namespace quorvel
