/*
 * Runs the login-log window: a grid of operator, shift time and date, filled by loginLog for the
 * range between the two date boxes. The grid's model, delegate and column widths all come from
 * loginLogGrid. A show the program triggers sets both dates to today. clearLog asks for
 * confirmation, clears the log and queries again. The clear button starts hidden and is handed out
 * through clearButton().
 */
#include "admin/ui/tformrzcx.h"

#include <QShowEvent>

#include "admin/maintenance.h"
#include "core/messages.h"
#include "ui_tformrzcx.h"
#include "widgets/displaydelegate.h"
#include "widgets/formhelpers.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {
GridDef loginLogGrid()
{
    GridDef g;
    g.columns = {
        {.name = QStringLiteral("yhmc"), .caption = QStringLiteral("操作员"), .width = 100},
        {.name = QStringLiteral("sbsj"), .caption = QStringLiteral("上、下班时间"), .width = 160},
        {.name = QStringLiteral("drq"), .caption = QStringLiteral("日期"), .kind = CellKind::Date, .width = 100},
    };
    return g;
}
} // namespace

TFormrzcx::TFormrzcx(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormrzcx>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Formrzcx"));
    m_model = new RowSetModel(loginLogGrid(), this);
    m_ui->DBGrid1->setModel(m_model);
    m_ui->DBGrid1->setItemDelegate(new DisplayDelegate(m_ui->DBGrid1));
    // Column widths are taken from the same GridDef the model was built from, so headers and
    // widths match column by column.
    for (int c = 0; c < m_model->def().columns.size(); ++c)
        m_ui->DBGrid1->setColumnWidth(c, m_model->def().columns.at(c).width);
    // The clear button starts hidden. clearLog can still be reached through the button that
    // clearButton() returns.
    m_ui->Button3->setVisible(false);
    connect(m_ui->Button1, &QPushButton::clicked, this, &TFormrzcx::runQuery);
    connect(m_ui->Button2, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->Button3, &QPushButton::clicked, this, &TFormrzcx::clearLog);
}

TFormrzcx::~TFormrzcx() = default;

DateEdit *TFormrzcx::fromBox() const
{
    return m_ui->Edit1;
}

DateEdit *TFormrzcx::toBox() const
{
    return m_ui->Edit2;
}

QTableView *TFormrzcx::grid() const
{
    return m_ui->DBGrid1;
}

QPushButton *TFormrzcx::clearButton() const
{
    return m_ui->Button3;
}

void TFormrzcx::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (event->spontaneous())
        return;
    m_ui->Edit1->fillToday();
    m_ui->Edit2->fillToday();
}

void TFormrzcx::runQuery()
{
    Result<Rows> found;
    // On a database error the grid keeps its previous rows.
    if (!showingDbErrors([&] { found = loginLog(*context().db, m_ui->Edit1->text(), m_ui->Edit2->text()); }))
        return;
    // The rows are set before the outcome is shown, so the grid also reflects a result that
    // reports no data.
    m_model->setRecords(found.value);
    outcome::show(found, this);
}

void TFormrzcx::clearLog()
{
    if (!Messages::instance().question(maintenancetext::logClearQuestion()))
        return;
    if (showingDbErrors([&] { clearLoginLog(*context().db); }))
        runQuery();
}

} // namespace quorvel
