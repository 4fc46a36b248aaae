/*
 * Shows the given lines of one bill in a read-only grid in a dialog and previews their printed
 * layout stamped with the current time. The lines are kept so the preview renders the same rows
 * the grid holds.
 */
#include "reports/ui/tformxhmx.h"

#include <QPushButton>
#include <QTableView>

#include "core/clock.h"
#include "reports/billqueries.h"
#include "ui_tformxhmx.h"
#include "widgets/gridhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"

namespace quorvel {

TFormxhmx::TFormxhmx(Rows lines, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormxhmx>())
    , m_lines(std::move(lines))
{
    m_ui->setupUi(this);
    m_model = new RowSetModel(billLinesGrid(), this);
    m_model->setRecords(m_lines);
    setReadOnlyGridModel(m_ui->DBGrid1, m_model);
    // The grid comes first in the Tab order and the dialog opens on the lines.
    m_ui->DBGrid1->setFocus();
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormxhmx::preview);
    // The close button rejects the dialog, so whoever runs it modally gets Rejected.
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormxhmx::~TFormxhmx() = default;

QTableView *TFormxhmx::grid() const
{
    return m_ui->DBGrid1;
}

void TFormxhmx::preview()
{
    // A bill without lines opens no preview.
    if (m_lines.isEmpty())
        return;
    PrintService::instance().preview(billLinesLayout().render(m_lines, Clock::now()));
}

} // namespace quorvel
