/*
 * Queries the manual reductions of billing minutes between two typed dates, optionally for one
 * operator, and shows them in a read-only grid. runQuery hands the three edits' text to
 * timeReductions and loads the model only on success; exportGrid passes the grid to a replaceable
 * exporter, which defaults to ExportGridToExcel.
 */
#include "reports/ui/tformjscscx.h"

#include <QTableView>
#include <QToolButton>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "reports/memberqueries.h"
#include "ui_tformjscscx.h"
#include "widgets/formhelpers.h"
#include "widgets/gridexport.h"
#include "widgets/gridhelpers.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

using namespace Qt::StringLiterals;

namespace quorvel {

TFormjscscx::TFormjscscx(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormjscscx>())
    , m_exporter([](QTableView *grid) { return ExportGridToExcel(grid); })
{
    m_ui->setupUi(this);
    setObjectName(u"Formjscscx"_s);
    for (DateEdit *edit : {m_ui->Edit1, m_ui->Edit2})
        edit->button()->setText(u"..."_s);
    m_ui->Edit1->setFocusNextOnPick(true);
    // The range opens thirty days back and ends today.
    m_ui->Edit1->setDate(Clock::today().addDays(-30));
    m_ui->Edit2->fillToday();
    // The operator box takes no more characters than the "czy" column of "xgsjb" holds.
    m_ui->Edit3->setMaxLength(columnWidth(u"xgsjb"_s, u"czy"_s));

    m_model = new RowSetModel(timeReductionGrid(), this);
    setReadOnlyGridModel(m_ui->DBGrid1, m_model);

    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormjscscx::runQuery);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TFormjscscx::exportGrid);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &QWidget::close);
}

TFormjscscx::~TFormjscscx() = default;

QTableView *TFormjscscx::grid() const
{
    return m_ui->DBGrid1;
}

DateEdit *TFormjscscx::fromEdit() const
{
    return m_ui->Edit1;
}

DateEdit *TFormjscscx::toEdit() const
{
    return m_ui->Edit2;
}

QLineEdit *TFormjscscx::operatorEdit() const
{
    return m_ui->Edit3;
}

void TFormjscscx::runQuery()
{
    Result<Rows> found;
    const TimeReductionInput input {m_ui->Edit1->text(), m_ui->Edit2->text(), m_ui->Edit3->text()};
    if (!showingDbErrors([&] { found = timeReductions(*context().db, input); }))
        return;
    // On a refusal the rows of the previous query stay in the grid; outcome::show reports the
    // result either way.
    if (found.ok())
        m_model->setRecords(found.value);
    outcome::show(found, this);
}

void TFormjscscx::exportGrid()
{
    // An empty grid, or no exporter set, exports nothing.
    if (m_model->rowCount() > 0 && m_exporter)
        m_exporter(m_ui->DBGrid1);
}

} // namespace quorvel
