#include "masterdata/ui/tformxmcx.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "masterdata/texts.h"
#include "masterdata/ui/itemfilterpanel.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/masterdatagrid.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormxmcx::TFormxmcx(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_items(*context.db)
    , m_saveDialog([](QWidget *p, const QString &proposed) {
        return QFileDialog::getSaveFileName(p, QString(), proposed, QStringLiteral("Excel (*.xls)"));
    })
{
    setObjectName(QStringLiteral("Formxmcx"));
    setWindowTitle(QStringLiteral("收费项目查询"));

    m_filter = new ItemFilterPanel(this);
    m_grid = new MasterDataGrid(this);
    m_grid->setReadOnlyRows(ChargeItems::tableDef(), {});

    auto *query = makeButton(this, QStringLiteral("btnQuery"), QStringLiteral("查询"));
    auto *toExcel = makeButton(this, QStringLiteral("btnExport"), QStringLiteral("导出Excel"));
    auto *del = makeButton(this, QStringLiteral("btnDelete"), QStringLiteral("单条删除"));
    auto *back = makeButton(this, QStringLiteral("btnReturn"), QStringLiteral("返回"));
    auto *helpButton = makeHelpButton(this);
    connect(query, &QPushButton::clicked, this, &TFormxmcx::runQuery);
    connect(toExcel, &QPushButton::clicked, this, &TFormxmcx::exportToExcel);
    connect(del, &QPushButton::clicked, this, &TFormxmcx::deleteOne);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {query, toExcel, del, back, helpButton})
        tools->addWidget(b);
    tools->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);

    showingDbErrors([this] { m_filter->fill(m_items); });
}

bool TFormxmcx::fetch()
{
    return m_filter->showMatches(m_items, m_grid, ChargeItems::tableDef());
}

void TFormxmcx::runQuery()
{
    if (!fetch())
        Messages::instance().message(itemtext::noData());
}

void TFormxmcx::exportToExcel()
{
    TRowDatas rows;
    showingDbErrors([&] { rows = m_items.exportRows(m_filter->filter()); });
    if (rows.isEmpty()) {
        Messages::instance().message(itemtext::noData());
        return;
    }
    const QString chosen = m_saveDialog ? m_saveDialog(this, ChargeItems::exportFileName()) : QString();
    if (chosen.isEmpty())
        return;
    try {
        ExportRowsToXls(rows, xlsFileName(chosen));
    } catch (const ExportError &e) {
        Messages::instance().message(e.message());
        return;
    }
    Messages::instance().message(itemtext::exported());
}

void TFormxmcx::deleteOne()
{
    const auto item = m_grid->currentRow();
    if (!item)
        return;
    Outcome check;
    showingDbErrors([&] { check = m_items.checkDelete(*item); });
    if (check.questions.isEmpty())
        return;
    for (const QString &q : check.questions) {
        if (!Messages::instance().question(q))
            return;
    }
    bool stockAnswered = check.questions.size() > 1;
    Outcome done = m_items.deleteItem(item->iid, stockAnswered);
    // A quantity that came in meanwhile is asked about before anything is deleted.
    if (done.ok() && !done.questions.isEmpty()) {
        if (!Messages::instance().question(done.questions.first()))
            return;
        done = m_items.deleteItem(item->iid, true);
    }
    if (!done.ok()) {
        outcome::show(done, this, outcome::Box::Plain);
        return;
    }
    fetch();
}

} // namespace quorvel
