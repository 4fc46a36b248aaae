#include "reports/ui/tformxhmx.h"

#include <QPushButton>
#include <QTableView>

#include "core/clock.h"
#include "reports/billqueries.h"
#include "ui_tformxhmx.h"
#include "widgets/gridhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"

using namespace Qt::StringLiterals;

namespace quorvel {

TFormxhmx::TFormxhmx(Rows lines, QWidget *parent)
    : QDialog(parent)
    , m_lines(std::move(lines))
{
    // The grid is made before the form: first in the Tab order, the dialog opens on the lines.
    m_model = new RowSetModel(billLinesGrid(), this);
    m_model->setRecords(m_lines);
    m_grid = makeReadOnlyGrid(this, u"DBGrid1"_s, m_model, 22);

    Ui::TFormxhmx ui;
    ui.setupUi(this);
    ui.gridArea->addWidget(m_grid);
    connect(ui.BitBtn1, &QPushButton::clicked, this, &TFormxhmx::preview);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormxhmx::~TFormxhmx() = default;

void TFormxhmx::preview()
{
    if (m_lines.isEmpty())
        return;
    PrintService::instance().preview(billLinesLayout().render(m_lines, Clock::now()));
}

} // namespace quorvel
