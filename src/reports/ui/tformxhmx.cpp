#include "reports/ui/tformxhmx.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/clock.h"
#include "reports/billqueries.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"

using namespace Qt::StringLiterals;

namespace quorvel {

TFormxhmx::TFormxhmx(Rows lines, QWidget *parent)
    : QDialog(parent)
    , m_lines(std::move(lines))
{
    setObjectName(u"Formxhmx"_s);
    setWindowTitle(u"消费明细查询"_s);
    setModal(true);

    m_model = new RowSetModel(billLinesGrid(), this);
    m_model->setRecords(m_lines);
    m_grid = makeReadOnlyGrid(this, u"DBGrid1"_s, m_model, 22);

    auto *print = makeButton(this, u"BitBtn1"_s, u"打印预览"_s);
    auto *back = makeButton(this, u"BitBtn2"_s, u"返回"_s);
    connect(print, &QPushButton::clicked, this, &TFormxhmx::preview);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    auto *commands = new QHBoxLayout;
    commands->addWidget(print);
    commands->addWidget(back);
    commands->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addWidget(m_grid, 1);
    resize(900, 500);
}

TFormxhmx::~TFormxhmx() = default;

void TFormxhmx::preview()
{
    if (m_lines.isEmpty())
        return;
    PrintService::instance().preview(billLinesLayout().render(m_lines, Clock::now()));
}

} // namespace quorvel
