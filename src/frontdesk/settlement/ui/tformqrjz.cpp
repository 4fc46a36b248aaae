/*
 * Runs the checkout of the staged boats. The constructor fills the boxes from the
 * CheckoutHandover. The first showEvent sets the deduction to 0 and starts a 500 ms single-shot
 * timer, after which startLayout selects cash and puts any deposit into "收到". methodChanged lays
 * the boxes out for the chosen payment method, and leaving the card number looks the card up.
 * Typing in "收到" or the deduction refreshes "应找". settle writes the bill once through
 * settleCheckout, disables "确定", previews the slip and accepts; when the settlement is refused, it
 * reads the card again instead.
 */
#include "frontdesk/settlement/ui/tformqrjz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "frontdesk/settlement/cardpayment.h"
#include "frontdesk/settlement/ui/paymentboxes.h"
#include "ui_tformqrjz.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormqrjz::TFormqrjz(const AppContext &context, const CheckoutHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_ui(setUpForm<Ui::TFormqrjz>(this))
    , m_boxes(this, *m_ui, paymentMethodTexts())
    , m_card(*m_ui)
{
    m_deposit = m_ui->Edit16;
    connect(m_card.number, &QLineEdit::editingFinished, this, &TFormqrjz::cardNumberLeft);
    connect(m_boxes.confirm, &QPushButton::clicked, this, &TFormqrjz::settle);
    connect(m_boxes.method, &QComboBox::currentIndexChanged, this, &TFormqrjz::methodChanged);
    connect(m_boxes.received, &QLineEdit::textChanged, this, &TFormqrjz::receivedChanged);
    connect(m_boxes.received, &QLineEdit::editingFinished, this, &TFormqrjz::receivedLeft);
    connect(m_boxes.deduction, &QLineEdit::textChanged, this, &TFormqrjz::deductionChanged);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setSingleShot(true);
    m_timer->setInterval(500);
    // The layout is applied on the timer after the dialog is first shown, not in the constructor.
    connect(m_timer, &QTimer::timeout, this, &TFormqrjz::startLayout);

    m_boxes.boatName->setText(handover.boatName);
    m_boxes.total->setText(handover.total);
    m_boxes.boatNumber->setText(handover.boatNumber);
    m_deposit->setText(handover.deposit);
    // The dialog starts with nothing received and no change shown.
    m_boxes.received->clear();
    m_boxes.change->clear();
}

TFormqrjz::~TFormqrjz() = default;

void TFormqrjz::open(const AppContext &context, const CheckoutHandover &handover, QWidget *parent)
{
    TFormqrjz dialog(context, handover, parent);
    dialog.exec();
}

void TFormqrjz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show resets the deduction and starts the timer; later shows keep what was
    // typed.
    if (m_shown)
        return;
    m_shown = true;
    m_boxes.deduction->setText(u"0"_s);
    m_boxes.deduction->setVisible(true);
    m_boxes.deductionLabel->setText(u"优惠金额"_s);
    m_boxes.deductionLabel->setVisible(true);
    m_timer->start();
}

void TFormqrjz::startLayout()
{
    m_timer->stop();
    // Passing through -1 makes currentIndexChanged fire even when cash is already current, so
    // methodChanged always lays the dialog out.
    m_boxes.method->setCurrentIndex(-1);
    m_boxes.method->setCurrentIndex(paymentindex::Cash); // lays the dialog out for cash
    // A deposit from the handover becomes money received, and receivedChanged then fills "应找" from
    // it.
    if (!m_deposit->text().isEmpty())
        m_boxes.received->setText(m_deposit->text());
}

void TFormqrjz::methodChanged()
{
    const auto method = paymentMethod(m_boxes.method->currentIndex());
    // An entry without changesLayout keeps the form as the previous method laid it out.
    if (!method || !method->changesLayout)
        return;
    m_boxes.showReceived(method->showsReceived);
    m_card.panel->setVisible(method->showsCardPanel);
    m_boxes.totalLabel->setVisible(!method->showsCardPanel);
    // Each layout sets the balance box back to read-only under "余额" and sets the deduction back to
    // 0.
    m_card.balance->setReadOnly(true);
    m_card.balanceLabel->setText(u"余额"_s);
    m_boxes.deductionLabel->setText(method->deductionCaption);
    m_boxes.deduction->setVisible(method->showsDeduction);
    m_boxes.deductionLabel->setVisible(method->showsDeduction);
    m_boxes.deduction->setText(u"0"_s);
}

void TFormqrjz::cardNumberLeft()
{
    lookUpCard(true);
}

void TFormqrjz::lookUpCard(bool withMessages)
{
    // A lookup happens only while the card method is chosen and a number is typed.
    if (m_card.number->text().isEmpty() || m_boxes.method->currentIndex() != paymentindex::Card)
        return;
    Result<CardPreview> preview;
    if (!showingDbErrors(
            [&] { preview = previewCardPayment(*m_context.db, *m_context.session, m_card.number->text()); }))
        return;
    m_card.holder->setText(preview.value.holder);
    m_card.balance->setText(preview.value.balance);
    m_card.discounted->setText(preview.value.discounted);
    // A number that found no card is cleared from the box.
    if (!preview.value.found)
        m_card.number->clear();
    if (withMessages)
        outcome::show(preview, this, outcome::Box::Plain);
}

void TFormqrjz::refreshChange()
{
    // "应找" is computed by changeText from "收到", the deduction and the total, as typed.
    m_boxes.change->setText(changeText(m_boxes.received->text(), m_boxes.deduction->text(), m_boxes.total->text()));
}

void TFormqrjz::receivedChanged()
{
    if (m_boxes.received->text().isEmpty()) {
        m_boxes.change->clear();
        return;
    }
    refreshChange();
}

void TFormqrjz::deductionChanged()
{
    // Without money received there is no change to show, so a deduction edit waits until "收到" is
    // typed.
    if (m_boxes.received->text().isEmpty())
        return;
    refreshChange();
}

void TFormqrjz::receivedLeft()
{
    // Leaving "收到" puts 0 into an empty deduction or total, so neither box is blank when the
    // change and the settlement read them.
    if (m_boxes.deduction->text().isEmpty())
        m_boxes.deduction->setText(u"0"_s);
    if (m_boxes.total->text().isEmpty())
        m_boxes.total->setText(u"0"_s);
}

void TFormqrjz::settle()
{
    if (m_settled) // the bill is written; a second press must not write it again
        return;
    // "应找" is brought up to date from the current boxes before settling.
    if (!m_boxes.received->text().isEmpty())
        refreshChange();
    CheckoutInput input;
    input.methodIndex = m_boxes.method->currentIndex();
    input.deduction = m_boxes.deduction->text();
    input.invoiceWanted = m_boxes.invoice->isChecked();
    input.invoiceAmount = m_boxes.invoiceAmount->text();
    input.cardNumber = m_card.number->text();
    input.cardPassword = m_card.password->text();
    // A database error is shown and m_settled stays false, so the dialog stays open for another
    // try.
    if (!showingDbErrors(
            [&] { m_result = settleCheckout(*m_context.db, *m_context.session, input, m_context.settings); }))
        return;
    if (!outcome::show(m_result, this, outcome::Box::Plain)) {
        // The card may have been spent or reported lost on another PC: show it as it is now.
        lookUpCard(false);
        return;
    }
    // Set before the slip preview, so another press of "确定" during the preview writes nothing.
    m_settled = true;
    m_boxes.confirm->setEnabled(false);
    printSlip();
    m_boxes.deduction->setText(u"0"_s);
    accept();
}

void TFormqrjz::printSlip()
{
    // The bill is settled: whatever goes wrong with the slip, the dialog closes.
    const QString strleft = m_context.settings ? m_context.settings->strleft : QString();
    // The lambda captures by reference, and previewPaidSlip calls it before printSlip returns.
    previewPaidSlip([&] { return renderSettledBillSlip(m_result.value, strleft, Clock::now()); });
}

} // namespace quorvel
