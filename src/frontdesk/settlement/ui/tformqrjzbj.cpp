/*
 * Pays a credit bill later. The constructor fills the boat and the amount due from the
 * CreditHandover, leaves no method chosen and hides "收到" and "应找". Choosing cash, or cash with
 * voucher, shows those boxes and renames the deduction. confirm sends the chosen method, the
 * deduction and the invoice to payCreditLater once. Then it disables "确定", previews the slip and
 * accepts.
 */
#include "frontdesk/settlement/ui/tformqrjzbj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/clock.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "frontdesk/settlement/ui/paymentboxes.h"
#include "ui_tformqrjzbj.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

Tformqrjzbj::Tformqrjzbj(const AppContext &context, const CreditHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_handover(handover)
    , m_ui(setUpForm<Ui::Tformqrjzbj>(this))
    , m_boxes(this, *m_ui, creditLaterMethodTexts())
{
    m_boxes.boatName->setText(handover.boatName);
    m_boxes.boatNumber->setText(handover.boatNumber);
    m_boxes.total->setText(handover.amountDue);
    // With index -1 no method is chosen; the operator's pick fires methodChanged.
    m_boxes.method->setCurrentIndex(-1);
    m_boxes.deduction->setText(u"0"_s);
    m_boxes.showReceived(false);

    connect(m_boxes.confirm, &QPushButton::clicked, this, &Tformqrjzbj::confirm);
    connect(m_boxes.method, &QComboBox::currentIndexChanged, this, &Tformqrjzbj::methodChanged);
    // "应找" follows typing through PaymentBoxes rather than through handlers of this dialog.
    m_boxes.followTyping();
}

Tformqrjzbj::~Tformqrjzbj() = default;

void Tformqrjzbj::open(const AppContext &context, const CreditHandover &handover, QWidget *parent)
{
    Tformqrjzbj dialog(context, handover, parent);
    dialog.exec();
}

void Tformqrjzbj::methodChanged()
{
    const auto method = laterMethod(m_boxes.method->currentIndex());
    // The entries this payment refuses leave the form as it is.
    if (!method || method->path == LaterPath::Refused || method->path == LaterPath::StoredValueCard)
        return;
    // Only cash and cash with voucher take money received; for them the deduction caption becomes
    // the voucher part of the amount.
    const bool received = method->index == laterindex::Cash || method->index == laterindex::CashAndVoucher;
    m_boxes.showReceived(received);
    m_boxes.deductionLabel->setText(received ? u"其中赠卷金额"_s : u"优惠金额"_s);
}

void Tformqrjzbj::confirm()
{
    if (m_paid)
        return;
    // While nothing is received, refreshChange leaves "应找" empty.
    m_boxes.refreshChange();
    CreditPayment input;
    input.reallsh = m_handover.reallsh;
    input.unitCode = m_handover.unitCode;
    input.methodIndex = m_boxes.method->currentIndex();
    input.deduction = m_boxes.deduction->text();
    input.invoiceWanted = m_boxes.invoice->isChecked();
    input.invoiceAmount = m_boxes.invoiceAmount->text();
    // A database error is shown and m_paid stays false, so the operator can press "确定" again.
    if (!showingDbErrors([&] { m_result = payCreditLater(*m_context.db, *m_context.session, input); }))
        return;
    // A refused payment leaves the dialog open and m_paid still false.
    if (!outcome::show(m_result, this, outcome::Box::Plain))
        return;
    // Set before the slip, so further presses of "确定" write nothing.
    m_paid = true;
    m_boxes.confirm->setEnabled(false);
    printSlip();
    m_boxes.deduction->setText(u"0"_s);
    accept();
}

void Tformqrjzbj::printSlip()
{
    // The bill is paid: whatever goes wrong with the slip, the dialog closes.
    const QString strleft = m_context.settings ? m_context.settings->strleft : QString();
    previewPaidSlip([&] { return renderCreditLaterSlip(m_result.value, strleft, Clock::now()); });
}

} // namespace quorvel
