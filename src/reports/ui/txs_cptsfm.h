#pragma once

#include <functional>
#include <memory>

#include "reports/saleschart.h"
#include "widgets/mdichild.h"

namespace Ui {
class Txs_cptsfm;
}

namespace quorvel {

class DateEdit;
class SalesChartView;

// The sales chart: takings per day or per month as bars, paged, zoomed,
// styled and saved as a picture.
class Txs_cptsfm final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Txs_cptsfm)
public:
    // Asks where to save the picture: the chosen file, empty when cancelled.
    using PictureFileChooser = std::function<QString(QWidget *parent)>;

    static constexpr QSize OpeningSize {960, 600};

    explicit Txs_cptsfm(const AppContext &context, QWidget *parent = nullptr);
    ~Txs_cptsfm() override;

    QSize sizeHint() const override;

    void setPictureFileChooser(PictureFileChooser chooser) { m_chooseFile = std::move(chooser); }

    DateEdit *fromEdit() const;
    DateEdit *toEdit() const;
    ChartPeriod period() const { return m_period; }
    SalesChartView *chartView(ChartPeriod period) const;
    const SalesChartState &state(ChartPeriod period) const;

    void runQuery(); // "查询统计"
    void showPeriod(ChartPeriod period); // the radio buttons
    void savePicture(); // "保存&S"

private:
    SalesChartState &shown();
    SalesChartView *shownView() const { return chartView(m_period); }
    void load(ChartPeriod period, const QList<SalesPoint> &points); // a period's chart from a query
    void refresh(); // the shown chart and the page controls after a change
    void turnPage(void (ChartPages::*move)());
    void setPointsPerPage();

    std::unique_ptr<Ui::Txs_cptsfm> m_ui;
    SalesChartView *m_day = nullptr;
    SalesChartView *m_month = nullptr;
    SalesChartState m_dayState;
    SalesChartState m_monthState;
    ChartPeriod m_period = ChartPeriod::Day;
    PictureFileChooser m_chooseFile;
};

} // namespace quorvel
