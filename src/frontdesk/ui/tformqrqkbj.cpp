/*
 * Runs the later payment of an arrears bill. The constructor builds a grid with the total, the
 * method, the deduction and the received and change rows, plus two hidden panels: one for a credit
 * unit and one for a member card. methodChanged decides which rows and panels are shown. cardLeft
 * and unitChanged fetch a card preview or a unit total from the database. pay gathers every field
 * into an ArrearsPaymentInput and passes it to payArrearsLater; on success it marks the bill paid,
 * prints the slip and accepts. m_result is shared between pay and printSlip, so the slip renders
 * the payment that was just written.
 */
#include "frontdesk/ui/tformqrqkbj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "cards/cardmodel.h"
#include "core/cardcipher.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "frontdesk/checkout.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Creates a label with an object name, parented to the given widget, so each caption carries a
// name as its field does.
QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TFormqrqkbj::TFormqrqkbj(const AppContext &context, const ArrearsHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_handover(handover)
{
    setObjectName(u"Formqrqkbj"_s);
    setWindowTitle(u"欠款补交"_s);

    // This edit and the next are hidden and only hold the handover values; pay takes the boat name
    // from m_handover, not from this edit.
    auto *boatName = makeLineEdit(this, u"Edit4"_s);
    boatName->setVisible(false);
    boatName->setText(handover.boatName);
    auto *boatNumber = makeLineEdit(this, u"Edit6"_s);
    boatNumber->setVisible(false);
    boatNumber->setText(handover.boatNumber);
    // The total is read-only and comes from the handover's due text; refreshChange passes it to
    // changeText as the amount owed.
    m_total = makeReadOnlyEdit(this, u"Edit5"_s, handover.due);
    m_method = new QComboBox(this);
    m_method->setObjectName(u"ComboBox1"_s);
    m_method->addItems(laterMethodTexts());
    m_method->setMaxVisibleItems(15);
    // Index -1 leaves no method chosen. methodChanged then returns early, and pay sends -1 as the
    // method index if the operator never picks one.
    m_method->setCurrentIndex(-1);
    m_deduction = makeLineEdit(this, u"Edit7"_s);
    // The deduction starts at "0" and is reset to "0" on every method change and after a payment.
    m_deduction->setText(u"0"_s);
    NumericKeyFilter::install(m_deduction);
    m_deductionLabel = label(this, u"Label7"_s, u"优惠金额"_s);
    m_received = makeLineEdit(this, u"Edit1"_s);
    NumericKeyFilter::install(m_received);
    m_receivedLabel = label(this, u"Label2"_s, u"收到"_s);
    m_change = makeReadOnlyEdit(this, u"Edit2"_s);
    m_changeLabel = label(this, u"Label3"_s, u"应找"_s);
    // The received and change rows stay hidden until methodChanged picks Cash or CashAndVoucher.
    for (QWidget *w : {static_cast<QWidget *>(m_received), static_cast<QWidget *>(m_receivedLabel),
             static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_changeLabel)})
        w->setVisible(false);
    m_invoice = new QCheckBox(u"客户要发票开"_s, this);
    m_invoice->setObjectName(u"cb1"_s);
    m_invoiceAmount = makeLineEdit(this, u"Edit3"_s);
    m_invoiceUnit = label(this, u"Label4"_s, u"元"_s);
    m_invoiceAmount->setVisible(false);
    m_invoiceUnit->setVisible(false);

    // The credit-unit panel: shown for "签单", which is then refused.
    m_unitPanel = new QWidget(this);
    m_unitPanel->setObjectName(u"qd"_s);
    m_unit = new QComboBox(m_unitPanel);
    m_unit->setObjectName(u"ComboBox2"_s);
    m_unitTotal = makeReadOnlyEdit(m_unitPanel, u"Edit13"_s);
    auto *unitForm = new QFormLayout(m_unitPanel);
    unitForm->setContentsMargins(0, 0, 0, 0);
    unitForm->addRow(u"签单单位"_s, m_unit);
    unitForm->addRow(u"折扣后总金额"_s, m_unitTotal);
    m_unitPanel->setVisible(false);

    // The member-card panel.
    m_cardPanel = new QWidget(this);
    m_cardPanel->setObjectName(u"fy"_s);
    m_cardNumber = makeLineEdit(m_cardPanel, u"Edit8"_s, columnWidth(u"fkb"_s, u"khkh"_s));
    m_cardPassword = makeLineEdit(m_cardPanel, u"Edit9"_s);
    m_cardPassword->setEchoMode(QLineEdit::Password);
    m_holder = makeReadOnlyEdit(m_cardPanel, u"Edit10"_s);
    m_cardReceived = makeLineEdit(m_cardPanel, u"Edit11"_s);
    NumericKeyFilter::install(m_cardReceived);
    m_cardReceivedLabel = label(m_cardPanel, u"Label11"_s, u"收到"_s);
    m_discounted = makeReadOnlyEdit(m_cardPanel, u"Edit12"_s);
    m_cardChange = makeReadOnlyEdit(m_cardPanel, u"Edit14"_s);
    m_cardChangeLabel = label(m_cardPanel, u"Label14"_s, u"应找"_s);
    auto *cardForm = new QFormLayout(m_cardPanel);
    cardForm->setContentsMargins(0, 0, 0, 0);
    cardForm->addRow(u"会员卡号"_s, m_cardNumber);
    cardForm->addRow(u"会员密码"_s, m_cardPassword);
    cardForm->addRow(u"会员名称"_s, m_holder);
    cardForm->addRow(m_cardReceivedLabel, m_cardReceived);
    cardForm->addRow(u"折扣后总金额"_s, m_discounted);
    cardForm->addRow(m_cardChangeLabel, m_cardChange);
    m_cardPanel->setVisible(false);

    m_confirm = makeButton(this, u"spSkinButton5"_s, u"确定"_s);
    auto *back = makeButton(this, u"spSkinButton1"_s, u"返回"_s);
    connect(m_confirm, &QPushButton::clicked, this, &TFormqrqkbj::pay);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_method, &QComboBox::currentIndexChanged, this, &TFormqrqkbj::methodChanged);
    // The change is recalculated on each keystroke and again when editing finishes.
    connect(m_received, &QLineEdit::textChanged, this, &TFormqrqkbj::refreshChange);
    connect(m_received, &QLineEdit::editingFinished, this, &TFormqrqkbj::refreshChange);
    // Editing the deduction also changes the change amount, so it triggers the same refresh.
    connect(m_deduction, &QLineEdit::textChanged, this, &TFormqrqkbj::refreshChange);
    connect(m_cardReceived, &QLineEdit::textChanged, this, &TFormqrqkbj::refreshCardChange);
    // Leaving the card number box looks up the card through cardLeft.
    connect(m_cardNumber, &QLineEdit::editingFinished, this, &TFormqrqkbj::cardLeft);
    // Enter moves focus to the password only when a number has been typed.
    connect(m_cardNumber, &QLineEdit::returnPressed, this, [this] {
        if (!m_cardNumber->text().isEmpty())
            m_cardPassword->setFocus();
    });
    connect(m_unit, &QComboBox::currentIndexChanged, this, &TFormqrqkbj::unitChanged);
    connect(m_invoice, &QCheckBox::toggled, this, [this](bool on) {
        m_invoiceAmount->setVisible(on);
        m_invoiceUnit->setVisible(on);
    });

    auto *grid = new QGridLayout;
    grid->addWidget(label(this, u"Label1"_s, u"消费金额合计"_s), 0, 0);
    grid->addWidget(m_total, 0, 1);
    grid->addWidget(label(this, u"Label5"_s, u"结帐方式"_s), 1, 0);
    grid->addWidget(m_method, 1, 1);
    grid->addWidget(m_deductionLabel, 2, 0);
    grid->addWidget(m_deduction, 2, 1);
    grid->addWidget(m_receivedLabel, 3, 0);
    grid->addWidget(m_received, 3, 1);
    grid->addWidget(m_changeLabel, 4, 0);
    grid->addWidget(m_change, 4, 1);
    grid->addWidget(m_unitPanel, 5, 0, 1, 2);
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
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TFormqrqkbj::open(const AppContext &context, const ArrearsHandover &handover, QWidget *parent)
{
    // The dialog lives on the stack; exec blocks until it closes and the dialog is destroyed on
    // return, so callers of open never see isPaid or result.
    TFormqrqkbj dialog(context, handover, parent);
    dialog.exec();
}

void TFormqrqkbj::methodChanged()
{
    const int index = m_method->currentIndex();
    // A negative index (no method chosen) or the None entry leaves every row and panel as it was.
    if (index < 0 || index == laterindex::None)
        return;
    const auto method = laterMethod(index);
    // laterMethod may return nothing for an index. byCard is then false and the card panel is
    // hidden.
    const bool byCard = method && (method->path == LaterPath::StoredValueCard || method->path == LaterPath::PlainCard);
    // Only these two methods take money in hand, so only they show the received and change rows.
    const bool received = index == laterindex::Cash || index == laterindex::CashAndVoucher;
    for (QWidget *w : {static_cast<QWidget *>(m_received), static_cast<QWidget *>(m_receivedLabel),
             static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_changeLabel)})
        w->setVisible(received);
    m_cardPanel->setVisible(byCard);
    m_unitPanel->setVisible(index == laterindex::Credit);
    // For CashAndVoucher the deduction field holds the voucher part of the payment, not a
    // discount.
    m_deductionLabel->setText(index == laterindex::CashAndVoucher ? u"其中赠卷金额"_s : u"优惠金额"_s);
    // For Credit the unit list is reloaded on every choice and left with no unit selected.
    if (index == laterindex::Credit) {
        showingDbErrors([&] {
            m_unit->clear();
            m_unit->addItems(arrearsUnitItems(*m_context.db));
            m_unit->setCurrentIndex(-1);
        });
    }
    if (byCard) {
        // A stored-value card shows its balance; a plain card takes money received.
        const bool stored = index == laterindex::StoredValueCard;
        m_cardReceived->setReadOnly(stored);
        m_cardReceivedLabel->setText(stored ? u"余额"_s : u"收到"_s);
        m_cardChange->setVisible(!stored);
        m_cardChangeLabel->setVisible(!stored);
        // The card change is reset to "0" whenever a card method is chosen again.
        m_cardChange->setText(u"0"_s);
    }
    // Arrears and Credit take no deduction, so the field is hidden, though it is still reset to
    // "0" below.
    const bool deduction = index != laterindex::Arrears && index != laterindex::Credit;
    m_deduction->setVisible(deduction);
    m_deductionLabel->setVisible(deduction);
    m_deduction->setText(u"0"_s);
}

void TFormqrqkbj::refreshChange()
{
    // An empty received amount clears the change instead of computing one against nothing.
    if (m_received->text().isEmpty()) {
        m_change->clear();
        return;
    }
    // changeText receives the received, deduction and total texts in that order.
    m_change->setText(changeText(m_received->text(), m_deduction->text(), m_total->text()));
}

void TFormqrqkbj::refreshCardChange()
{
    // Only a plain card gives change. The card also needs both a received amount and a discounted
    // total, and cardLeft fills that total only when the preview supplies one.
    if (m_method->currentIndex() != laterindex::PlainCard || m_cardReceived->text().isEmpty()
        || m_discounted->text().isEmpty())
        return;
    m_cardChange->setText(changeText(m_cardReceived->text(), u"0"_s, m_discounted->text()));
}

void TFormqrqkbj::cardLeft()
{
    // An empty card number triggers no lookup, so tabbing through the empty box does nothing.
    if (m_cardNumber->text().isEmpty())
        return;
    Result<CardPreview> preview;
    // The preview uses this bill's reallsh, so the discounted total is for this bill. A database
    // error is shown and stops the lookup.
    if (!showingDbErrors([&] { preview = previewCard(*m_context.db, m_handover.reallsh, m_cardNumber->text()); }))
        return;
    // If the preview is refused, the number is cleared so the operator can enter it again. The
    // holder and balance keep any earlier values.
    if (!outcome::show(preview, this, outcome::Box::Plain)) {
        m_cardNumber->clear();
        return;
    }
    m_holder->setText(preview.value.holder);
    // The balance is written with two decimals into the received field. For a plain card this text
    // change also fires refreshCardChange.
    m_cardReceived->setText(preview.value.balance.toString(2));
    // Without a discounted total in the preview, the field keeps whatever it showed before.
    if (preview.value.discountedTotal)
        m_discounted->setText(preview.value.discountedTotal->toString(2));
}

void TFormqrqkbj::unitChanged()
{
    // Index -1, reached after a clear or a reset, skips the lookup.
    if (m_unit->currentIndex() < 0)
        return;
    showingDbErrors([&] {
        const auto total = unitDiscountedTotal(*m_context.db, m_handover.reallsh, m_unit->currentText());
        // When the unit has no total, the field is emptied instead of keeping the previous unit's
        // figure.
        m_unitTotal->setText(total ? total->toString(2) : QString());
    });
}

void TFormqrqkbj::pay()
{
    if (m_paid) // the bill is written; a second press must not write it again
        return;
    // Refreshing first makes the shown change match the texts about to be sent.
    refreshChange();
    ArrearsPaymentInput input;
    input.reallsh = m_handover.reallsh;
    input.boatName = m_handover.boatName;
    input.methodIndex = m_method->currentIndex();
    input.deduction = m_deduction->text();
    input.invoiceWanted = m_invoice->isChecked();
    input.invoiceAmount = m_invoiceAmount->text();
    input.cardNumber = m_cardNumber->text();
    input.password = m_cardPassword->text();
    input.holderName = m_holder->text();
    const TGlobal *settings = m_context.settings;
    // Without settings, the branch code is sent empty.
    input.branchCode = settings ? settings->strfd : QString();
    const auto method = laterMethod(input.methodIndex);
    const bool byCard = method && (method->path == LaterPath::StoredValueCard || method->path == LaterPath::PlainCard);
    // A card cipher is built only for card methods when settings exist; otherwise payArrearsLater
    // receives a null pointer.
    if (!showingDbErrors([&] {
            std::optional<CardCipher> cipher;
            if (byCard && settings)
                cipher = cardCipher(*settings);
            // The result is kept in m_result so that printSlip and result() both see the written
            // payment.
            m_result = payArrearsLater(*m_context.db, *m_context.session, cipher ? &*cipher : nullptr, input);
        }))
        return;
    // A refused payment is shown and the dialog stays open with m_paid still false, so the
    // operator can correct it and press again.
    if (!outcome::show(m_result, this, outcome::Box::Plain))
        return;
    // m_paid is set and the button disabled before printing, so even if the slip fails, a further
    // press returns at the guard above.
    m_paid = true;
    m_confirm->setEnabled(false);
    printSlip();
    // Only a plain-card payment had a change figure to clear.
    if (m_result.value.method.path == LaterPath::PlainCard)
        m_cardChange->clear();
    m_deduction->setText(u"0"_s);
    m_unitTotal->clear();
    accept();
}

void TFormqrqkbj::printSlip()
{
    // The bill is paid: whatever goes wrong with the slip, the dialog closes.
    try {
        // Without settings, the slip gets an empty strleft. Clock::now stamps the print time.
        const QString strleft = m_context.settings ? m_context.settings->strleft : QString();
        PrintService::instance().preview(renderArrearsSlip(m_result.value, strleft, Clock::now()));
    } catch (const std::exception &e) {
        Messages::instance().error(QString::fromStdString(e.what()));
    }
}

} // namespace quorvel
