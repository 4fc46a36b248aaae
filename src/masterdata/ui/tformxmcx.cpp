/*
 * Queries charge items through the filter panel into a read-only grid. It exports the rows
 * matching the same filter to an .xls file and deletes the current item after the questions
 * ChargeItems returns. The save-file dialog is a replaceable function that defaults to
 * QFileDialog. After a delete, the grid is refetched with the filter.
 */
#include "masterdata/ui/tformxmcx.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/messages.h"
#include "masterdata/texts.h"
#include "masterdata/ui/itemfilterpanel.h"
#include "ui_tformxmcx.h"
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
    , m_ui(std::make_unique<Ui::TFormxmcx>())
{
    m_ui->setupUi(this);
    m_ui->DBGrid1->setReadOnlyRows(ChargeItems::tableDef(), {});
    m_ui->tools->insertWidget(4, makeHelpButton(this));
    connect(m_ui->btnQuery, &QPushButton::clicked, this, &TFormxmcx::runQuery);
    connect(m_ui->btnExport, &QPushButton::clicked, this, &TFormxmcx::exportToExcel);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFormxmcx::deleteOne);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QWidget::close);

    showingDbErrors([this] { m_ui->filterPanel->fill(m_items); });
}

TFormxmcx::~TFormxmcx() = default;

ItemFilterPanel *TFormxmcx::filterPanel() const
{
    return m_ui->filterPanel;
}

MasterDataGrid *TFormxmcx::grid() const
{
    return m_ui->DBGrid1;
}

bool TFormxmcx::fetch()
{
    return m_ui->filterPanel->showMatches(m_items, m_ui->DBGrid1, ChargeItems::tableDef());
}

void TFormxmcx::runQuery()
{
    if (!fetch())
        Messages::instance().message(itemtext::noData());
}

void TFormxmcx::exportToExcel()
{
    TRowDatas rows;
    // Export reads rows for the panel's filter, not the grid's contents, so it works without a
    // prior query; a database error leaves rows empty and gives the no-data message.
    showingDbErrors([&] { rows = m_items.exportRows(m_ui->filterPanel->filter()); });
    if (rows.isEmpty()) {
        Messages::instance().message(itemtext::noData());
        return;
    }
    // An unset dialog and a cancelled one both give an empty name and end without a message.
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
    const auto item = m_ui->DBGrid1->currentRow();
    if (!item)
        return;
    Outcome check;
    showingDbErrors([&] { check = m_items.checkDelete(*item); });
    // An outcome with no questions, including the default one left after a database error, ends
    // the delete without deleting anything.
    if (check.questions.isEmpty())
        return;
    for (const QString &q : check.questions) {
        if (!Messages::instance().question(q))
            return;
    }
    // When checkDelete asked more than one question and all were answered yes, deleteItem is told
    // the extra question was answered; with one question it is told it was not.
    bool stockAnswered = check.questions.size() > 1;
    Outcome done = m_items.deleteItem(item->iid, stockAnswered);
    // A quantity that came in meanwhile is asked about before anything is deleted.
    if (done.ok() && !done.questions.isEmpty()) {
        if (!Messages::instance().question(done.questions.first()))
            return;
        // After a yes to the new question, the delete is retried with the flag set.
        done = m_items.deleteItem(item->iid, true);
    }
    if (!done.ok()) {
        outcome::show(done, this, outcome::Box::Plain);
        return;
    }
    fetch();
}

} // namespace quorvel
