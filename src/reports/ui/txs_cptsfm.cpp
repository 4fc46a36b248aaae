/*
 * Draws sales between two dates as bars, per day or per month, each period with its own
 * SalesChartView and SalesChartState. Every style, page and zoom control writes into the state of
 * the period now shown and then calls refresh(), which applies that state to its view and sets the
 * paging and zoom buttons. runQuery loads the queried period's points into its state and view and
 * switches to that period. showPeriod copies the shown state into the style controls with their
 * signals blocked, so copying values does not write them back.
 */
#include "reports/ui/txs_cptsfm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

#include "core/messages.h"
#include "core/querydef.h"
#include "reports/ui/saleschartview.h"
#include "ui_txs_cptsfm.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

QString askPictureFile(QWidget *parent)
{
    QFileDialog dialog(parent, u"保存图象文件"_s, QString(), u"Bitmaps (*.bmp)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"bmp"_s);
    dialog.selectFile(u"ts.bmp"_s);
    // Cancelling, or a dialog returning no file, gives an empty name, which savePicture takes as
    // nothing to save.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

Txs_cptsfm::Txs_cptsfm(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::Txs_cptsfm>())
    , m_chooseFile(askPictureFile)
{
    m_ui->setupUi(this);
    setObjectName(u"xs_cptsfm"_s);
    m_ui->Edit1->setFocusNextOnPick(true);
    m_ui->Edit1->fillToday();
    m_ui->Edit2->fillToday();
    m_ui->ComboBox1->addItems(barStyleNames());

    // The OpenGL probe runs once; both views are built with or both without their 3D bars.
    const bool with3D = SalesChartView::canDraw3D();
    m_day = new SalesChartView(chartTexts(ChartPeriod::Day), with3D, m_ui->chartArea);
    m_day->setObjectName(u"DBChart1"_s);
    m_month = new SalesChartView(chartTexts(ChartPeriod::Month), with3D, m_ui->chartArea);
    m_month->setObjectName(u"DBChart2"_s);
    auto *area = new QVBoxLayout(m_ui->chartArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(m_day);
    area->addWidget(m_month);
    if (!with3D)
        m_ui->Label3D->setText(charttext::no3D());

    // The number box starts at 6 for the day chart; the month chart shows every
    // point until the number is changed while it is shown.
    m_dayState.pages.setPointsPerPage(m_ui->SpinEdit1->value());

    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &Txs_cptsfm::runQuery);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showPeriod(ChartPeriod::Day);
    });
    connect(m_ui->RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showPeriod(ChartPeriod::Month);
    });
    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Each of these handlers changes only the state of the period now shown; the other period
        // keeps its own settings.
        shown().style = index;
        refresh();
    });
    connect(m_ui->CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        shown().threeD = on;
        refresh();
    });
    connect(m_ui->TrackBar1, &QSlider::valueChanged, this, [this](int depth) {
        shown().depth = depth;
        refresh();
    });
    connect(m_ui->CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        shown().marks = on;
        refresh();
    });
    // The "all" radio and the number box both lead to setPointsPerPage, which reads both controls
    // itself.
    connect(m_ui->RadioButton3, &QRadioButton::toggled, this, [this] { setPointsPerPage(); });
    connect(m_ui->SpinEdit1, &QSpinBox::valueChanged, this, [this] { setPointsPerPage(); });
    connect(m_ui->CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
        shown().pages.setScaleLastPage(on);
        refresh();
    });
    connect(m_ui->SpeedButton1, &QPushButton::clicked, this, [this] { turnPage(&ChartPages::first); });
    connect(m_ui->SpeedButton2, &QPushButton::clicked, this, [this] { turnPage(&ChartPages::previous); });
    connect(m_ui->SpeedButton3, &QPushButton::clicked, this, [this] { turnPage(&ChartPages::next); });
    connect(m_ui->SpeedButton4, &QPushButton::clicked, this, [this] { turnPage(&ChartPages::last); });
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, [this] {
        shown().zoom.zoomIn();
        refresh();
    });
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, [this] {
        shown().zoom.zoomOut();
        refresh();
    });
    connect(m_ui->BitBtn5, &QPushButton::clicked, this, [this] {
        shown().zoom.reset();
        refresh();
    });
    connect(m_ui->BitBtn6, &QPushButton::clicked, this, &Txs_cptsfm::savePicture);

    // showPeriod sets the day chart's caption; the generic caption then replaces it until a query
    // or a period button sets one.
    showPeriod(ChartPeriod::Day);
    setWindowTitle(charttext::windowCaption());
}

Txs_cptsfm::~Txs_cptsfm() = default;

QSize Txs_cptsfm::sizeHint() const
{
    // Its own size, not maximised: room enough that the chart, not its
    // controls, takes most of the window.
    return MdiChild::sizeHint().expandedTo(OpeningSize);
}

DateEdit *Txs_cptsfm::fromEdit() const
{
    return m_ui->Edit1;
}

DateEdit *Txs_cptsfm::toEdit() const
{
    return m_ui->Edit2;
}

SalesChartView *Txs_cptsfm::chartView(ChartPeriod period) const
{
    // Any period other than Day gives the month view.
    return period == ChartPeriod::Day ? m_day : m_month;
}

const SalesChartState &Txs_cptsfm::state(ChartPeriod period) const
{
    return period == ChartPeriod::Day ? m_dayState : m_monthState;
}

SalesChartState &Txs_cptsfm::shown()
{
    return m_period == ChartPeriod::Day ? m_dayState : m_monthState;
}

void Txs_cptsfm::runQuery()
{
    // The period is read from the radio buttons when the query runs, not from the chart now shown.
    const ChartPeriod period = m_ui->RadioButton2->isChecked() ? ChartPeriod::Month : ChartPeriod::Day;
    const QString from = m_ui->Edit1->text();
    const QString to = m_ui->Edit2->text();
    Result<QList<SalesPoint>> found;
    if (!showingDbErrors([&] { found = salesByPeriod(*context().db, period, from, to); }))
        return;
    if (!outcome::show(found, this)) {
        // A range without sales empties that period's chart: no bars of an earlier range stay.
        if (found.status == Outcome::Status::Refused && typedRange(from, to).ok())
            load(period, {});
        return;
    }
    // Switching first makes period equal m_period, so load below refreshes the chart with the new
    // points.
    showPeriod(period);
    load(period, found.value);
}

void Txs_cptsfm::load(ChartPeriod period, const QList<SalesPoint> &points)
{
    SalesChartState &state = period == ChartPeriod::Day ? m_dayState : m_monthState;
    state.setPoints(points);
    // The view is given the points as the state stored them, so bars and paging work on the same
    // list.
    chartView(period)->setPoints(state.points);
    // A period not shown is loaded but applied only when showPeriod brings it up.
    if (period == m_period)
        refresh();
}

void Txs_cptsfm::showPeriod(ChartPeriod period)
{
    m_period = period;
    m_day->setVisible(period == ChartPeriod::Day);
    m_month->setVisible(period == ChartPeriod::Month);
    setWindowTitle(chartTexts(period).caption);
    // The style controls show the settings of the chart now shown.
    const SalesChartState &state = shown();
    // Without these blockers each setter below would fire its handler and call refresh once more
    // per control.
    const QSignalBlocker style(m_ui->ComboBox1), threeD(m_ui->CheckBox1), depth(m_ui->TrackBar1),
        marks(m_ui->CheckBox2), scaleLast(m_ui->CheckBox3);
    m_ui->ComboBox1->setCurrentIndex(state.style);
    m_ui->CheckBox1->setChecked(state.threeD);
    m_ui->TrackBar1->setValue(state.depth);
    m_ui->CheckBox2->setChecked(state.marks);
    m_ui->CheckBox3->setChecked(state.pages.scaleLastPage());
    refresh();
}

void Txs_cptsfm::setPointsPerPage()
{
    const bool all = m_ui->RadioButton3->isChecked();
    m_ui->SpinEdit1->setVisible(!all);
    // Passes 0 when "all" is chosen. The zoom is reset because it was relative to the old page
    // span.
    shown().pages.setPointsPerPage(all ? 0 : m_ui->SpinEdit1->value());
    shown().zoom.reset();
    refresh();
}

void Txs_cptsfm::turnPage(void (ChartPages::*move)())
{
    // The ChartPages move is given to the state, which applies it to its pages.
    shown().turnTo(move);
    refresh();
}

void Txs_cptsfm::refresh()
{
    const SalesChartState &s = shown();
    shownView()->apply(s);
    // The depth slider only acts on the 3D bars, so it is enabled only while 3D is chosen.
    m_ui->TrackBar1->setEnabled(s.threeD);
    m_ui->LabelPage->setText(s.pages.pageText());
    // First and previous share one condition, as do next and last.
    m_ui->SpeedButton1->setEnabled(s.pages.canGoBack());
    m_ui->SpeedButton2->setEnabled(s.pages.canGoBack());
    m_ui->SpeedButton3->setEnabled(s.pages.canGoForward());
    m_ui->SpeedButton4->setEnabled(s.pages.canGoForward());
    m_ui->BitBtn5->setEnabled(s.zoom.zoomed());
}

void Txs_cptsfm::savePicture()
{
    const QString file = m_chooseFile ? m_chooseFile(this) : QString();
    if (file.isEmpty())
        return;
    // A missing suffix becomes ".bmp": "sales" is saved as "sales.bmp", while "a.png" keeps its
    // name and is still written as BMP.
    const QString named = QFileInfo(file).suffix().isEmpty() ? file + u".bmp"_s : file;
    // picture() renders the 3D graph or grabs the flat chart, whichever the shown view displays.
    if (!shownView()->picture().save(named, "BMP"))
        Messages::instance().error(charttext::saveFailed());
}

} // namespace quorvel
