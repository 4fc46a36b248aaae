/*
 * Modal checkout dialog that settles a bill from a CheckoutHandover with one payment method and
 * then previews the settlement slip. The constructor fills the total, the deposit and the hidden
 * boat fields from the handover. On the first show, a single-shot timer calls startLayout, which
 * forces the method to cash and copies the deposit into the amount received. Method changes re-lay
 * the form through the descriptor returned by paymentMethod. Edits to the received or deduction
 * fields recompute the change with changeText. settle() sends the form to settleCheckout; on
 * success it locks the dialog, prints the slip and accepts.
 */
#include "frontdesk/ui/tformqrjz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "frontdesk/cardpayment.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Creates a label with an object name so the widget can be found by that name.
QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TFormqrjz::TFormqrjz(const AppContext &context, const CheckoutHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(u"Formqrjz"_s);
    setWindowTitle(u"消费结帐"_s);

    // The boat name and number fields are hidden and only hold the handover values.
    m_boatName = makeLineEdit(this, u"Edit4"_s);
    m_boatName->setVisible(false);
    m_boatNumber = makeLineEdit(this, u"Edit6"_s);
    m_boatNumber->setVisible(false);
    m_total = makeReadOnlyEdit(this, u"Edit5"_s);
    m_totalLabel = label(this, u"Label1"_s, u"消费金额合计"_s);
    m_deposit = makeLineEdit(this, u"Edit16"_s);
    m_method = new QComboBox(this);
    m_method->setObjectName(u"ComboBox1"_s);
    // methodChanged, cardNumberLeft and settle all read the combo's index, so the entries are
    // interpreted by position.
    m_method->addItems(paymentMethodTexts());
    m_deduction = makeLineEdit(this, u"Edit7"_s);
    NumericKeyFilter::install(m_deduction);
    m_deductionLabel = label(this, u"Label7"_s, u"优惠金额"_s);
    m_received = makeLineEdit(this, u"Edit1"_s);
    NumericKeyFilter::install(m_received);
    m_receivedLabel = label(this, u"Label2"_s, u"收到"_s);
    m_change = makeReadOnlyEdit(this, u"Edit2"_s);
    m_changeLabel = label(this, u"Label3"_s, u"应找"_s);
    m_invoice = new QCheckBox(u"客户要发票开"_s, this);
    m_invoice->setObjectName(u"cb1"_s);
    m_invoiceAmount = makeLineEdit(this, u"Edit3"_s);
    m_invoiceUnit = label(this, u"Label4"_s, u"元"_s);
    m_invoiceAmount->setVisible(false);
    m_invoiceUnit->setVisible(false);

    // The member-card fields.
    m_cardPanel = new QWidget(this);
    m_cardPanel->setObjectName(u"fy"_s);
    m_cardNumber = makeLineEdit(m_cardPanel, u"Edit8"_s, columnWidth(u"fkb"_s, u"khkh"_s));
    m_cardPassword = makeLineEdit(m_cardPanel, u"Edit9"_s);
    m_cardPassword->setEchoMode(QLineEdit::Password);
    m_cardHolder = makeReadOnlyEdit(m_cardPanel, u"Edit10"_s);
    m_cardBalance = makeReadOnlyEdit(m_cardPanel, u"Edit11"_s);
    m_cardDiscounted = makeReadOnlyEdit(m_cardPanel, u"Edit12"_s);
    m_balanceLabel = label(m_cardPanel, u"Label11"_s, u"余额"_s);
    auto *cardForm = new QFormLayout(m_cardPanel);
    cardForm->setContentsMargins(0, 0, 0, 0);
    cardForm->addRow(u"会员卡号"_s, m_cardNumber);
    cardForm->addRow(u"会员密码"_s, m_cardPassword);
    cardForm->addRow(u"会员名称"_s, m_cardHolder);
    cardForm->addRow(m_balanceLabel, m_cardBalance);
    cardForm->addRow(u"折扣后总金额"_s, m_cardDiscounted);
    m_cardPanel->setVisible(false);
    // Enter moves focus to the password field only once a card number has been typed.
    connect(m_cardNumber, &QLineEdit::returnPressed, this, [this] {
        if (!m_cardNumber->text().isEmpty())
            m_cardPassword->setFocus();
    });
    // editingFinished fires on Enter or when focus leaves the field, and either one triggers the
    // card lookup.
    connect(m_cardNumber, &QLineEdit::editingFinished, this, &TFormqrjz::cardNumberLeft);

    m_confirm = makeButton(this, u"spSkinButton5"_s, u"确定"_s);
    auto *back = makeButton(this, u"spSkinButton1"_s, u"返回"_s);
    connect(m_confirm, &QPushButton::clicked, this, &TFormqrjz::settle);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // currentIndexChanged is also emitted on programmatic changes, which is what lets startLayout
    // drive the layout.
    connect(m_method, &QComboBox::currentIndexChanged, this, &TFormqrjz::methodChanged);
    connect(m_received, &QLineEdit::textChanged, this, &TFormqrjz::receivedChanged);
    connect(m_received, &QLineEdit::editingFinished, this, &TFormqrjz::receivedLeft);
    connect(m_deduction, &QLineEdit::textChanged, this, &TFormqrjz::deductionChanged);
    connect(m_invoice, &QCheckBox::toggled, this, [this](bool on) {
        m_invoiceAmount->setVisible(on);
        m_invoiceUnit->setVisible(on);
    });

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    // The timer runs once, 500 ms after the first show, so the cash layout is applied after the
    // dialog is already visible.
    m_timer->setSingleShot(true);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &TFormqrjz::startLayout);

    auto *grid = new QGridLayout;
    grid->addWidget(m_totalLabel, 0, 0);
    grid->addWidget(m_total, 0, 1);
    grid->addWidget(label(this, u"Label16"_s, u"已收押金"_s), 1, 0);
    grid->addWidget(m_deposit, 1, 1);
    grid->addWidget(label(this, u"Label5"_s, u"结帐方式"_s), 2, 0);
    grid->addWidget(m_method, 2, 1);
    grid->addWidget(m_deductionLabel, 3, 0);
    grid->addWidget(m_deduction, 3, 1);
    grid->addWidget(m_receivedLabel, 4, 0);
    grid->addWidget(m_received, 4, 1);
    grid->addWidget(m_changeLabel, 5, 0);
    grid->addWidget(m_change, 5, 1);
    grid->addWidget(m_cardPanel, 6, 0, 1, 2);
    auto *invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(m_invoice);
    invoiceRow->addWidget(m_invoiceAmount, 1);
    invoiceRow->addWidget(m_invoiceUnit);
    grid->addLayout(invoiceRow, 7, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(back);
    auto *hint1 = new QLabel(u"提示：优惠金额一栏中可以作为这样使用：比如用户消费50.5元，可以在优惠"_s, this);
    auto *hint2 = new QLabel(u"栏中输入0.5元也就是相当于实收50元！"_s, this);
    for (QLabel *hint : {hint1, hint2})
        hint->setStyleSheet(u"color: blue;"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(hint1);
    layout->addWidget(hint2);

    m_boatName->setText(handover.boatName);
    m_total->setText(handover.total);
    m_boatNumber->setText(handover.boatNumber);
    m_deposit->setText(handover.deposit);
    // The received amount starts blank and only gets the deposit later, in startLayout.
    m_received->clear();
    m_change->clear();
}

void TFormqrjz::open(const AppContext &context, const CheckoutHandover &handover, QWidget *parent)
{
    TFormqrjz dialog(context, handover, parent);
    dialog.exec();
}

void TFormqrjz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The reset below runs only on the first show.
    if (m_shown)
        return;
    m_shown = true;
    m_deduction->setText(u"0"_s);
    m_deduction->setVisible(true);
    m_deductionLabel->setText(u"优惠金额"_s);
    m_deductionLabel->setVisible(true);
    // startLayout runs when this timer expires.
    m_timer->start();
}

void TFormqrjz::startLayout()
{
    m_timer->stop();
    // Passing through -1 guarantees a change signal even when the combo already sits on Cash. For
    // example, if the current index already equals paymentindex::Cash, a direct set would emit
    // nothing and no layout would happen.
    m_method->setCurrentIndex(-1);
    m_method->setCurrentIndex(paymentindex::Cash); // lays the dialog out for cash
    // Copying the deposit fires textChanged, so receivedChanged fills in the change straight away.
    if (!m_deposit->text().isEmpty())
        m_received->setText(m_deposit->text());
}

void TFormqrjz::methodChanged()
{
    const auto method = paymentMethod(m_method->currentIndex());
    // An invalid index such as -1, or a method that does not change the layout, leaves the form
    // untouched.
    if (!method || !method->changesLayout)
        return;
    for (QWidget *w : {static_cast<QWidget *>(m_received), static_cast<QWidget *>(m_receivedLabel),
             static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_changeLabel)})
        w->setVisible(method->showsReceived);
    m_cardPanel->setVisible(method->showsCardPanel);
    m_totalLabel->setVisible(!method->showsCardPanel);
    // The balance field and its caption are reset on each layout change.
    m_cardBalance->setReadOnly(true);
    m_balanceLabel->setText(u"余额"_s);
    m_deductionLabel->setText(method->deductionCaption);
    m_deduction->setVisible(method->showsDeduction);
    m_deductionLabel->setVisible(method->showsDeduction);
    // Resetting the deduction to "0" recomputes the change through deductionChanged whenever an
    // amount received is present.
    m_deduction->setText(u"0"_s);
}

void TFormqrjz::cardNumberLeft()
{
    // The card lookup runs only for the card method and only when a number has been entered.
    if (m_cardNumber->text().isEmpty() || m_method->currentIndex() != paymentindex::Card)
        return;
    Result<CardPreview> preview;
    if (!showingDbErrors(
            [&] { preview = previewCardPayment(*m_context.db, *m_context.session, m_cardNumber->text()); }))
        return;
    m_cardHolder->setText(preview.value.holder);
    m_cardBalance->setText(preview.value.balance);
    m_cardDiscounted->setText(preview.value.discounted);
    // When the card is not found, the number is cleared while the preview's holder, balance and
    // total are still written. The outcome message follows.
    if (!preview.value.found)
        m_cardNumber->clear();
    outcome::show(preview, this, outcome::Box::Plain);
}

void TFormqrjz::refreshChange()
{
    m_change->setText(changeText(m_received->text(), m_deduction->text(), m_total->text()));
}

void TFormqrjz::receivedChanged()
{
    // An empty amount received clears the change instead of computing it.
    if (m_received->text().isEmpty()) {
        m_change->clear();
        return;
    }
    refreshChange();
}

void TFormqrjz::deductionChanged()
{
    // A new deduction matters only once an amount has been received.
    if (m_received->text().isEmpty())
        return;
    refreshChange();
}

void TFormqrjz::receivedLeft()
{
    // Leaving the received field fills an empty deduction or total with "0".
    if (m_deduction->text().isEmpty())
        m_deduction->setText(u"0"_s);
    if (m_total->text().isEmpty())
        m_total->setText(u"0"_s);
}

void TFormqrjz::settle()
{
    if (m_settled) // the bill is written; a second press must not write it again
        return;
    // The change is refreshed only when an amount has been received.
    if (!m_received->text().isEmpty())
        refreshChange();
    // The input carries the method index, deduction, invoice and card fields. The amount received
    // and the change are not passed on.
    CheckoutInput input;
    input.methodIndex = m_method->currentIndex();
    input.deduction = m_deduction->text();
    input.invoiceWanted = m_invoice->isChecked();
    input.invoiceAmount = m_invoiceAmount->text();
    input.cardNumber = m_cardNumber->text();
    input.cardPassword = m_cardPassword->text();
    if (!showingDbErrors(
            [&] { m_result = settleCheckout(*m_context.db, *m_context.session, input, m_context.settings); }))
        return;
    // A failed settlement is shown to the user, and the dialog stays open so the form can be
    // corrected.
    if (!outcome::show(m_result, this, outcome::Box::Plain))
        return;
    // The settled flag and the disabled button are set before printing, so nothing during the slip
    // preview can start a second settlement.
    m_settled = true;
    m_confirm->setEnabled(false);
    printSlip();
    m_deduction->setText(u"0"_s);
    accept();
}

void TFormqrjz::printSlip()
{
    // The bill is settled: whatever goes wrong with the slip, the dialog closes.
    try {
        // Without settings, the slip's strleft is empty.
        const QString strleft = m_context.settings ? m_context.settings->strleft : QString();
        PrintService::instance().preview(renderSettledBillSlip(m_result.value, strleft, Clock::now()));
    } catch (const std::exception &e) {
        // Only std::exception errors are caught here; they are reported, and settle() still
        // accepts afterwards.
        Messages::instance().error(QString::fromStdString(e.what()));
    }
}

} // namespace quorvel
