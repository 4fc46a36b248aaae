#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>

#include "core/clock.h"
#include "reports/ui/saleschartview.h"
#include "reports/ui/txs_cptsfm.h"
#include "support/apptest.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Fourteen days of July with a bill each, of as many yuan as the day.
class SalesChartWindowTest : public AppTest {
protected:
    void prepare() override
    {
        Clock::set(QDateTime(QDate(2026, 7, 14), QTime(18, 0)));
        for (int d = 1; d <= 14; ++d) {
            const QDate on(2026, 7, d);
            db().exec(u"insert into ftxhhzb(fjh, djrq, nyf, xsje, reallsh) values('B01', :djrq, '202607', :xsje, :r)"_s,
                {{u"djrq"_s, on}, {u"xsje"_s, d}, {u"r"_s, u"XH%1"_s.arg(d)}});
        }
    }
    void TearDown() override
    {
        Clock::reset();
        AppTest::TearDown();
    }

    struct PageControls {
        QString text;
        bool first, previous, next, last, reset;
        bool operator==(const PageControls &) const = default;
    };
    static PageControls controls(Txs_cptsfm &w)
    {
        auto on = [&](const char *name) { return child<QPushButton>(w, QString::fromLatin1(name))->isEnabled(); };
        return {child<QLabel>(w, u"LabelPage"_s)->text(), on("SpeedButton1"), on("SpeedButton2"), on("SpeedButton3"),
            on("SpeedButton4"), on("BitBtn5")};
    }
    static std::pair<double, double> range(SalesChartView *view)
    {
        return {view->axisX()->min(), view->axisX()->max()};
    }
};

// Fourteen days at six a page: three pages, turned by moving the axis over the
// one series; zoom and its reset; a page turn undoes the zoom.
TEST_P(SalesChartWindowTest, DayChartPagesAndZooms)
{
    RecordingMessages messages;
    Txs_cptsfm w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.objectName(), u"xs_cptsfm");
    EXPECT_EQ(w.windowTitle(), u"销售分析图示");
    EXPECT_EQ(controls(w), (PageControls {u"1/1页"_s, false, false, false, false, false}));

    w.fromEdit()->setText(u"2026-07-01"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    SalesChartView *day = w.chartView(ChartPeriod::Day);
    EXPECT_TRUE(day->isVisible());
    EXPECT_FALSE(w.chartView(ChartPeriod::Month)->isVisible());
    EXPECT_EQ(day->chart()->title(), u"销售日统计");
    EXPECT_EQ(day->foot(), u"日期：");
    EXPECT_EQ(day->bars()->count(), 14);
    EXPECT_EQ(day->axisX()->categoriesLabels().first(), u"2026-07-01");
    EXPECT_EQ(controls(w), (PageControls {u"1/3页"_s, false, false, true, true, false}));
    EXPECT_EQ(range(day), std::make_pair(-0.5, 5.5));

    click(&w, u"BitBtn3"_s); // 放 大
    EXPECT_EQ(controls(w).reset, true);
    EXPECT_LT(range(day).second - range(day).first, 6.0);
    click(&w, u"BitBtn5"_s); // 重 设
    EXPECT_EQ(controls(w).reset, false);
    EXPECT_EQ(range(day), std::make_pair(-0.5, 5.5));

    click(&w, u"BitBtn4"_s); // 缩 小
    click(&w, u"SpeedButton3"_s);
    EXPECT_EQ(controls(w), (PageControls {u"2/3页"_s, true, true, true, true, false}));
    EXPECT_EQ(range(day), std::make_pair(5.5, 11.5));
    click(&w, u"SpeedButton4"_s);
    EXPECT_EQ(controls(w), (PageControls {u"3/3页"_s, true, true, false, false, false}));
    EXPECT_EQ(range(day), std::make_pair(11.5, 17.5)); // scaled like the full pages

    child<QCheckBox>(w, u"CheckBox3"_s)->setChecked(false); // 最后页自动处理
    EXPECT_EQ(range(day), std::make_pair(11.5, 13.5));
    click(&w, u"SpeedButton1"_s);
    EXPECT_EQ(controls(w).text, u"1/3页");
    EXPECT_EQ(day->bars()->count(), 14); // never rebuilt

    child<QRadioButton>(w, u"RadioButton3"_s)->setChecked(true); // 全部
    EXPECT_FALSE(child<QSpinBox>(w, u"SpinEdit1"_s)->isVisible());
    EXPECT_EQ(controls(w).text, u"1/1页");
    child<QRadioButton>(w, u"RadioButton4"_s)->setChecked(true);
    child<QSpinBox>(w, u"SpinEdit1"_s)->setValue(5);
    EXPECT_EQ(controls(w).text, u"1/3页");

    w.toEdit()->clear();
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"日期不能为空！"_s});
}

// Opened in the main window's area on a 1366x768 screen, the window keeps its
// own size, the chart takes at least half of it, and every bar of a page is
// wide enough for its value and its date, written upright.
TEST_P(SalesChartWindowTest, OpensWithRoomForTheChart)
{
    RecordingMessages messages;
    QMdiArea area;
    area.resize(1240, 650); // what the main window leaves its children at 1366x768
    area.show();
    auto *w = new Txs_cptsfm(context());
    QMdiSubWindow *frame = area.addSubWindow(w);
    frame->show();
    w->fromEdit()->setText(u"2026-07-01"_s);
    click(w, u"BitBtn1"_s);
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_LE(frame->width(), area.width());
    EXPECT_LE(frame->height(), area.height());

    SalesChartView *day = w->chartView(ChartPeriod::Day);
    const QRectF plot = day->chart()->plotArea();
    EXPECT_GE(plot.height(), w->height() / 2.0) << plot.height() << " of " << w->height();

    EXPECT_EQ(day->series()->labelsAngle(), 0);
    EXPECT_EQ(day->series()->labelsPosition(), QAbstractBarSeries::LabelsOutsideEnd);
    EXPECT_EQ(day->axisX()->labelsAngle(), 0);
    const double barWidth = plot.width() / w->state(ChartPeriod::Day).pages.span() * day->series()->barWidth();
    const QFontMetricsF values(day->bars()->labelFont());
    EXPECT_GE(barWidth, values.horizontalAdvance(u"9999999.99"_s));
    const QFontMetricsF dates(day->axisX()->labelsFont());
    EXPECT_GE(plot.width() / w->state(ChartPeriod::Day).pages.span(), dates.horizontalAdvance(u"2026-07-01"_s));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The radio buttons switch the chart shown without querying; the month chart
// shows every point on one page until the number is changed while it is shown.
TEST_P(SalesChartWindowTest, MonthChartAndSwitching)
{
    RecordingMessages messages;
    Txs_cptsfm w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    child<QRadioButton>(w, u"RadioButton2"_s)->setChecked(true);
    SalesChartView *month = w.chartView(ChartPeriod::Month);
    EXPECT_EQ(w.windowTitle(), u"销售月图示");
    EXPECT_TRUE(month->isVisible());
    EXPECT_FALSE(w.chartView(ChartPeriod::Day)->isVisible());
    EXPECT_EQ(month->chart()->title(), u"销售月统计");
    EXPECT_EQ(month->foot(), u"月份：");
    EXPECT_EQ(month->bars()->count(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());

    w.fromEdit()->setText(u"2026-01-01"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(month->bars()->count(), 1);
    EXPECT_EQ(month->bars()->at(0), 105.0); // 1 + 2 + ... + 14
    EXPECT_EQ(month->axisX()->categoriesLabels(), QStringList {u"202607"_s});
    EXPECT_EQ(w.state(ChartPeriod::Month).pages.pointsPerPage(), 0);
    EXPECT_EQ(w.state(ChartPeriod::Day).pages.pointsPerPage(), 6);

    child<QRadioButton>(w, u"RadioButton1"_s)->setChecked(true);
    EXPECT_EQ(w.windowTitle(), u"日销售图示");
    EXPECT_EQ(w.chartView(ChartPeriod::Day)->bars()->count(), 0); // not queried
    EXPECT_EQ(messages.shown, QStringList());
}

// Marks, styles and 3D act on the chart shown; here there is no OpenGL, so the
// chart stays flat and the window says so.
TEST_P(SalesChartWindowTest, StyleMarksAndThreeDControls)
{
    Txs_cptsfm w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    SalesChartView *day = w.chartView(ChartPeriod::Day);
    EXPECT_EQ(child<QComboBox>(w, u"ComboBox1"_s)->count(), 7);
    EXPECT_FALSE(child<QLabel>(w, u"Label3D"_s)->text().isEmpty());
    EXPECT_FALSE(day->showing3D());
    auto *slider = child<QSlider>(w, u"TrackBar1"_s);
    EXPECT_EQ(slider->value(), 15);
    EXPECT_TRUE(slider->isEnabled());
    child<QCheckBox>(w, u"CheckBox1"_s)->setChecked(false);
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(w.state(ChartPeriod::Day).threeD);

    EXPECT_TRUE(day->series()->isLabelsVisible());
    child<QCheckBox>(w, u"CheckBox2"_s)->setChecked(false);
    EXPECT_FALSE(day->series()->isLabelsVisible());

    child<QComboBox>(w, u"ComboBox1"_s)->setCurrentIndex(6); // 渐变图
    EXPECT_EQ(day->bars()->brush().style(), Qt::LinearGradientPattern);
    EXPECT_EQ(w.state(ChartPeriod::Day).style, 6);
    EXPECT_EQ(w.state(ChartPeriod::Month).style, 0);

    // The controls follow the chart shown.
    child<QRadioButton>(w, u"RadioButton2"_s)->setChecked(true);
    EXPECT_EQ(child<QComboBox>(w, u"ComboBox1"_s)->currentIndex(), 0);
    EXPECT_TRUE(child<QCheckBox>(w, u"CheckBox1"_s)->isChecked());
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(w, u"CheckBox2"_s)->isChecked());
    slider->setValue(40);
    EXPECT_EQ(w.state(ChartPeriod::Month).depth, 40);
    EXPECT_EQ(w.state(ChartPeriod::Day).depth, 15);
    child<QRadioButton>(w, u"RadioButton1"_s)->setChecked(true);
    EXPECT_EQ(child<QComboBox>(w, u"ComboBox1"_s)->currentIndex(), 6);
    EXPECT_FALSE(child<QCheckBox>(w, u"CheckBox1"_s)->isChecked());
    EXPECT_EQ(slider->value(), 15);
    EXPECT_FALSE(slider->isEnabled());
}

// The chart shown goes into the chosen bitmap, which loads back; a file that
// cannot be written says so.
TEST_P(SalesChartWindowTest, SavesThePicture)
{
    RecordingMessages messages;
    QTemporaryDir dir;
    Txs_cptsfm w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(800, 600);
    w.show();
    w.fromEdit()->setText(u"2026-07-01"_s);
    click(&w, u"BitBtn1"_s);
    QString chosen = dir.filePath(u"ts"_s);
    w.setPictureFileChooser([&](QWidget *) { return chosen; });
    click(&w, u"BitBtn6"_s);
    QImage saved;
    ASSERT_TRUE(saved.load(dir.filePath(u"ts.bmp"_s), "BMP"));
    EXPECT_GT(saved.width(), 100);
    EXPECT_TRUE(messages.shown.isEmpty());

    chosen = dir.filePath(u"missing/ts.bmp"_s);
    click(&w, u"BitBtn6"_s);
    EXPECT_EQ(messages.shown, QStringList {u"图象文件保存失败！"_s});

    chosen.clear(); // cancelled
    click(&w, u"BitBtn6"_s);
    EXPECT_EQ(messages.shown.size(), 1);
}

QUORVEL_BACKENDS(SalesChartWindowTest);

} // namespace
