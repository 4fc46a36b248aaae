/*
 * MDI window for settling arrears bills. A combo lists the open arrears bill numbers. Choosing one
 * queries ftxhhzb by reallsh into m_bill and shows the rows in a read-only grid. Pay builds an
 * ArrearsHandover from the first row and hands it to m_paymentDialog. Preview renders that bill
 * for printing. m_bill and m_open are shared by these handlers, and reload() resets both along
 * with the list.
 */
#include "frontdesk/ui/tformqkbj.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/dbvalue.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "frontdesk/latermethods.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormqkbj::TFormqkbj(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
{
    setObjectName(u"Formqkbj"_s);
    setWindowTitle(u"欠款补交"_s);

    m_numbers = new QComboBox(this);
    m_numbers->setObjectName(u"ComboBox1"_s);
    m_numbers->setMaxVisibleItems(25);
    m_numbers->setMinimumWidth(160);
    auto *pay = makeButton(this, u"BitBtn1"_s, u"补款"_s);
    auto *back = makeButton(this, u"BitBtn2"_s, u"返回"_s);
    auto *preview = makeButton(this, u"BitBtn3"_s, u"预览"_s);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"欠款流水号"_s, this));
    top->addWidget(m_numbers);
    top->addWidget(pay);
    top->addWidget(back);
    top->addWidget(preview);
    top->addWidget(makeHelpButton(this));
    top->addStretch(1);

    // Every column is read-only and defaults to text. Names are ASCII literals, while captions are
    // Chinese, which is why they are decoded as UTF-8.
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
    // Rows are selected whole, and cells cannot be edited from the view.
    m_grid = new QTableView(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    connect(m_numbers, &QComboBox::activated, this, &TFormqkbj::billChosen);
    connect(pay, &QPushButton::clicked, this, &TFormqkbj::payClicked);
    connect(preview, &QPushButton::clicked, this, &TFormqkbj::previewClicked);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    reload();
}

void TFormqkbj::reload()
{
    // Resetting the state makes pay and preview do nothing until a bill is chosen again.
    m_bill.clear();
    m_open = false;
    m_model->setRecords({});
    m_numbers->clear();
    // If the query fails, the combo stays empty.
    showingDbErrors([&] { m_numbers->addItems(arrearsBillNumbers(*context().db)); });
    m_numbers->setCurrentIndex(-1);
}

void TFormqkbj::billChosen()
{
    const QString number = m_numbers->currentText();
    showingDbErrors([&] {
        // m_open records that a query ran for the chosen number, even if it returned no rows.
        // payClicked uses it to tell "not loaded" apart from "no such bill".
        m_bill = context().db->select(u"select * from ftxhhzb where reallsh= :r"_s, {{u"r"_s, number}});
        m_open = true;
        m_model->setRecords(m_bill);
    });
}

void TFormqkbj::payClicked()
{
    // There are three cases. With no number chosen, a message is shown. If a number is chosen but
    // not loaded, the handler returns silently. If a query ran but found nothing, the noBill
    // message is shown.
    if (m_numbers->currentIndex() < 0) {
        Messages::instance().message(arrearstext::chooseBill());
        return;
    }
    if (!m_open)
        return;
    if (m_bill.isEmpty()) {
        Messages::instance().message(arrearstext::noBill());
        return;
    }
    // Only the first returned row feeds the handover.
    const Row &bill = m_bill.front();
    ArrearsHandover handover;
    handover.reallsh = dbText(bill.value(u"reallsh"_s));
    handover.boatNumber = dbText(bill.value(u"fjh"_s));
    // The amount due is xsje, formatted with two decimals.
    handover.due = Money::fromVariant(bill.value(u"xsje"_s)).toString(2);
    if (!showingDbErrors([&] {
            // The row's fjmc is passed along with the boat number. A database error aborts before
            // the dialog opens.
            handover.boatName = laterBoatName(*context().db, handover.boatNumber, dbText(bill.value(u"fjmc"_s)));
        }))
        return;
    m_paymentDialog(context(), handover, this);
    // After the dialog returns, the number list is fetched again and the choice is cleared,
    // whatever the dialog did.
    reload();
}

void TFormqkbj::previewClicked()
{
    // Preview needs a loaded bill with at least one row.
    if (!m_open || m_bill.isEmpty())
        return;
    const QString number = dbText(m_bill.front().value(u"reallsh"_s));
    showingDbErrors([&] {
        // Without settings, the slip's strleft is empty.
        const QString strleft = context().settings ? context().settings->strleft : QString();
        PrintService::instance().preview(renderArrearsPreview(*context().db, number, strleft, Clock::now()));
    });
}

} // namespace quorvel
