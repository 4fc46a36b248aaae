/*
 * Finds one settled bill by its number within a date range, shows its lines and header values, and
 * reopens it through reopenBill after a yes to a question. m_shown holds the number of the bill in
 * the grid, and reopen acts only on that number. fetch and reopen clear it whenever they empty the
 * grid, and showBill sets it.
 */
#include "frontdesk/settlement/ui/tformyjzbwjz.h"

#include <QShowEvent>

#include "core/messages.h"
#include "ui_tformyjzbwjz.h"
#include "widgets/displaydelegate.h"
#include "widgets/formhelpers.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormyjzbwjz::TFormyjzbwjz(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormyjzbwjz>())
{
    m_ui->setupUi(this);
    setObjectName(u"Formyjzbwjz"_s);
    m_model = new RowSetModel(reopenGridDef(), this);
    m_ui->DBGrid1->setModel(m_model);
    m_ui->DBGrid1->setItemDelegate(new DisplayDelegate(m_ui->DBGrid1));
    // Column widths come from the grid definition, one width for each column.
    for (int c = 0; c < m_model->def().columns.size(); ++c)
        m_ui->DBGrid1->setColumnWidth(c, m_model->def().columns.at(c).width);

    connect(m_ui->spSkinButton3, &QPushButton::clicked, this, &TFormyjzbwjz::runQuery);
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &TFormyjzbwjz::reopen);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &QWidget::close);
}

TFormyjzbwjz::~TFormyjzbwjz() = default;

void TFormyjzbwjz::showEvent(QShowEvent *event)
{
    MaximizedMdiChild::showEvent(event);
    // Shows the window system starts itself keep the entries. A show the program asks for clears
    // the number and header and sets both dates to today.
    if (event->spontaneous())
        return;
    m_ui->Edit1->clear();
    clearHeader();
    m_ui->Edit2->fillToday();
    m_ui->Edit3->fillToday();
}

void TFormyjzbwjz::clearHeader()
{
    for (QLineEdit *box : {m_ui->Edit4, m_ui->Edit5, m_ui->Edit6, m_ui->Edit7, m_ui->Edit9, m_ui->Edit10})
        box->clear();
    // The extra box goes back to "0" rather than empty, as runQuery also sets it.
    m_ui->Edit8->setText(u"0"_s);
}

void TFormyjzbwjz::showBill(const FoundBill &bill)
{
    m_shown = bill.reallsh;
    m_model->setRecords(bill.lines);
    m_ui->Label9->setText(bill.boatNumber);
    m_ui->Label10->setText(bill.charged.toPlainString());
    // reopenPanel chooses the deduction text and captions. The extra row shows only when its
    // caption is non-empty, and the balance row only when balanceShown is set.
    const ReopenPanel panel = reopenPanel(bill);
    m_ui->Edit4->setText(bill.method);
    m_ui->Edit5->setText(panel.deduction);
    m_ui->Label6->setText(panel.cardCaption);
    m_ui->Edit6->setText(bill.cardNumber);
    m_ui->Edit7->setText(bill.voucher.toPlainString());
    m_ui->Edit9->setText(bill.invoice.toPlainString());
    m_ui->Label8->setVisible(!panel.extraCaption.isEmpty());
    m_ui->Edit8->setVisible(!panel.extraCaption.isEmpty());
    m_ui->Label8->setText(panel.extraCaption);
    m_ui->Edit8->setText(panel.extra);
    m_ui->Label11->setVisible(panel.balanceShown);
    m_ui->Edit10->setVisible(panel.balanceShown);
    m_ui->Edit10->setText(panel.balance);
}

bool TFormyjzbwjz::fetch(bool quiet)
{
    Result<FoundBill> found;
    showingDbErrors(
        [&] { found = findSettledBill(*context().db, m_ui->Edit1->text(), m_ui->Edit2->date(), m_ui->Edit3->date()); });
    // A failed find empties the grid, the labels and m_shown. quiet suppresses the message, which
    // reopen uses after showing its own.
    if (!found.ok()) {
        m_shown.clear();
        m_model->setRecords({});
        m_ui->Label9->clear();
        m_ui->Label10->clear();
        if (!quiet)
            outcome::show(found, this);
        return false;
    }
    showBill(found.value);
    return true;
}

void TFormyjzbwjz::runQuery()
{
    m_ui->Edit8->setText(u"0"_s);
    fetch(false);
}

void TFormyjzbwjz::reopen()
{
    // Does nothing when no bill is shown or the operator answers no.
    if (m_shown.isEmpty())
        return;
    if (!Messages::instance().question(reopentext::question(m_shown)))
        return;
    Outcome done;
    showingDbErrors([&] { done = reopenBill(*context().db, *context().session, m_shown); });
    if (!done.ok()) {
        outcome::show(done, this);
        fetch(true); // the grid still shows the bill when it is still there
        return;
    }
    // On success the grid and header are emptied before the message, so the reopened bill cannot
    // be reopened again from the stale view.
    m_shown.clear();
    m_model->setRecords({});
    m_ui->Label9->clear();
    m_ui->Label10->clear();
    clearHeader();
    outcome::show(done, this);
}

} // namespace quorvel
