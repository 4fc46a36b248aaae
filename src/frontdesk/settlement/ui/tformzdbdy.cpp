/*
 * Lists settled bills found by number and date range, and previews the slip of the selected one
 * again. runQuery keeps the query behind the current list in m_query. m_rows holds the listed
 * records in grid order, so the selected row indexes it directly. reprint reads that row's bill
 * again, and when the bill is gone it fetches the list again with m_query.
 */
#include "frontdesk/settlement/ui/tformzdbdy.h"

#include <QShowEvent>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/tglobal.h"
#include "frontdesk/settlement/reprint.h"
#include "ui_tformzdbdy.h"
#include "widgets/displaydelegate.h"
#include "widgets/formhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormzdbdy::TFormzdbdy(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormzdbdy>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Formzdbdy"));
    m_model = new RowSetModel(settledBillGridDef(), this);
    m_ui->DBGrid1->setModel(m_model);
    m_ui->DBGrid1->setItemDelegate(new DisplayDelegate(m_ui->DBGrid1));
    for (int c = 0; c < m_model->def().columns.size(); ++c)
        m_ui->DBGrid1->setColumnWidth(c, m_model->def().columns.at(c).width);
    // The number box is capped at the width of the reallsh column of ftxhhzb.
    m_ui->Edit1->setMaxLength(columnWidth(QStringLiteral("ftxhhzb"), QStringLiteral("reallsh")));
    m_ui->Edit2->setFocusNextOnPick(true);

    connect(m_ui->spSkinButton3, &QPushButton::clicked, this, &TFormzdbdy::runQuery);
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &TFormzdbdy::reprint);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &QWidget::close);
}

TFormzdbdy::~TFormzdbdy() = default;

QLineEdit *TFormzdbdy::numberBox() const
{
    return m_ui->Edit1;
}

DateEdit *TFormzdbdy::fromBox() const
{
    return m_ui->Edit2;
}

DateEdit *TFormzdbdy::toBox() const
{
    return m_ui->Edit3;
}

QTableView *TFormzdbdy::grid() const
{
    return m_ui->DBGrid1;
}

void TFormzdbdy::showEvent(QShowEvent *event)
{
    MaximizedMdiChild::showEvent(event);
    // Shows the window system starts itself keep the entries; a show the program asks for clears
    // the number and sets both dates to today.
    if (event->spontaneous())
        return;
    m_ui->Edit1->clear();
    m_ui->Edit2->fillToday();
    m_ui->Edit3->fillToday();
}

void TFormzdbdy::runQuery()
{
    // The query takes the date boxes' text, not parsed dates.
    const SettledBillQuery query {m_ui->Edit1->text(), m_ui->Edit2->text(), m_ui->Edit3->text()};
    Result<Rows> found;
    if (!showingDbErrors([&] { found = findSettledBills(*context().db, query); }))
        return;
    // A box that holds no date keeps the list as it was; finding no bill empties it.
    if (found.ok() || found.focus.isEmpty()) {
        m_query = query;
        showBills(found.value);
    }
    // The outcome is shown in every case once the database call itself succeeded.
    outcome::show(found, this);
}

void TFormzdbdy::showBills(const Rows &bills)
{
    m_rows = bills;
    m_model->setRows(settledBillGridRows(m_rows));
    // Selecting the first row gives reprint a current row without a click.
    if (!m_rows.isEmpty())
        m_ui->DBGrid1->selectRow(0);
}

void TFormzdbdy::reprint()
{
    const int row = m_ui->DBGrid1->currentIndex().row();
    // Nothing is done when the list is empty or no row is current.
    if (m_rows.isEmpty() || row < 0 || row >= m_rows.size())
        return;
    const QString strleft = context().settings ? context().settings->strleft : QString();
    showingDbErrors([&] {
        const Result<ReprintedSlip> slip = reprintListedBill(*context().db, m_rows.at(row));
        if (!outcome::show(slip, this)) {
            // Reopened on another PC: the list as it stands now, without a second message.
            showBills(findSettledBills(*context().db, m_query).value);
            return;
        }
        PrintService::instance().preview(renderReprintedSlip(slip.value, strleft, Clock::now()));
    });
}

} // namespace quorvel
