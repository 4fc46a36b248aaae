/*
 * Collects and writes the later payment of one arrears bill through a modal dialog. The
 * constructor fills the shared payment boxes from the handover and wires the method list, the card
 * panel and the credit-unit list. methodChanged then shows or hides the received, card, unit and
 * deduction boxes for the chosen index. pay gathers every box into an ArrearsPaymentInput and
 * hands it to payArrearsLater, with a card cipher only for card methods. On success it marks the
 * dialog paid, prints the slip and accepts; m_paid then turns any later press into a no-op.
 */
#include "frontdesk/settlement/ui/tformqrqkbj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

#include "cards/cardmodel.h"
#include "core/cardcipher.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/settlement/ui/paymentboxes.h"
#include "ui_tformqrqkbj.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

// m_boxes and m_card are built from *m_ui, so m_ui must be initialised first; the header's member
// order keeps it that way.
TFormqrqkbj::TFormqrqkbj(const AppContext &context, const ArrearsHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_handover(handover)
    , m_ui(setUpForm<Ui::TFormqrqkbj>(this))
    , m_boxes(this, *m_ui, laterMethodTexts())
    , m_card(*m_ui)
{
    m_boxes.boatName->setText(handover.boatName);
    m_boxes.boatNumber->setText(handover.boatNumber);
    m_boxes.total->setText(handover.due);
    // This runs before the connects below, so methodChanged does not run for the empty starting
    // choice.
    m_boxes.method->setCurrentIndex(-1);
    m_boxes.deduction->setText(u"0"_s);
    m_boxes.showReceived(false);
    // The card label starts with the plain-card wording; methodChanged switches it to "余额" for a
    // stored-value card.
    m_card.balanceLabel->setText(u"收到"_s);

    // The credit-unit panel: shown for "签单", which is then refused.
    m_unitPanel = m_ui->qd;
    m_unit = m_ui->ComboBox2;
    m_unitTotal = m_ui->Edit13;

    // Everything the handlers touch is set up above, so wiring the signals last keeps them from
    // firing on half-filled boxes.
    connect(m_boxes.confirm, &QPushButton::clicked, this, &TFormqrqkbj::pay);
    connect(m_boxes.method, &QComboBox::currentIndexChanged, this, &TFormqrqkbj::methodChanged);
    m_boxes.followTyping();
    connect(m_card.balance, &QLineEdit::textChanged, this, &TFormqrqkbj::refreshCardChange);
    connect(m_card.number, &QLineEdit::editingFinished, this, &TFormqrqkbj::cardLeft);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &TFormqrqkbj::unitChanged);
}

TFormqrqkbj::~TFormqrqkbj() = default;

void TFormqrqkbj::open(const AppContext &context, const ArrearsHandover &handover, QWidget *parent)
{
    TFormqrqkbj dialog(context, handover, parent);
    dialog.exec();
}

// A negative index (nothing picked) or the None entry leaves every panel as it was. Otherwise each
// panel is set from the index. For example, Cash shows the received boxes, hides the card and unit
// panels, and shows the deduction under "优惠金额". CashAndVoucher does the same but labels the
// deduction "其中赠卷金额".
void TFormqrqkbj::methodChanged()
{
    const int index = m_boxes.method->currentIndex();
    if (index < 0 || index == laterindex::None)
        return;
    const auto method = laterMethod(index);
    // The card path is read from the method table, while the other panels are chosen by raw index.
    const bool byCard = method && (method->path == LaterPath::StoredValueCard || method->path == LaterPath::PlainCard);
    const bool received = index == laterindex::Cash || index == laterindex::CashAndVoucher;
    m_boxes.showReceived(received);
    m_card.panel->setVisible(byCard);
    m_unitPanel->setVisible(index == laterindex::Credit);
    m_boxes.deductionLabel->setText(index == laterindex::CashAndVoucher ? u"其中赠卷金额"_s : u"优惠金额"_s);
    // The unit list is read again each time Credit is chosen. clear and setCurrentIndex(-1) leave
    // it with no choice, so unitChanged sees index -1 and returns until the operator picks a unit.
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
        m_card.balance->setReadOnly(stored);
        m_card.balanceLabel->setText(stored ? u"余额"_s : u"收到"_s);
        m_card.change->setVisible(!stored);
        m_card.changeLabel->setVisible(!stored);
        m_card.change->setText(u"0"_s);
    }
    // Arrears and Credit hide the deduction. Every method change resets it to "0", so an amount
    // typed for an earlier method is not carried over.
    const bool deduction = index != laterindex::Arrears && index != laterindex::Credit;
    m_boxes.deduction->setVisible(deduction);
    m_boxes.deductionLabel->setVisible(deduction);
    m_boxes.deduction->setText(u"0"_s);
}

// Works only for a plain card, and only when both the money received and the discounted total hold
// text. changeText gets "0" as its second amount.
void TFormqrqkbj::refreshCardChange()
{
    if (m_boxes.method->currentIndex() != laterindex::PlainCard || m_card.balance->text().isEmpty()
        || m_card.discounted->text().isEmpty())
        return;
    m_card.change->setText(changeText(m_card.balance->text(), u"0"_s, m_card.discounted->text()));
}

// An empty number does nothing, and a database error stops here. A refused preview clears the
// number so the operator types it again. Without a discounted total, that box keeps its earlier
// text.
void TFormqrqkbj::cardLeft()
{
    if (m_card.number->text().isEmpty())
        return;
    Result<CardPreview> preview;
    if (!showingDbErrors([&] { preview = previewCard(*m_context.db, m_handover.reallsh, m_card.number->text()); }))
        return;
    if (!outcome::show(preview, this, outcome::Box::Plain)) {
        m_card.number->clear();
        return;
    }
    m_card.holder->setText(preview.value.holder);
    m_card.balance->setText(preview.value.balance.toString(2));
    if (preview.value.discountedTotal)
        m_card.discounted->setText(preview.value.discountedTotal->toString(2));
}

// Index -1, produced when methodChanged refills the list, is skipped. When the unit has no
// discounted total, the box is emptied.
void TFormqrqkbj::unitChanged()
{
    if (m_unit->currentIndex() < 0)
        return;
    showingDbErrors([&] {
        const auto total = unitDiscountedTotal(*m_context.db, m_handover.reallsh, m_unit->currentText());
        m_unitTotal->setText(total ? total->toString(2) : QString());
    });
}

// After the first successful write, every press returns at once. A database error or a refused
// payment leaves m_paid false and the dialog open, so the operator can correct the boxes and press
// again.
void TFormqrqkbj::pay()
{
    if (m_paid) // the bill is written; a second press must not write it again
        return;
    // Change is recomputed first, so the boxes read below match the amounts as typed.
    m_boxes.refreshChange();
    ArrearsPaymentInput input;
    input.reallsh = m_handover.reallsh;
    input.methodIndex = m_boxes.method->currentIndex();
    input.deduction = m_boxes.deduction->text();
    input.invoiceWanted = m_boxes.invoice->isChecked();
    input.invoiceAmount = m_boxes.invoiceAmount->text();
    input.cardNumber = m_card.number->text();
    input.password = m_card.password->text();
    input.holderName = m_card.holder->text();
    const TGlobal *settings = m_context.settings;
    input.branchCode = settings ? settings->strfd : QString();
    const auto method = laterMethod(input.methodIndex);
    const bool byCard = method && (method->path == LaterPath::StoredValueCard || method->path == LaterPath::PlainCard);
    // The optional cipher lives inside the lambda until payArrearsLater returns. Methods that are
    // not card methods, or a missing settings object, pass a null cipher.
    if (!showingDbErrors([&] {
            std::optional<CardCipher> cipher;
            if (byCard && settings)
                cipher = cardCipher(*settings);
            m_result = payArrearsLater(*m_context.db, *m_context.session, cipher ? &*cipher : nullptr, input);
        }))
        return;
    if (!outcome::show(m_result, this, outcome::Box::Plain))
        return;
    // The flag is set before printing, so a slip problem cannot open the way to a second write.
    m_paid = true;
    m_boxes.confirm->setEnabled(false);
    printSlip();
    if (m_result.value.method.path == LaterPath::PlainCard)
        m_card.change->clear();
    m_boxes.deduction->setText(u"0"_s);
    m_unitTotal->clear();
    accept();
}

void TFormqrqkbj::printSlip()
{
    // The bill is paid: whatever goes wrong with the slip, the dialog closes.
    const QString strleft = m_context.settings ? m_context.settings->strleft : QString();
    // The slip is rendered from the stored result with the current clock time. strleft is empty
    // when there are no settings.
    previewPaidSlip([&] { return renderArrearsSlip(m_result.value, strleft, Clock::now()); });
}

} // namespace quorvel
