/*
 * Modal dialog for paying a signed-credit bill later. It is built from a CreditHandover that
 * supplies the amount due, reallsh and unit code. The method combo starts with nothing selected,
 * and the received and change rows stay hidden until a cash-type method is chosen. Any edit to the
 * received or deduction fields recomputes the change. confirm() sends a CreditPayment to
 * payCreditLater; on success it marks the bill paid, disables the button, prints the slip and
 * accepts.
 */
#include "frontdesk/ui/tformqrjzbj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/printservice.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

Tformqrjzbj::Tformqrjzbj(const AppContext &context, const CreditHandover &handover, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_handover(handover)
{
    setObjectName(u"formqrjzbj"_s);
    setWindowTitle(u"签单补交"_s);

    // The boat name and number are kept only in hidden widgets, and nothing below reads them back.
    auto *boatName = makeLineEdit(this, u"Edit4"_s);
    boatName->setVisible(false);
    boatName->setText(handover.boatName);
    auto *boatNumber = makeLineEdit(this, u"Edit6"_s);
    boatNumber->setVisible(false);
    boatNumber->setText(handover.boatNumber);
    m_method = new QComboBox(this);
    m_method->setObjectName(u"ComboBox1"_s);
    m_method->setMaxVisibleItems(15);
    m_method->addItems(creditLaterMethodTexts());
    // With no method selected, confirm() would send index -1 unless the operator picks a method.
    m_method->setCurrentIndex(-1);
    m_total = makeReadOnlyEdit(this, u"Edit5"_s, handover.amountDue);
    m_deduction = makeLineEdit(this, u"Edit7"_s);
    m_deduction->setText(u"0"_s);
    NumericKeyFilter::install(m_deduction);
    m_deductionLabel = label(this, u"Label7"_s, u"优惠金额"_s);
    m_received = makeLineEdit(this, u"Edit1"_s);
    NumericKeyFilter::install(m_received);
    m_receivedLabel = label(this, u"Label2"_s, u"收到"_s);
    m_change = makeReadOnlyEdit(this, u"Edit2"_s);
    m_changeLabel = label(this, u"Label3"_s, u"应找"_s);
    // The received and change rows start hidden, and methodChanged shows them only for cash-type
    // methods.
    for (QWidget *w : {static_cast<QWidget *>(m_received), static_cast<QWidget *>(m_receivedLabel),
             static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_changeLabel)})
        w->setVisible(false);
    m_invoice = new QCheckBox(u"客户要发票开"_s, this);
    m_invoice->setObjectName(u"cb1"_s);
    m_invoiceAmount = makeLineEdit(this, u"Edit3"_s);
    m_invoiceUnit = label(this, u"Label4"_s, u"元"_s);
    m_invoiceAmount->setVisible(false);
    m_invoiceUnit->setVisible(false);

    m_confirm = makeButton(this, u"spSkinButton5"_s, u"确定"_s);
    auto *back = makeButton(this, u"spSkinButton1"_s, u"返回"_s);
    connect(m_confirm, &QPushButton::clicked, this, &Tformqrjzbj::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_method, &QComboBox::currentIndexChanged, this, &Tformqrjzbj::methodChanged);
    // The change is recomputed on every edit of the received or deduction fields, and again when
    // editing of the amount received finishes.
    connect(m_received, &QLineEdit::textChanged, this, &Tformqrjzbj::refreshChange);
    connect(m_received, &QLineEdit::editingFinished, this, &Tformqrjzbj::refreshChange);
    connect(m_deduction, &QLineEdit::textChanged, this, &Tformqrjzbj::refreshChange);
    connect(m_invoice, &QCheckBox::toggled, this, [this](bool on) {
        m_invoiceAmount->setVisible(on);
        m_invoiceUnit->setVisible(on);
    });

    auto *grid = new QGridLayout;
    grid->addWidget(label(this, u"Label5"_s, u"结帐方式"_s), 0, 0);
    grid->addWidget(m_method, 0, 1);
    grid->addWidget(label(this, u"Label1"_s, u"消费金额合计"_s), 1, 0);
    grid->addWidget(m_total, 1, 1);
    grid->addWidget(m_deductionLabel, 2, 0);
    grid->addWidget(m_deduction, 2, 1);
    grid->addWidget(m_receivedLabel, 3, 0);
    grid->addWidget(m_received, 3, 1);
    grid->addWidget(m_changeLabel, 4, 0);
    grid->addWidget(m_change, 4, 1);
    auto *invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(m_invoice);
    invoiceRow->addWidget(m_invoiceAmount, 1);
    invoiceRow->addWidget(m_invoiceUnit);
    grid->addLayout(invoiceRow, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void Tformqrjzbj::open(const AppContext &context, const CreditHandover &handover, QWidget *parent)
{
    Tformqrjzbj dialog(context, handover, parent);
    dialog.exec();
}

void Tformqrjzbj::methodChanged()
{
    const auto method = laterMethod(m_method->currentIndex());
    // The entries this payment refuses leave the form as it is.
    if (!method || method->path == LaterPath::Refused || method->path == LaterPath::StoredValueCard)
        return;
    // Only Cash and CashAndVoucher show the received and change rows. For those two methods, the
    // deduction row is relabelled; every other accepted method keeps the plain deduction caption.
    const bool received = method->index == laterindex::Cash || method->index == laterindex::CashAndVoucher;
    for (QWidget *w : {static_cast<QWidget *>(m_received), static_cast<QWidget *>(m_receivedLabel),
             static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_changeLabel)})
        w->setVisible(received);
    m_deductionLabel->setText(received ? u"其中赠卷金额"_s : u"优惠金额"_s);
}

void Tformqrjzbj::refreshChange()
{
    // An empty amount received clears the change instead of computing it.
    if (m_received->text().isEmpty()) {
        m_change->clear();
        return;
    }
    m_change->setText(changeText(m_received->text(), m_deduction->text(), m_total->text()));
}

void Tformqrjzbj::confirm()
{
    // m_paid blocks a second payment once one has succeeded.
    if (m_paid)
        return;
    // The change is refreshed before building the payment; with no amount received, it is simply
    // cleared.
    refreshChange();
    CreditPayment input;
    // reallsh and the unit code come from the handover, not from anything the operator edited.
    input.reallsh = m_handover.reallsh;
    input.unitCode = m_handover.unitCode;
    input.methodIndex = m_method->currentIndex();
    input.deduction = m_deduction->text();
    input.invoiceWanted = m_invoice->isChecked();
    input.invoiceAmount = m_invoiceAmount->text();
    if (!showingDbErrors([&] { m_result = payCreditLater(*m_context.db, *m_context.session, input); }))
        return;
    // A failed payment is shown to the user, and the dialog stays open.
    if (!outcome::show(m_result, this, outcome::Box::Plain))
        return;
    // The paid flag and the disabled button are set before printing, so a second press during the
    // slip preview does nothing.
    m_paid = true;
    m_confirm->setEnabled(false);
    printSlip();
    m_deduction->setText(u"0"_s);
    accept();
}

void Tformqrjzbj::printSlip()
{
    // The bill is paid: whatever goes wrong with the slip, the dialog closes.
    try {
        // Without settings, the slip's strleft is empty.
        const QString strleft = m_context.settings ? m_context.settings->strleft : QString();
        PrintService::instance().preview(renderSettledBillSlip(m_result.value, strleft, Clock::now()));
    } catch (const std::exception &e) {
        // Only std::exception errors are caught; they are reported, and confirm() still accepts
        // afterwards.
        Messages::instance().error(QString::fromStdString(e.what()));
    }
}

} // namespace quorvel
