/*
 * Handles "欠款补交". A combo lists the numbers of unpaid arrears bills. Picking a number reads that
 * bill's ftxhhzb rows into a read-only grid. "补款" builds an ArrearsHandover from the first row and
 * runs the payment dialog, and "预览" renders the arrears slip. m_open records that rows were read
 * for the current choice. reload clears m_open together with the bill and the grid, and it runs
 * after every payment, so the list is read again.
 */
#include "frontdesk/settlement/ui/tformqkbj.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

#include "core/clock.h"
#include "core/dbvalue.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "frontdesk/settlement/latermethods.h"
#include "ui_tformqkbj.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormqkbj::TFormqkbj(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormqkbj>())
{
    m_ui->setupUi(this);
    m_numbers = m_ui->ComboBox1;
    m_grid = m_ui->DBGrid1;
    QPushButton *help = makeHelpButton(this);
    m_ui->top->insertWidget(m_ui->top->indexOf(m_ui->BitBtn3) + 1, help);
    QWidget::setTabOrder(help, m_grid);

    // Every column is read-only; kind defaults to text, so only the time, money and number columns
    // name theirs.
    const auto col = [](const char *name, const char *caption, CellKind kind = CellKind::Text) {
        return GridColumn {
            .name = QString::fromLatin1(name), .caption = QString::fromUtf8(caption), .kind = kind, .readOnly = true};
    };
    m_model
        = new RowSetModel(GridDef {{col("fjh", "桌台号"), col("djsj", "消费开始时间", CellKind::DateTime),
                              col("jzsj", "欠款时间", CellKind::DateTime), col("xsje", "消费金额", CellKind::Money),
                              col("zhsxsje", "打折后金额", CellKind::Money), col("btje", "吧台金额", CellKind::Money),
                              col("cbje", "厨部金额", CellKind::Money), col("qtje", "其它金额", CellKind::Money),
                              col("rs", "人数", CellKind::Number), col("fpje", "发票金额", CellKind::Money),
                              col("reallsh", "结帐单号"), col("sgdh", "手工单号")}},
            this);
    m_grid->setModel(m_model);

    connect(m_numbers, &QComboBox::activated, this, &TFormqkbj::billChosen);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormqkbj::payClicked);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TFormqkbj::previewClicked);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    // Fills the number list at once, with no number chosen.
    reload();
}

TFormqkbj::~TFormqkbj() = default;

void TFormqkbj::reload()
{
    m_bill.clear();
    m_open = false;
    m_model->setRecords({});
    m_numbers->clear();
    // On a database error the message is shown and the list stays empty.
    showingDbErrors([&] { m_numbers->addItems(arrearsBillNumbers(*context().db)); });
    m_numbers->setCurrentIndex(-1);
}

void TFormqkbj::billChosen()
{
    const QString number = m_numbers->currentText();
    showingDbErrors([&] {
        // Reads every row stored under the chosen number; m_open and the grid change only after
        // the select returns, so a failed read leaves them as they were.
        m_bill = context().db->select(u"select * from ftxhhzb where reallsh= :r"_s, {{u"r"_s, number}});
        m_open = true;
        m_model->setRecords(m_bill);
    });
}

void TFormqkbj::payClicked()
{
    if (m_numbers->currentIndex() < 0) {
        Messages::instance().message(arrearstext::chooseBill());
        return;
    }
    // Rows have not yet been read for the choice, so the click does nothing.
    if (!m_open)
        return;
    if (m_bill.isEmpty()) {
        Messages::instance().message(arrearstext::noBill());
        return;
    }
    // Only the first row feeds the handover; the amount due is xsje rendered by Money with 2 as
    // its argument.
    const Row &bill = m_bill.front();
    ArrearsHandover handover;
    handover.reallsh = dbText(bill.value(u"reallsh"_s));
    handover.boatNumber = dbText(bill.value(u"fjh"_s));
    handover.due = Money::fromVariant(bill.value(u"xsje"_s)).toString(2);
    if (!showingDbErrors([&] {
            // The boat name comes from laterBoatName, given the boat number and the bill's own
            // fjmc; a database error stops the payment before the dialog opens.
            handover.boatName = laterBoatName(*context().db, handover.boatNumber, dbText(bill.value(u"fjmc"_s)));
        }))
        return;
    // Runs TFormqrqkbj::open by default, then reloads whether or not the bill was paid.
    m_paymentDialog(context(), handover, this);
    reload();
}

void TFormqkbj::previewClicked()
{
    if (!m_open || m_bill.isEmpty())
        return;
    const QString number = dbText(m_bill.front().value(u"reallsh"_s));
    showingDbErrors([&] {
        // Without settings the slip gets an empty strleft.
        const QString strleft = context().settings ? context().settings->strleft : QString();
        PrintService::instance().preview(renderArrearsPreview(*context().db, number, strleft, Clock::now()));
    });
}

} // namespace quorvel
